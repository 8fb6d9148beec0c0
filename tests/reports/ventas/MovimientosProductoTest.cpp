/*
 * Drives the product movements screen: filling its product list, opening the finder, and running
 * its kinds of report. SetUp writes three products and movements of Arroz that the reports must
 * bring together from several tables. Codes go in through Edit7, either with Return or with the
 * add action, and end up as rows of prodsgrid; a run then reports on those rows, or on all
 * products when CheckBox1 is set. A run with an empty list is answered by a message, which a
 * DialogScript has to expect beforehand.
 */
#include "ReportesVentasFixture.h"

#include "products/EntregasBuscador.h"
#include "products/LlamadoresDelBuscador.h"
#include "reports/ventas/RepVentasXProducto.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlField>
#include <QTableWidget>
#include <QTest>

using zant::test::Control;

namespace {

class MovimientosProducto : public zant::test::ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        // Must come first: it opens the connection that exec and producto write through.
        ReportesVentasFixture::SetUp();
        // Registers the hand-off that the lookup test later asks for by caller and number.
        zant::reports::RegistrarEntregaMovimientos();
        producto(1, "Arroz", 20, 10);
        producto(2, "Frijol", 30, 15);
        producto(3, "Azúcar", 25, 20);
        exec("UPDATE tbl_app_productos SET CodigoDeBarras = '1' WHERE Id = 2");   // another product's Id as barcode
        // A code that contains an SQL wildcard, to tell a literal comparison from a pattern match.
        exec("UPDATE tbl_app_productos SET CodigoProveedor = 'AZ-%' WHERE Id = 3");
        linea(1, 1, 2, 40, 10, "2024-03-01 10:00:00");
        linea(2, 2, 1, 30, 15, "2024-03-02 10:00:00");
        // linea leaves the name empty and sets no stock, so both are filled in here. The stock
        // after each movement of Arroz runs 10 after the purchase, 8 after selling 2, and 7 after
        // the adjustment of -1.
        exec("UPDATE tbl_app_kardex SET Nombre = 'Arroz', ExAct = 8 WHERE Codigo = 1");
        exec("INSERT INTO tbl_app_kardexCompras (Codigo, Nombre, Cantidad, Fecha, Tipo, Saldo, Usuario, ExAct) "
             "VALUES (1, 'Arroz', 10, '2024-03-01 08:00:00', 'Compra', 7, 1, 10)");
        exec("INSERT INTO tbl_app_kardexajustes (Codigo, Nombre, Cantidad, Fecha, Tipo, Usuario, ExAct) "
             "VALUES (1, 'Arroz', -1, '2024-03-03 08:00:00', 'Ajuste', 1, 7)");
        // The price of 22 differs from the product's current 20, so finding it in a report shows
        // that it came from the history.
        exec("INSERT INTO Tbl_Hist_PreciosyCostos (Producto, Fecha, Tipo, Valor, Usuario, Modulo) "
             "VALUES (1, '2024-03-01 09:00:00', 'Precio1', 22, 1, 'Productos')");
    }
    // Goes through the Return key, while other steps fire AcAgregar directly; both ways have to
    // add the product.
    void escribir(TFrmRepVentasXProducto& p, const QString& codigo)
    {
        Control<QLineEdit>(p, "Edit7")->setText(codigo);
        QTest::keyClick(Control<QLineEdit>(p, "Edit7"), Qt::Key_Return);
    }
};

TEST_F(MovimientosProducto, TheLookupComparesWholeCodesAndTakesTheFirst)
{
    TFrmRepVentasXProducto p;
    // The grid keeps one spare row, so its count is the number of products plus one throughout.
    EXPECT_EQ(Control<QTableWidget>(p, "prodsgrid")->rowCount(), 1);
    EXPECT_EQ(Control<QDateEdit>(p, "Fecha1")->date(), QDate::currentDate());
    EXPECT_TRUE(p.ParametrosAbiertos());
    // "1" is Arroz's Id and Frijol's barcode: Arroz goes in.
    escribir(p, "1");
    ASSERT_EQ(Control<QTableWidget>(p, "prodsgrid")->rowCount(), 2);
    EXPECT_EQ(Control<QTableWidget>(p, "prodsgrid")->item(0, 2)->text(), "Arroz");
    EXPECT_TRUE(Control<QLineEdit>(p, "Edit7")->text().isEmpty());
    zant::test::DialogScript script;
    // Each expected message is queued before the step that raises it, because the dialog is
    // answered during that step.
    script.expectMessage("No existe el producto");
    escribir(p, "%"); // no pattern
    script.expectMessage("No existe el producto");
    // Only the beginning of Azúcar's code, which must not be enough to find it.
    Control<QLineEdit>(p, "Edit7")->setText("AZ-");
    p.AcAgregar->trigger();
    EXPECT_EQ(Control<QTableWidget>(p, "prodsgrid")->rowCount(), 2);
    // Found in lower case: the whole code counts, its letter case does not.
    escribir(p, "az-%");
    EXPECT_EQ(Control<QTableWidget>(p, "prodsgrid")->item(1, 2)->text(), "Azúcar");
    Control<QLineEdit>(p, "Edit7")->setText("1");
    p.AcAgregar->trigger();
    EXPECT_EQ(Control<QTableWidget>(p, "prodsgrid")->rowCount(), 4);
    EXPECT_EQ(p.IdsDeLaLista(), (QList<int>{1, 3})); // listed twice, counted once
    // An empty box adds nothing, not the product without a barcode.
    exec("INSERT INTO tbl_app_productos (Id, Nombre, CodigoDeBarras, CodigoProveedor) VALUES (9, 'Sin código', '', '')");
    // The box is already empty here, as adding a product clears it.
    p.AcAgregar->trigger();
    EXPECT_EQ(Control<QTableWidget>(p, "prodsgrid")->rowCount(), 4);

    // The finder's hand-off writes the chosen Id into the box.
    const auto* entrega = zant::products::EntregaDelBuscador(zant::products::LlamadorReportes, 4);
    ASSERT_NE(entrega, nullptr);
    // The choice is built by hand as a record with an Id field, so no finder has to be opened.
    zant::products::TEleccionDelBuscador eleccion;
    QSqlField id(QStringLiteral("Id"), QMetaType(QMetaType::Int));
    id.setValue(2);
    eleccion.Actual.append(id);
    entrega->Entregar(&p, eleccion);
    EXPECT_EQ(Control<QLineEdit>(p, "Edit7")->text(), "2");
}

