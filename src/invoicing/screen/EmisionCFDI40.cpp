#include "invoicing/screen/EmisionCFDI40.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "customers/EntregaDeClientes.h"
#include "invoicing/cfdi/XmlCFDI40.h"
#include "invoicing/screen/CorreoFactura.h"
#include "invoicing/screen/PublicacionCFDI.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "invoicing/stamping/LecturaDelTimbre.h"
#include "invoicing/stamping/Timbrado.h"
#include "invoicing/stamping/TimbradoConfirmado.h"
#include "platform/db/Query.h"
#include "platform/report/Codes.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportOutput.h"
#include "platform/text/Refusal.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace zant::invoicing {

namespace {

constexpr char MensajeProblemaTimbrado[] = "Problema con XML Timbrado: ";

TClienteFactura LeerCliente(int id)
{
    TClienteFactura c;
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT Id, RFC, RegimenFiscal, Correo, Correo2 FROM tbl_app_clientes WHERE Id = :id"),
                      {{QStringLiteral("id"), id}});
    if (q.next())
        c = {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()};
    return c;
}

// Releases the claim unless the stamp is still unknown, on every way out before the store.
struct TApartadoAbierto
{
    int Numero = 0;
    bool Cerrado = false;
    void Liberar(bool devolverNumero)
    {
        if (Cerrado)
            return;
        Cerrado = true;
        LiberarApartado(Numero, devolverNumero);
    }
    ~TApartadoAbierto()
    {
        try {
            Liberar(false);
        } catch (...) {
        }
    }
};

} // namespace

TEmisionCFDI40::TEmisionCFDI40()
    : Mostrar([](report::Report& r) { core::MostrarEnPrevisualizacion(r); }),
      Imprimir([](report::Report& r, bool dialogo) {
          devices::PrintJob trabajo{r.printerName(), r.copies(), QStringLiteral("Factura")};
          if (dialogo) {
              const std::optional<ui::PrintSettings> elegido = ui::printDialog({trabajo.printerName, trabajo.copies});
              if (!elegido)
                  return;
              trabajo.printerName = elegido->printerName;
              trabajo.copies = elegido->copies;
          }
          report::printReport(r.prepared(), trabajo);
      })
{
}

QString TEmisionCFDI40::EquipoDeTrabajo() const
{
    return Equipo.isEmpty() ? EquipoActual() : Equipo;
}

