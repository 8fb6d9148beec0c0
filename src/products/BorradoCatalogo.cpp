/*
 * Deletes a family, supplier or extra barcode by way of one small table of names: datos turns the
 * catalogue into its table, product column, cloud queue and refusal message, and both public
 * functions work from that.
 */
#include "products/BorradoCatalogo.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"

namespace zant::products {

namespace {

struct TDatos
{
    const char* tabla;
    const char* columnaDeProducto; // null: no product names it
    TTablaNube nube;
    const char* mensaje;
};

TDatos datos(TCatalogoDeProductos catalogo)
{
    switch (catalogo) {
    case TCatalogoDeProductos::Familias:
        return {"tbl_app_familias", "Familia", TTablaNube::Familias, MensajeFamiliaConProductos};
    case TCatalogoDeProductos::Proveedores:
        return {"tbl_app_proveedores", "Proveedor", TTablaNube::Proveedores, MensajeProveedorConProductos};
    case TCatalogoDeProductos::CodigosDeBarras:
        break;
    }
    // Barcodes leave the switch by break to reach this return; the null column makes
    // TieneProductos answer false, so the refusal is not reached for them.
    return {"tbl_app_CodigosDeBarras", nullptr, TTablaNube::CodigosDeBarras, ""};
}

} // namespace

bool TieneProductos(const QSqlDatabase& cnn, TCatalogoDeProductos catalogo, int id)
{
    const TDatos d = datos(catalogo);
    if (!d.columnaDeProducto)
        return false;
    // A column name cannot be a bound value, so it is put into the text, from the fixed names in
    // datos; the id is bound.
    return db::scalar(cnn,
                      QStringLiteral("SELECT Id FROM tbl_app_productos WHERE %1 = :id LIMIT 1")
                          .arg(QLatin1String(d.columnaDeProducto)),
                      {{QStringLiteral("id"), id}})
        .isValid();
}

void BorrarDelCatalogo(const QSqlDatabase& cnn, TCatalogoDeProductos catalogo, int id)
{
    const TDatos d = datos(catalogo);
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        if (TieneProductos(cnn, catalogo, id))
            throw text::Refusal(d.mensaje);
        db::exec(cnn, QStringLiteral("DELETE FROM %1 WHERE Id = :id").arg(QLatin1String(d.tabla)),
                 {{QStringLiteral("id"), id}});
        EncolarBorrado(cnn, d.nube, id);
    });
}

} // namespace zant::products
