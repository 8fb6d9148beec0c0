/*
 * Turns a set of notes into a stamped, stored and published CFDI 4.0 invoice, finishes runs that
 * were cut short, and builds the invoice printout. Emitir claims a number and the notes, builds
 * and seals the XML, writes a pending copy, has it stamped, then calls Guardar and Publicar in
 * that order. The pending copy links Emitir to Recuperar: it shows whether a stamp only needs
 * storing or its answer was lost. While the fate of a stamp is in doubt, both the claim and the
 * pending copy stay. Recuperar and Publicar also serve CFDI 3.2 and remote invoices.
 */
#include "invoicing/screen/EmisionCFDI40.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "customers/EntregaDeClientes.h"
#include "invoicing/cfdi/XmlCFDI40.h"
#include "invoicing/screen/CorreoFactura.h"
#include "invoicing/screen/PublicacionCFDI.h"
#include "invoicing/screen/TimbradoDeDocumento.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "invoicing/stamping/LecturaDelTimbre.h"
#include "invoicing/stamping/Timbrado.h"
#include "invoicing/stamping/TimbradoConfirmado.h"
#include "invoicing/stamping/WSCFDI33.h"
#include "platform/net/Soap.h"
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

// Columns are read by position, so the SELECT order must match the field order of TClienteFactura.
// An id with no row gives a default customer, not an error.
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

} // namespace

// The text promises what the run must keep: the notes stay claimed, and Recuperar asks the
// provider again at the next activation.
QString MensajeTimbreIncierto(const QString& folio)
{
    return QStringLiteral("No se pudo confirmar con el proveedor si la factura %1 quedó timbrada. Las notas quedan apartadas y "
                          "se volverá a consultar al abrir la pantalla de facturación, gracias!")
        .arg(folio);
}

