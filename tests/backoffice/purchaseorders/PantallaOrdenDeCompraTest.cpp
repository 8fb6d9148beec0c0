// The order screen and its history driven as a user drives them: the suggested reorder and a
// package captured, the order stored and printed, the refusals, an order loaded back into the
// capture, deleted, and turned into the lines of a purchase.

#include "OrdenesFixture.h"

#include "backoffice/purchaseorders/HistorialOrdenesCompra.h"
#include "backoffice/purchaseorders/OrdenDeCompra.h"
#include "backoffice/purchaseorders/RegistroOrdenesDeCompra.h"
#include "backoffice/purchases/Barra.h"
#include "backoffice/purchases/Compras.h"
#include "backoffice/purchases/RejillaCompra.h"
#include "core/EstacionDeTrabajo.h"
#include "platform/text/Delphi.h"
#include "products/EntregasBuscador.h"
#include "products/LlamadoresDelBuscador.h"
#include "platform/text/Utf8.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"
#include "support/PlantillasDeLaTienda.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace zant::test {
namespace pantalla_orden_test {

using ui::DialogResult;

// Works the real screen with keys, clicks and menu actions, then checks both what it shows and
// what reached the tables. Return carries a line from the code in Edit3 to the quantity in Edit6
// and the cost in Edit5, where it is added. A DialogScript must hold the expected messages before
// the action that raises them, because the dialogs open inside that call. The history window is
// one global object used by both the order and the purchase screens, so SetUp creates it before
// either. Another workstation's row, inserted by SQL, shows which operations keep to their own
// capture.
class PantallaOrdenDeCompraTest : public OrdenesFixture
{
protected:
    void SetUp() override
    {
        OrdenesFixture::SetUp();
        if (IsSkipped())
            return;
        // With this rate a cost of 116 becomes 100 in the purchase test.
        sesion.ConfIVA = 16;
        CopiarPlantillas(sesion.RutaSistema);
        backoffice::RegistrarOrdenesDeCompra();
        FrmBarra = new TFrmBarra;
        FrmHistorialOrdenesCompra = new TFrmHistorialOrdenesCompra;
        pantalla = std::make_unique<TFrmOrdenDeCompra>();
        pantalla->resize(1366, 768);
        pantalla->show();
        pantalla->activateWindow();
        // The tests send keys and check hasFocus, which need an active window. If it never becomes
        // active, this fatal failure keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pantalla.get()));
        captura.emplace();
    }
    void TearDown() override
    {
        // Undone in reverse: the preview capture, the screen, then the global windows. The globals
        // go back to null so that the next test does not find a deleted window. After a skipped
        // SetUp the resets have nothing to release.
        captura.reset();
        pantalla.reset();
        delete FrmHistorialOrdenesCompra;
        FrmHistorialOrdenesCompra = nullptr;
        delete FrmBarra;
        FrmBarra = nullptr;
        OrdenesFixture::TearDown();
    }

    // Looks the control up by name on the order screen, so it cannot be used once a test has reset
    // pantalla.
    template <typename T> T* C(const char* nombre) { return Control<T>(*pantalla, nombre); }
    void Teclear(const char* caja, const QString& texto, bool enter = true)
    {
        // Selecting everything first makes the typed text replace the old one. An empty texto
        // sends no keys, so the box keeps what it held; Return still follows unless enter is
        // false.
        QLineEdit* e = C<QLineEdit>(caja);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        if (enter)
            QTest::keyClick(e, Qt::Key_Return);
    }
    void ElegirProveedor(const QString& nombre)
    {
        QComboBox* cmb = C<QComboBox>("CmbProveedor");
        // A name that is not in the list gives -1, which leaves the combo without a selection
        // instead of failing here.
        cmb->setCurrentIndex(cmb->findText(nombre));
    }
    // Stores the capture as the user does, answering Yes.
    void Aceptar()
    {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("Estas seguro de procesar la orden de compra?")).answer(DialogResult::Yes);
        C<QPushButton>("BtnAceptar")->click();
        // Nothing pending means the question really appeared; without this check, a screen that
        // stored without asking would pass.
        EXPECT_EQ(guion.pending(), 0);
    }
    // Reads the text as displayed. Column 0 is the quantity, 4 the family, 5 the name, 8 the unit
    // cost and 9 the line's amount.
    QString Celda(int fila, int columna) { return C<QTableView>("grid")->model()->index(fila, columna).data().toString(); }
    int FilasDeLaRejilla() { return C<QTableView>("grid")->model()->rowCount(); }

