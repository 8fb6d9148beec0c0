// The purchase screen driven as a user drives it: codes typed and weighed, a text file imported,
// lines edited and deleted, and the purchase saved on credit into a warehouse with its lots, its
// voucher shown.

#include "ComprasFixture.h"

#include "backoffice/purchases/ArchivoDeCompra.h"
#include "backoffice/purchases/Barra.h"
#include "backoffice/purchases/Compras.h"
#include "backoffice/purchases/GuardadoCompra.h"
#include "backoffice/purchases/LotesyCaducidades.h"
#include "backoffice/purchases/RejillaCompra.h"
#include "backoffice/purchases/VistaCompra.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/DbValues.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Guard.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"
#include "support/FakeScale.h"
#include "support/PlantillasDeLaTienda.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace zant::test {
namespace {

using backoffice::TRejillaCompra;
using backoffice::TVistaCompra;

// Drives the real purchase form with key presses, clicks and scripted dialogs, then checks what it
// displays, what its purchase object holds and what reaches the database. Codes, quantities and
// costs go in through the entry boxes or an imported file and become lines of the purchase, which
// the grid's model shows and the cell editor changes. Saving passes through confirmations and, for
// products with expiry dates, the lots dialog, and ends in a captured voucher preview. Much of
// this follows the keyboard focus, so the window must be active before keys are sent. Dialogs
// block the code that opens them, so their answers are queued before the action.
class PantallaComprasTest : public ComprasFixture
{
protected:
    void SetUp() override
    {
        ComprasFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        // The session's tax rate and the voucher templates are put in place before the form is
        // built.
        sesion.ConfIVA = 16;
        CopiarPlantillas(sesion.RutaSistema);
        // The two secondary forms are reached through global pointers, so they are made before the
        // purchase form and deleted after it.
        FrmBarra = new TFrmBarra;
        FrmLotesyCaducidades = new TFrmLotesyCaducidades;
        pantalla = std::make_unique<TFrmCompras>();
        pantalla->resize(1366, 768);
        pantalla->show();
        // The user's keys go to the screen, as they do at the till.
        pantalla->activateWindow();
        // Without an active window focusWidget() can be null and the key helpers would have no
        // target, so the test stops here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pantalla.get()));
        captura.emplace();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the form goes while the global forms still
        // exist, and the database fixture goes last.
        captura.reset();
        pantalla.reset();
        delete FrmLotesyCaducidades;
        // Cleared so that the global does not keep pointing at a deleted form in the next test.
        FrmLotesyCaducidades = nullptr;
        delete FrmBarra;
        FrmBarra = nullptr;
        ComprasFixture::TearDown();
    }

    template <typename T> T* C(const char* nombre) { return Control<T>(*pantalla, nombre); }
    // The old text is selected first, so what is typed replaces it. With enter false the text
    // stays in the box without being confirmed by Enter.
    void Teclear(const char* caja, const QString& texto, bool enter = true)
    {
        QLineEdit* e = C<QLineEdit>(caja);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        if (enter)
            QTest::keyClick(e, Qt::Key_Return);
    }
    // A code, its quantity and its cost typed with Enter after each.
    void Capturar(const QString& codigo, const QString& cantidad, const QString& costo)
    {
        // The order matters: the code loads the product and its proposed cost, and Enter on the
        // cost, the last box, adds the line.
        Teclear("Edit3", codigo);
        Teclear("Edit6", cantidad);
        Teclear("Edit5", costo);
    }
    // Returns the text as the grid shows it, formatted and rounded, and not the value in the
    // purchase.
    QString Celda(int linea, int columna)
    {
        return Rejilla()->Texto(linea, columna);
    }
    // The cast is unchecked, so it holds only while the grid's model is a TRejillaCompra itself
    // and not a proxy around one.
    TRejillaCompra* Rejilla() { return static_cast<TRejillaCompra*>(C<QTableView>("grid")->model()); }
    TVistaCompra* Vista() { return C<TVistaCompra>("grid"); }
    // The grid's cell clicked as the mouse does it.
    void Clic(int linea, int columna)
    {
        const QModelIndex celda = Rejilla()->index(linea, columna);
        // The cell must be inside the visible area, or its rectangle would lie outside the
        // viewport and the click would miss it.
        Vista()->scrollTo(celda);
        // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
        // view around it.
        QTest::mouseClick(Vista()->viewport(), Qt::LeftButton, {}, Vista()->visualRect(celda).center());
        QCoreApplication::processEvents();
    }
    // A key pressed where the focus is and released where the focus then is, as a keyboard does.
    void Tecla(Qt::Key tecla)
    {
        // The press may move the focus or close the editor, so the widget is looked up again for
        // the release.
        QTest::keyPress(QApplication::focusWidget(), tecla);
        QTest::keyRelease(QApplication::focusWidget(), tecla);
        QCoreApplication::processEvents();
    }
    // Does not select anything first: typing replaces a cell's value only where the editor opens
    // with its text selected.
    void Escribir(const QString& texto) { QTest::keyClicks(QApplication::focusWidget(), texto); }

