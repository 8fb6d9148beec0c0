/*
 * Fills the test database with suppliers, a warehouse, an expense category, a family and three
 * products once the base fixture has prepared it, and stops early if the base skipped the test.
 * Leer turns a stored product into the form a purchase takes, and CapturarEjemplo passes three of
 * them, with costs and a discount, to a purchase owned by the caller, so both need SetUp to have
 * run. The money decimals are shared by the whole process, so they are set to 2 both before and
 * after each test.
 */
#include "ComprasFixture.h"

#include "backoffice/purchases/ProductosDeCompra.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"

namespace zant::test {

void ComprasFixture::SetUp()
{
    ProductosFixture::SetUp();
    if (IsSkipped())
        return;
    // Templates are laid out in the test's own folder, never beside another test's.
    sesion.RutaSistema = carpeta.path() + u'/';
    text::SetMoneyDecimals(2);
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_proveedores (Id, Nombre, Dias_Credito) VALUES (7, 'Abarrotes del Norte', 15), "
                               "(8, 'Lácteos Sur', 0)"));
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (3, 'Bodega')"));
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_categoriasfinanzas (Id, Categoria) VALUES (4, 'Mercancía')"));
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_familias (Id, Nombre, Porcentaje) VALUES (5, 'Botanas', 25)"));
    Producto(A, {{"Nombre", "Arroz"}, {"CodigoDeBarras", "750100"}, {"Grabable", 1}, {"IEPS", 0}, {"Costo", 18},
                 {"PorcentajeGananciaP1", 30}, {"Precio1", 25}});
    Producto(B, {{"Nombre", "Botana"}, {"CodigoDeBarras", "750200"}, {"Grabable", 1}, {"IEPS", 8}, {"Costo", 30},
                 {"PorcentajeGananciaP1", 0}, {"Familia", 5}, {"Precio1", 50}});
    Producto(C, {{"Nombre", "Cebolla"}, {"CodigoDeBarras", "750300"}, {"Grabable", 0}, {"IEPS", 0}, {"Costo", 45},
                 {"PorcentajeGananciaP1", 20}, {"Precio1", 70}});
}

void ComprasFixture::TearDown()
{
    text::SetMoneyDecimals(2);
    ProductosFixture::TearDown();
}

backoffice::TProductoDeCompra ComprasFixture::Leer(int id)
{
    const auto p = backoffice::ProductoDeCompra(id);
    EXPECT_TRUE(p.has_value()) << id;
    // A missing product fails the test but hands back an empty one, so the caller goes on without
    // reading an empty optional.
    return p.value_or(backoffice::TProductoDeCompra{});
}

void ComprasFixture::CapturarEjemplo(backoffice::TCompraEnCurso& compra)
{
    compra.PonerFlete(100);
    compra.PonerOtrosGastos(50);
    compra.PonerDescuento(10);
    compra.Agregar(Leer(A), 10, 20, false);
    compra.Agregar(Leer(B), 5, 40, false);
    compra.Agregar(Leer(C), 2, 50, false);
}

} // namespace zant::test
