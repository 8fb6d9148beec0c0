/*
 * Deletes a product and its dependent rows in one document save. The kit check comes first and
 * refuses by throwing, which ends the save before any row is touched; the product row and the
 * dependent tables follow, some with a queue row for each deleted record.
 */
#include "products/BorradoProducto.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "products/ColaNube.h"

#include <QList>

namespace zant::products {

namespace {

QList<int> renglones(const QSqlDatabase& cnn, const QString& sql, int producto)
{
    QList<int> ids;
    QSqlQuery q = db::exec(cnn, sql, {{QStringLiteral("p"), producto}});
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

// The product's rows of `tabla`, each deletion queued as `cola`.
void borrarConCola(const QSqlDatabase& cnn, const QString& tabla, TTablaNube cola, int producto)
{
    // The ids are read and queued before the DELETE, since afterwards the table could no longer
    // tell which rows the product had. With rows 7 and 9, two queue rows are written and then one
    // DELETE removes both.
    for (const int id : renglones(cnn, QStringLiteral("SELECT Id FROM %1 WHERE Producto = :p").arg(tabla), producto))
        EncolarBorrado(cnn, cola, id);
    db::exec(cnn, QStringLiteral("DELETE FROM %1 WHERE Producto = :p").arg(tabla), {{QStringLiteral("p"), producto}});
}

} // namespace

bool EsComponenteDeOtroKit(const QSqlDatabase& cnn, int producto)
{
    // The second condition leaves out the product's own component rows, so a kit that lists itself
    // can still be deleted.
    return db::scalar(cnn,
                      QStringLiteral("SELECT Id FROM tbl_app_componentes WHERE Componente = :p AND Producto <> :p "
                                     "LIMIT 1"),
                      {{QStringLiteral("p"), producto}})
        .isValid();
}

void BorrarProducto(const QSqlDatabase& cnn, int producto)
{
    core::GuardarDocumento(core::TGuardado{cnn}, [&](core::TDocumentoAbierto&) {
        if (EsComponenteDeOtroKit(cnn, producto))
            throw text::Refusal(MensajeComponenteDeOtroKit);
        const QVariantMap p{{QStringLiteral("p"), producto}};
        db::exec(cnn, QStringLiteral("DELETE FROM tbl_app_productos WHERE Id = :p"), p);
        EncolarBorrado(cnn, TTablaNube::Productos, producto);
        // Stock here, like the fittings below, goes without a queue row.
        db::exec(cnn, QStringLiteral("DELETE FROM tbl_app_existencias WHERE Producto = :p"), p);
        borrarConCola(cnn, QStringLiteral("tbl_app_componentes"), TTablaNube::Componentes, producto);
        borrarConCola(cnn, QStringLiteral("tbl_app_CodigosDeBarras"), TTablaNube::CodigosDeBarras, producto);
        borrarConCola(cnn, QStringLiteral("Tbl_App_SubProductos"), TTablaNube::SubProductos, producto);
        db::exec(cnn, QStringLiteral("DELETE FROM TblCat_Semejantes WHERE Producto = :p"), p);
    });
}

} // namespace zant::products