// F4 on any control opens the finder.
TEST_F(MovimientosProducto, F4OpensTheFinderFromAnyControl)
{
    TFrmRepVentasXProducto p;
    p.show();
    p.activateWindow();
    // Focus can only be given in an active window, so the test stops here if the window does not
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    int abiertas = 0;
    QObject::connect(p.AcBuscar, &QAction::triggered, [&] { ++abiertas; });
    for (QWidget* control : std::initializer_list<QWidget*>{Control<QLineEdit>(p, "Edit7"), Control<QTableWidget>(p, "prodsgrid"), Control<QCheckBox>(p, "CheckBox1"), Control<QDateEdit>(p, "Fecha1")}) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F4);
    }
    // Four controls, one opening each; a key handled twice for one control would raise the count.
    EXPECT_EQ(abiertas, 4);
}

TEST_F(MovimientosProducto, EachKindReportsTheListOrEveryProduct)
{
    TFrmRepVentasXProducto p;
    {
        // Kept in its own block so that the script is gone before the runs that follow, which
        // should raise no message.
        zant::test::DialogScript script;
        script.expectMessage("Por favor selecciona los productos que deseas, gracias!");
        correr(p, QDate(2024, 3, 1), QDate(2024, 3, 31));
    }
    // Arroz is entered twice on purpose, to show below that its sales are not doubled.
    escribir(p, "1");
    escribir(p, "1");
    const QString ventas = correr(p, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_TRUE(ventas.contains("De 01/marzo/2024 A 31/marzo/2024")) << ventas.toStdString();
    EXPECT_TRUE(ventas.contains("$40.00"));
    EXPECT_TRUE(ventas.contains("$20.00")); // gain (20 - 10) x 2, once although listed twice
    EXPECT_FALSE(ventas.contains("$30.00"));
    // The margin is the gain over the amount sold: 20 / 40.
    EXPECT_TRUE(ventas.contains("50.00%"));

    // Ignores the list, so Frijol's sale of 30 appears as well. It is cleared again because the
    // later runs depend on the list.
    Control<QCheckBox>(p, "CheckBox1")->setChecked(true);
    EXPECT_TRUE(correr(p, QDate(2024, 3, 1), QDate(2024, 3, 31)).contains("$30.00"));
    Control<QCheckBox>(p, "CheckBox1")->setChecked(false);

    Control<QRadioButton>(p, "Chkmov")->setChecked(true);
    const QString kardex = correr(p, QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Purchase, sale and adjustment of Arroz in date order.
    const int compra = kardex.indexOf("Compra"), venta = kardex.indexOf("Venta"), ajuste = kardex.indexOf("Ajuste");
    // Only the first position needs checking against -1: the next two must each be larger, which
    // proves that they were found too.
    EXPECT_GE(compra, 0) << kardex.toStdString();
    EXPECT_LT(compra, venta);
    EXPECT_LT(venta, ajuste);

    Control<QRadioButton>(p, "ChkCambios")->setChecked(true);
    const QString cambios = correr(p, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_TRUE(cambios.contains("Precio1"));
    EXPECT_TRUE(cambios.contains("$22.00"));

    Control<QRadioButton>(p, "ChkVentasVendedor")->setChecked(true);
    EXPECT_TRUE(correr(p, QDate(2024, 3, 1), QDate(2024, 3, 31)).contains("Arroz"));

    p.AcLimpiar->trigger();
    EXPECT_EQ(Control<QTableWidget>(p, "prodsgrid")->rowCount(), 1);
    // The by-seller kind is still chosen at this point, so the empty list is refused there as well
    // as in the first kind.
    zant::test::DialogScript script;
    script.expectMessage("Por favor selecciona los productos que deseas, gracias!");
    correr(p, QDate(2024, 3, 1), QDate(2024, 3, 31));
}

} // namespace
