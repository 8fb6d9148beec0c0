/*
 * Issues the receipt of a customer payment, stamps and stores it, and later settles receipts whose
 * run was cut short. Emitir claims the payment with a number, builds and seals the XML, keeps a
 * pending copy, sends it, and passes the stamp to Guardar and then Publicar. Two things govern
 * what follows a failure: the claim, held by TPagoApartado, and the pending copy. A refusal gives
 * up both, while an unknown answer or a failed store keeps both for Recuperar. Files, mail and
 * preview come after the store, so their failure does not undo it.
 */
#include "invoicing/screen/EmisionReciboPago.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "invoicing/cfdi/DatosReciboPago.h"
#include "invoicing/cfdi/FacturaTimbrada.h"
#include "invoicing/screen/CorreoFactura.h"
#include "invoicing/screen/EmisionCFDI40.h"
#include "invoicing/screen/PublicacionCFDI.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "invoicing/stamping/LecturaDelTimbre.h"
#include "invoicing/stamping/Timbrado.h"
#include "invoicing/stamping/TimbradoConfirmado.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/text/Refusal.h"
#include "platform/ui/Dialogs.h"

#include <QDir>

namespace zant::invoicing {

namespace {

constexpr char MensajeProblemaTimbrado[] = "Problema con XML Timbrado: ";

// Releases the payment's claim on every way out before the store, unless the stamp is unknown.
struct TPagoApartado
{
    int Pago = 0;
    int Numero = 0;
    // True once the claim is released or has to outlive the run. Liberar then does nothing, so
    // setting it by hand keeps the payment claimed.
    bool Cerrado = false;
    void Liberar(bool devolverNumero)
    {
        if (Cerrado)
            return;
        // Set before the call, so that if the release throws the destructor does not try it a
        // second time.
        Cerrado = true;
        LiberarApartadoDePago(Pago, Numero, devolverNumero);
    }
    ~TPagoApartado()
    {
        // Destructors are noexcept by default, so an exception escaping from the release would end
        // the program.
        try {
            Liberar(false);
        } catch (...) {
        }
    }
};

struct TCorreos
{
    QString Correo;
    QString Correo2;
};

// A customer with no row gives two empty addresses, not an error.
TCorreos CorreosDelCliente(int cliente)
{
    auto q = db::exec(core::Conexion(core::CnnPrincipal), QStringLiteral("SELECT Correo, Correo2 FROM tbl_app_clientes WHERE Id = :id"),
                      {{QStringLiteral("id"), cliente}});
    return q.next() ? TCorreos{q.value(0).toString(), q.value(1).toString()} : TCorreos{};
}

} // namespace

TEmisionReciboPago::TEmisionReciboPago() : Mostrar([](report::Report& r) { core::MostrarEnPrevisualizacion(r); }) {}

QString TEmisionReciboPago::EquipoDeTrabajo() const
{
    return Equipo.isEmpty() ? EquipoActual() : Equipo;
}

TResultadoEmision TEmisionReciboPago::Emitir(const TPeticionReciboPago& peticion)
{
    if (peticion.Pago <= 0) {
        ui::ShowMessage(QString::fromUtf8(MensajeSeleccionaPago));
        return TResultadoEmision::Ninguna;
    }
    if (FrmTimbrado)
        FrmTimbrado->Mostrar(QStringLiteral("Timbrando CFDi"), QStringLiteral("Creando Xml..."));
    // Hides the wait window on every way out, exceptions included. It is declared before apartado
    // and so destroyed after it, which keeps the window up until the claim is settled.
    const struct TOcultar
    {
        ~TOcultar()
        {
            if (FrmTimbrado)
                FrmTimbrado->Ocultar();
        }
    } ocultar;
    const TConfiguracionFacturacion configuracion = LeerConfiguracionFacturacion();
    // A note without invoice stops it before any number is taken.
    TEntradaReciboPago entrada = EntradaReciboPago(peticion.Pago, peticion.Cliente);
    // From here the payment is claimed. If building the content below throws, the destructor frees
    // the payment without handing the number back.
    TPagoApartado apartado{peticion.Pago, ApartarFolioDePago(peticion.Pago, EquipoDeTrabajo())};
    // Number 27 gives the folio "27P"; the plain number stays in apartado for the release and for
    // the stored rows.
    entrada.Folio = QString::number(apartado.Numero) + QLatin1Char('P');
    entrada.Ahora = peticion.Ahora.isValid() ? peticion.Ahora : QDateTime::currentDateTime();
    const TReciboPago40 recibo = ContenidoReciboPago(entrada);
    TCFDISellado sellado;
    try {
        sellado = SellarReciboPago(recibo, LlavesDelEmisor(configuracion), core::Sesion().RutaSistema);
    } catch (const ECertificadoDelEmisor&) {
        // The folio stays used, as it always did; the payment is free again.
        apartado.Liberar(false);
        ui::ShowMessage(QString::fromUtf8(MensajeCertificadoDelEmisor));
        return TResultadoEmision::Ninguna;
    }
    const TCorreos correos = CorreosDelCliente(peticion.Cliente);
    TReciboAGuardar guardar = FilasDelRecibo(entrada, recibo, apartado.Numero, peticion.Comentario, correos.Correo,
                                             correos.Correo2);
    // Filled before the pending copy is written, because Recuperar finds receipts by workstation
    // and asks about them with the XML that was sent.
    guardar.Equipo = EquipoDeTrabajo();
    guardar.Enviado = sellado.Xml;
    // What was sent is kept before it goes, so that a lost answer can be asked about later.
    EscribirPendiente(guardar);

    if (FrmTimbrado)
        FrmTimbrado->Estado(QStringLiteral("XML Terminado! Enviando a timbrado..."));
    const QString folio = guardar.Folio();
    const TResultadoTimbrado timbre = TimbrarConfirmando(folio, guardar.Enviado);
    // Timbrado is the one state that goes on past the switch; the others return inside it.
    switch (timbre.Estado) {
    case TEstadoTimbre::Timbrado:
        break;
    case TEstadoTimbre::Incierto:
        apartado.Cerrado = true; // the payment stays claimed until the provider answers
        ui::ShowMessage(QStringLiteral("No se pudo confirmar con el proveedor si la factura de pago %1 quedó timbrada. El "
                                       "pago queda apartado y se volverá a consultar al abrir la pantalla de facturación, "
                                       "gracias!")
                            .arg(folio));
        return TResultadoEmision::Pendiente;
    case TEstadoTimbre::Rechazado:
    case TEstadoTimbre::SinTimbre:
        // Neither state leaves a stamp to wait for, so the copy goes and the payment is freed. The
        // number is handed back on Rechazado, but stays used on SinTimbre.
        QuitarPendiente(guardar);
        apartado.Liberar(timbre.Estado == TEstadoTimbre::Rechazado);
        ui::ShowMessage(QString::fromUtf8(MensajeProblemaTimbrado) + timbre.Xml);
        return TResultadoEmision::Ninguna;
    }
    // Must precede Guardar: the stamp exists now, so a failed store has to leave the payment
    // claimed, or it could be stamped twice.
    apartado.Cerrado = true;
    if (!Guardar(guardar, timbre.Xml))
        return TResultadoEmision::Pendiente;
    Publicar(guardar);
    return TResultadoEmision::Guardada;
}

bool TEmisionReciboPago::Guardar(TReciboAGuardar& recibo, const QString& timbrado)
{
    recibo.Timbrado = timbrado;
    // Written whole before the transaction: a failed commit or a kill leaves it for the next
    // activation.
    EscribirPendiente(recibo);
    // EDocumentoNoGuardado becomes a message and false; another exception goes on to the caller.
    // In both cases the pending copy remains.
    try {
        GuardarReciboTimbrado(recibo);
    } catch (const core::EDocumentoNoGuardado& e) {
        ui::ShowMessage(e.Mensaje() + QStringLiteral("\nLa factura de pago timbrada quedó pendiente y se guardará al volver "
                                                     "a abrir la pantalla de facturación."));
        return false;
    }
    // Runs as a later step because the receipt is already stored: a file that cannot be written
    // does not change the result.
    PasoPosterior([&] { EscribirXml(CarpetaXml() + recibo.NombreArchivos() + QStringLiteral(".xml"), recibo.Timbrado); });
    // Reached only after a successful store; removing the copy earlier would lose the stamp if the
    // store failed.
    QuitarPendiente(recibo);
    return true;
}

int TEmisionReciboPago::Recuperar()
{
    int guardados = 0;
    QStringList folios;
    // Copies that already carry their stamp skip the question to the provider and go straight to
    // Guardar.
    for (TReciboAGuardar& r : RecibosPendientesDelEquipo(EquipoDeTrabajo())) {
        if (r.Timbrado.isEmpty()) {
            // A request sent less than a time-out ago may still be on its way.
            if (!PuedePreguntarse(r.Escrito))
                continue;
            const TResultadoTimbrado t = FrmTimbrado->ConsultarTimbre(r.Folio(), r.Enviado);
            if (t.Estado == TEstadoTimbre::Incierto)
                continue;
            if (t.Estado == TEstadoTimbre::Rechazado) {
                // No stamp was made, so the payment can be receipted again and its number goes
                // back, as Emitir does on Rechazado.
                QuitarPendiente(r);
                LiberarApartadoDePago(r.Pago, r.Numero, true);
                continue;
            }
            r.Timbrado = t.Xml;
        }
        if (Guardar(r, r.Timbrado)) {
            ++guardados;
            folios << r.Folio();
        }
    }
    // These claims have no request to ask about; the payments are freed and their numbers stay
    // used.
    for (const auto& [pago, numero] : PagosApartadosSinEnviar(EquipoDeTrabajo()))
        LiberarApartadoDePago(pago, numero, false);
    if (guardados > 0)
        ui::ShowMessage(QStringLiteral("Se guardaron las facturas de pago timbradas que habían quedado pendientes: %1")
                            .arg(folios.join(QStringLiteral(", "))));
    return guardados;
}

void TEmisionReciboPago::Publicar(const TReciboAGuardar& r)
{
    const QString uuid = r.UUID();
    const QString nombre = r.NombreArchivos();
    PasoPosterior([&] {
        // The total is 0 because a CFDI payment receipt carries a zero total; the amount paid is
        // in its payment complement.
        EscribirCBB(uuid, r.RFCEmisor, r.RFCCliente, 0, ValorDelTimbre(r.Timbrado, QStringLiteral("Sello")));
    });
    TReporteCFDIPagos reporte;
    // False when either the report or its PDF fails, which skips the preview at the end but not
    // the mail.
    const bool preparado = PasoPosterior([&] {
        reporte.Preparar(r.Folio(), uuid);
        QDir().mkpath(CarpetaXml());
        report::exportReport(reporte.Reporte().prepared(), report::ExportFormat::Pdf, CarpetaXml() + nombre + QStringLiteral(".pdf"));
    });
    const TSesion& s = core::Sesion();
    if (s.ConfCorreoAut == QLatin1String("1")) {
        const QString enviado = EnviarCorreoFactura(CuentaDeFacturacion(s), nombre + QStringLiteral(".xml"),
                                                    nombre + QStringLiteral(".pdf"), CarpetaXml(), r.Correo, r.Correo2,
                                                    s.ConfCuentacopia, r.Folio(), ConexionCorreo);
        if (enviado == QLatin1String("False"))
            AvisarCorreoFallido();
    }
    if (preparado)
        PasoPosterior([&] { Mostrar(reporte.Reporte()); });
}

} // namespace zant::invoicing
