// The catalogue of family 1 "Abarrotes" with ConfIVA 16: products of price 100 with and without
// IEPS and VAT, a supply, an inactive product, and one of an unchecked family.

#include "reports/inventario/ReportesInventarioFixture.h"

#include "platform/text/Locale.h"
#include "reports/inventario/RepCatalogoProductos.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"

#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace zant::test {
namespace catalogo_productos_test {

// Runs the product catalogue screen against a small seeded shop and checks which rows it lists and
// what prices it works out. Each test opens the screen, ticks families and price boxes, presses
// Aceptar through the shared fixture and then reads the columns of FDProductos or the page text.
// The seed rows differ in IEPS, VAT, type, active flag and family, so that one run shows the
// effect of each. The last test compares the whole document with a stored one, which is why it
// fixes the date first.
class CatalogoProductos : public ReportesInventarioFixture
{
protected:
    void SetUp() override
    {
        ReportesInventarioFixture::SetUp();
        exec("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes'), (2, 'Bebidas')");
        exec("INSERT INTO tbl_app_productos (Id, Nombre, Precio1, Costo, Familia, IEPS, Grabable, TipoProducto, Inactivo) VALUES "
             "(1, 'Con IEPS gravado', 100, 50, 1, 8, 1, 1, 0), (2, 'Con IEPS exento', 100, 50, 1, 8, 0, 1, 0), "
             "(3, 'Sin IEPS gravado', 100, 50, 1, 0, 1, 1, 0), (4, 'Insumo', 100, 50, 1, 0, 1, 4, 0), "
             "(5, 'Inactivo', 100, 50, 1, 0, 0, 1, 1), (6, 'Refresco', 100, 50, 2, 0, 1, 1, 0)");
    }
    // Reads precioreal back as numbers with two decimals, so the tests compare figures and not the
    // way the dataset writes them: "100" and "100.00" count as equal.
    QStringList precios(TFrmRepCatalogoProductos& pantalla)
    {
        QStringList valores;
        for (const QString& v : columna(pantalla, "FDProductos", "precioreal")) valores << QString::number(v.toDouble(), 'f', 2);
        return valores;
    }
};

TEST_F(CatalogoProductos, ThePriceWithItsTaxesByTheBoxesOnlyForTheCheckedFamilies)
{
    TFrmRepCatalogoProductos pantalla;
    // The Rb names belong to check boxes here, so several prices can be ticked together, as the
    // Dorado test does.
    for (const char* caja : {"RbPrecio1", "RbPrecio2", "RbPrecio3", "RbPrecio4", "RbPrecio5", "RbCosto", "ChkIVA"})
        EXPECT_FALSE(Control<QCheckBox>(pantalla, caja)->isChecked()) << caja;
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "RBOrdenNombre")->isChecked());
    EXPECT_TRUE(pantalla.ParametrosAbiertos());
    EXPECT_EQ(Control<QListWidget>(pantalla, "LstFamilias")->item(0)->checkState(), Qt::Unchecked);

    // marcar clears the families it isn't given, so Refresco (family 2) must stay out of the rows
    // below.
    marcar(pantalla, "LstFamilias", {"Abarrotes"});
    Control<QCheckBox>(pantalla, "RbPrecio1")->setChecked(true);
    // By name, the default, "Con IEPS exento" would come before "Con IEPS gravado"; ordering by Id
    // gives the sequence the lists below expect.
    Control<QRadioButton>(pantalla, "RbOrdenId")->setChecked(true);
    const QString texto = aceptar(pantalla);
    // The supply is never listed, the inactive product is.
    EXPECT_EQ(columna(pantalla, "FDProductos", "Id"), (QStringList{"1", "2", "3", "5"}));
    // IEPS goes on first and VAT on top of it: 100 × 1.08 = 108.00, then × 1.16 = 125.28. Product
    // 2 stops at 108.00, product 3 gets VAT only (116.00) and product 5 neither.
    EXPECT_EQ(precios(pantalla), (QStringList{"125.28", "108.00", "116.00", "100.00"}));
    // A price or cost whose box is not ticked comes through as 0.01, not as zero or empty.
    EXPECT_EQ(columna(pantalla, "FDProductos", "precioreal2"), (QStringList{"0.01", "0.01", "0.01", "0.01"}));
    EXPECT_EQ(columna(pantalla, "FDProductos", "costoreal"), (QStringList{"0.01", "0.01", "0.01", "0.01"}));
    EXPECT_EQ(columna(pantalla, "FDProductos", "Fam"), (QStringList{"Abarrotes", "Abarrotes", "Abarrotes", "Abarrotes"}));
    EXPECT_TRUE(texto.contains("$125.28")) << texto.toStdString();
    // Without the cost its heading is gone.
    EXPECT_FALSE(texto.contains("Costo"));
    EXPECT_EQ(pantalla.Reporte().variable("Precio1").toInt(), 1);
    EXPECT_EQ(pantalla.Reporte().variable("Costo").toInt(), 0);

    // Ticking ChkIVA takes the taxes off: all four rows fall back to the stored 100. The families,
    // price and order chosen for the first run still hold for this one.
    Control<QCheckBox>(pantalla, "ChkIVA")->setChecked(true);
    Control<QCheckBox>(pantalla, "RbCosto")->setChecked(true);
    const QString sinIVA = aceptar(pantalla);
    EXPECT_EQ(precios(pantalla), (QStringList{"100.00", "100.00", "100.00", "100.00"}));
    EXPECT_EQ(columna(pantalla, "FDProductos", "costoreal"), (QStringList{"50", "50", "50", "50"}));
    EXPECT_TRUE(sinIVA.contains("Costo"));
}

