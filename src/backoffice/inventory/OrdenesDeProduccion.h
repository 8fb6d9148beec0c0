#pragma once

// The rules of the production orders, without widgets: the order number, the lines the product
// finder adds, the release of the finished product into stock, the deletion of an order and the
// materials an order needs by its products' bills of materials.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zant::backoffice {

// The number of a new order, taken the moment the order is started, in a transaction of its own:
// two workstations starting orders at once never share a number (and never mix their lines), and
// a cancelled new order leaves a gap rather than its lines under the next order's number.
int TomarNumeroDeOrden(const QSqlDatabase& cnn);

// The product finder's line: 1 planned, nothing accepted, rejected or delivered.
void AgregarProductoALaOrden(const QSqlDatabase& cnn, int orden, int producto, const QString& nombre);

// The names of the order's lines that delivered nothing, in line order (each is asked about).
QStringList ProductosSinEntregar(const QSqlDatabase& cnn, int orden);

bool OrdenLiberada(const QSqlDatabase& cnn, int orden);

// Adds every line's Entregados to its product's stock and marks the order released, in one
// transaction: both land or neither. An order released meanwhile (by another workstation) adds
// nothing and gives false.
bool LiberarOrden(const QSqlDatabase& cnn, int orden);

// The order's lines and header, in one transaction. The stock of a released order stays.
void BorrarOrden(const QSqlDatabase& cnn, int orden);

// DSMateriales: per material of the lines' bills (Material, NomMaterial, totalnecesitado), one
// row with no material for the products that have no bill. Parameter :orden.
extern const char SqlMaterialesDeLaOrden[];

} // namespace zant::backoffice