    // Held by pointer so that a test can close the order screen before its end, as the purchase
    // test does.
    std::unique_ptr<TFrmOrdenDeCompra> pantalla;
    std::optional<CapturaDePrevisualizacion> captura;
};

TEST_F(PantallaOrdenDeCompraTest, ElSugeridoYUnPaqueteSeGuardanImprimenYDejanLaCapturaDeOtraEstacion)
{
    // A line of another workstation in the same table: it must not show in the grid or be counted
    // in the total, and it must still be there after storing.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_tmp_ordenesdecompra (Estacion, Cantidad, CodigoInterno, Nombre, Costo) "
                               "VALUES ('OTRA-CAJA', 5, 208, 'Jabón', 8)"));
    ElegirProveedor(QStringLiteral("Abarrotes del Norte"));
    C<QAction>("AcImportarSugerido")->trigger();
    ASSERT_EQ(FilasDeLaRejilla(), 1);
    EXPECT_EQ(Celda(0, 0), QStringLiteral("17"));
    EXPECT_EQ(Celda(0, 5), QStringLiteral("Frijol"));
    EXPECT_EQ(Celda(0, 4), QStringLiteral("Botanas"));

    // The barcode and Return find the product. As it comes in packages of 12, the package option
    // appears already chosen and the cost offered is the package's, 120.
    Teclear("Edit3", QStringLiteral("75207"));
    EXPECT_EQ(C<QLabel>("Label8")->text(), QStringLiteral("Refresco"));
    EXPECT_TRUE(C<QRadioButton>("RbPaquetes")->isVisible());
    EXPECT_TRUE(C<QRadioButton>("RbPaquetes")->isChecked());
    EXPECT_EQ(C<QLineEdit>("Edit5")->text(), QStringLiteral("120"));
    Teclear("Edit6", QStringLiteral("2"));
    Teclear("Edit5", QStringLiteral("120"));
    ASSERT_EQ(FilasDeLaRejilla(), 2);
    // Two packages show as 24 units at 120 / 12 = 10, an amount of 240; with the suggested 17
    // Frijol at 10 the total is 410 for 41 units.
    EXPECT_EQ(Celda(1, 0), QStringLiteral("24"));
    EXPECT_EQ(Celda(1, 8), QStringLiteral("$10.00"));
    EXPECT_EQ(Celda(1, 9), QStringLiteral("$240.00"));
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("$410.00"));
    EXPECT_EQ(C<QLabel>("LblProductos")->text(), QStringLiteral("41"));
    EXPECT_TRUE(C<QLineEdit>("Edit3")->text().isEmpty());
    // After a line is added the code box is empty and has the focus, ready for the next product.
    EXPECT_TRUE(C<QLineEdit>("Edit3")->hasFocus());

    // Typed without Return: the text in the box is enough for storing to read it.
    Teclear("txtcostosextras", QStringLiteral("50"), false);
    Aceptar();
    const int orden = Entero(QStringLiteral("SELECT MAX(Id) FROM Tbl_App_Saldos_OrdenesDeCompra"));
    const QVariantMap o{{"o", orden}};
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT Total FROM Tbl_App_Saldos_OrdenesDeCompra WHERE Id = :o"), o), 410);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT CostosExtras FROM Tbl_App_Saldos_OrdenesDeCompra WHERE Id = :o"), o), 50);
    const TDocumentoImpreso impreso = captura->Unico();
    EXPECT_TRUE(impreso.plantilla.endsWith(QStringLiteral("OrdenDeCompraMexico.fr3")));
    const QString texto = QString::fromUtf8(TextoDeDorado(impreso.paginas));
    // The printout adds the extra costs, 410 + 50 = 460, while the stored Total stays at 410.
    EXPECT_TRUE(texto.contains(QStringLiteral("$460.00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total:")));
    // This workstation's capture is emptied; the other's stays.
    EXPECT_EQ(FilasDeLaRejilla(), 0);
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("$0.00"));
    EXPECT_EQ(Filas(QStringLiteral("tbl_tmp_ordenesdecompra")), 1);
    // One row is left in the whole table and it belongs to the other workstation, so the emptying
    // was limited to this one.
    EXPECT_EQ(Filas(QStringLiteral("tbl_tmp_ordenesdecompra"), QStringLiteral("Estacion = 'OTRA-CAJA'")), 1);
}

