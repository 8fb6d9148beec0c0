/*
 * Drives the product catalogue form through its own widgets and checks both what the form shows
 * and what reaches the main database. The fixture sets a 16 % IVA and inserts a family, a supplier
 * and two products before it builds the form, so the tests start from known rows. Dialogs are
 * scripted before the action that raises them; the test then triggers the action and reads the
 * tables back. The brand test opens a form of its own, and the colour conversion test needs
 * neither a form nor the database.
 */
#include "ProductosFixture.h"

#include "products/ColorDeProducto.h"
#include "products/ConsultaProductos.h"
#include "products/GuardadoProducto.h"
#include "products/KitsProducto.h"
#include "products/Marcas.h"
#include "products/Productos.h"
#include "products/VehiculosProducto.h"
#include "platform/ui/ColorBox.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace zant::test {
namespace {

using namespace products;
using ui::DialogResult;
using zant::test::Control;

// The user clicks into the box and types the text over what it holds.
void Teclear(QLineEdit* caja, const QString& texto)
{
    // The focus event is sent by hand, so the box's focus handling runs even when its window is
    // not the active one.
    QFocusEvent entra(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(caja, &entra);
    caja->selectAll();
    // keyClicks with an empty text sends no key at all, so emptying the box takes a Backspace over
    // the selection.
    if (texto.isEmpty())
        QTest::keyClick(caja, Qt::Key_Backspace);
    else
        QTest::keyClicks(caja, texto);
}

class CatalogoProductosTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skip raised in the base SetUp ends that function but not this one. Without the check
        // the inserts below would still run.
        if (IsSkipped())
            return; // no test server in this run
        sesion.ConfIVA = 16;
        EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes')");
        EnPrincipal("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Lala')");
        // The tests pick these rows by Id: 7 is active and has a price and a cost, 8 is inactive.
        Producto(7, {{"Nombre", "Leche"}, {"Familia", 1}, {"Proveedor", 1}, {"Precio1", 10}, {"Costo", 8}});
        Producto(8, {{"Nombre", "Frijol"}, {"Familia", 1}, {"Proveedor", 1}, {"Inactivo", 1}});
        catalogo = std::make_unique<TFrmProductos>();
        catalogo->show();
    }

    void TearDown() override
    {
        // The form goes before the fixture whose database it uses. After a skipped SetUp the
        // pointer is still null, and resetting it does nothing.
        catalogo.reset();
        ProductosFixture::TearDown();
    }

    // A new product with the data "Aceptar" asks for, IEPS 8 and cost with taxes 125.28.
    void CapturarNuevo()
    {
        Control<QAction>(*catalogo, "AcAgregar")->trigger();
        Teclear(Caja("txtnombre"), "Queso");
        Control<QComboBox>(*catalogo, "CmbFamilias")->setCurrentIndex(0);
        Control<QComboBox>(*catalogo, "cmbproveedores")->setCurrentIndex(0);
        Control<QCheckBox>(*catalogo, "ChkGrabable")->click();
        Teclear(Caja("TxtIEPS"), "8");
        Teclear(Caja("TxtPrecio1P"), "30");
        // The cost is typed with its taxes: 125.28 / (1.08 x 1.16) = 100.00 before them. The 30 %
        // typed above then gives a price of 130.
        Teclear(Caja("txtcosto"), "125.28");
        Teclear(Caja("txtminimo"), "1");
        Teclear(Caja("txtmaximo"), "10");
    }

    QLineEdit* Caja(const char* nombre) { return Control<QLineEdit>(*catalogo, nombre); }
    QTableView* Lista() { return Control<QTableView>(*catalogo, "DBGrid3"); }

    // Held by pointer so that SetUp can build the form after the data and TearDown can destroy it
    // first.
    std::unique_ptr<TFrmProductos> catalogo;
};