TResultadoEmision TEmisionCFDI40::Emitir(const TPeticionCFDI40& peticion)
{
    const auto progreso = [this](const QString& texto) {
        if (Progreso)
            Progreso(texto);
        else if (FrmTimbrado)
            FrmTimbrado->Estado(texto);
    };
    if (FrmTimbrado)
        FrmTimbrado->Mostrar(QStringLiteral("Timbrando CFDi"), QStringLiteral("Creando Xml..."));
    const struct TOcultar
    {
        ~TOcultar()
        {
            if (FrmTimbrado)
                FrmTimbrado->Ocultar();
        }
    } ocultar;
    const TConfiguracionFacturacion configuracion = LeerConfiguracionFacturacion();
    const TApartado apartado = ApartarFolioYNotas(peticion.Solicitud.Notas, EquipoDeTrabajo());
    TApartadoAbierto abierto{apartado.Numero};

    TSolicitudCFDI40 solicitud = peticion.Solicitud;
    solicitud.Serie = apartado.Serie;
    solicitud.Folio = QString::number(apartado.Numero);
    if (!solicitud.Ahora.isValid())
        solicitud.Ahora = QDateTime::currentDateTime();
    const TEntradaCFDI40 entrada = EntradaCFDI40(solicitud);
    TFacturaCFDI40 factura;
    try {
        factura = ContenidoCFDI40(entrada);
    } catch (const text::Refusal&) {
        abierto.Liberar(true);
        throw;
    }
    TCFDISellado sellado;
    try {
        sellado = SellarCFDI40(factura, LlavesDelEmisor(configuracion), core::Sesion().RutaSistema);
    } catch (const ECertificadoDelEmisor&) {
        abierto.Liberar(true);
        ui::ShowMessage(QString::fromUtf8(MensajeCertificadoDelEmisor));
        return TResultadoEmision::Ninguna;
    }
    TFacturaAGuardar guardar = FilasDeLaFactura(entrada, factura, LeerCliente(solicitud.Cliente), peticion.Comentario,
                                                core::Sesion().ConfIVA);
    guardar.Equipo = EquipoDeTrabajo();
    guardar.Enviado = sellado.Xml;
    // What was sent is kept before it goes, so that a lost answer can be asked about later.
    EscribirPendiente(guardar);

    progreso(QStringLiteral("XML Terminado! Enviando a timbrado..."));
    const QString folio = guardar.Folio();
    const TResultadoTimbrado timbre = TimbrarConfirmando(folio, guardar.Enviado);
    switch (timbre.Estado) {
    case TEstadoTimbre::Timbrado:
        break;
    case TEstadoTimbre::Incierto:
        abierto.Cerrado = true; // the notes stay claimed until the provider answers
        ui::ShowMessage(QStringLiteral("No se pudo confirmar con el proveedor si la factura %1 quedó timbrada. Las notas "
                                       "quedan apartadas y se volverá a consultar al abrir la pantalla de facturación, "
                                       "gracias!")
                            .arg(folio));
        return TResultadoEmision::Pendiente;
    case TEstadoTimbre::Rechazado:
    case TEstadoTimbre::SinTimbre:
        QuitarPendiente(guardar);
        abierto.Liberar(timbre.Estado == TEstadoTimbre::Rechazado);
        ui::ShowMessage(QString::fromUtf8(MensajeProblemaTimbrado) + timbre.Xml);
        return TResultadoEmision::Ninguna;
    }
    abierto.Cerrado = true;
    if (!Guardar(guardar, timbre.Xml))
        return TResultadoEmision::Pendiente;
    Publicar(guardar, peticion.Previsualizar, peticion.DesdeFacAutomatica, peticion.DialogoDeImpresion);
    return TResultadoEmision::Guardada;
}

bool TEmisionCFDI40::Guardar(TFacturaAGuardar& factura, const QString& timbrado)
{
    factura.Timbrado = timbrado;
    // The stamp is written whole before the transaction: a failed commit or a kill leaves it for
    // the next activation.
    EscribirPendiente(factura);
    try {
        GuardarFacturaTimbrada(factura);
    } catch (const core::EDocumentoNoGuardado& e) {
        ui::ShowMessage(e.Mensaje() + QStringLiteral("\nLa factura timbrada quedó pendiente y se guardará al volver a "
                                                     "abrir la pantalla de facturación."));
        return false;
    }
    ArchivarXml(factura);
    QuitarPendiente(factura);
    return true;
}

int TEmisionCFDI40::Recuperar()
{
    int guardadas = 0;
    QStringList folios;
    for (TFacturaAGuardar& f : PendientesDelEquipo(EquipoDeTrabajo())) {
        if (f.Timbrado.isEmpty()) {
            // A request sent less than a time-out ago may still be on its way: the provider's
            // "none" would not yet mean there is none.
            if (!PuedePreguntarse(f.Escrito))
                continue;
            const TResultadoTimbrado r = FrmTimbrado->ConsultarTimbre(f.Folio(), f.Enviado);
            if (r.Estado == TEstadoTimbre::Incierto)
                continue;
            if (r.Estado == TEstadoTimbre::Rechazado) {
                QuitarPendiente(f);
                LiberarApartado(f.Numero, true);
                continue;
            }
            f.Timbrado = r.Xml;
        }
        if (Guardar(f, f.Timbrado)) {
            ++guardadas;
            folios << f.Folio();
        }
    }
    for (int numero : ApartadosSinEnviar(EquipoDeTrabajo()))
        LiberarApartado(numero, false);
    if (guardadas > 0)
        ui::ShowMessage(QStringLiteral("Se guardaron las facturas timbradas que habían quedado pendientes: %1")
                            .arg(folios.join(QStringLiteral(", "))));
    return guardadas;
}

TReporteCFDI33::TReporteCFDI33() : reporte_(std::make_unique<report::Report>()) {}
TReporteCFDI33::~TReporteCFDI33() = default;

