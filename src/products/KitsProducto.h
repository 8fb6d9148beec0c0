#pragma once

// A kit's components and a product's sub-product rules, as the catalogue keeps them. The kit is
// the current row of the catalogue's product dataset: its cost follows its components (the sum
// of each component's cost times its quantity) and is posted through that dataset, so that its
// history and cloud flags follow as for every other change of the row. Each change lands whole in
// one transaction.

#include <QSqlDatabase>
#include <QString>

namespace zant::db {
class Dataset;
}

namespace zant::products {

inline constexpr char MensajeKitDeSiMismo[] = "Un producto no puede ser componente de sí mismo, gracias!";

// The sum of the kit's components' costs times their quantities.
double CostoDelKit(const QSqlDatabase& cnn, int kit);

// The kit (the dataset's current row, in browse) gains `cantidad` of `componente`, also one it
// holds already (a row more). Refused (text::Refusal) for the kit itself, which would hold itself
// without end.
void AgregarComponente(db::Dataset& productos, int componente, double cantidad);
// A component row goes (its deletion queued for the cloud), and the kit's cost follows.
void QuitarComponente(db::Dataset& productos, int renglon);
// The rows of the kit's components as a list edits them (its update table tbl_app_componentes):
// a quantity posted there moves the kit's cost in the same transaction.
void CostoDelKitAlGuardar(db::Dataset& componentes, db::Dataset& productos);

// A sub-product rule of the product: between `minima` and `maxima` articles of `familia`.
void AgregarSubProducto(const QSqlDatabase& cnn, int producto, int familia, int minima, int maxima);
// A rule goes and its deletion is queued.
void QuitarSubProducto(const QSqlDatabase& cnn, int renglon);

} // namespace zant::products