TEST_F(CatalogoProductosTest, AgregarConSusPreciosYUnIEPSRechazadoQueNoPierdeNada)
{
    DialogScript script;
    CapturarNuevo();
    EXPECT_EQ(Control<QLabel>(*catalogo, "Titulo")->text(), "Agregar Producto Nuevo");
    EXPECT_EQ(Caja("TxtCostoSIVA")->text(), "100.00");
    EXPECT_EQ(Caja("txtprecio")->text(), "130");
    // 130 x 1.08 x 1.16 = 162.864, shown with two decimals.
    EXPECT_EQ(Caja("TxtPreciociva")->text(), "162.86");

    // The refusal must leave the form in edit mode with the name, the price and the family in
    // place, so that the user corrects one box and accepts again.
    Teclear(Caja("TxtIEPS"), "16");
    script.expectMessage(MensajeIEPSTasa);
    Control<QAction>(*catalogo, "AcAceptar")->trigger();
    EXPECT_TRUE(catalogo->Editando());
    EXPECT_EQ(Caja("txtnombre")->text(), "Queso");
    EXPECT_EQ(Caja("txtprecio")->text(), "130");
    EXPECT_EQ(Control<QComboBox>(*catalogo, "CmbFamilias")->currentIndex(), 0);

    // The cost with taxes has to come through the change from 16 back to 8 unaltered, because it
    // is the figure the next save writes.
    Teclear(Caja("TxtIEPS"), "8");
    EXPECT_EQ(Caja("txtcosto")->text(), "125.28");
    Control<QAction>(*catalogo, "AcAceptar")->trigger();
    EXPECT_FALSE(catalogo->Editando());
    EXPECT_EQ(Control<QLabel>(*catalogo, "Titulo")->text(), "Seleccionar Producto");
    // In the joined text the real columns read 130.0 and 8.0, the integer ones have no decimals.
    EXPECT_EQ(ValorPrincipal("SELECT Nombre || '|' || Precio1 || '|' || Costo || '|' || IEPS || '|' || Familia || '|' "
                             "|| Proveedor || '|' || Grabable || '|' || TipoProducto FROM tbl_app_productos WHERE Id = 1")
                  .toString(),
              "Queso|130.0|125.28|8.0|1|1|1|1");
    EXPECT_EQ(catalogo->ProductoActual(), 1);
}

TEST_F(CatalogoProductosTest, UnGuardadoFallidoDejaLaCapturaEnPantalla)
{
    DialogScript script;
    EnPrincipal("UPDATE tbl_app_consecutivos SET Productos = 7"); // the counter hands out a used Id
    CapturarNuevo();
    script.expectMessage(MensajeErrorAlGuardar);
    script.expectMessageContaining("Error generado en el proceso de guardado. Mensaje: ");
    Control<QAction>(*catalogo, "AcAceptar")->trigger();
    EXPECT_TRUE(catalogo->Editando());
    EXPECT_EQ(Control<QLabel>(*catalogo, "Titulo")->text(), "Agregar Producto Nuevo");
    EXPECT_EQ(Caja("txtnombre")->text(), "Queso");
    EXPECT_EQ(Caja("txtcosto")->text(), "125.28");
    // The counter still reads 7: a failed save must not use up a number.
    EXPECT_EQ(ValorPrincipal("SELECT Productos FROM tbl_app_consecutivos").toInt(), 7);

    // Once the cause is gone, the same input saves.
    EnPrincipal("UPDATE tbl_app_consecutivos SET Productos = 20");
    // No field is typed again, and the product takes the very number the counter holds, 20.
    Control<QAction>(*catalogo, "AcAceptar")->trigger();
    EXPECT_FALSE(catalogo->Editando());
    EXPECT_EQ(ValorPrincipal("SELECT Nombre FROM tbl_app_productos WHERE Id = 20").toString(), "Queso");
}

TEST_F(CatalogoProductosTest, LasDosRedondeosEnLaFicha)
{
    DialogScript script;
    ASSERT_TRUE(ElegirRenglonCon(Lista(), "7"));
    Control<QAction>(*catalogo, "AcModificar")->trigger();
    ASSERT_TRUE(Control<QCheckBox>(*catalogo, "ChkGrabable")->isChecked());
    Teclear(Caja("TxtIEPS"), "8");
    // 1.01 x 1.08 x 1.16 = 1.265328. Typing the price shows 1.26, the figure reached when the IEPS
    // step is rounded first (1.0908 to 1.09, then 1.09 x 1.16 = 1.2644). Touching a tax box shows
    // 1.27, the whole product rounded once. Both results are expected, so merging the two
    // calculations would break this test.
    Teclear(Caja("txtprecio2"), "1.01");
    EXPECT_EQ(Caja("TxtPreciociva2")->text(), "1.26");
    Teclear(Caja("TxtISH"), ""); // touching a tax control
    EXPECT_EQ(Caja("TxtPreciociva2")->text(), "1.27");
    // Cancelling throws away the typed 1.01 and brings back 0, as SetUp gave product 7 no second
    // price.
    Control<QAction>(*catalogo, "AcCancelar")->trigger();
    EXPECT_EQ(Caja("txtprecio2")->text(), "0");
}