TEST_F(CatalogoProductos, ACommaDecimalSeparatorGivesTheSameFigures)
{
    const text::LocaleProfile antes = text::workstationLocale();
    text::LocaleProfile coma = antes;
    coma.decimalSeparator = ',';
    coma.thousandSeparator = '.';
    // Set before the screen is built, so that its construction and its run both see the comma.
    text::setWorkstationLocale(coma);
    TFrmRepCatalogoProductos pantalla;
    marcar(pantalla, "LstFamilias", {"Abarrotes"});
    Control<QCheckBox>(pantalla, "RbPrecio1")->setChecked(true);
    Control<QRadioButton>(pantalla, "RbOrdenId")->setChecked(true);
    aceptar(pantalla);
    // Put back before the check, since the setting outlives the screen and would carry over into
    // later tests.
    text::setWorkstationLocale(antes);
    EXPECT_EQ(precios(pantalla), (QStringList{"125.28", "108.00", "116.00", "100.00"}));
}

TEST_F(CatalogoProductos, NoFamilyCheckedShowsItsPromptOnEveryEngine)
{
    TFrmRepCatalogoProductos pantalla;
    // The script has to exist before the trigger, because the message appears while Aceptar is
    // being handled. Afterwards the parameters stay open and the button enabled, so the user can
    // tick a family and try again.
    DialogScript script;
    script.expectMessage("Por favor selecciona las familias que deseas mostrar, gracias!");
    pantalla.AcAceptar->trigger();
    EXPECT_TRUE(pantalla.ParametrosAbiertos());
    EXPECT_TRUE(pantalla.AcAceptar->isEnabled());
}

TEST_F(CatalogoProductos, Dorado)
{
    TFrmRepCatalogoProductos pantalla;
    marcar(pantalla, "LstFamilias", {"Abarrotes", "Bebidas"});
    for (const char* caja : {"RbPrecio1", "RbPrecio2", "RbCosto"}) Control<QCheckBox>(pantalla, caja)->setChecked(true);
    // Fixed before the run that prepares the pages; with today's date the document would differ
    // from the stored one every day.
    pantalla.Reporte().setVariable("Date", FechaDeDorados().date());
    aceptar(pantalla);
    CompararConDorados(QStringLiteral("CatalogoDeProductos"), DocumentoDe(pantalla.Reporte()));
}

} // namespace catalogo_productos_test
} // namespace zant::test
