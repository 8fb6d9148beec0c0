// Stock of family 1 "Abarrotes": products at 0, above and below, a kit, an inactive product, one
// of family 2; warehouse 3 "Bodega" keeps rows for some of them.

#include "reports/inventario/ReportesInventarioFixture.h"

#include "reports/inventario/RepInventarios.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace zant::test {
namespace existencias_test {

// Checks which products the stock report lists, from which warehouse the stock is taken and how
// the rows are grouped. The principal warehouse uses the stock kept on the product row, while
// another warehouse uses its own rows in tbl_app_existencias. The tests drive one screen through
// several runs, and its boxes keep their state between them, so each step starts from what the
// previous one left ticked. Grouping by supplier switches to another template and another dataset,
// DSXProveedor in place of FDInventarios.
class Existencias : public ReportesInventarioFixture
{
protected:
    void SetUp() override
    {
        ReportesInventarioFixture::SetUp();
        exec("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes'), (2, 'Bebidas')");
        exec("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Zeta'), (2, 'Alfa')");
        exec("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (3, 'Bodega')");
        // In family 1 the stocks are 0 (Arroz, Sal), 4 (Frijol) and -2 (Lenteja), one case for
        // each stock filter. Despensa is the kit, Avena the inactive product and Sal the service.
        exec("INSERT INTO tbl_app_productos (Id, Nombre, Familia, Proveedor, Existencia, Minimo, Maximo, TipoProducto, Inactivo, Costo, Grabable) VALUES "
             "(1, 'Arroz', 1, 1, 0, 1, 5, 1, 0, 116, 1), (2, 'Frijol', 1, 2, 4, 1, 5, 1, 0, 10, 0), (3, 'Lenteja', 1, 1, -2, 1, 5, 1, 0, 10, 1), "
             "(4, 'Despensa', 1, 1, 0, 0, 0, 3, 0, 10, 1), (5, 'Avena', 1, 2, 0, 0, 0, 1, 1, 10, 1), (6, 'Agua', 2, 1, 0, 0, 0, 1, 0, 10, 1), "
             "(7, 'Sal', 1, 2, 0, 0, 0, 5, 0, 0, 1)");
        // Lenteja's only row is for warehouse 9, so it must not turn up under Bodega.
        exec("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (1, 3, 0), (2, 3, 7), (3, 9, 4)");
    }
    // click() acts as the user would: it emits clicked, which setChecked does not, and it does
    // nothing on a disabled box. The order of the calls therefore matters where one box disables
    // another.
    void clic(TFrmRepInventarios& pantalla, const char* caja) { Control<QCheckBox>(pantalla, caja)->click(); }
};

TEST_F(Existencias, TheFiltersOnTheProductRowOfThePrincipalWarehouse)
{
    TFrmRepInventarios pantalla;
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "RbPrincipal")->isChecked());
    EXPECT_FALSE(Control<QComboBox>(pantalla, "CmbAlmacenes")->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "RbPorFamilia")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "RbId")->isChecked());
    marcar(pantalla, "LstFamilias", {"Abarrotes"});

    const QString texto = aceptar(pantalla);
    // Kits and inactive products are left out; services are listed.
    EXPECT_EQ(columna(pantalla, "FDInventarios", "Id"), (QStringList{"1", "2", "3", "7"}));
    EXPECT_EQ(columna(pantalla, "FDInventarios", "B.Nombre"), (QStringList{"Abarrotes", "Abarrotes", "Abarrotes", "Abarrotes"}));
    // famnom carries the family's Id; the name is in B.Nombre.
    EXPECT_EQ(columna(pantalla, "FDInventarios", "famnom"), (QStringList{"1", "1", "1", "1"}));
    // Arroz costs 116 and is taxable, so without VAT at 16 it is 116 / 1.16 = 100.
    EXPECT_EQ(columna(pantalla, "FDInventarios", "SinIVA").first().toDouble(), 100);
    EXPECT_TRUE(texto.contains("Almacén: Principal")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Lenteja"));

    // Only stock of exactly 0 remains, which leaves Arroz and Sal. The boxes that would contradict
    // this filter are disabled meanwhile.
    clic(pantalla, "ChkSolo0");
    EXPECT_FALSE(Control<QCheckBox>(pantalla, "Chk0")->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(pantalla, "ChkSoloNeg")->isEnabled());
    aceptar(pantalla);
    EXPECT_EQ(columna(pantalla, "FDInventarios", "Id"), (QStringList{"1", "7"}));

    // Cleared first, because Chk0 is disabled while ChkSolo0 is ticked and the next click would
    // have no effect.
    clic(pantalla, "ChkSolo0");
    clic(pantalla, "Chk0");
    // Chk0 drops the zeros and ChkNegativo the negatives, so of 0, 4, -2 and 0 only Frijol's 4 is
    // left.
    clic(pantalla, "ChkNegativo");
    EXPECT_FALSE(Control<QCheckBox>(pantalla, "ChkSolo0")->isEnabled());
    aceptar(pantalla);
    EXPECT_EQ(columna(pantalla, "FDInventarios", "Id"), (QStringList{"2"}));
    clic(pantalla, "Chk0");
    // With both exclusions cleared, the "only" boxes are available again.
    clic(pantalla, "ChkNegativo");
    EXPECT_TRUE(Control<QCheckBox>(pantalla, "ChkSolo0")->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(pantalla, "ChkSoloNeg")->isEnabled());
}

