/*
 * Carries out the remote operations of a top-up account and turns the answers into values,
 * messages or a stored row. The account number picks the SOAP client through ServicioDeLaCuenta,
 * and most calls take the matching identifiers from CredencialesDeLaCuenta. ValidaCredenciales and
 * EnviarPago report failures to the user themselves, while the balance, bank and period queries
 * let exceptions reach the caller. Only EnviarPago writes to the database, and only after the
 * service has accepted the notice.
 */
#include "topups/CuentasRecargas.h"

#include "core/GuardadoDeDocumento.h"
#include "core/Sesion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/net/Soap.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Dialogs.h"
#include "topups/AjustesRecargas.h"
#include "topups/TransmisionRecargas.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QXmlStreamReader>

#include <stdexcept>

namespace zant::topups {

// The credentials come from the arguments, not from CredencialesDeLaCuenta, so values still being
// typed can be tested. Only net::SoapError becomes a message and false; other exceptions leave the
// function, with the guard still closing the progress display.
bool ValidaCredenciales(int clientId, int storeId, int posId, const QString& clerkCode, int servicio)
{
    MostrarProgresoRecargas(text::u8("Validando Credenciales..."));
    const auto cerrar = qScopeGuard([] { CerrarProgresoRecargas(); });
    try {
        return ServicioDeLaCuenta(servicio).ValidateCredentials({clientId, storeId, posId, clerkCode});
    } catch (const net::SoapError&) {
        // Closed by hand so the progress display is gone before the message appears; the guard is
        // still armed and calls the same function again on return.
        CerrarProgresoRecargas();
        ui::ShowMessage(text::u8("No se pudo contactar al servidor, lo siento!"));
        return false;
    }
}

// True means the service answered "000"; clerkNew is not stored here. Any other code shows the
// service's own text and gives false, whereas an exception from the call goes to the caller.
bool CambiaCodigo(qint64 clientId, int storeId, const QString& clerkOld, const QString& clerkNew, int servicio)
{
    const TTransactionResponse r = ServicioDeLaCuenta(servicio).ChangeClerkCode(clientId, storeId, clerkOld, clerkNew);
    if (r.ResponseCode == QLatin1String("000"))
        return true;
    ui::ShowMessage(text::u8("Error: ") + r.ResponseMessage);
    return false;
}

// Reads the XML in two levels: the outer loop takes one balance per child of the root, the inner
// one its fields. A root without children gives an empty list, not an error.
QList<TSaldoRecargas> ObtenerSaldos(const QSqlDatabase& cnn, int servicio)
{
    MostrarProgresoRecargas(text::u8("Obteniendo Saldos..."));
    const auto cerrar = qScopeGuard([] { CerrarProgresoRecargas(); });
    const QString documento = ServicioDeLaCuenta(servicio).GetAllBalances(CredencialesDeLaCuenta(servicio));
    QXmlStreamReader xml(documento);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("ArrayOfAccountBalance"))
        throw std::runtime_error("saldos no válidos");
    QList<TSaldoRecargas> saldos;
    while (xml.readNextStartElement()) {
        TSaldoRecargas s;
        while (xml.readNextStartElement()) {
            const QString nombre = xml.name().toString();
            // Reading the text before looking at the name also consumes the end tag of unknown
            // elements, which keeps the inner loop on sibling fields.
            const QString valor = xml.readElementText(QXmlStreamReader::SkipChildElements);
            if (nombre == QLatin1String("ProviderName"))
                s.Proveedor = valor;
            else if (nombre == QLatin1String("Balance"))
                s.Saldo = text::FormatMoney(text::StrToFloat(valor.trimmed()));
            else if (nombre == QLatin1String("CarrierId"))
                s.CarrierId = QString::number(valor.trimmed().toInt());
        }
        // A "Global" balance gets the names of the carriers of this service, in Id order, each
        // followed by a comma and a blank: rows A and B give "A, B, ".
        if (s.Proveedor.trimmed() == QLatin1String("Global")) {
            QSqlQuery q = db::exec(cnn, text::u8("SELECT Nombre FROM Tbl_Rec_Carriers WHERE Service = :servicio ORDER BY Id"),
                                   {{text::u8("servicio"), servicio}});
            while (q.next())
                s.Proveedores += q.value(0).toString() + text::u8(", ");
        }
        saldos.append(s);
    }
    // Malformed or truncated XML also ends the loops above, so without this check a partial list
    // would pass for a complete one.
    if (xml.hasError())
        throw std::runtime_error("saldos no válidos");
    return saldos;
}

TBancosYMetodos ObtenerBancosymetodospago()
{
    const TSesion& s = core::Sesion();
    // The first account with a WSDL wins: with both set the result is 1, with only the second 2,
    // and with neither 0, which returns empty lists without contacting a service.
    const int cuenta = !s.Rec_WSDLServ1.isEmpty() ? 1 : !s.Rec_WSDLServ2.isEmpty() ? 2 : 0;
    if (cuenta == 0)
        return {};
    const ServiceSoap servicio = ServicioDeLaCuenta(cuenta);
    return {servicio.GetAvailableBanks(), servicio.GetAvailablePaymentMethods()};
}