TEmisionCFDI40::TEmisionCFDI40()
    : Mostrar([](report::Report& r) { core::MostrarEnPrevisualizacion(r); }),
      Imprimir([](report::Report& r, bool dialogo) {
          // Printer and copies start from the report's own settings; the dialog, when asked for,
          // overrides just these two, and cancelling it prints nothing.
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

// Claims, pending copies and recovery must go by the same workstation name, or Recuperar would not
// find what Emitir left. Take it from here, since Equipo itself may be empty.
QString TEmisionCFDI40::EquipoDeTrabajo() const
{
    return Equipo.isEmpty() ? EquipoActual() : Equipo;
}

TResultadoEmision TEmisionCFDI40::Emitir(const TPeticionCFDI40& peticion)
{
    // The caller's Progreso wins over the wait window; with neither set the text is dropped.
    const auto progreso = [this](const QString& texto) {
        if (Progreso)
            Progreso(texto);
        else if (FrmTimbrado)
            FrmTimbrado->Estado(texto);
    };
    const TEsperaDeTimbrado espera(QStringLiteral("Timbrando CFDi"), QStringLiteral("Creando Xml..."));
    const TConfiguracionFacturacion configuracion = LeerConfiguracionFacturacion();
    const TApartado apartado = ApartarFolioYNotas(peticion.Solicitud.Notas, EquipoDeTrabajo());
    // Ties the claim to this run. Liberar(true) frees the notes and hands the number back;
    // Liberar(false) frees the notes and leaves the number used.
    TApartadoDeEmision abierto([numero = apartado.Numero](bool devolver) { LiberarApartado(numero, devolver); });

    // The caller's request is const, so the claimed series and number go into a copy, where an
    // unset date also becomes the current time.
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
        // Refused content was not sent to the provider, so the number can go back. The refusal
        // itself goes on to the caller.
        abierto.Liberar(true);
        throw;
    }
    TCFDISellado sellado;
    try {
        sellado = SellarCFDI40(factura, LlavesDelEmisor(configuracion), core::Sesion().RutaSistema);
    } catch (const ECertificadoDelEmisor&) {
        // Nothing has been sent yet, so the number goes back here too; unlike a refusal, this ends
        // with a message and a normal return.
        abierto.Liberar(true);
        ui::ShowMessage(QString::fromUtf8(MensajeCertificadoDelEmisor));
        return TResultadoEmision::Ninguna;
    }
    // The rows are built before stamping, so that the pending copy and the stamp are enough to
    // store the invoice in a later session.
    TFacturaAGuardar guardar = FilasDeLaFactura(entrada, factura, LeerCliente(solicitud.Cliente), peticion.Comentario,
                                                core::Sesion().ConfIVA);
    // Equipo and Enviado must be filled before EscribirPendiente, because recovery looks the
    // copies up by workstation and needs the XML that was sent.
    guardar.Equipo = EquipoDeTrabajo();
    guardar.Enviado = sellado.Xml;
    // What was sent is kept before it goes, so that a lost answer can be asked about later.
    EscribirPendiente(guardar);

    progreso(QStringLiteral("XML Terminado! Enviando a timbrado..."));
    const QString folio = guardar.Folio();
    TResultadoEmision resultado = TResultadoEmision::Ninguna;
    // An empty result means there is no stamp to store, and resultado then holds what to report.
    // The claim goes along so that it can be settled according to the answer.
    const std::optional<QString> timbrado = TimbrarDocumento(
        guardar, abierto,
        MensajeTimbreIncierto(folio),
        resultado);
    if (!timbrado)
        return resultado;
    // The stamp exists at the provider by now, so a failed store is Pendiente and not Ninguna:
    // Recuperar can still store it.
    if (!Guardar(guardar, *timbrado))
        return TResultadoEmision::Pendiente;
    Publicar(guardar, peticion.Previsualizar, peticion.DesdeFacAutomatica, peticion.DialogoDeImpresion);
    return TResultadoEmision::Guardada;
}

// Used by both Emitir and Recuperar, so a fresh stamp and a recovered one are stored the same way.
// On false the invoice must not be published or listed as saved.
bool TEmisionCFDI40::Guardar(TFacturaAGuardar& factura, const QString& timbrado)
{
    return GuardarTimbrado<TFacturaAGuardar>(factura, timbrado, GuardarFacturaTimbrada, QStringLiteral("La factura timbrada"));
}

int TEmisionCFDI40::Recuperar()
{
    // The CFDI 3.2 and remote invoices are asked about as their modes allow; the 4.0 ones as every
    // 4.0 document is.
    QList<TFacturaAGuardar> cfdi40;
    QStringList folios32;
    for (TFacturaAGuardar& f : PendientesDelEquipo(EquipoDeTrabajo())) {
        if (!f.EsCFDI32()) {
            cfdi40 << f;
            continue;
        }
        // A remote invoice whose number did not read stays for support to settle.
        if (f.Tipo == TTipoCFDI::Remota && f.Numero <= 0)
            continue;
        // A copy that already holds its stamp goes straight to storing. For the others the order
        // of the tests matters: the provider is asked only once PuedePreguntarse allows it, and
        // ResolverSinTimbre32 fills f.Timbrado when it returns Timbrado, which Guardar then needs.
        if (f.Timbrado.isEmpty() && (!PuedePreguntarse(f.Escrito) || ResolverSinTimbre32(f) != TEstadoTimbre::Timbrado))
            continue;
        if (Guardar(f, f.Timbrado))
            folios32 << f.Folio();
    }
    const QString aviso = QStringLiteral("Se guardaron las facturas timbradas que habían quedado pendientes: ");
    if (!folios32.isEmpty())
        ui::ShowMessage(aviso + folios32.join(QStringLiteral(", ")));
    // The callbacks supply what is particular to invoices: freeing the notes with the number
    // handed back, and storing through Guardar.
    const QStringList guardadas = GuardarPendientes<TFacturaAGuardar>(
        cfdi40, [](const TFacturaAGuardar& f) { LiberarApartado(f.Numero, true); },
        [this](TFacturaAGuardar& f, const QString& timbrado) { return Guardar(f, timbrado); }, aviso);
    // Runs after the pending copies have been dealt with; these claims are freed without handing
    // their numbers back.
    for (int numero : ApartadosSinEnviar(EquipoDeTrabajo()))
        LiberarApartado(numero, false);
    return int(guardadas.size());
}

// Settles a pending copy that has no stamp. Timbrado means f.Timbrado was filled, Rechazado means
// copy and claim are gone, and Incierto leaves both for another try.
TEstadoTimbre TEmisionCFDI40::ResolverSinTimbre32(TFacturaAGuardar& f)
{
    if (f.Tipo == TTipoCFDI::Remota) {
        QuitarPendiente(f);
        // A remote claim is released under the negative of its first note, not under an invoice
        // number: notes 512 and 513 are released as -512.
        LiberarApartado(-f.Notas.value(0), false);
        QStringList notas;
        for (int nota : f.Notas)
            notas << QString::number(nota);
        ui::ShowMessage(QStringLiteral("No se recibió la respuesta del servicio de facturación remota para las notas %1. "
                                       "Por favor revisa en el portal del proveedor si la factura se generó antes de "
                                       "volver a facturarlas, gracias!")
                            .arg(notas.join(QStringLiteral(", "))));
        return TEstadoTimbre::Rechazado;
    }
    const TConfiguracionFacturacion c = LeerConfiguracionFacturacion();
    try {
        const TRespuestaTFD r = GetIWSTFD(FrmTimbrado->Conexion)->ConsultarTimbrePorReferencia(c.Cuentarac, c.Passwordrac, f.Folio());
        // Both conditions are needed, since a success with empty XML leaves nothing to store. Such
        // an answer falls through to the release below, as a failed operation does.
        if (r.OperacionExitosa && !r.XMLResultado.isEmpty()) {
            f.Timbrado = r.XMLResultado;
            return TEstadoTimbre::Timbrado;
        }
    } catch (const net::SoapError&) {
        return TEstadoTimbre::Incierto; // asked again at the next activation
    }
    QuitarPendiente(f);
    LiberarApartado(f.Numero, true);
    return TEstadoTimbre::Rechazado;
}

// Constructor and destructor are defined here because the header only forward-declares Report and
// SqlDataset, and unique_ptr needs the complete types to delete them.
TReporteCFDI33::TReporteCFDI33() : reporte_(std::make_unique<report::Report>()) {}
TReporteCFDI33::~TReporteCFDI33() = default;

void TReporteCFDI33::Preparar(const QString& numero, const QString& uuid, bool previsualizar, const QString& cancelada,
                              const QString& global)
{
    Cargar({QStringLiteral("Tbl_App_CFDIs"), QStringLiteral("Tbl_App_SaldosCFDI"), QStringLiteral("Tbl_App_KardexCFDI"),
            QStringLiteral("Folio = :folio"), {{QStringLiteral("folio"), numero}}},
           uuid, previsualizar, cancelada, global);
}

// Fills the same three datasets from the PRE tables, picking rows by workstation instead of
// number. The UUID is empty and previsualizar is true, which keeps the QR picture out.
void TReporteCFDI33::PrepararPrevia(const QString& equipo, const QString& global)
{
    Cargar({QStringLiteral("Tbl_App_PRE_CFDIs"), QStringLiteral("tbl_app_PRE_saldosCFDI"),
            QStringLiteral("tbl_app_PRE_kardexCFDI"), QStringLiteral("Equipo = :equipo"),
            {{QStringLiteral("equipo"), equipo}}},
           QString(), true, QString(), global);
}

// Condicion stands bare in the first query and behind the alias s. or k. in the others, so it must
// start with a plain column name: "Folio = :folio" becomes "s.Folio = :folio". A second column
// joined with AND would not get the alias.
void TReporteCFDI33::Cargar(const TOrigen& origen, const QString& uuid, bool previsualizar, const QString& cancelada,
                            const QString& global)
{
    const QString conexion = QString::fromLatin1(core::CnnPrincipal);
    report::Report& reporte = *reporte_;
    reporte.loadFromFile(core::Sesion().RutaSistema + QStringLiteral("Reportes/") + Plantilla);
    reporte.setVariable(QStringLiteral("cancelada"), cancelada);
    reporte.setVariable(QStringLiteral("Global"), global);
    // The datasets are members because the report receives raw pointers to them, and they must
    // outlive this method for as long as the report is used.
    cfdi_ = std::make_unique<report::SqlDataset>(
        conexion, QStringLiteral("SELECT * FROM %1 WHERE %2").arg(origen.CFDIs, origen.Condicion), origen.Parametros);
    // The LEFT JOIN keeps a row whose customer is not found. The CROSS JOIN puts the issuer's data
    // on each row and relies on the view giving exactly one: none would empty the dataset, two
    // would double it.
    saldos_ = std::make_unique<report::SqlDataset>(
        conexion,
        QStringLiteral("SELECT s.*, c.Nombre, c.RazonSocial, c.CP, c.Direccion, c.Numeroext, c.Colonia, c.Correo, "
                       "d.RazonSocial AS RazonSocialEmisor, d.RFC AS RFCEmisor, d.Regimen AS RegimenEmisor "
                       "FROM %1 s LEFT JOIN tbl_app_clientes c ON s.Cliente = c.Id "
                       "CROSS JOIN View_App_Datos d WHERE s.%2 ORDER BY s.Id")
            .arg(origen.Saldos, origen.Condicion),
        origen.Parametros);
    kardex_ = std::make_unique<report::SqlDataset>(
        conexion,
        QStringLiteral("SELECT k.*, p.CodigoDeBarras, p.CodigoProveedor FROM %1 k LEFT JOIN "
                       "tbl_app_Productos p ON k.Codigo = p.Id WHERE k.%2 ORDER BY k.Id")
            .arg(origen.Kardex, origen.Condicion),
        origen.Parametros);
    reporte.setDataset(QStringLiteral("DSCFDi"), cfdi_.get());
    reporte.setDataset(QStringLiteral("DSSaldosCFDI"), saldos_.get());
    reporte.setDataset(QStringLiteral("DSKardexCFDI"), kardex_.get());
    // The QR picture, unless a preview is being made (FRCFDiBeforePrint).
    PonerCBB(reporte, uuid, previsualizar);
    // Must come last, because the pages are built from the variables, datasets and picture set
    // above.
    reporte.prepare();
}

void TEmisionCFDI40::Publicar(const TFacturaAGuardar& f, bool previsualizar, bool desdeAutomatica, bool dialogo)
{
    const QString uuid = f.UUID();
    const QString nombre = f.NombreArchivos();
    // Each step may fail alone: the invoice is stored, and a reprint makes the files again.
    const auto paso = [](const std::function<void()>& hacer) { PasoPosterior(hacer); };
    // Written before the report is prepared, since Preparar gets the same uuid to place the
    // picture. For 4.0 the RFCs and the seal are read back from the stamped XML, so the QR matches
    // what was certified.
    paso([&] {
        if (f.EsCFDI32())
            EscribirCBBDeTexto(uuid, f.Tipo == TTipoCFDI::Remota
                                         ? TextoQRRemota(f)
                                         : TextoQR32(AjusteConNombre(AjusteUrlVerificacionCFDI), f));
        else
            EscribirCBB(uuid, ValorDelTimbre(f.Timbrado, QStringLiteral("Rfc")), RfcDelReceptor(f.Timbrado), f.Total,
                        ValorDelTimbre(f.Timbrado, QStringLiteral("Sello")));
    });
    // Declared outside the steps because the last one shows or prints the same report, with its
    // datasets still alive.
    TReporteCFDI33 reporte;
    if (f.EsCFDI32())
        reporte.Plantilla = QStringLiteral("CFDi.fr3");
    const QString global = f.Global && !f.EsCFDI32() ? QStringLiteral("Factura Global") : QString();
    bool preparado = false;
    paso([&] {
        reporte.Preparar(QString::number(f.Numero), uuid, previsualizar, QString(), global);
        QDir().mkpath(CarpetaXml());
        report::exportReport(reporte.Reporte().prepared(), report::ExportFormat::Pdf,
                             CarpetaXml() + nombre + QStringLiteral(".pdf"));
        // Set last, so a failed PDF export also counts as not prepared and skips the printout.
        preparado = true;
    });
    // The remote service mails its own invoices.
    if (core::Sesion().ConfCorreoAut == QLatin1String("1") && f.Tipo != TTipoCFDI::Remota) {
        const QString r = EnviarCorreoFactura(CuentaDeFacturacion(core::Sesion()), nombre + QStringLiteral(".xml"),
                                              nombre + QStringLiteral(".pdf"), CarpetaXml(), f.Correo, f.Correo2,
                                              core::Sesion().ConfCuentacopia, f.Folio(), ConexionCorreo);
        // The result is text, not a bool; "False" brings up a message whose wording depends on the
        // CFDI version.
        if (r == QLatin1String("False")) {
            if (f.EsCFDI32())
                ui::ShowMessage(QString::fromUtf8(MensajeCorreoFallido32));
            else
                AvisarCorreoFallido();
        }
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
