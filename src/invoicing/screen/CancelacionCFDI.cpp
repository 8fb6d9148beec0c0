/*
 * Cancels an invoice or a payment receipt once the user has confirmed it. An invoice in mode 3
 * goes to the remote service by its UUID, and the service's answer decides the result. In the
 * other modes, and for a receipt in every mode, CopiarYReiniciar does the work: the two Guardar
 * functions differ only in the tables, the column list and the reset value they hand it. The user
 * and the time come from the session and the clock in the public functions, so the Guardar
 * functions can be called with fixed ones.
 */
#include "invoicing/screen/CancelacionCFDI.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "core/Sesion.h"
#include "invoicing/cfdi/FacturaTimbrada.h"
#include "invoicing/screen/ServicioRemotoCFDI.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

namespace zant::invoicing {

namespace {

constexpr char AjustePortalSAT[] = "UrlPortalSAT";

// The columns of a sale header that a cancelled invoice keeps.
const QString ColumnasDeNota = QStringLiteral(
    "Id, Total, Descuento, Efectivo, EfectivoPagado, Dolares, TipoDeCambio, Cambio, Tarjeta, Cheque, Monedero, "
    "SaldoAnterior, SaldoActual, Iva, Tipo, InfoDescuento, InfoExtra, Cuenta, MetodoPago, Mercadotecnia, Factura, "
    "Credito, Corte, Apartado, Cliente, Vendedor, Usuario, Almacen, Fecha, Sincronizado, DatosEVO, BoucherEVO, SubTotal, "
    "TotalIVA, TotalIEPS, TotalISH, SaldoMonedero, FechaFactura, ClienteFactura, TipoIva");
// And of a credit payment that a cancelled receipt keeps.
const QString ColumnasDePago = QStringLiteral(
    "Id, Fecha, Cantidad, Cliente, Usuario, Corte, InfoExtra, Factura, FechaFactura, FormaDePago, CuentaOrdenante, "
    "RFCEmisorCuentaOrdenante, NombreBancoOrdenante, NoOperacion, Referencia, CuentaBeneficiaria, "
    "RFCBancoCuentaBeneficiaria");

// Only an explicit Yes counts; whatever else the dialog returns leaves the document as it was.
bool Confirmar(const QString& pregunta)
{
    return ui::MessageDlg(pregunta, ui::MessageKind::Confirmation, ui::Buttons::YesNo) == ui::DialogResult::Yes;
}

// Copies the rows of `origen` with the folio into `destino` with the cancellation's date and
// user, then sets `reinicio` on them; one transaction.
int CopiarYReiniciar(const QString& origen, const QString& destino, const QString& columnas, const QString& reinicio,
                     const QString& folio, int usuario, const QDateTime& fecha, const QString& que)
{
    // The lambda's value becomes the function's result, so the caller gets the number of rows
    // copied.
    return core::GuardarDocumento(GuardadoDeFacturacion(que), [&](core::TDocumentoAbierto& d) {
        const QSqlDatabase& cnn = d.Conexion();
        d.Paso(QStringLiteral("copia"));
        // The copy has to precede the reset, because afterwards no row of the source table would
        // match the folio. The same column list fills both halves of the statement, which keeps
        // source and target columns aligned; the date and the user come last in both. Table and
        // column names are pasted in as text and must be constants, while the values are bound.
        const QSqlQuery copia = db::exec(
            cnn,
            QStringLiteral("INSERT INTO %1 (%2, fechacancelacion, UsuarioCancelacion) SELECT %2, CAST(:fecha AS TEXT), "
                           "CAST(:usuario AS INTEGER) FROM %3 "
                           "WHERE Factura = :folio")
                .arg(destino, columnas, origen),
            {{QStringLiteral("fecha"), db::dbDateTime(fecha)},
             {QStringLiteral("usuario"), usuario},
             {QStringLiteral("folio"), folio}});
        // A folio that matches no row is not treated as an error here: nothing is copied and the
        // result is 0.
        const int copiadas = copia.numRowsAffected();
        d.Paso(QStringLiteral("reinicio"));
        // `reinicio` is pasted in as SQL, so it must be a complete literal: '0' with its quotes
        // for sale headers, NULL for credit payments.
        db::exec(cnn, QStringLiteral("UPDATE %1 SET Factura = %2 WHERE Factura = :folio").arg(origen, reinicio),
                 {{QStringLiteral("folio"), folio}});
        return copiadas;
    });
}

// When a folio has several stored rows, the one with the highest ID supplies the UUID.
QString UuidDelFolio(const QString& folio)
{
    return db::scalar(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT UUID FROM Tbl_App_CFDIs WHERE Folio = :folio ORDER BY ID DESC LIMIT 1"),
                      {{QStringLiteral("folio"), folio}})
        .toString();
}

bool CancelarEnElServicioRemoto(const QString& folio)
{
    // An empty optional means there is no answer to judge; it returns false with no message from
    // this function.
    const std::optional<TRespuestaRemota> respuesta = LlamarServicioRemoto(
        [&](IServicioRemotoCFDI& servicio, const TCredencialesRemotas& credenciales) {
            return servicio.CancelarCFDIs(credenciales, {UuidDelFolio(folio)});
        });
    if (!respuesta)
        return false;
    if (respuesta->OperacionExitosa) {
        ui::ShowMessage(QStringLiteral("Factura correctamente cancelada"));
        return true;
    }
    ui::ShowMessage(QStringLiteral("Error al cancelar factura, respuesta del servidor: ") + respuesta->ErrorGeneral
                    + QStringLiteral(", ") + respuesta->ErrorDetallado);
    return false;
}

} // namespace

QString MensajePortalSAT()
{
    return QStringLiteral("La factura debe de cancelarse directamente en el portal del SAT en la siguiente dirección: ")
        + AjusteConNombre(AjustePortalSAT);
}

int GuardarCancelacionDeFactura(const QString& folio, int usuario, const QDateTime& fecha)
{
    // A freed sale header gets the text '0' in Factura, not NULL as a credit payment does.
    return CopiarYReiniciar(QStringLiteral("tbl_app_saldos"), QStringLiteral("Tbl_App_SaldosFacturasCanceladas"),
                            ColumnasDeNota, QStringLiteral("'0'"), folio, usuario, fecha,
                            QStringLiteral("cancelar la factura ") + folio);
}

int GuardarCancelacionDeRecibo(const QString& folio, int usuario, const QDateTime& fecha)
{
    return CopiarYReiniciar(QStringLiteral("Tbl_App_SaldosCredito"), QStringLiteral("tbl_app_saldosCreditofacturascanceladas"),
                            ColumnasDePago, QStringLiteral("NULL"), folio, usuario, fecha,
                            QStringLiteral("cancelar la factura de pago ") + folio);
}

bool CancelarFactura(const QString& folio)
{
    if (!Confirmar(QStringLiteral("Eliminar la factura No. ") + folio + QStringLiteral("?")))
        return false;
    const TSesion& s = core::Sesion();
    if (s.ConfTipoFactura == 3)
        return CancelarEnElServicioRemoto(folio);
    // Mode 5 differs from the other local modes only by this message; the record below is written
    // in all of them.
    if (s.ConfTipoFactura == 5)
        ui::ShowMessage(MensajePortalSAT());
    // In every local mode the headers are kept, so that the list still shows the invoice as cancelled.
    GuardarCancelacionDeFactura(folio, s.ConfUsuario, QDateTime::currentDateTime());
    // A save that fails throws, so this message and the true result are reached only once the
    // record exists.
    ui::ShowMessage(QStringLiteral("Factura cancelada!"));
    return true;
}

bool CancelarReciboDePago(const QString& folio)
{
    if (!Confirmar(QStringLiteral("Eliminar la factura de pago No. ") + folio + QStringLiteral("?")))
        return false;
    // Unlike invoices, receipts have no branch by mode: the portal message is shown each time.
    ui::ShowMessage(MensajePortalSAT());
    GuardarCancelacionDeRecibo(folio, core::Sesion().ConfUsuario, QDateTime::currentDateTime());
    ui::ShowMessage(QStringLiteral("Factura de pago cancelada!"));
    return true;
}

} // namespace zant::invoicing