TEST_F(PantallaOrdenDeCompraTest, LoQueNoSePuedeCapturarNiGuardarSeDiceYNoCambiaNada)
{
    DialogScript guion;
    guion.expectMessage(QStringLiteral("El producto es compuesto, por favor da de alta los insumos")).answer(DialogResult::Ok);
    Teclear("Edit3", QStringLiteral("204"));
    // The refused code stays selected, so the next one typed replaces it.
    EXPECT_EQ(C<QLineEdit>("Edit3")->selectedText(), QStringLiteral("204"));
    guion.expectMessage(QStringLiteral("No existe el producto")).answer(DialogResult::Ok);
    Teclear("Edit3", QStringLiteral("NOHAY"));
    // The quantity is judged when Return is pressed in the cost box, yet the focus goes back to
    // the quantity, where the correction is needed.
    for (const char* cantidad : {"0", ".", ""}) {
        guion.expectMessage(QStringLiteral("La cantidad debe de ser mayor a cero, gracias.")).answer(DialogResult::Ok);
        Teclear("Edit3", QStringLiteral("201"));
        Teclear("Edit6", QString::fromLatin1(cantidad));
        Teclear("Edit5", QStringLiteral("10"));
        EXPECT_TRUE(C<QLineEdit>("Edit6")->hasFocus()) << cantidad;
    }
    guion.expectMessage(QStringLiteral("Por favor selecciona un proveedor. Gracias!")).answer(DialogResult::Ok);
    // Importing and storing each refuse a missing supplier with their own text, so the two
    // messages are expected separately and in this order.
    C<QAction>("AcImportarTodos")->trigger();
    guion.expectMessage(QStringLiteral("Por favor selecciona un proveedor!")).answer(DialogResult::Ok);
    C<QPushButton>("BtnAceptar")->click();
    EXPECT_EQ(guion.pending(), 0);
    // None of the refusals above left a line in the grid or an order in the table.
    EXPECT_EQ(FilasDeLaRejilla(), 0);
    EXPECT_EQ(Filas(QStringLiteral("Tbl_App_Saldos_OrdenesDeCompra")), 0);
}

TEST_F(PantallaOrdenDeCompraTest, SinCostosExtrasSeGuardaCeroYLaRejillaGuardaLoEditado)
{
    ElegirProveedor(QStringLiteral("Abarrotes del Norte"));
    Teclear("Edit3", QStringLiteral("201"));
    Teclear("Edit6", QStringLiteral("3"));
    Teclear("Edit5", QStringLiteral("10"));
    // The quantity typed over in the grid, with Enter.
    QTableView* rejilla = C<QTableView>("grid");
    rejilla->setFocus();
    rejilla->setCurrentIndex(rejilla->model()->index(0, 0));
    // F2 opens the cell's editor and gives it the focus, so the focused widget is the way to reach
    // it. The assertion stops the test if no editor opened, before the pointer is used.
    QTest::keyClick(rejilla, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The total and the focus may change after the key has been handled, so both are waited for,
    // up to three seconds each, instead of being read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return C<QLabel>("LblProductos")->text() == QStringLiteral("7"); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return C<QLineEdit>("Edit3")->hasFocus(); }, 3000));
    // The new quantity counts at once: 7 × 10 = 70 instead of the 30 first captured.
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("$70.00"));
    Aceptar();
    // The extra costs box was never touched, and the order is stored with 0. The queries need no
    // condition because this is the only order.
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT CostosExtras FROM Tbl_App_Saldos_OrdenesDeCompra")), 0);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT Cantidad FROM Tbl_App_Kardex_OrdenesDeCompra")), 7);
}

