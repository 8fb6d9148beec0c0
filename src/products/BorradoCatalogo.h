#pragma once

// Deleting a row of a small product catalogue: the row goes and its deletion is queued for the
// cloud in one transaction. Families and suppliers still named by a product are never deleted.

#include "products/ColaNube.h"

#include <QSqlDatabase>
#include <QString>

#include <stdexcept>

namespace zant::products {

enum class TCatalogoDeProductos { Familias, Proveedores, CodigosDeBarras };

// A family or supplier that a product names: the refusal's text for the user.
class ECatalogoConProductos : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

inline constexpr char MensajeFamiliaConProductos[] =
    "No se puede eliminar una familia con productos asignados. Gracias!";
inline constexpr char MensajeProveedorConProductos[] =
    "No se puede eliminar un proveedor con productos asignados. Gracias!";

// Whether some product names the family or supplier (always false for extra barcodes).
bool TieneProductos(const QSqlDatabase& cnn, TCatalogoDeProductos catalogo, int id);
// Deletes the row and queues its "B" row; throws ECatalogoConProductos (checked again inside the
// transaction) or db::DbError, and then nothing changes.
void BorrarDelCatalogo(const QSqlDatabase& cnn, TCatalogoDeProductos catalogo, int id);

} // namespace zant::products