    std::unique_ptr<TFrmCompras> pantalla;
    std::optional<CapturaDePrevisualizacion> captura;
};

TEST_F(PantallaComprasTest, LaCompraDeEjemploTecleadaMuestraSusTotalesYSusRenglonesRojos)
{
    // Freight, other costs and discount are in place before the first line, so every costing takes
    // them into account.
    Teclear("Edit1", QStringLiteral("100"), false);
    Teclear("Edit2", QStringLiteral("50"), false);
    Teclear("Edit7", QStringLiteral("10"), false);
    // A product answers to its barcode and to its number alike: A and C are entered by the first,
    // B by the second.
    Capturar(QStringLiteral("750100"), QStringLiteral("10"), QStringLiteral("20"));
    Capturar(QStringLiteral("102"), QStringLiteral("5"), QStringLiteral("40"));
    Capturar(QStringLiteral("750300"), QStringLiteral("2"), QStringLiteral("50"));
    ASSERT_EQ(pantalla->Compra().Lineas(), 3);
    // The same amounts as in the costing tests, rounded only for display: 524.304 shows as $524.30
    // and 59.904 as $59.90.
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("$524.30"));
    EXPECT_EQ(C<QLabel>("LblSubtotal")->text(), QStringLiteral("$450.00"));
    EXPECT_EQ(C<QLabel>("LblIva")->text(), QStringLiteral("$59.90"));
    EXPECT_EQ(C<QLabel>("LblIeps")->text(), QStringLiteral("$14.40"));
    EXPECT_EQ(C<QLabel>("LblProductos")->text(), QStringLiteral("3"));
    EXPECT_EQ(Celda(0, TRejillaCompra::ColCostoReal), QStringLiteral("$26.88"));
    EXPECT_EQ(Celda(1, TRejillaCompra::ColCostoReal), QStringLiteral("$57.10"));
    EXPECT_EQ(Celda(1, TRejillaCompra::ColSugerido), QStringLiteral("$71.38"));
    EXPECT_EQ(Celda(1, TRejillaCompra::ColTotalFactura), QStringLiteral("$200.00"));
    // Price 1 of B as stored with its taxes: 50 × 1.24.
    EXPECT_EQ(Celda(1, TRejillaCompra::ColPrecio1), QStringLiteral("62"));
    // Red because B's price of 62 is below its suggestion of 71.38.
    EXPECT_EQ(Rejilla()->index(1, 2).data(Qt::BackgroundRole).value<QColor>(), TRejillaCompra::Rojo);
    // "4 Decimales" shows every amount with four until switched off.
    C<QCheckBox>("TS4Decimales")->click();
    EXPECT_EQ(Celda(1, TRejillaCompra::ColCostoReal), QStringLiteral("$57.1008"));
    // The switch also changes FormatMoney outside the form. It is turned off again below, or
    // amounts formatted later would keep four decimals.
    EXPECT_EQ(text::FormatMoney(1), QStringLiteral("$1.0000"));
    C<QCheckBox>("TS4Decimales")->click();
    EXPECT_EQ(text::FormatMoney(1), QStringLiteral("$1.00"));
    // Freight typed later is costed by the timer: A keeps its share of the other costs alone.
    Teclear("Edit1", QStringLiteral("0"), false);
    // Read at once, before the timer has fired, so the cost still includes the old freight.
    EXPECT_EQ(Celda(0, TRejillaCompra::ColCostoReal), QStringLiteral("$26.88"));
    // Long enough for the timer that costs the purchase after typing. A is then 20.88 plus 40 % of
    // the other 50 over 10 units, 2 each: 22.88.
    QTest::qWait(700);
    EXPECT_EQ(Celda(0, TRejillaCompra::ColCostoReal), QStringLiteral("$22.88"));
}

