#pragma once

// Deleting a row of a small product catalogue: the row goes and its deletion is queued for the
// cloud in one transaction. Families and suppliers still named by a product are never deleted.

#include "products/ColaNube.h"

#include <QSqlDatabase>
#include <QString>

namespace zant::products {

enum class TCatalogoDeProductos { Familias, Proveedores, CodigosDeBarras };

inline constexpr char MensajeFamiliaConProductos[] =
    "No se puede eliminar una familia con productos asignados. Gracias!";
inline constexpr char MensajeProveedorConProductos[] =
    "No se puede eliminar un proveedor con productos asignados. Gracias!";

// Whether some product names the family or supplier (always false for extra barcodes).
bool TieneProductos(const QSqlDatabase& cnn, TCatalogoDeProductos catalogo, int id);
// Deletes the row and queues its "B" row; refused (text::Refusal, checked again inside the
// transaction) while a product names it; throws db::DbError; then nothing changes.
void BorrarDelCatalogo(const QSqlDatabase& cnn, TCatalogoDeProductos catalogo, int id);

} // namespace zant::products