TEST_F(PantallaOrdenDeCompraTest, ElHistorialCargaLaOrdenEnLaCapturaPreguntandoSoloSiTieneAlgoYLaBorra)
{
    ElegirProveedor(QStringLiteral("Abarrotes del Norte"));
    Teclear("txtterminospago", QStringLiteral("Contado"), false);
    Teclear("txtcostosextras", QStringLiteral("25"), false);
    C<QAction>("AcImportarSugerido")->trigger();
    Aceptar();
    ASSERT_EQ(captura->Previsualizados().size(), 1u);
    // Another supplier and empty terms are put on the screen, so the values checked after loading
    // can come only from the stored order.
    ElegirProveedor(QStringLiteral("Lácteos Sur"));
    C<QLineEdit>("txtterminospago")->clear();

    // Into an empty capture it asks nothing, and the dialog stays open.
    DialogScript guion;
    // The function runs while the history is open, inside the trigger call below, so the grid is
    // checked after that call returns.
    guion.expectModal(QStringLiteral("FrmHistorialOrdenesCompra")).acceptModal([](QDialog* d) {
        EXPECT_TRUE(Control<QPushButton>(*d, "BtnReimprimir")->isVisible());
        EXPECT_TRUE(Control<QPushButton>(*d, "BtnBorrar")->isVisible());
        Control<QPushButton>(*d, "BtnCargar")->click();
        EXPECT_TRUE(d->isVisible());
    });
    C<QAction>("AcHistorial")->trigger();
    EXPECT_EQ(guion.pending(), 0);
    ASSERT_EQ(FilasDeLaRejilla(), 1);
    EXPECT_EQ(Celda(0, 0), QStringLiteral("17"));
    // A loaded line has no stock figure to show, so this cell is blank and not 0.
    EXPECT_TRUE(Celda(0, 1).isEmpty());
    EXPECT_EQ(C<QComboBox>("CmbProveedor")->currentText(), QStringLiteral("Abarrotes del Norte"));
    EXPECT_EQ(C<QLineEdit>("txtterminospago")->text(), QStringLiteral("Contado"));
    EXPECT_EQ(C<QLineEdit>("txtcostosextras")->text(), QStringLiteral("25"));
    // The total is that of the lines, 17 × 10 = 170; the 25 of extra costs is back in its box and
    // is not part of it.
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("$170.00"));

    // Into a full one it asks first; then the order is deleted.
    const int orden = Entero(QStringLiteral("SELECT MAX(Id) FROM Tbl_App_Saldos_OrdenesDeCompra"));
    // The capture now has a line, so loading asks first. The answers are queued in the order of
    // the clicks: No to replacing the capture, Yes to deleting the order, then the notice that it
    // is gone.
    guion.expectModal(QStringLiteral("FrmHistorialOrdenesCompra")).acceptModal([](QDialog* d) {
        Control<QPushButton>(*d, "BtnCargar")->click();
        Control<QPushButton>(*d, "BtnBorrar")->click();
    });
    guion.expectMessage(QStringLiteral("Estas seguro de querer borrar la captura actual y cargar la seleccionada?"))
        .answer(DialogResult::No);
    guion.expectMessage(QStringLiteral("Estas seguro de querer eliminar la orden de compra: %1?").arg(orden))
        .answer(DialogResult::Yes);
    guion.expectMessage(QStringLiteral("Se ha borrado la orden de compra seleccionada!")).answer(DialogResult::Ok);
    C<QAction>("AcHistorial")->trigger();
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_EQ(Filas(QStringLiteral("Tbl_App_Saldos_OrdenesDeCompra")), 0);
    EXPECT_EQ(Filas(QStringLiteral("Tbl_App_Kardex_OrdenesDeCompra")), 0);
    // Deleting the stored order leaves the captured line alone: the capture is a copy and does not
    // depend on the order it came from.
    EXPECT_EQ(FilasDeLaRejilla(), 1);
}

