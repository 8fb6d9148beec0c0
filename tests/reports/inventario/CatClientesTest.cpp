// Customers of categories "Mayoreo" and "Menudeo", one without a category, one of an unchecked
// category "Otros".

#include "reports/inventario/ReportesInventarioFixture.h"

#include "reports/inventario/RepCatClientes.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace zant::test {
namespace cat_clientes_test {

// Checks the customer catalogue, where the user ticks the categories to print and chooses the
// order of the customers within each. SetUp adds three categories and five customers, one of them
// with category 0. The tests tick categories with marcar and run the screen with aceptar, except
// the one for the error box, which triggers the action itself under a DialogScript.
class CatClientes : public ReportesInventarioFixture
{
protected:
    void SetUp() override
    {
        ReportesInventarioFixture::SetUp();
        exec("INSERT INTO tbl_app_categoriasclientes (Id, Nombre) VALUES (1, 'Menudeo'), (2, 'Mayoreo'), (3, 'Otros')");
        exec("INSERT INTO tbl_app_clientes (Id, Nombre, Categoria, Direccion, NumeroExt, Numeroint, Colonia, Estado, Telefono, Correo) VALUES "
             "(10, 'Zoila', 1, 'Hidalgo', '12', 'B', 'Centro', 'Jalisco', '3312345678', 'zoila@example.com'), "
             "(11, 'Abel', 1, 'Juárez', '5', '', 'Norte', 'Colima', '', ''), (12, 'Berta', 2, '', '', '', '', '', '', ''), "
             "(13, 'Sin categoría', 0, '', '', '', '', '', '', ''), (14, 'Otro', 3, '', '', '', '', '', '', '')");
    }
};

TEST_F(CatClientes, TheCheckedCategoriesByNameAndTheirCustomersInTheChosenOrder)
{
    TFrmRepCatClientes pantalla;
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "RBNOmbre")->isChecked());
    marcar(pantalla, "LstCategorias", {"Menudeo", "Mayoreo"});
    const QString texto = aceptar(pantalla);
    // Categories go by name, Mayoreo (2) before Menudeo (1), and customers by name within them:
    // Berta, then Abel and Zoila. Customers 13 and 14 are out because their categories are not
    // ticked.
    EXPECT_EQ(columna(pantalla, "DSCatClientes", "A.Id"), (QStringList{"12", "11", "10"}));
    EXPECT_EQ(columna(pantalla, "DSCatClientes", "B.Nombre"), (QStringList{"Mayoreo", "Menudeo", "Menudeo"}));
    EXPECT_EQ(columna(pantalla, "DSCatClientes", "B.Id"), (QStringList{"2", "1", "1"}));
    EXPECT_TRUE(texto.contains("Hidalgo #12 - B Col. Centro Jalisco")) << texto.toStdString();
    Control<QRadioButton>(pantalla, "RadioButton2")->setChecked(true);
    aceptar(pantalla);
    // The other order puts Zoila (10) before Abel (11), but customers move only within their
    // category, so Berta stays first.
    EXPECT_EQ(columna(pantalla, "DSCatClientes", "A.Nombre"), (QStringList{"Berta", "Zoila", "Abel"}));
}

TEST_F(CatClientes, NoCategoryCheckedShowsTheErrorBox)
{
    TFrmRepCatClientes pantalla;
    DialogScript script;
    // The answer has to be scripted before the trigger, because the box comes up while the action
    // runs.
    script.expectMessage("Por favor selecciona las categorías a mostrar!").answer(ui::DialogResult::Cancel);
    pantalla.AcAceptar->trigger();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].messageKind, ui::MessageKind::Error);
    EXPECT_EQ(script.shown()[0].buttons, ui::Buttons::OkCancel);
    // The refusal leaves the parameters open and the button enabled, so the user can tick a
    // category and try again.
    EXPECT_TRUE(pantalla.ParametrosAbiertos());
    EXPECT_TRUE(pantalla.AcAceptar->isEnabled());
    EXPECT_EQ(pantalla.Reporte().prepared().pages.size(), 0u);
}

TEST_F(CatClientes, Dorado)
{
    TFrmRepCatClientes pantalla;
    marcar(pantalla, "LstCategorias", {"Menudeo", "Mayoreo"});
    aceptar(pantalla);
    CompararConDorados(QStringLiteral("CatClientes"), DocumentoDe(pantalla.Reporte()));
}

} // namespace cat_clientes_test
} // namespace zant::test