TEST_F(CatalogoProductosTest, LosFiltrosSeExcluyenYSiguenAlTeclear)
{
    DialogScript script;
    Teclear(Caja("TxtFiltroCodigo"), "7");
    // Starting a second filter has to clear the first: with both in force, code 7 and the name
    // "frij" would match no row.
    Teclear(Caja("TxtFiltroNombre"), "frij");
    EXPECT_TRUE(Caja("TxtFiltroCodigo")->text().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Renglones(Lista()) == 1; }, 5000));
    EXPECT_EQ(catalogo->ProductoActual(), 8);
    EXPECT_TRUE(Control<QLabel>(*catalogo, "LblInactivo")->isVisibleTo(catalogo.get()));

    // Scripted before the typing, since the filter itself raises the message. One message is
    // expected for the three keys, although "7;" is already malformed before the 8 arrives.
    script.expectMessage(
        QStringLiteral("Se ha producido un error, por favor asegúrate de separar los ids con comas (,), gracias!"));
    Teclear(Caja("TxtFiltroConjunto"), "7;8");
    EXPECT_TRUE(Caja("TxtFiltroNombre")->text().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.pending() == 0; }, 5000));
    EXPECT_EQ(Renglones(Lista()), 0);

    // A notice's products, as "Ver Producto(s)" sets them.
    Caja("TxtFiltroConjunto")->setText("8,7");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Renglones(Lista()) == 2; }, 5000));
    // The text names 8 first but the current row is 7, so the order typed does not decide the
    // order of the list.
    EXPECT_EQ(catalogo->ProductoActual(), 7);
}

TEST_F(CatalogoProductosTest, UnKitNoSeTomaASiMismoYUnAutoPideSuFormato)
{
    DialogScript script;
    EnPrincipal("UPDATE tbl_app_productos SET TipoProducto = 3 WHERE Id = 7");
    // The type was changed straight in the table, so the list is refreshed before the row is
    // picked.
    Control<QAction>(*catalogo, "AcActualizar")->trigger();
    ASSERT_TRUE(ElegirRenglonCon(Lista(), "7"));
    EXPECT_TRUE(Control<QTabWidget>(*catalogo, "PcDatos")->isTabVisible(2));

    Caja("txtcodigocomp")->setText("7");
    // Enter in the code box looks the component up and shows its name; Enter in the quantity box
    // tries to add it. The kit's own code therefore passes the first step and is refused at the
    // second, before a row is written.
    QTest::keyClick(Caja("txtcodigocomp"), Qt::Key_Return);
    EXPECT_EQ(Control<QLabel>(*catalogo, "Label13")->text(), "Leche");
    Caja("txtcantcomp")->setText("2");
    script.expectMessage(QStringLiteral("Un producto no puede ser componente de sí mismo, gracias!"));
    QTest::keyClick(Caja("txtcantcomp"), Qt::Key_Return);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_componentes").toInt(), 0);

    Caja("txtanos2")->setText("2000-05");
    script.expectMessage(QStringLiteral("Por favor verifica el año que tenga el formato indicado."));
    Control<QAction>(*catalogo, "AcAgregarAuto")->trigger();
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM TblCat_Semejantes").toInt(), 0);
}

TEST_F(CatalogoProductosTest, UnaMarcaConModelosPeroSinProductosSeBorra)
{
    DialogScript script;
    EnPrincipal("INSERT INTO TblCat_Marcas (Id, Marca) VALUES (1, 'Nissan')");
    EnPrincipal("INSERT INTO TblCat_Modelos (Id, Marca, Modelo) VALUES (10, 1, 'Tsuru')");
    TFrmMarcas marcas;
    EXPECT_EQ(marcas.QModelos.recordCount(), 1);
    script.expectMessageContaining("Nissan").answer(DialogResult::Yes);
    Control<QPushButton>(marcas, "BtnDelete")->click();
    // Without this check a form that deleted the brand without asking would pass too.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM TblCat_Marcas").toInt(), 0);
    // Deleting the brand leaves its model row in place; having models is no obstacle to the
    // deletion.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM TblCat_Modelos").toInt(), 1);
}