TEST_F(PantallaComprasTest, LosCodigosQueNoSeAgreganDejanLaCapturaComoEstaba)
{
    Producto(600, {{"Nombre", "Inactivo"}, {"CodigoDeBarras", "999"}, {"Inactivo", 1}});
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_CodigosDeBarras (Id, Producto, Codigo) VALUES (1, 103, 'EXTRA-1')"));
    // Read as a pattern, the code 1% would match this barcode. It must find nothing, while 10%
    // typed in full finds the product.
    Producto(601, {{"Nombre", "Porcentaje"}, {"CodigoDeBarras", "10%"}});
    DialogScript guion;
    guion.expectMessage(text::u8("No existe el producto")).answer(ui::DialogResult::Ok);
    // An inactive product is treated as if it did not exist, even when its barcode matches.
    Teclear("Edit3", QStringLiteral("999"));
    guion.expectMessage(text::u8("No existe el producto")).answer(ui::DialogResult::Ok);
    Teclear("Edit3", QStringLiteral("1%"));
    // Nothing left pending means that every expected dialog really appeared.
    EXPECT_EQ(guion.pending(), 0);
    // An extra barcode finds its product; a "%" is compared, not a pattern.
    Capturar(QStringLiteral("EXTRA-1"), QStringLiteral("1"), QStringLiteral("5"));
    Capturar(QStringLiteral("10%"), QStringLiteral("1"), QStringLiteral("5"));
    ASSERT_EQ(pantalla->Compra().Lineas(), 2);
    EXPECT_EQ(pantalla->Compra().Renglon(0).Producto.Id, 103);
    EXPECT_EQ(pantalla->Compra().Renglon(1).Producto.Id, 601);
    // A quantity of 0 and a cost that is no number add nothing.
    guion.expectMessage(text::u8(backoffice::MensajeCantidadCero)).answer(ui::DialogResult::Ok);
    Capturar(QStringLiteral("101"), QStringLiteral("0"), QStringLiteral("5"));
    guion.expectMessageContaining(QStringLiteral("5..")).answer(ui::DialogResult::Ok);
    Teclear("Edit3", QStringLiteral("101"));
    Teclear("Edit6", QStringLiteral("1"));
    // setText puts the text in without key presses or a validator check, so the button receives a
    // cost that cannot be read as a number.
    C<QLineEdit>("Edit5")->setText(QStringLiteral("5.."));
    C<QPushButton>("BtnAgregar")->click();
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_EQ(pantalla->Compra().Lineas(), 2);
    // The tax list is closed once a line is captured.
    guion.expectMessage(text::u8(backoffice::MensajeImpuestosFijos)).answer(ui::DialogResult::Ok);
    // The focus event is sent straight to the list, which avoids relying on where Tab would go
    // from the current box.
    QFocusEvent entrada(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(C<QComboBox>("CmbImpuestos"), &entrada);
    // The message need not be up when sendEvent returns, so the test waits for it, for at most 5
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return guion.pending() == 0; }, 5000));
    // Deleting the first of the two lines leaves the second as row 1.
    guion.expectMessage(QStringLiteral("Estas seguro de querer borrar la linea?")).answer(ui::DialogResult::Yes);
    // The button deletes the grid's current line, so that line is chosen first.
    C<QTableView>("grid")->setCurrentIndex(Rejilla()->index(0, 2));
    C<QPushButton>("BtnBorrarProducto")->click();
    ASSERT_EQ(pantalla->Compra().Lineas(), 1);
    EXPECT_EQ(Celda(0, TRejillaCompra::ColCodigo), QStringLiteral("601"));
    EXPECT_EQ(C<QLabel>("LblProductos")->text(), QStringLiteral("1"));
}