void TReporteCFDI33::Preparar(const QString& numero, const QString& uuid, bool previsualizar, const QString& cancelada,
                              const QString& global)
{
    const QString conexion = QString::fromLatin1(core::CnnPrincipal);
    report::Report& reporte = *reporte_;
    reporte.loadFromFile(core::Sesion().RutaSistema + QStringLiteral("Reportes/") + Plantilla);
    reporte.setVariable(QStringLiteral("cancelada"), cancelada);
    reporte.setVariable(QStringLiteral("Global"), global);
    const QVariantMap porFolio{{QStringLiteral("folio"), numero}};
    cfdi_ = std::make_unique<report::SqlDataset>(conexion, QStringLiteral("SELECT * FROM Tbl_App_CFDIs WHERE Folio = :folio"),
                                                 porFolio);
    saldos_ = std::make_unique<report::SqlDataset>(
        conexion,
        QStringLiteral("SELECT s.*, c.Nombre, c.RazonSocial, c.CP, c.Direccion, c.Numeroext, c.Colonia, c.Correo, "
                       "d.RazonSocial AS RazonSocialEmisor, d.RFC AS RFCEmisor, d.Regimen AS RegimenEmisor "
                       "FROM Tbl_App_SaldosCFDI s LEFT JOIN tbl_app_clientes c ON s.Cliente = c.Id "
                       "CROSS JOIN View_App_Datos d WHERE s.Folio = :folio ORDER BY s.Id"),
        porFolio);
    kardex_ = std::make_unique<report::SqlDataset>(
        conexion,
        QStringLiteral("SELECT k.*, p.CodigoDeBarras, p.CodigoProveedor FROM Tbl_App_KardexCFDI k LEFT JOIN "
                       "tbl_app_Productos p ON k.Codigo = p.Id WHERE k.Folio = :folio ORDER BY k.Id"),
        porFolio);
    reporte.setDataset(QStringLiteral("DSCFDi"), cfdi_.get());
    reporte.setDataset(QStringLiteral("DSSaldosCFDI"), saldos_.get());
    reporte.setDataset(QStringLiteral("DSKardexCFDI"), kardex_.get());
    // The QR picture, unless a preview is being made (FRCFDiBeforePrint).
    PonerCBB(reporte, uuid, previsualizar);
    reporte.prepare();
}

void TEmisionCFDI40::Publicar(const TFacturaAGuardar& f, bool previsualizar, bool desdeAutomatica, bool dialogo)
{
    const QString uuid = f.UUID();
    const QString nombre = f.NombreArchivos();
    // Each step may fail alone: the invoice is stored, and a reprint makes the files again.
    const auto paso = [](const std::function<void()>& hacer) { PasoPosterior(hacer); };
    paso([&] {
        EscribirCBB(uuid, ValorDelTimbre(f.Timbrado, QStringLiteral("Rfc")), RfcDelReceptor(f.Timbrado), f.Total,
                    ValorDelTimbre(f.Timbrado, QStringLiteral("Sello")));
    });
    TReporteCFDI33 reporte;
    const QString global = f.Global ? QStringLiteral("Factura Global") : QString();
    bool preparado = false;
    paso([&] {
        reporte.Preparar(QString::number(f.Numero), uuid, previsualizar, QString(), global);
        QDir().mkpath(CarpetaXml());
        report::exportReport(reporte.Reporte().prepared(), report::ExportFormat::Pdf,
                             CarpetaXml() + nombre + QStringLiteral(".pdf"));
        preparado = true;
    });
    if (core::Sesion().ConfCorreoAut == QLatin1String("1")) {
        const QString r = EnviarCorreoFactura(CuentaDeFacturacion(core::Sesion()), nombre + QStringLiteral(".xml"),
                                              nombre + QStringLiteral(".pdf"), CarpetaXml(), f.Correo, f.Correo2,
                                              core::Sesion().ConfCuentacopia, f.Folio(), ConexionCorreo);
        if (r == QLatin1String("False"))
            AvisarCorreoFallido();
    }
    if (!preparado)
        return;
    paso([&] {
        if (desdeAutomatica)
            Imprimir(reporte.Reporte(), dialogo);
        else
            Mostrar(reporte.Reporte());
    });
}

} // namespace zant::invoicing
