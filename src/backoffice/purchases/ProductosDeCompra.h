#pragma once

// What a purchase reads of the catalogue: a product's data for its line, the product a typed code
// names, and a kit's components.

#include "backoffice/purchases/Compra.h"

#include <QList>
#include <QString>

#include <optional>

namespace zant::backoffice {

// The product `id` with the data a purchase line needs; none when it does not exist.
std::optional<TProductoDeCompra> ProductoDeCompra(int id);

// The product a code typed in the purchase names: an active one by Id, barcode or supplier code
// (compared, never a pattern), else the one an extra barcode names.
std::optional<TProductoDeCompra> ProductoDeCompraPorCodigo(const QString& codigo);

struct TComponenteDeKit
{
    TProductoDeCompra Producto;
    double Cantidad = 0; // per kit
};
// A kit's components, newest component row first.
QList<TComponenteDeKit> ComponentesDeKit(int kit);

} // namespace zant::backoffice
