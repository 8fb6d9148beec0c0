/*
 * Adds and removes the components of a kit and the sub-product rules of a product, each change
 * inside one GuardarRegistro call. Component changes end by summing the kit's cost again and
 * posting it on the current row of the product dataset, so that dataset must stand on the kit
 * being changed. Sub-product rules touch no cost and need only a connection.
 */
#include "products/KitsProducto.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Refusal.h"
#include "products/ColaNube.h"
#include "products/ConvencionesCatalogo.h"

namespace zant::products {

namespace {

int idDelKit(const db::Dataset& productos)
{
    return static_cast<int>(productos.fieldByName(QStringLiteral("Id")).asInteger());
}

// Posted through the dataset, so its post steps write the cost's history and clear the flags.
void publicarCostoDelKit(db::Dataset& productos)
{
    // Calculated before edit(), so a failed query leaves the row out of edit.
    const double costo = CostoDelKit(productos.database(), idDelKit(productos));
    productos.edit();
    try {
        productos.setFieldValue(QStringLiteral("Costo"), costo);
        productos.post();
    } catch (...) {
        // The row must not stay in edit with a cost that was not saved; the rethrow lets the
        // surrounding save fail too, taking the component change with it.
        productos.cancel();
        throw;
    }
}

} // namespace

// Two pieces of a component costing 10 and one costing 5.5 give 2 * 10 + 1 * 5.5 = 25.5. A missing
// product, cost or quantity counts as 0, and a kit without components costs 0. A component that is
// itself a kit counts with its stored cost.
double CostoDelKit(const QSqlDatabase& cnn, int kit)
{
    return db::scalar(cnn,
                      QStringLiteral("SELECT COALESCE(SUM(COALESCE(P.Costo, 0) * COALESCE(C.Cantidad, 0)), 0) "
                                     "FROM tbl_app_componentes AS C LEFT JOIN tbl_app_productos AS P "
                                     "ON P.Id = C.Componente WHERE C.Producto = :kit"),
                      {{QStringLiteral("kit"), kit}})
        .toDouble();
}

void AgregarComponente(db::Dataset& productos, int componente, double cantidad)
{
    const QSqlDatabase cnn = productos.database();
    const int kit = idDelKit(productos);
    // Checked before the transaction starts, so a refusal writes nothing and takes no number.
    if (componente == kit)
        throw text::Refusal(MensajeKitDeSiMismo);
    // A component already in the kit is added again as a row of its own, as the kit lists it.
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        db::exec(
            cnn,
            QStringLiteral("INSERT INTO tbl_app_componentes (Id, Producto, Componente, Cantidad) "
                           "VALUES (:id, :kit, :c, :cantidad)"),
            {{QStringLiteral("id"), NumeroDeRegistro(cnn, TConsecutivo::ConsecutivoComponentes)},
             {QStringLiteral("kit"), kit},
             {QStringLiteral("c"), componente},
             {QStringLiteral("cantidad"), cantidad}});
        // After the insert, so that the sum includes the new row.
        publicarCostoDelKit(productos);
    });
}

void QuitarComponente(db::Dataset& productos, int renglon)
{
    // `renglon` is the Id of the component row, not of the product; it should belong to the
    // current kit, as that is the row whose cost is posted.
    const QSqlDatabase cnn = productos.database();
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        db::exec(cnn, QStringLiteral("DELETE FROM tbl_app_componentes WHERE Id = :id"),
                 {{QStringLiteral("id"), renglon}});
        EncolarBorrado(cnn, TTablaNube::Componentes, renglon);
        publicarCostoDelKit(productos);
    });
}

void CostoDelKitAlGuardar(db::Dataset& componentes, db::Dataset& productos)
{
    componentes.setPostInTransaction(true);
    // `productos` is captured by reference: it must outlive the posts of `componentes` and stand
    // on the kit whose components are listed. The hook runs after the write, when the sum already
    // sees the new quantity.
    componentes.afterWrite = [&productos](db::Dataset&) { publicarCostoDelKit(productos); };
}

void AgregarSubProducto(const QSqlDatabase& cnn, int producto, int familia, int minima, int maxima)
{
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        db::InsertRow(cnn, QStringLiteral("Tbl_App_SubProductos"),
                      {{"Id", NumeroDeRegistro(cnn, TConsecutivo::ConsecutivoSubProductos)},
                       {"Producto", producto},
                       {"FamiliaSubProductos", familia},
                       {"CantidadMinima", minima},
                       {"CantidadMaxima", maxima}});
    });
}

void QuitarSubProducto(const QSqlDatabase& cnn, int renglon)
{
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        db::exec(cnn, QStringLiteral("DELETE FROM Tbl_App_SubProductos WHERE Id = :id"),
                 {{QStringLiteral("id"), renglon}});
        // Queued in the same save as the delete, so neither is kept without the other.
        EncolarBorrado(cnn, TTablaNube::SubProductos, renglon);
    });
}

} // namespace zant::products