TEST_F(PantallaComprasTest, PaquetesEdicionDeCeldasEImportacionDeTexto)
{
    Producto(200, {{"Nombre", "Caja de 12"}, {"CodigoDeBarras", "CAJA"}, {"UnidadesPaquete", 12}, {"Costo", 10},
                   {"Grabable", 0}});
    Teclear("Edit3", QStringLiteral("CAJA"));
    // Having units per package is enough to switch the entry to packages when the code is typed.
    EXPECT_TRUE(C<QRadioButton>("RbPaquetes")->isChecked());
    Teclear("Edit6", QStringLiteral("2"));
    // The proposed cost is for the whole package: 12 units at 10, with no taxes to take off.
    EXPECT_EQ(C<QLineEdit>("Edit5")->text(), QStringLiteral("120.0000"));
    Teclear("Edit5", QStringLiteral("120"));
    ASSERT_EQ(pantalla->Compra().Lineas(), 1);
    // The line is kept in units whatever the entry was: 2 × 12 = 24, and 120 / 12 = 10 each.
    EXPECT_EQ(pantalla->Compra().Renglon(0).Cantidad, 24);
    EXPECT_EQ(pantalla->Compra().Renglon(0).CostoFactura, 10);
    // The quantity cell edited: the line is costed again.
    Clic(0, TRejillaCompra::ColCantidad);
    Escribir(QStringLiteral("30"));
    Tecla(Qt::Key_Return);
    // The 30 typed replaces the 24 in units, not in packages: 30 × 10 = 300.
    EXPECT_EQ(Celda(0, TRejillaCompra::ColTotalFactura), QStringLiteral("$300.00"));

    QFile archivo(carpeta.filePath(QStringLiteral("compra.txt")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // Each row holds a code, a quantity and an optional cost, separated by tabs. The second row
    // has no cost and takes the proposed one.
    archivo.write("750100\t3\t12.5\r\n750300\t2\r\n");
    archivo.close();
    pantalla->ImportarArchivoDeTexto(archivo.fileName());
    // The import adds to what was already captured: one line plus two.
    ASSERT_EQ(pantalla->Compra().Lineas(), 3);
    EXPECT_EQ(pantalla->Compra().Renglon(1).Cantidad, 3);
    EXPECT_EQ(pantalla->Compra().Renglon(1).CostoFactura, 12.5);
    // C keeps its proposed cost: 45, not taxable.
    EXPECT_EQ(pantalla->Compra().Renglon(2).CostoFactura, 45);

    // Opening for writing empties the file, so nothing of the first import is left in it.
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // The good row after the bad one shows that the import stops there: only the first row is
    // added, 3 + 1 = 4 lines. The rows now end in a bare line feed.
    archivo.write("750100\t1\n750300 sin tabulador\n750100\t1\n");
    archivo.close();
    DialogScript guion;
    guion.expectMessage(text::u8(backoffice::MensajeArchivoConError)).answer(ui::DialogResult::Ok);
    // The import is run under ui::guard so that its failure comes out as the message the script
    // answers instead of leaving the test.
    ui::guard(pantalla.get(), [&] { pantalla->ImportarArchivoDeTexto(archivo.fileName()); });
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_EQ(pantalla->Compra().Lineas(), 4) << "the lines before the bad one stay";
}

// A line's cells typed as in the grid: where the editor ends and what the purchase then holds.
TEST_F(PantallaComprasTest, ElEditorDeCeldasSeMueveYCosteaComoSeTeclea)
{
    using R = TRejillaCompra;
    struct TCelda
    {
        // Lines count from 0, while the columns are those of the grid's model.
        int linea, columna;
        const char* texto;
    };
    struct TCaso
    {
        const char* nombre;
        int linea, columna; // the cell clicked; -1: the steps start in the code box
        QStringList pasos;  // typed text, or a key: "<Enter>", "<Arriba>", "<Abajo>", "<Clave>" (a click on the code box)
        int lineaFinal, columnaFinal; // where the editor is left; -1: closed
        bool enClave;
        // What the cells must show after the last step. Leave it empty when only the place of the
        // editor matters.
        std::vector<TCelda> celdas;
        // Null means that the editor's text is not checked.
        const char* textoDelEditor = nullptr;
    };
    // Some results come from rounding or filtering. 12.346 is kept as 12.35, and 5 × 12.35 =
    // 61.75. Of "-1a.5.5" the letter and the second point are dropped, leaving -1.55, and -1.55 ×
    // 20 = -31. A cost of 1234.5 on 10 units gives 12,345.00, while the editor shows it without
    // sign or thousands separator.
    const TCaso casos[] = {
        {"Enter en la cantidad costea y pasa al costo", 0, R::ColCantidad, {"12", "<Enter>"}, 0, R::ColCostoFactura, false,
         {{0, R::ColCantidad, "12"}, {0, R::ColTotalFactura, "$240.00"}}, "20"},
        {"el costo se toma como importe; Enter sigue en el precio 1", 1, R::ColCostoFactura, {"12.346", "<Enter>"}, 1,
         R::ColPrecio1, false, {{1, R::ColCostoFactura, "$12.35"}, {1, R::ColTotalFactura, "$61.75"}}},
        {"Enter recorre los precios y del precio 5 baja al precio 1", 0, R::ColPrecio1,
         {"<Enter>", "<Enter>", "<Enter>", "<Enter>", "9", "<Enter>"}, 1, R::ColPrecio1, false,
         {{0, R::ColPrecio5, "9"}}},
        {"del precio 5 de la ultima linea Enter va a la clave", 2, R::ColPrecio5, {"<Enter>"}, -1, -1, true, {}},
        {"arriba y abajo llevan lo tecleado y el editor a la misma columna", 1, R::ColPrecio2,
         {"7", "<Abajo>", "8", "<Arriba>", "<Arriba>", "<Arriba>"}, 0, R::ColPrecio2, false,
         {{1, R::ColPrecio2, "7"}, {2, R::ColPrecio2, "8"}}},
        {"abajo desde la ultima linea cierra el editor", 2, R::ColCantidad, {"<Abajo>"}, -1, -1, false, {}},
        {"dejar la cantidad cambiada costea", 1, R::ColCantidad, {"6", "<Abajo>"}, 2, R::ColCantidad, false,
         {{1, R::ColTotalFactura, "$240.00"}}},
        {"salir del costo cambiado a la clave costea", 2, R::ColCostoFactura, {"10", "<Clave>"}, -1, -1, true,
         {{2, R::ColTotalFactura, "$20.00"}}},
        {"se toman el menos y un solo separador", 0, R::ColCantidad, {"-1a.5.5", "<Enter>"}, 0, R::ColCostoFactura, false,
         {{0, R::ColCantidad, "-1.55"}, {0, R::ColTotalFactura, "-$31.00"}}},
        {"el editor del costo muestra el numero sin signo ni miles", 0, R::ColCostoFactura,
         {"1234.5", "<Abajo>", "<Arriba>"}, 0, R::ColCostoFactura, false, {{0, R::ColTotalFactura, "$12,345.00"}},
         "1234.5"},
        {"lo tecleado en un precio llega a la linea mientras se escribe", 0, R::ColPrecio1, {"3"}, 0, R::ColPrecio1,
         false, {{0, R::ColPrecio1, "3"}}},
        {"una celda calculada no abre el editor", 0, R::ColTotalFactura, {}, -1, -1, false, {}},
        {"la fila vacia no abre el editor", 3, R::ColCantidad, {}, -1, -1, false, {}},
        {"abajo en la clave lleva al precio 1 de la primera linea", -1, -1, {"<Abajo>"}, 0, R::ColPrecio1, false, {}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Empties the capture, so each case starts from the same three lines whatever the one
        // before it typed.
        pantalla->SetupGrid();
        Capturar(QStringLiteral("750100"), QStringLiteral("10"), QStringLiteral("20"));
        Capturar(QStringLiteral("102"), QStringLiteral("5"), QStringLiteral("40"));
        Capturar(QStringLiteral("750300"), QStringLiteral("2"), QStringLiteral("50"));
        ASSERT_EQ(pantalla->Compra().Lineas(), 3);
        ASSERT_TRUE(QTest::qWaitForWindowActive(pantalla.get()));
        // A negative line means that the case starts in the code box, with no cell clicked.
        if (caso.linea < 0)
            C<QLineEdit>("Edit3")->setFocus();
        else
            Clic(caso.linea, caso.columna);
        for (const QString& paso : caso.pasos) {
            // The names in angle brackets are keys or the click on the code box; any other step is
            // typed as text into the widget with the focus.
            if (paso == QLatin1String("<Enter>"))
                Tecla(Qt::Key_Return);
            else if (paso == QLatin1String("<Arriba>"))
                Tecla(Qt::Key_Up);
            else if (paso == QLatin1String("<Abajo>"))
                Tecla(Qt::Key_Down);
            else if (paso == QLatin1String("<Clave>")) {
                // A real click, so the editor loses the focus as it would with a user. That loss
                // is what takes the changed cost in the case that leaves by this way.
                QTest::mouseClick(C<QLineEdit>("Edit3"), Qt::LeftButton);
                QCoreApplication::processEvents();
            }
            else
                Escribir(paso);
        }
        QLineEdit* editor = Vista()->Editor();
        if (caso.lineaFinal < 0) {
            EXPECT_EQ(editor, nullptr);
        } else {
            // Ends the whole test if the editor is missing, since the checks after it use the
            // pointer.
            ASSERT_NE(editor, nullptr);
            // Asks the view which widget sits in the expected cell, which proves that the editor
            // is there and not merely open somewhere.
            EXPECT_EQ(Vista()->indexWidget(Rejilla()->index(caso.lineaFinal, caso.columnaFinal)), editor);
            EXPECT_TRUE(editor->hasFocus());
            if (caso.textoDelEditor) {
                EXPECT_EQ(editor->text(), QString::fromUtf8(caso.textoDelEditor));
            }
        }
        // Checked in every case, so the code box must also be without the focus when the case does
        // not say that it ends there.
        EXPECT_EQ(C<QLineEdit>("Edit3")->hasFocus(), caso.enClave);
        for (const TCelda& c : caso.celdas)
            EXPECT_EQ(Celda(c.linea, c.columna), QString::fromUtf8(c.texto)) << c.linea << "," << c.columna;
        // A case may end with the editor open. It is closed before the next one empties the grid
        // under it.
        Vista()->CerrarEditor();
    }
}

TEST_F(PantallaComprasTest, SoloUnaCantidadConOtroTextoCosteaAlSalir)
{
    Capturar(QStringLiteral("750100"), QStringLiteral("10"), QStringLiteral("20"));
    Capturar(QStringLiteral("102"), QStringLiteral("5"), QStringLiteral("40"));
    Capturar(QStringLiteral("750300"), QStringLiteral("2"), QStringLiteral("50"));
    // 20 × 1.16 = 23.20, with no freight yet.
    ASSERT_EQ(Celda(0, TRejillaCompra::ColCostoReal), QStringLiteral("$23.20"));
    // Freight put in without typing: only a costing takes it, 40 % of it to A (4 a unit).
    C<QLineEdit>("Edit1")->setText(QStringLiteral("100"));
    Clic(0, TRejillaCompra::ColCantidad);
    // Types the quantity the cell already has, so leaving it must not start a costing that would
    // take in the new freight.
    Escribir(QStringLiteral("10"));
    Tecla(Qt::Key_Down);
    EXPECT_EQ(Celda(0, TRejillaCompra::ColCostoReal), QStringLiteral("$23.20")) << "the same text is no change";
    // The focus is now on B's quantity of 5. "5.0" is the same number but another text, and the
    // text decides, so leaving it costs the purchase and A becomes 23.20 + 4 = 27.20.
    Escribir(QStringLiteral("5.0"));
    Tecla(Qt::Key_Up);
    EXPECT_EQ(Celda(0, TRejillaCompra::ColCostoReal), QStringLiteral("$27.20"));
}

TEST_F(PantallaComprasTest, UnProductoDeBasculaTomaSuPesoDelModeloCuatro)
{
    FakeScale bascula;
    ASSERT_TRUE(bascula.isReady());
    // The connection settings go into the session before the code is typed, as that is when the
    // weight is asked for.
    sesion.ConfBasAct = QStringLiteral("1");
    sesion.ConfBasPue = bascula.portName();
    sesion.ConfBasBPS = QStringLiteral("9600");
    sesion.ConfBasModelo = QStringLiteral("4");
    sesion.ConfBasByt = QStringLiteral("7");
    sesion.ConfBasPar = QStringLiteral("Par");
    sesion.ConfBasSto = QStringLiteral("1");
    // Only a product marked this way takes its quantity from the scale.
    EnPrincipal(QStringLiteral("UPDATE tbl_app_productos SET BasculaCompras = 1 WHERE Id = 103"));
    // One BPP-150 record of 10 hex digits: stable, 12.5.
    bascula.answerNextRequest(QByteArray::fromHex("4350120000FF"));
    Teclear("Edit3", QStringLiteral("103"));
    // The weight arrives as the quantity with nothing typed, so the focus goes straight on to the
    // cost.
    EXPECT_EQ(text::StrToFloat(C<QLineEdit>("Edit6")->text()), 12.5);
    EXPECT_TRUE(C<QLineEdit>("Edit5")->hasFocus());
    // One code asks the scale once.
    EXPECT_EQ(bascula.received(), QByteArray("P"));
    // No answer: the quantity is typed.
    DialogScript guion;
    guion.expectMessage(text::u8("La báscula no arrojó peso, favor de teclearlo manualmente!")).answer(ui::DialogResult::Ok);
    // No reply is queued this time, so the reading fails. The quantity box must then be enabled
    // and hold the focus for typing.
    Teclear("Edit3", QStringLiteral("103"));
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_TRUE(C<QLineEdit>("Edit6")->isEnabled());
    EXPECT_TRUE(C<QLineEdit>("Edit6")->hasFocus());
}

TEST_F(PantallaComprasTest, GuardarACreditoEnUnAlmacenConLotesMuestraElComprobante)
{
    EnPrincipal(QStringLiteral("UPDATE tbl_app_productos SET Caducidad = 1 WHERE Id = 103"));
    pantalla->close();
    // The form is built again after the product was marked as having an expiry date, in place of
    // the one SetUp made.
    pantalla = std::make_unique<TFrmCompras>();
    pantalla->show();
    Capturar(QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("20"));
    Capturar(QStringLiteral("103"), QStringLiteral("2"), QStringLiteral("50"));
    C<QComboBox>("ComboBox1")->setCurrentIndex(0); // Abarrotes del Norte
    // A whole number, because a purchase on credit is refused with any other document.
    C<QLineEdit>("Edit8")->setText(QStringLiteral("4411"));
    C<QCheckBox>("TSCredito")->setChecked(true);
    C<QRadioButton>("RbAlmacen")->setChecked(true);
    // The first warehouse in the list is number 3, the one the queries below look for.
    C<QComboBox>("CmbAlmacenes")->setCurrentIndex(0);
    C<QDateTimeEdit>("cmbfecha")->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));

    DialogScript guion;
    // The dialogs are queued in the order they appear: the confirmation, the warning about prices
    // below the suggestion, the lots dialog and, while that one is open, its own message.
    guion.expectMessage(QStringLiteral("Estas seguro de querer guardar la compra?")).answer(ui::DialogResult::Yes);
    guion.expectMessageContaining(QStringLiteral("productos con el precio inferior al sugerido")).answer(ui::DialogResult::Yes);
    guion.expectModal(QStringLiteral("FrmLotesyCaducidades")).acceptModal([](QDialog* d) {
        // Only 103 was marked, so lots are asked for it and not for 101.
        EXPECT_EQ(Control<QLabel>(*d, "TxtId")->text(), QStringLiteral("103"));
        // "Guardar" without a lot keeps the dialog open.
        QTest::mouseClick(Control<QPushButton>(*d, "BtnGuardar"), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        QTest::keyClicks(Control<QLineEdit>(*d, "TxtLote"), QStringLiteral("L-77"));
        Control<QDateEdit>(*d, "CmbFecha")->setDate(QDate(2025, 5, 31));
        // The lot has to be added to the dialog's list before saving; typing it in the boxes is
        // not enough.
        QTest::mouseClick(Control<QPushButton>(*d, "BtnAgregar"), Qt::LeftButton);
        QTest::mouseClick(Control<QPushButton>(*d, "BtnGuardar"), Qt::LeftButton);
    });
    guion.expectMessage(text::u8("No puedes cerrar la ventana hasta que captures los lotes y caducidades, gracias!"))
        .answer(ui::DialogResult::Cancel);
    C<QPushButton>("BtnAceptar")->click();
    // On a failure the texts of the dialogs that were shown are printed, which tells where the
    // sequence went another way.
    EXPECT_EQ(guion.pending(), 0) << guion.shownTexts().join(u'|').toStdString();

    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldosCompras WHERE Almacen = 3 AND Documento = '4411' "
                                    "AND TipoPago = :t"),
                     {{QStringLiteral("t"), text::u8("Crédito")}}),
              1);
    // The screen's date reaches the account payable: 1 March plus the supplier's 15 days, at the
    // same hour.
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_CuentasxPagar WHERE Documento = 4411 AND FechaVencimiento = :v"),
                     {{QStringLiteral("v"), db::dbDateTime(QDateTime(QDate(2024, 3, 16), QTime(10, 0)))}}),
              1);
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Caducidades WHERE Producto = 103 AND Lote = 'L-77'")), 1);
    EXPECT_EQ(Numero(QStringLiteral("SELECT Existencia FROM tbl_app_existencias WHERE Producto = 101 AND Almacen = 3")), 10);
    // The capture is cleared for the next purchase, and the voucher was shown.
    EXPECT_EQ(pantalla->Compra().Lineas(), 0);
    EXPECT_EQ(C<QComboBox>("ComboBox1")->currentIndex(), -1);
    // Exactly one preview, so saving shows the voucher once and nothing else.
    ASSERT_EQ(captura->Previsualizados().size(), 1u);
    EXPECT_TRUE(captura->Previsualizados().front().plantilla.endsWith(QStringLiteral("ComprobanteCompra.fr3")));
}

