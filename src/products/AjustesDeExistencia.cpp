/*
 * Adds up a product's stock and writes the journal line of a change to it. The two functions do
 * not call each other: the caller passes the total in as exAct.
 */
#include "products/AjustesDeExistencia.h"

#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Rounding.h"
#include "products/EntornoProductos.h"

#include <QDateTime>

namespace zant::products {

double ExistenciaTotal(const QSqlDatabase& cnn, int producto, double existencia)
{
    // COALESCE turns the null sum of a product without rows into 0. With 5 in `existencia` and
    // rows of 2 and 3, the total is 10.
    const QVariant otros = db::scalar(
        cnn, QStringLiteral("SELECT COALESCE(SUM(Existencia), 0) FROM tbl_app_existencias WHERE Producto = :p"),
        {{QStringLiteral("p"), producto}});
    return existencia + otros.toDouble();
}

void EscribirAjusteDeExistencia(const QSqlDatabase& cnn, const TAjusteDeExistencia& ajuste, double exAct)
{
    // A null that still carries the column's type, for a line without cost. Subtotal is the cost
    // times the quantity as passed in, before rounding.
    const QVariant nulo(QMetaType::fromType<double>());
    db::InsertRow(
        cnn, QStringLiteral("tbl_app_kardexajustes"),
        {{"Codigo", ajuste.Codigo},
         {"Nombre", ajuste.Nombre},
         {"Cantidad", text::roundHalfEven4(ajuste.Cantidad)},
         {"Fecha", db::dbDateTime(QDateTime::currentDateTime())},
         {"Tipo", ajuste.Tipo},
         {"Usuario", UsuarioActual()},
         {"Costo", ajuste.Costo ? QVariant(db::dbMoney(*ajuste.Costo)) : nulo},
         {"Subtotal", ajuste.Costo ? QVariant(db::dbMoney(ajuste.Cantidad * *ajuste.Costo)) : nulo},
         {"ExAct", text::roundHalfEven4(exAct)},
         {"Almacen", ajuste.Almacen},
         {"Saldo", ajuste.Saldo ? QVariant(*ajuste.Saldo) : QVariant(QMetaType::fromType<int>())},
         {"Corte", 0}});
}

} // namespace zant::products
