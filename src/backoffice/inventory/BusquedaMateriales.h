#pragma once

// The material picker's searches as plain statements. Typed text reaches them only as parameters;
// "contains" escapes the user's %, _ and \, and the category is compared as a number.

#include "products/BusquedaProductos.h"

#include <QSqlDatabase>

namespace zant::backoffice {

// Materials whose name contains `nombre` (every one for an empty box) and, when `categoria` is not
// 0, of that category; by name.
products::TSentencia MaterialesPorNombre(const QString& nombre, int categoria);
// Materials whose Id is the code (when it is a number) or whose barcode or internal code contains it.
products::TSentencia MaterialesPorCodigo(const QString& codigo);

// The category list of the picker and of the catalogue's card: Id and name, by name.
QList<std::pair<int, QString>> CategoriasDeMateriales(const QSqlDatabase& cnn);

} // namespace zant::backoffice