TEST_F(PantallaOrdenDeCompraTest, LaOrdenSeCargaEnLaCompraSinImpuestosEnElCostoYConEllosEnLosPrecios)
{
    // An order of 3 A and 2 B at 116 with taxes, and a line of 0 C.
    for (const auto& [codigo, cantidad] : {std::pair{"101", "3"}, {"102", "2"}, {"103", "1"}}) {
        Teclear("Edit3", QString::fromLatin1(codigo));
        Teclear("Edit6", QString::fromLatin1(cantidad));
        Teclear("Edit5", QStringLiteral("116"));
    }
    EnPrincipal(QStringLiteral("UPDATE tbl_tmp_ordenesdecompra SET Cantidad = 0 WHERE CodigoInterno = 103"));
    ElegirProveedor(QStringLiteral("Abarrotes del Norte"));
    Aceptar();
    // The order screen is closed so that the purchase window can become active and take the focus.
    pantalla.reset();

    TFrmCompras compras;
    compras.resize(1366, 768);
    compras.show();
    compras.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&compras));
    // Loads the order through the same history window, which hides its reprint and delete buttons
    // when the purchase opens it. The question about replacing the capture is expected on both
    // calls, even the first. A failed assertion in here leaves the lambda, not the test.
    auto cargar = [&] {
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmHistorialOrdenesCompra")).acceptModal([](QDialog* d) {
            EXPECT_FALSE(Control<QPushButton>(*d, "BtnReimprimir")->isVisible());
            EXPECT_FALSE(Control<QPushButton>(*d, "BtnBorrar")->isVisible());
            Control<QPushButton>(*d, "BtnCargar")->click();
        });
        guion.expectMessage(text::u8("Estas seguro de querer cargar la orden de compra seleccionada?, esto reemplazará la "
                                     "captura actual."))
            .answer(DialogResult::Yes);
        QAction* ordenes = Control<QAction>(compras, "AcOrdenesDeCompra");
        ASSERT_TRUE(ordenes->isEnabled());
        ordenes->trigger();
        EXPECT_EQ(guion.pending(), 0);
    };
    auto celda = [&](int linea, int columna) {
        // Asks the purchase's own grid model for the cell's text, by its column constants.
        return static_cast<backoffice::TRejillaCompra*>(Control<QTableView>(compras, "grid")->model())->Texto(linea, columna);
    };
    cargar();
    // The line of 0 units was dropped, so the three captured products become two purchase lines.
    ASSERT_EQ(compras.Compra().Lineas(), 2);
    EXPECT_EQ(celda(0, backoffice::TRejillaCompra::ColCostoFactura), QStringLiteral("$100.00"));
    // 116 / 1.16 / 1.08 = 92.5926, shown with two decimals. The first product pays one tax, 116 /
    // 1.16 = 100.
    EXPECT_EQ(celda(1, backoffice::TRejillaCompra::ColCostoFactura), QStringLiteral("$92.59"));
    EXPECT_EQ(celda(1, backoffice::TRejillaCompra::ColCantidad), QStringLiteral("2"));
    // The price gains what the cost loses: 50 × 1.08 × 1.16 = 62.64.
    EXPECT_EQ(celda(1, backoffice::TRejillaCompra::ColPrecio1), QStringLiteral("62.64"));
    // This label counts lines, not units; the units would be 3 + 2 = 5.
    EXPECT_EQ(Control<QLabel>(compras, "LblProductos")->text(), QStringLiteral("2"));
    EXPECT_TRUE(Control<QLineEdit>(compras, "Edit3")->hasFocus());

    Control<QCheckBox>(compras, "TS4Decimales")->click();
    cargar();
    // Still two lines after a second load, because it replaces the purchase's lines and does not
    // add to them.
    ASSERT_EQ(compras.Compra().Lineas(), 2);
    // With four decimals switched on, the same cost shows the digits that were rounded away
    // before.
    EXPECT_EQ(celda(1, backoffice::TRejillaCompra::ColCostoFactura), QStringLiteral("$92.5926"));
}

