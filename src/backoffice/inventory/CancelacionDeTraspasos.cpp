/*
 * Undoes a stored transfer by reading its lines, moving each quantity back through TProducto and
 * then deleting the lines and the header. Both cancellations run all of this inside
 * core::GuardarDocumento and return false before touching any stock when the header row is gone.
 * They differ in the stock they move: a transfer between warehouses corrects two sides, a branch
 * transfer only warehouse 0. The permission check is separate and is not repeated inside, so
 * callers ask it first.
 */
#include "backoffice/inventory/CancelacionDeTraspasos.h"

#include "backoffice/inventory/GuardadoTraspasoAlmacenes.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "products/Documento.h"
#include "products/ZANT_Producto.h"

#include <QList>
#include <QSqlQuery>

namespace zant::backoffice {

namespace {

struct TLineaADevolver
{
    int Codigo = 0;
    double Cantidad = 0;
};

// The table name is placed in the text because a table cannot be a bound parameter; callers pass
// fixed names. All the lines are copied to a list first, so no cursor is open on them while stock
// is being moved.
QList<TLineaADevolver> LineasDe(const QSqlDatabase& cnn, const QString& tabla, int numero)
{
    QList<TLineaADevolver> lineas;
    QSqlQuery q = db::exec(cnn, QStringLiteral("SELECT Codigo, Cantidad FROM %1 WHERE Saldo = :s ORDER BY Id").arg(tabla),
                           {{QStringLiteral("s"), numero}});
    while (q.next())
        lineas << TLineaADevolver{q.value(0).toInt(), q.value(1).toDouble()};
    return lineas;
}

// Records the return as a sale movement, where a positive quantity puts stock back and a negative
// one takes it out. The product has to be selected first, since ModExistencia is not told which
// one it is.
void Devolver(int producto, int almacen, double cantidad, int documento)
{
    TProducto movimiento;
    movimiento.SelProductoParaGuardarVenta(QString::number(producto));
    movimiento.ModExistencia(TTipoMovimiento::ZTVenta, almacen, cantidad, documento);
}

} // namespace

QString PreguntaCancelarTraspasoSucursal(int numero)
{
    return QStringLiteral("Estas seguro de querer cancelar el traspaso No. ") + QString::number(numero)
        + QStringLiteral("???");
}

bool PuedeCancelarTraspaso(const QSqlDatabase& cnn, int origen, int destino)
{
    // Both sides are asked for the right to move stock out of them.
    return PuedeTraspasar(cnn, origen, true) && PuedeTraspasar(cnn, destino, true);
}

bool CancelarTraspasoAlmacenes(int numero)
{
    return core::GuardarDocumento(products::GuardadoDeDocumento(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const QVariantMap id{{QStringLiteral("id"), numero}};
        QSqlQuery encabezado = db::exec(
            cnn, QStringLiteral("SELECT AlmacenOrigen, AlmacenDestino FROM Tbl_App_SaldosTraspasosAlmacenes WHERE Id = :id"), id);
        if (!encabezado.next())
            return false;
        const int origen = encabezado.value(0).toInt();
        const int destino = encabezado.value(1).toInt();
        // Closes the cursor before the writes that follow.
        encabezado.finish();
        for (const TLineaADevolver& l : LineasDe(cnn, QStringLiteral("tbl_app_kardextraspasosalmacenes"), numero)) {
            documento.Paso(text::u8("Renglón ") + QString::number(l.Codigo));
            // For a line of 5 units the origin gets 5 back and the destination loses 5.
            Devolver(l.Codigo, origen, l.Cantidad, numero);
            Devolver(l.Codigo, destino, -l.Cantidad, numero);
        }
        // Clears the step label, so the deletes are not reported under the last line's product.
        documento.Paso(QString());
        // The lines go only after the loop has used them, and before the header their Saldo points
        // to.
        db::exec(cnn, QStringLiteral("DELETE FROM tbl_app_kardextraspasosalmacenes WHERE Saldo = :id"), id);
        db::exec(cnn, QStringLiteral("DELETE FROM Tbl_App_SaldosTraspasosAlmacenes WHERE Id = :id"), id);
        return true;
    });
}

bool CancelarTraspasoSucursal(int numero)
{
    return core::GuardarDocumento(products::GuardadoDeDocumento(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const QVariantMap id{{QStringLiteral("id"), numero}};
        // COALESCE makes a null total read as 0, so an invalid value can only mean that the row is
        // not there.
        const QVariant total = db::scalar(cnn, QStringLiteral("SELECT COALESCE(total, 0) FROM tbl_app_saldosTraspasos WHERE Id = :id"), id);
        if (!total.isValid())
            return false;
        // Refused before the first stock movement, so nothing has to be undone.
        if (total.toDouble() == 0)
            throw text::Refusal(text::u8(MensajeTraspasoDeLaNube));
        // A branch transfer went out of the principal warehouse, and comes back there.
        for (const TLineaADevolver& l : LineasDe(cnn, QStringLiteral("tbl_app_kardexTraspasos"), numero)) {
            documento.Paso(text::u8("Renglón ") + QString::number(l.Codigo));
            Devolver(l.Codigo, 0, l.Cantidad, numero);
        }
        documento.Paso(QString());
        db::exec(cnn, QStringLiteral("DELETE FROM tbl_app_kardexTraspasos WHERE Saldo = :id"), id);
        db::exec(cnn, QStringLiteral("DELETE FROM tbl_app_saldosTraspasos WHERE Id = :id"), id);
        return true;
    });
}

} // namespace zant::backoffice
