/*
 * Stores and cancels payments of payable documents. Abonar and PagarTotalmente both end in Pagar
 * and differ in whether they give an amount; Pagar reads the document, lowers its balance and adds
 * the payment row. CancelarPago walks the same path backwards: payment row, document, balance,
 * deletion. Both run inside core::GuardarDocumento with the settings of Guardado, and read the
 * balance there rather than take it from the caller.
 */
#include "backoffice/finance/GuardadoCuentasxPagar.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/Documento.h"

#include <QSqlQuery>

namespace zant::backoffice {

namespace {

struct TDocumentoCxP
{
    double Saldo = 0;
    int Proveedor = 0;
};

// Empty when the document does not exist; the caller decides what that means: Pagar refuses,
// CancelarPago goes on without it.
std::optional<TDocumentoCxP> LeerDocumento(const QSqlDatabase& cnn, qint64 cuenta)
{
    QSqlQuery q = db::exec(cnn, QStringLiteral("SELECT Saldo, Proveedor FROM TblCtrl_CuentasxPagar WHERE Id = :id"),
                           {{QStringLiteral("id"), cuenta}});
    if (!q.next())
        return std::nullopt;
    return TDocumentoCxP{q.value(0).toDouble(), q.value(1).toInt()};
}

core::TGuardado Guardado()
{
    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return text::u8("El pago no se guardó, por favor inténtalo de nuevo. Error: ") + paso + u'\n' + detalle;
    };
    return guardado;
}

// `cantidad` empty: the whole balance read inside the transaction.
qint64 Pagar(const TPagoCuentaxPagar& pago, std::optional<double> cantidad)
{
    return core::GuardarDocumento(Guardado(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(text::u8("Documento"));
        const std::optional<TDocumentoCxP> leido = LeerDocumento(cnn, pago.Cuenta);
        // A document deleted meanwhile has nothing left to pay, so it gets the same refusal as an
        // amount that is too high.
        if (!leido)
            throw text::Refusal(text::u8(MensajeCantidadMayorAlSaldo));
        const double saldo = text::roundHalfEven4(leido->Saldo);
        // Both sides are rounded to four decimals, so that a balance of 0.30000000000000004 and a
        // payment of 0.3 compare as equal. A balance of 1000 paid with 400 leaves 600 and Pagado
        // 0; paying 600 more leaves 0 and Pagado 1.
        const double monto = text::roundHalfEven4(cantidad.value_or(saldo));
        if (saldo < monto)
            throw text::Refusal(text::u8(MensajeCantidadMayorAlSaldo));
        db::UpdateRow(cnn, QStringLiteral("TblCtrl_CuentasxPagar"),
                      {{"Saldo", text::roundHalfEven4(saldo - monto)}, {"Pagado", saldo == monto ? 1 : 0}},
                      QStringLiteral("Id = :id"), {{QStringLiteral("id"), pago.Cuenta}});
        documento.Paso(text::u8("Pago"));
        db::InsertRow(cnn, QStringLiteral("TblCtrl_KardexCuentasxPagar"),
                      {{"Cuenta", pago.Cuenta},
                       {"Proveedor", leido->Proveedor},
                       {"ProveedorNom", pago.ProveedorNom},
                       {"Cantidad", monto},
                       {"Fecha", db::dbDateTime(pago.Fecha)}});
        // Read right after the payment's insert, since another insert on this connection would
        // change it.
        return db::lastInsertId(cnn);
    });
}

} // namespace

qint64 GuardadoCuentasxPagar::Abonar(const TPagoCuentaxPagar& pago, double cantidad)
{
    return Pagar(pago, cantidad);
}

qint64 GuardadoCuentasxPagar::PagarTotalmente(const TPagoCuentaxPagar& pago)
{
    return Pagar(pago, std::nullopt);
}

void GuardadoCuentasxPagar::CancelarPago(qint64 pago)
{
    core::GuardarDocumento(Guardado(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(text::u8("Cancelación"));
        QSqlQuery q = db::exec(cnn, QStringLiteral("SELECT Cuenta, Cantidad FROM TblCtrl_KardexCuentasxPagar WHERE Id = :id"),
                               {{QStringLiteral("id"), pago}});
        // Leaves before any write when the payment is gone, so cancelling twice does not add the
        // amount twice. The 0 is a mere return value that CancelarPago ignores.
        if (!q.next())
            return 0;
        const qint64 cuenta = q.value(0).toLongLong();
        const double cantidad = q.value(1).toDouble();
        // Both values are copied out first; finish then releases the result before more statements
        // run on the connection.
        q.finish();
        const std::optional<TDocumentoCxP> leido = LeerDocumento(cnn, cuenta);
        // Without its document the payment is still deleted. Otherwise, with 1000 paid as 400 and
        // 600, cancelling the 400 leaves a balance of 400 and the document unpaid.
        if (leido)
            db::UpdateRow(cnn, QStringLiteral("TblCtrl_CuentasxPagar"),
                          {{"Saldo", text::roundHalfEven4(leido->Saldo + cantidad)}, {"Pagado", 0}},
                          QStringLiteral("Id = :id"), {{QStringLiteral("id"), cuenta}});
        db::exec(cnn, QStringLiteral("DELETE FROM TblCtrl_KardexCuentasxPagar WHERE Id = :id"), {{QStringLiteral("id"), pago}});
        return 0;
    });
}

} // namespace zant::backoffice
