#pragma once

// Warehouse rights go by position, not by Id: a warehouse's position is its place, counted from 1,
// in the list of tbl_app_almacenes ordered by name (ties by Id, as every warehouse list shows
// them). Adding a warehouse whose name sorts first moves every other one, and its rights, down.

#include <QSqlDatabase>

namespace zant::products {

// 0 for the principal warehouse (Id 0) and for an Id that is not in the list.
int PosicionDeAlmacen(const QSqlDatabase& cnn, int almacen);

} // namespace zant::products
