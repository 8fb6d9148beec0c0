/*
 * Logs a change of warehouse stock in the same transaction that writes the row. Before the post,
 * antes reads the stored stock into guardada_; after the write, despues compares it with the new
 * value and writes the difference as an adjustment. GuardarExistenciaAlmacen opens the transaction
 * and starts the post that fires both.
 */
#include "products/GuardadoExistenciaAlmacen.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "products/AjustesDeExistencia.h"

#include <QSqlQuery>

namespace zant::products {

TPosteoExistenciaAlmacen::TPosteoExistenciaAlmacen(db::Dataset& existencias)
{
    // The hooks capture this object, so it must stay alive and in place for as long as the dataset
    // can post.
    existencias.setPostInTransaction(true);
    existencias.beforePost = [this](db::Dataset& d) { antes(d); };
    existencias.afterWrite = [this](db::Dataset& d) { despues(d); };
}

void TPosteoExistenciaAlmacen::antes(db::Dataset& d)
{
    if (d.fieldByName(QStringLiteral("Existencia")).isNull())
        d.setFieldValue(QStringLiteral("Existencia"), 0);
    // Read from the table, not from the grid, which may be out of date. Example: the grid shows
    // 10, a sale leaves 8 and the user types 12; the adjustment is +4, not +2.
    guardada_ = db::scalar(d.database(), QStringLiteral("SELECT Existencia FROM tbl_app_existencias WHERE Id = :id"),
                           {{QStringLiteral("id"), d.fieldByName(QStringLiteral("Id")).value()}})
                    .toDouble();
}

void TPosteoExistenciaAlmacen::despues(db::Dataset& d)
{
    const double existencia = d.fieldByName(QStringLiteral("Existencia")).asFloat();
    // A typed value equal to the stored one changes nothing, so it leaves no line.
    if (existencia == guardada_)
        return;
    const QSqlDatabase cnn = d.database();
    const int producto = static_cast<int>(d.fieldByName(QStringLiteral("Producto")).asInteger());
    QSqlQuery fila = db::exec(cnn, QStringLiteral("SELECT Nombre, Existencia FROM tbl_app_productos WHERE Id = :numero"),
                              {{QStringLiteral("numero"), producto}});
    // If the product's row is missing, the line is still written, with an empty name and a
    // principal stock of 0.
    const bool hay = fila.next();
    const QString nombre = hay ? fila.value(0).toString() : QString();
    const double principal = hay ? fila.value(1).toDouble() : 0;
    EscribirAjusteDeExistencia(
        cnn, {producto, nombre, existencia - guardada_, std::nullopt, static_cast<int>(d.fieldByName(QStringLiteral("Almacen")).asInteger())},
        ExistenciaTotal(cnn, producto, principal));
}

void GuardarExistenciaAlmacen(db::Dataset& existencias)
{
    // Enter and the save button may come with no row in edit; then no transaction is opened.
    if (!existencias.isEditing())
        return;
    core::GuardarDocumento(core::TGuardado{existencias.database()}, [&](core::TDocumentoAbierto& documento) {
        existencias.postAndCommit(documento.Transaccion());
    });
}

} // namespace zant::products