TEST_F(Existencias, AnotherWarehouseListsTheProductsWithItsRowOnly)
{
    TFrmRepInventarios pantalla;
    marcar(pantalla, "LstFamilias", {"Abarrotes"});
    // Choosing another warehouse enables the combo but selects nothing in it, so the first Aceptar
    // stops at the message with the parameters still open.
    Control<QRadioButton>(pantalla, "RbAlmacen")->click();
    auto* almacenes = Control<QComboBox>(pantalla, "CmbAlmacenes");
    EXPECT_TRUE(almacenes->isEnabled());
    {
        DialogScript script;
        script.expectMessage("Por favor selecciona un almacén. Gracias!");
        pantalla.AcAceptar->trigger();
        EXPECT_TRUE(pantalla.ParametrosAbiertos());
    }
    almacenes->setCurrentIndex(0);
    const QString texto = aceptar(pantalla);
    // Only products with a row for warehouse 3 appear. Sal has none and Lenteja's belongs to
    // warehouse 9, although the principal report lists both.
    EXPECT_EQ(columna(pantalla, "FDInventarios", "Id"), (QStringList{"1", "2"}));
    // Frijol shows the warehouse's 7, not the 4 on its product row.
    EXPECT_EQ(columna(pantalla, "FDInventarios", "Existencia"), (QStringList{"0", "7"}));
    EXPECT_EQ(columna(pantalla, "FDInventarios", "A.Nombre"), (QStringList{"Arroz", "Frijol"}));
    EXPECT_TRUE(texto.contains("Almacén: Bodega")) << texto.toStdString();
    // The zero filter looks at the warehouse's stock too: Arroz has 0 in Bodega and drops out.
    clic(pantalla, "Chk0");
    aceptar(pantalla);
    EXPECT_EQ(columna(pantalla, "FDInventarios", "Id"), (QStringList{"2"}));
    // The chosen warehouse stays when the principal one is chosen again.
    Control<QRadioButton>(pantalla, "RbPrincipal")->click();
    EXPECT_FALSE(almacenes->isEnabled());
    EXPECT_EQ(almacenes->currentText(), "Bodega");
}

TEST_F(Existencias, BySupplierTheFamiliesStillFilterAndTheGroupsGoByName)
{
    TFrmRepInventarios pantalla;
    EXPECT_EQ(Control<QListWidget>(pantalla, "LstFamilias")->count(), 2);
    {
        DialogScript script;
        // A family is required even when the report is to be grouped by supplier, since the
        // families are what filters the products.
        script.expectMessage("Por favor selecciona una familia, gracias!");
        pantalla.AcAceptar->trigger();
    }
    marcar(pantalla, "LstFamilias", {"Abarrotes"});
    Control<QRadioButton>(pantalla, "RbPorProveedor")->setChecked(true);
    Control<QRadioButton>(pantalla, "RadioButton2")->setChecked(true);
    aceptar(pantalla);
    // Only the last part of the path is compared, so the folder of the templates doesn't matter.
    EXPECT_EQ(pantalla.Reporte().fileName().section('/', -1), "ExistenciasXProveedor.fr3");
    // Alfa has Id 2 and Zeta Id 1; Alfa coming first shows that the groups follow the name and not
    // the Id.
    EXPECT_EQ(columna(pantalla, "DSXProveedor", "provnom"), (QStringList{"Alfa", "Alfa", "Zeta", "Zeta"}));
    EXPECT_EQ(columna(pantalla, "DSXProveedor", "Nombre"), (QStringList{"Frijol", "Sal", "Arroz", "Lenteja"}));
    Control<QRadioButton>(pantalla, "RbAlmacen")->click();
    Control<QComboBox>(pantalla, "CmbAlmacenes")->setCurrentIndex(0);
    aceptar(pantalla);
    // The warehouse rule holds in this grouping as well: Frijol and Arroz have rows in Bodega, Sal
    // and Lenteja don't.
    EXPECT_EQ(columna(pantalla, "DSXProveedor", "Nombre"), (QStringList{"Frijol", "Arroz"}));
}

TEST_F(Existencias, Dorados)
{
    TFrmRepInventarios pantalla;
    marcar(pantalla, "LstFamilias", {"Abarrotes", "Bebidas"});
    // Date and time are fixed once, before the first run, and serve both documents; the clock
    // would otherwise make the pages differ on each run.
    pantalla.Reporte().setVariable("Date", FechaDeDorados().date());
    pantalla.Reporte().setVariable("Time", FechaDeDorados().time());
    aceptar(pantalla);
    CompararConDorados(QStringLiteral("Inventarios"), DocumentoDe(pantalla.Reporte()));
    Control<QRadioButton>(pantalla, "RbPorProveedor")->setChecked(true);
    aceptar(pantalla);
    CompararConDorados(QStringLiteral("ExistenciasXProveedor"), DocumentoDe(pantalla.Reporte()));
}

} // namespace existencias_test
} // namespace zant::test
