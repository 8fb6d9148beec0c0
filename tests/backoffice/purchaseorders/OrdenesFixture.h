#pragma once

// The purchases' fixture with the products a purchase order reads, all of supplier 7: the
// reorder cases (Frijol: minimum 5, maximum 20, stock 3; Lenteja: the same with stock 6; Sal: no
// maximum; Canasta: a kit; Flete: a service; Aceite: 30 in stock over a maximum of 20), Refresco
// sold in packages of 12 at 120 the package, and Jabón of supplier 8.

#include "ComprasFixture.h"

#include "backoffice/purchaseorders/CapturaOrdenDeCompra.h"

namespace zant::test {

class OrdenesFixture : public ComprasFixture
{
protected:
    void SetUp() override;

    static constexpr int Frijol = 201, Lenteja = 202, Sal = 203, Canasta = 204, Flete = 205, Aceite = 206,
                         Refresco = 207, Jabon = 208;

    backoffice::TProductoDeOrden Orden(int id);
    int Filas(const QString& tabla, const QString& donde = QStringLiteral("1 = 1"), const QVariantMap& params = {});
};

} // namespace zant::test