// A product's colour is the platform's BGR integer with 0 for none; black, whose integer is 0,
// is kept as the black next to it.
TEST(ColorDeProducto, ElEnteroBgrYElNinguno)
{
    // Red is the lowest byte: 8026111 is 0x7A77FF, which gives red 0xFF = 255, green 0x77 = 119
    // and blue 0x7A = 122.
    const struct
    {
        qint64 valor;
        QColor color;
    } casos[] = {{0, QColor()},
                 {0x563412, QColor(0x12, 0x34, 0x56)},
                 {8026111, QColor(255, 119, 122)},
                 {0xFFFFFF, QColor(255, 255, 255)},
                 {0x1FFFFFFF, QColor()}}; // the platform's "no colour"
    for (const auto& c : casos) {
        EXPECT_EQ(ColorDeProducto(c.valor), c.color) << c.valor;
        // The way back is checked for real colours alone. Both 0 and 0x1FFFFFFF read as no colour,
        // and no colour is written as 0, so 0x1FFFFFFF cannot return.
        if (c.color.isValid()) {
            EXPECT_EQ(ValorDeColorDeProducto(c.color), c.valor) << c.valor;
        }
    }
    EXPECT_EQ(ValorDeColorDeProducto(QColor()), 0);
    EXPECT_EQ(ValorDeColorDeProducto(QColor(0, 0, 0)), 0x010101);
    // Every colour of the list but "Ninguno" keeps a value of its own.
    for (const ui::NamedColor& c : ColoresDeProducto())
        EXPECT_EQ(ValorDeColorDeProducto(c.color) == 0, c.name == "Ninguno") << c.name.toStdString();
}

TEST_F(CatalogoProductosTest, UnColorPersonalizadoSeGuardaComoEnteroBgrYSeVuelveAMostrar)
{
    DialogScript script;
    EnPrincipal("UPDATE tbl_app_productos SET Color = 49407 WHERE Id = 8"); // orange #FFC000, not listed
    Control<QAction>(*catalogo, "AcActualizar")->trigger();
    ASSERT_TRUE(ElegirRenglonCon(Lista(), "8"));
    EXPECT_EQ(Control<ui::ColorBox>(*catalogo, "CB1")->currentText(), "Personalizado #FFC000");
    EXPECT_EQ(Control<QLabel>(*catalogo, "LblProd")->palette().color(QPalette::Window), QColor(255, 192, 0));

    ASSERT_TRUE(ElegirRenglonCon(Lista(), "7"));
    EXPECT_EQ(Control<ui::ColorBox>(*catalogo, "CB1")->currentText(), "Ninguno");
    Control<QAction>(*catalogo, "AcModificar")->trigger();
    // The answer is queued first because the End key lands on the last entry, which asks for a
    // colour at once.
    script.expectColor().answerColor(QColor(0x12, 0x34, 0x56));
    Control<ui::ColorBox>(*catalogo, "CB1")->setFocus();
    QTest::keyClick(Control<ui::ColorBox>(*catalogo, "CB1"), Qt::Key_End); // "Personalizado..."
    EXPECT_EQ(Control<ui::ColorBox>(*catalogo, "CB1")->currentText(), "Personalizado #123456");
    Control<QAction>(*catalogo, "AcAceptar")->trigger();
    EXPECT_FALSE(catalogo->Editando());
    EXPECT_EQ(ValorPrincipal("SELECT Color FROM tbl_app_productos WHERE Id = 7").toInt(), 0x563412);

    // Going to another row and back makes the form show product 7 afresh, not what the edit left
    // on screen.
    ASSERT_TRUE(ElegirRenglonCon(Lista(), "8"));
    ASSERT_TRUE(ElegirRenglonCon(Lista(), "7"));
    EXPECT_EQ(Control<ui::ColorBox>(*catalogo, "CB1")->color(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(Control<QLabel>(*catalogo, "LblProd")->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
    // Dark: its text is white.
    EXPECT_EQ(Control<QLabel>(*catalogo, "LblProd")->palette().color(QPalette::WindowText), QColor(Qt::white));

    // "Ninguno" stores 0 again.
    Control<QAction>(*catalogo, "AcModificar")->trigger();
    QTest::keyClick(Control<ui::ColorBox>(*catalogo, "CB1"), Qt::Key_Home);
    Control<QAction>(*catalogo, "AcAceptar")->trigger();
    EXPECT_EQ(ValorPrincipal("SELECT Color FROM tbl_app_productos WHERE Id = 7").toInt(), 0);
}

} // namespace
} // namespace zant::test
