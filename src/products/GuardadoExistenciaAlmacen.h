#pragma once

// The save of a warehouse's stock row (tbl_app_existencias) typed in the per-warehouse window: the
// row and its adjustment line in one commit, through the save frame. No dialog.

namespace zant::db {
class Dataset;
}

namespace zant::products {

// The steps around every post of the per-warehouse rows (Id, Producto, Almacen, Existencia):
// a changed stock leaves its line, counted from the stock stored when it is written.
class TPosteoExistenciaAlmacen
{
public:
    explicit TPosteoExistenciaAlmacen(db::Dataset& existencias);

private:
    void antes(db::Dataset& d);
    void despues(db::Dataset& d);

    double guardada_ = 0;
};

// Posts the row being edited. Throws core::EDocumentoNoGuardado; the row then stays in edit with
// what the user typed and nothing is logged.
void GuardarExistenciaAlmacen(db::Dataset& existencias);

} // namespace zant::products