void EnviarPago(const QSqlDatabase& cnn, const TPagoRecargas& pago)
{
    // Read before the try block, so a failure to get the credentials reaches the caller instead of
    // the message at the end.
    const TCredentials c = CredencialesDeLaCuenta(pago.Servicio);
    const QString cliente = QString::number(c.ClientId);
    const QString tienda = QString::number(c.StoreId);
    const QString& clave = c.ClerkCode;
    MostrarProgresoRecargas(text::u8("Enviando reporte de pago a RPM..."));
    // Not const, because each path below dismisses it and closes the display itself before showing
    // a message.
    auto cerrar = qScopeGuard([] { CerrarProgresoRecargas(); });
    try {
        // The date travels as eight digits, so 5 March 2024 is sent as "20240305".
        const TPayNotificationResult r = ServicioDeLaCuenta(pago.Servicio)
                                             .SubmitPayNotification(cliente, tienda, clave, text::FloatToStr(pago.Monto),
                                                                    pago.Banco, pago.Folio, pago.Fecha.toString(QStringLiteral("yyyyMMdd")),
                                                                    pago.Cuenta, pago.MetodoPago, pago.Proveedor);
        // A rejected notice returns here, before the insert, and leaves no row in the payment
        // history.
        if (r.ResponseCode != QLatin1String("000")) {
            cerrar.dismiss();
            CerrarProgresoRecargas();
            ui::ShowMessage(text::u8("Error! :") + r.ResponseMessage);
            return;
        }
        // The limit covers the whole text, prefix included: 17 characters of prefix, a
        // six-character PaymentId and the 3 of the separator leave 224 for OtherInfo.
        const QString mensaje = (text::u8("Id Reporte Pago: ") + r.PaymentId + text::u8(" - ") + r.OtherInfo).left(250);
        // The insert goes through the connection of the open document, not cnn directly, to stay
        // within what GuardarRegistro manages. The single :proveedor value fills both Proveedor
        // and ProveedorDesc.
        core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto& documento) {
            // The column's name holds a blank, which the row writer does not quote.
            db::exec(documento.Conexion(),
                     text::u8("INSERT INTO Tbl_Rec_HistorialPagos (Monto, Banco, Folio, Fecha, MetodoPago, Cuenta, Proveedor, "
                              "ProveedorDesc, Status, \"Mensaje Status\") VALUES (:monto, :banco, :folio, :fecha, :metodo, "
                              ":cuenta, :proveedor, :proveedor, 'Enviado', :mensaje)"),
                     {{text::u8("monto"), pago.Monto},
                      {text::u8("banco"), pago.Banco},
                      {text::u8("folio"), pago.Folio},
                      {text::u8("fecha"), db::dbDateTime(QDateTime(pago.Fecha, QTime(0, 0)))},
                      {text::u8("metodo"), pago.MetodoPago},
                      {text::u8("cuenta"), pago.Cuenta},
                      {text::u8("proveedor"), pago.Proveedor},
                      {text::u8("mensaje"), mensaje}});
        });
        cerrar.dismiss();
        CerrarProgresoRecargas();
        ui::ShowMessage(text::u8("El pago se reportó correctamente, recuerda que el proveedor tarda un par de horas en "
                                 "confirmar el pago ok. Gracias!"));
    } catch (const std::exception&) {
        cerrar.dismiss();
        CerrarProgresoRecargas();
        ui::ShowMessage(text::u8("No se pudo enviar el pago! Por favor checa tu conexión de red e inténtalo de nuevo, gracias!"));
    }
}

// Shows no progress and catches nothing, so the caller handles both. The order of the dates is not
// checked, and an invalid QDate would be sent as empty text.
QList<TTransactionsSales> ConsultarMovimientos(const QDate& inicio, const QDate& fin, int servicio)
{
    const TCredentials c = CredencialesDeLaCuenta(servicio);
    return ServicioDeLaCuenta(servicio).GetTransactionFromPeriod(
        inicio.toString(QStringLiteral("yyyyMMdd")), fin.toString(QStringLiteral("yyyyMMdd")), QString::number(c.ClientId),
        QString::number(c.StoreId), QString::number(c.PosId), QString());
}

// Returns only the SQL text, with no filter or row limit. The left join keeps movements without a
// response, their B columns being null, and repeats a movement once per response, so A.Id alone
// does not identify a row. ReferenciaCover always puts six asterisks before the last four
// characters: "5512345678" gives "******5678". The full Referencia1 is selected too, so a display
// must pick the right column.
QString ConsultaHistorial()
{
    return text::u8(
        "select A.Id, A.IdProducto, A.Servicio, A.Monto, A.Referencia1, A.Referencia2, A.Referencia3, A.Nota, A.Nombre, "
        "A.Status, A.Usuario, B.Id AS IdRespuestas, B.Movimiento, B.ResponseCode, \n"
        "B.ResponseMessage, B.TransactionId, B.TransactionDate, B.ProviderAuthorization, B.LegalInformation, "
        "B.AditionalInfo1, B.AditionalInfo2, B.AditionalInfo3, B.AditionalInfo4, B.AditionalInfo5, B.AditionalInfo6\n"
        ", '******' || right(A.Referencia1, 4) as ReferenciaCover \n"
        ",(select Z.Nombre from tbl_app_Usuarios as Z where Z.Id = A.Usuario) as NomUsuario\n"
        "from Tbl_Rec_Movimientos as A left join Tbl_Rec_Respuestas as B on A.Id = B.Movimiento\n"
        "order by A.Id DESC");
}

} // namespace zant::topups