TEST_F(PantallaOrdenDeCompraTest, ElBuscadorPoneElProductoYBorrarOCancelarQuitanSoloLoDeEstaEstacion)
{
    // The finder's choice of kind 10, as the finder hands it over.
    QSqlRecord elegido;
    // The record carries nothing but the id, so the name and cost checked below must have been
    // read by the screen itself.
    elegido.append(QSqlField(QStringLiteral("Id"), QMetaType(QMetaType::Int)));
    elegido.setValue(0, Refresco);
    const products::TEntregaDelBuscador* entrega =
        products::EntregaDelBuscador(products::LlamadorOrdenDeCompra, products::CualquierOpcion);
    ASSERT_NE(entrega, nullptr);
    // The call stands in for the finder window. Its answer tells the finder to close, and the
    // focus moves on to the quantity as it does after a typed code.
    EXPECT_EQ(entrega->Entregar(pantalla.get(), {elegido, {elegido}, false}), products::TTrasLaEntrega::Cerrar);
    // The code box gets the internal code, 207, not the barcode.
    EXPECT_EQ(C<QLineEdit>("Edit3")->text(), QStringLiteral("207"));
    EXPECT_EQ(C<QLabel>("Label8")->text(), QStringLiteral("Refresco"));
    EXPECT_EQ(C<QLineEdit>("Edit5")->text(), QStringLiteral("120"));
    EXPECT_TRUE(C<QLineEdit>("Edit6")->hasFocus());
    Teclear("Edit6", QStringLiteral("1"));
    Teclear("Edit5", QStringLiteral("120"));
    Teclear("Edit3", QStringLiteral("201"));
    Teclear("Edit6", QStringLiteral("4"));
    Teclear("Edit5", QStringLiteral("10"));
    EnPrincipal(QStringLiteral("INSERT INTO tbl_tmp_ordenesdecompra (Estacion, Cantidad, CodigoInterno, Nombre, Costo) "
                               "VALUES ('OTRA-CAJA', 5, 208, 'Jabón', 8)"));
    // Two rows and not three: the grid leaves out the other workstation's line.
    ASSERT_EQ(FilasDeLaRejilla(), 2);

    // "Borrar Producto" shows while a row is chosen.
    EXPECT_FALSE(C<QPushButton>("BtnBorrarProducto")->isVisible());
    QTableView* rejilla = C<QTableView>("grid");
    const QModelIndex primera = rejilla->model()->index(0, 5);
    // A real click at the middle of the cell, since choosing a row is what brings up the delete
    // button.
    QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->visualRect(primera).center());
    ASSERT_TRUE(C<QPushButton>("BtnBorrarProducto")->isVisible());
    DialogScript guion;
    guion.expectMessage(QStringLiteral("Estas seguro de querer eliminar el producto Refresco?")).answer(DialogResult::Yes);
    C<QPushButton>("BtnBorrarProducto")->click();
    ASSERT_EQ(FilasDeLaRejilla(), 1);
    EXPECT_EQ(Celda(0, 5), QStringLiteral("Frijol"));
    // The 12 units of the deleted Refresco no longer count; the 4 Frijol remain.
    EXPECT_EQ(C<QLabel>("LblProductos")->text(), QStringLiteral("4"));

    guion.expectMessage(QStringLiteral("Estas seguro de querer cancelar toda la compra?")).answer(DialogResult::Yes);
    C<QPushButton>("BtnCancelar")->click();
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_EQ(FilasDeLaRejilla(), 0);
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("$0.00"));
    // Cancelling removed every line of this capture, and the other workstation's row is still in
    // the table.
    EXPECT_EQ(Filas(QStringLiteral("tbl_tmp_ordenesdecompra"), QStringLiteral("Estacion = 'OTRA-CAJA'")), 1);
}

} // namespace pantalla_orden_test
} // namespace zant::test
