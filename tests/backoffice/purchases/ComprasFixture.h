#pragma once

// The product databases of the product services' fixture with what a purchase reads: a supplier
// with 15 days of credit, a warehouse, an expense category, and the three products of the worked
// purchase (A taxable at margin 30, B taxable with IEPS 8 and its family's margin 25, C not
// taxable at margin 20).

#include "ProductosFixture.h"

#include "backoffice/purchases/CompraEnCurso.h"

namespace zant::test {

class ComprasFixture : public ProductosFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr int Proveedor = 7;
    static constexpr int Almacen = 3;
    static constexpr int Categoria = 4;
    static constexpr int A = 101, B = 102, C = 103;

    // The worked purchase captured: 10 A at 20, 5 B at 40, 2 C at 50; freight 100, other costs
    // 50, discount 10 %, VAT 16, both tax switches on.
    void CapturarEjemplo(backoffice::TCompraEnCurso& compra);
    backoffice::TProductoDeCompra Leer(int id);
    double Numero(const QString& sql, const QVariantMap& params = {}) { return ValorPrincipal(sql, params).toDouble(); }
    int Entero(const QString& sql, const QVariantMap& params = {}) { return ValorPrincipal(sql, params).toInt(); }
};

} // namespace zant::test
