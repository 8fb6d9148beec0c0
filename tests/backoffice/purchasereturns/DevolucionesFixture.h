#pragma once

// The purchases' fixture with stored purchases to cancel and return from: a second warehouse (2),
// and the worked purchase 7 on credit into warehouse 3 (A 10 x 12.5 = 125, B 4 x 30 = 120; header
// and payable 260, its goods in the warehouse's stock).

#include "ComprasFixture.h"

#include <QList>

namespace zant::test {

class DevolucionesFixture : public ComprasFixture
{
protected:
    void SetUp() override;

    struct TLineaGuardada
    {
        int Producto = 0;
        double Cantidad = 0;
        double Precio = 0;
    };
    static constexpr int Compra7 = 7;
    static constexpr int Almacen2 = 2;

    // A stored purchase as the save leaves it (its lines' Total and the header's `total`, the
    // payable of one on credit with its whole balance), its goods added to `almacen`'s stock.
    void GuardarCompra(int id, bool credito, int almacen, const QList<TLineaGuardada>& lineas, double total);
    // The purchase's line of the product (its Id in tbl_app_kardexCompras).
    int Linea(int compra, int producto);
    double Existencia(int producto, int almacen);
};

} // namespace zant::test