TEST_F(PantallaComprasTest, LoQueFaltaSeDiceAntesDePreguntarOGuardar)
{
    Capturar(QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("20"));
    DialogScript guion;
    // The question comes first here. Once it is answered, a single click reports both the missing
    // supplier and the missing document.
    guion.expectMessage(QStringLiteral("Estas seguro de querer guardar la compra?")).answer(ui::DialogResult::Yes);
    guion.expectMessage(QStringLiteral("Por favor selecciona un proveedor, gracias")).answer(ui::DialogResult::Ok);
    guion.expectMessage(text::u8("Por favor teclea el número de factura, remisión o alguna descripción"))
        .answer(ui::DialogResult::Ok);
    C<QPushButton>("BtnAceptar")->click();
    C<QRadioButton>("RbAlmacen")->setChecked(true);
    // With "almacén" chosen but none selected the form stops before the question, so the script
    // expects only this message.
    C<QComboBox>("CmbAlmacenes")->setCurrentIndex(-1);
    guion.expectMessage(text::u8("Por favor selecciona un almacén, gracias!")).answer(ui::DialogResult::Ok);
    C<QPushButton>("BtnAceptar")->click();
    C<QRadioButton>("RbPrincipal")->setChecked(true);
    C<QComboBox>("ComboBox1")->setCurrentIndex(0);
    // The form itself accepts this text. It is the save that refuses it on credit, after the
    // question was answered.
    C<QLineEdit>("Edit8")->setText(QStringLiteral("F-1"));
    C<QCheckBox>("TSCredito")->setChecked(true);
    guion.expectMessage(QStringLiteral("Estas seguro de querer guardar la compra?")).answer(ui::DialogResult::Yes);
    guion.expectMessage(text::u8(backoffice::MensajeDocumentoNoEntero)).answer(ui::DialogResult::Ok);
    C<QPushButton>("BtnAceptar")->click();
    EXPECT_EQ(guion.pending(), 0) << guion.shownTexts().join(u'|').toStdString();
    // None of the three attempts may leave a purchase behind.
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldosCompras")), 0);
    // The captured line survives the refusals, so the user can correct the header and try again.
    EXPECT_EQ(pantalla->Compra().Lineas(), 1);
}

} // namespace
} // namespace zant::test
