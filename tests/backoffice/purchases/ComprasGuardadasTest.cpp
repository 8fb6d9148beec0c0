// Purchase captures parked under a name and reopened, driven through the purchase screen and the
// "Compras Guardadas" dialog as a buyer drives them: what is parked (as the screen shows it), the
// overwrite question, the name compared exactly, and the capture reopened on another screen and
// costed again with the products as they are now.

#include "ComprasFixture.h"

#include "backoffice/purchases/Barra.h"
#include "backoffice/purchases/CompraGuardada.h"
#include "backoffice/purchases/Compras.h"
#include "backoffice/purchases/ComprasGuardadas.h"
#include "backoffice/purchases/RejillaCompra.h"
#include "core/Conexiones.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zant::test {
namespace compras_guardadas_test {

using backoffice::TRejillaCompra;

// Drives the real screens with two possible workstations: pantalla, made for each test, and otra,
// made by the tests that reopen a capture elsewhere. Dialogs are modal, so their answers are
// queued in a DialogScript before the action that opens them is triggered.
class ComprasGuardadasTest : public ComprasFixture
{
protected:
    void SetUp() override
    {
        ComprasFixture::SetUp();
        if (IsSkipped())
            return;
        // No helper chooses a VAT rate on the screen, so this 16 is the rate the tests expect to
        // find in the parked header and in the tax list.
        sesion.ConfIVA = 16;
        FrmBarra = new TFrmBarra;
        FrmComprasGuardadas = new TFrmComprasGuardadas;
        pantalla = NuevaPantalla();
    }
    void TearDown() override
    {
        // The order is the reverse of SetUp: the screens go before the shared dialogs, and the
        // base fixture comes last. The pointers are cleared because they are global and outlive
        // the test.
        otra.reset();
        pantalla.reset();
        delete FrmComprasGuardadas;
        FrmComprasGuardadas = nullptr;
        delete FrmBarra;
        FrmBarra = nullptr;
        ComprasFixture::TearDown();
    }

    static std::unique_ptr<TFrmCompras> NuevaPantalla()
    {
        // The screen is shown because typed keys, focus and the isVisible checks need visible
        // widgets. The caller owns it.
        auto p = std::make_unique<TFrmCompras>();
        p->resize(1366, 768);
        p->show();
        return p;
    }
    template <typename T> static T* C(TFrmCompras& p, const char* nombre) { return Control<T>(p, nombre); }
    static void Teclear(TFrmCompras& p, const char* caja, const QString& texto)
    {
        QLineEdit* e = C<QLineEdit>(p, caja);
        e->setFocus();
        // Selecting everything makes the typed text replace what the box already held instead of
        // being added to it.
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }
    static void Capturar(TFrmCompras& p, const QString& codigo, const QString& cantidad, const QString& costo)
    {
        // Code, quantity and cost are entered in that order, each closed with Return. Nothing is
        // pressed after the cost, so its Return has to leave the line in the purchase.
        Teclear(p, "Edit3", codigo);
        Teclear(p, "Edit6", cantidad);
        Teclear(p, "Edit5", costo);
    }
    static TRejillaCompra* Rejilla(TFrmCompras& p)
    {
        // The cast is unchecked: it holds as long as the grid's model is the TRejillaCompra itself
        // and not a proxy over it.
        return static_cast<TRejillaCompra*>(C<QTableView>(p, "grid")->model());
    }

    // Three lines, freight 100, VAT 16, into the warehouse "Bodega", on credit, "4 Decimales" on.
    void CapturarSemana(TFrmCompras& p)
    {
        C<QLineEdit>(p, "Edit1")->setText(QStringLiteral("100"));
        // Ticked before the lines are captured, because the cost 40.125 has three decimals and the
        // tests expect it to be parked as $40.1250.
        C<QCheckBox>(p, "TS4Decimales")->setChecked(true);
        Capturar(p, QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("20"));
        Capturar(p, QStringLiteral("102"), QStringLiteral("5"), QStringLiteral("40.125"));
        Capturar(p, QStringLiteral("103"), QStringLiteral("2"), QStringLiteral("50"));
        C<QComboBox>(p, "ComboBox1")->setCurrentIndex(0); // Abarrotes del Norte
        C<QLineEdit>(p, "Edit8")->setText(QStringLiteral("4411"));
        C<QCheckBox>(p, "TSCredito")->setChecked(true);
        C<QRadioButton>(p, "RbAlmacen")->setChecked(true);
        // The fixture stores a single warehouse, number 3, so position 0 is "Bodega".
        C<QComboBox>(p, "CmbAlmacenes")->setCurrentIndex(0);
        C<QDateTimeEdit>(p, "cmbfecha")->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    }

    // "Guardar Captura de Compra" with the name typed and "Guardar" pressed; the answers that
    // follow are the caller's.
    static void Guardar(DialogScript& guion, const QString& nombre)
    {
        // The name is captured by value because the lambda runs later, once the action opens the
        // dialog, when this function has already returned. The panel checks confirm that the
        // dialog opened for saving and not for opening.
        guion.expectModal(QStringLiteral("FrmComprasGuardadas")).acceptModal([nombre](QDialog* d) {
            EXPECT_TRUE(Control<QWidget>(*d, "PnGuardar")->isVisible());
            EXPECT_FALSE(Control<QWidget>(*d, "PnAbrir")->isVisible());
            QLineEdit* caja = Control<QLineEdit>(*d, "TxtNombre");
            caja->setText(nombre);
            QTest::keyClick(caja, Qt::Key_Return);
        });
    }
    void Parquear(TFrmCompras& p, const QString& nombre)
    {
        DialogScript guion;
        Guardar(guion, nombre);
        // This message is queued after the dialog and expects a new name. Over an existing name
        // the overwrite question comes first, so such a test writes its own script.
        guion.expectMessage(text::u8(backoffice::MensajeCompraGuardada)).answer(ui::DialogResult::Ok);
        C<QAction>(p, "AcGuardarCaptura")->trigger();
        // Nothing pending means that each scripted dialog did appear. On failure the texts that
        // were shown are printed, to tell which one was missing.
        EXPECT_EQ(guion.pending(), 0) << guion.shownTexts().join(u'|').toStdString();
    }
    // "Abrir Captura de Compra" on the row of the list (0: the newest), opened with Enter.
    void Abrir(TFrmCompras& p, int fila = 0)
    {
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmComprasGuardadas")).acceptModal([fila](QDialog* d) {
            EXPECT_FALSE(Control<QWidget>(*d, "PnGuardar")->isVisible());
            auto* lista = Control<QTableWidget>(*d, "DBGrid1");
            // The row is made current first because Enter opens the current one.
            lista->setCurrentCell(fila, 0);
            QTest::keyClick(lista, Qt::Key_Return);
        });
        // The question is answered Yes here; the test that answers No scripts the dialog itself.
        guion.expectMessage(text::u8(backoffice::PreguntaAbrirCompraGuardada)).answer(ui::DialogResult::Yes);
        C<QAction>(p, "AcAbrirCaptura")->trigger();
        EXPECT_EQ(guion.pending(), 0) << guion.shownTexts().join(u'|').toStdString();
    }
    QString Texto(const QString& sql, const QVariantMap& params = {}) { return ValorPrincipal(sql, params).toString(); }

    std::unique_ptr<TFrmCompras> pantalla;
    std::unique_ptr<TFrmCompras> otra;
};

TEST_F(ComprasGuardadasTest, LaCapturaSeGuardaComoLaMuestraLaPantalla)
{
    CapturarSemana(*pantalla);
    Parquear(*pantalla, QStringLiteral("Semana 12"));

    // The name is bound as a parameter, and the same map serves the header query and the query of
    // the lines.
    const QVariantMap semana{{QStringLiteral("n"), QStringLiteral("Semana 12")}};
    ASSERT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ComprasGuardadas WHERE Nombre = :n"), semana), 1);
    // Joining the columns into one text compares the whole header at once. In SQL a null operand
    // turns the whole result null, hence the COALESCE around the expense category, which a
    // purchase into a warehouse leaves without a value.
    const QString encabezado = QStringLiteral(
        "SELECT Flete || '|' || OtrosGastos || '|' || Descuento || '|' || IVA || '|' || CAST(Proveedor AS TEXT) || '|' || "
        "Documento || '|' || CAST(Credito AS TEXT) || '|' || FechaCompra || '|' || CAST(Almacen AS TEXT) || '|' || "
        "COALESCE(CAST(CategoriaEgresos AS TEXT), 'ninguna') || '|' || CAST(PreciosConImpuestos AS TEXT) || '|' || "
        "CAST(Utilizar4decimales AS TEXT) FROM Tbl_App_ComprasGuardadas WHERE Nombre = :n");
    // In order: freight 100, other costs 0, discount 0, VAT 16, supplier 7, document 4411, credit
    // on, the date, warehouse 3, no expense category, prices with taxes on, four decimals on.
    EXPECT_EQ(Texto(encabezado, semana), QStringLiteral("100|0|0|16|7|4411|1|2024-03-01 10:00:00|3|ninguna|1|1"));
    const QString renglones = QStringLiteral(
        "SELECT Codigo || '|' || Producto || '|' || Cantidad || '|' || CostoFactura || '|' || Precio1 || '|' || Precio5 "
        "FROM Tbl_App_ComprasGuardadasDetalle WHERE Saldo = (SELECT Id FROM Tbl_App_ComprasGuardadas WHERE Nombre = :n) "
        "ORDER BY Id");
    // The expected Precio1 works out from the fixture's prices: A is 25 x 1.16 = 29, B is 50 x (1
    // + 0.16 + 0.08) = 62 because its IEPS is added to the VAT, and C stays at 70 because it is
    // not taxable.
    QStringList filas;
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), renglones, semana);
    while (q.next())
        filas << q.value(0).toString();
    // The cells as shown: money with the four decimals of the capture, prices with their taxes.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("101|Arroz|10|$20.0000|29|0"), QStringLiteral("102|Botana|5|$40.1250|62|0"),
                                  QStringLiteral("103|Cebolla|2|$50.0000|70|0")}));
    // Every cell of the grid's twelve, in its column.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CostoReal FROM Tbl_App_ComprasGuardadasDetalle WHERE Codigo = '102'")),
              Rejilla(*pantalla)->Texto(1, TRejillaCompra::ColCostoReal));
    // Row 1 of the grid is product 102. Comparing with the grid's own text, and not a number,
    // checks that the cell was parked as shown, format included.
    EXPECT_EQ(Texto(QStringLiteral("SELECT Precio1Sugerido FROM Tbl_App_ComprasGuardadasDetalle WHERE Codigo = '102'")),
              Rejilla(*pantalla)->Texto(1, TRejillaCompra::ColSugerido));
    // Parking keeps the capture on the screen.
    EXPECT_EQ(pantalla->Compra().Lineas(), 3);
}

TEST_F(ComprasGuardadasTest, OtraPantallaLaAbreYLaCosteaConLosProductosDeAhora)
{
    CapturarSemana(*pantalla);
    // Both texts are taken before the products change, as the reference for what costing again
    // should keep and what it should alter.
    const QString costoParqueado = Rejilla(*pantalla)->Texto(0, TRejillaCompra::ColCostoReal);
    const QString sugeridoParqueado = Rejilla(*pantalla)->Texto(0, TRejillaCompra::ColSugerido);
    Parquear(*pantalla, QStringLiteral("Semana 12"));
    // Since then the product's margin and its barcode changed, and product C was deleted.
    EnPrincipal(QStringLiteral("UPDATE tbl_app_productos SET PorcentajeGananciaP1 = 50, CodigoDeBarras = '759999' WHERE Id = 101"));
    EnPrincipal(QStringLiteral("DELETE FROM tbl_app_productos WHERE Id = 103"));
    // The decimals are a shared setting and the first screen had moved them to four. Setting them
    // back, and unticking the box on the new screen, means that any four decimals seen afterwards
    // come from the opened capture.
    text::SetMoneyDecimals(2);

    otra = NuevaPantalla();
    C<QCheckBox>(*otra, "TS4Decimales")->setChecked(false);
    Abrir(*otra);
    ASSERT_EQ(otra->Compra().Lineas(), 3);
    TRejillaCompra* r = Rejilla(*otra);
    EXPECT_EQ(r->Texto(0, TRejillaCompra::ColCantidad), QStringLiteral("10"));
    EXPECT_EQ(r->Texto(1, TRejillaCompra::ColCostoFactura), QStringLiteral("$40.1250"));
    // Costed again: the same landed cost, the suggested price of the new margin, today's barcode.
    EXPECT_EQ(r->Texto(0, TRejillaCompra::ColCostoReal), costoParqueado);
    // The margin went from 30 to 50, so an unchanged suggested price would mean that the parked
    // text was shown instead of being worked out again.
    EXPECT_NE(r->Texto(0, TRejillaCompra::ColSugerido), sugeridoParqueado);
    EXPECT_EQ(r->Texto(0, TRejillaCompra::ColCodigoDeBarras), QStringLiteral("759999"));
    // The deleted product keeps its parked name and costs without taxes or margin.
    EXPECT_EQ(r->Texto(2, TRejillaCompra::ColProducto), QStringLiteral("Cebolla"));
    // The barcode is not among the parked cells; it is read from the product, so a deleted product
    // has none to show.
    EXPECT_EQ(r->Texto(2, TRejillaCompra::ColCodigoDeBarras), QString());
    EXPECT_EQ(otra->Compra().Renglon(2).Sugerido, otra->Compra().Renglon(2).CostoReal);
    // The header as it was parked.
    EXPECT_EQ(C<QLineEdit>(*otra, "Edit1")->text(), QStringLiteral("100"));
    // The header stores the supplier's number, so the name shown here proves that the list was
    // positioned by that number.
    EXPECT_EQ(C<QComboBox>(*otra, "ComboBox1")->currentText(), QStringLiteral("Abarrotes del Norte"));
    EXPECT_EQ(C<QLineEdit>(*otra, "Edit8")->text(), QStringLiteral("4411"));
    EXPECT_TRUE(C<QCheckBox>(*otra, "TSCredito")->isChecked());
    EXPECT_TRUE(C<QRadioButton>(*otra, "RbAlmacen")->isChecked());
    EXPECT_EQ(C<QComboBox>(*otra, "CmbAlmacenes")->currentText(), QStringLiteral("Bodega"));
    EXPECT_EQ(C<QDateTimeEdit>(*otra, "cmbfecha")->dateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    EXPECT_TRUE(C<QCheckBox>(*otra, "TS4Decimales")->isChecked());
    EXPECT_TRUE(C<QCheckBox>(*otra, "TSCostoCImpuestos")->isChecked());
    EXPECT_EQ(C<QLabel>(*otra, "LblProductos")->text(), QStringLiteral("3"));
    // The totals agree although C was deleted: C was stored with Grabable 0 and IEPS 0, so costing
    // it without taxes takes nothing away.
    EXPECT_EQ(C<QLabel>(*otra, "LblTotal")->text(), C<QLabel>(*pantalla, "LblTotal")->text());
}

TEST_F(ComprasGuardadasTest, SobreescribirPreguntaYElNombreSeComparaTalCual)
{
    CapturarSemana(*pantalla);
    Parquear(*pantalla, QStringLiteral("Abarrotes"));
    // The stored date serves as the mark of this capture: after the answer No it has to be the
    // same.
    const QString fecha = Texto(QStringLiteral("SELECT Fecha FROM Tbl_App_ComprasGuardadas WHERE Nombre = 'Abarrotes'"));

    // "A%" is a name of its own: no question, and "Abarrotes" stays.
    Parquear(*pantalla, QStringLiteral("A%"));
    // Matched as a LIKE pattern, "A%" would find "Abarrotes" and raise the overwrite question,
    // which Parquear's script does not expect.
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ComprasGuardadas")), 2);
    // Three lines for each of the two captures.
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ComprasGuardadasDetalle")), 6);

    // No: the capture stored and the screen stay as they were, the name is selected to change it.
    {
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmComprasGuardadas")).acceptModal([](QDialog* d) {
            QLineEdit* caja = Control<QLineEdit>(*d, "TxtNombre");
            caja->setText(QStringLiteral("Abarrotes"));
            // The question is shown and answered during this click, so the next two checks see the
            // dialog as the answer No left it: still open, with the name selected.
            QTest::mouseClick(Control<QPushButton>(*d, "BtnGuardar"), Qt::LeftButton);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(caja->selectedText(), QStringLiteral("Abarrotes"));
        });
        guion.expectMessage(text::u8(backoffice::MensajeCompraGuardadaExiste)).answer(ui::DialogResult::No);
        C<QAction>(*pantalla, "AcGuardarCaptura")->trigger();
        EXPECT_EQ(guion.pending(), 0);
    }
    EXPECT_EQ(Texto(QStringLiteral("SELECT Fecha FROM Tbl_App_ComprasGuardadas WHERE Nombre = 'Abarrotes'")), fecha);
    EXPECT_EQ(pantalla->Compra().Lineas(), 3);

    // Yes: the old capture goes with its lines, in the commit of the new one.
    C<QTableView>(*pantalla, "grid")->setCurrentIndex(Rejilla(*pantalla)->index(2, 1));
    {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("Estas seguro de querer borrar la linea?")).answer(ui::DialogResult::Yes);
        C<QAction>(*pantalla, "AcBorrarLinea")->trigger();
    }
    {
        DialogScript guion;
        // Here the script has three steps in the order they appear: the dialog, the overwrite
        // question, the saved message.
        Guardar(guion, QStringLiteral("Abarrotes"));
        guion.expectMessage(text::u8(backoffice::MensajeCompraGuardadaExiste)).answer(ui::DialogResult::Yes);
        guion.expectMessage(text::u8(backoffice::MensajeCompraGuardada)).answer(ui::DialogResult::Ok);
        C<QAction>(*pantalla, "AcGuardarCaptura")->trigger();
        EXPECT_EQ(guion.pending(), 0);
    }
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ComprasGuardadas WHERE Nombre = 'Abarrotes'")), 1);
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ComprasGuardadasDetalle AS D JOIN "
                                    "Tbl_App_ComprasGuardadas AS G ON G.Id = D.Saldo WHERE G.Nombre = 'Abarrotes'")),
              2);
    // Two lines of the new "Abarrotes" plus three of "A%". Had the old lines stayed behind, there
    // would be 8, and the query joined to the header could miss them.
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ComprasGuardadasDetalle")), 5);
}

TEST_F(ComprasGuardadasTest, LaListaVaDeLaMasNuevaConSuProveedorYUnNombreVacioSeRechaza)
{
    Capturar(*pantalla, QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("20"));
    Parquear(*pantalla, QStringLiteral("Sin proveedor"));
    // With no supplier chosen the header stores 0, which the list later shows as an empty text.
    EXPECT_EQ(Entero(QStringLiteral("SELECT Proveedor FROM Tbl_App_ComprasGuardadas")), 0);
    C<QComboBox>(*pantalla, "ComboBox1")->setCurrentIndex(1); // Lácteos Sur
    Parquear(*pantalla, QStringLiteral("Lunes"));
    // Both captures were parked moments apart, so one is moved back in time to give the order of
    // the list a clear answer and its date column a known text.
    EnPrincipal(QStringLiteral("UPDATE Tbl_App_ComprasGuardadas SET Fecha = '2024-01-01 08:00:00' WHERE Nombre = 'Sin proveedor'"));

    DialogScript guion;
    guion.expectModal(QStringLiteral("FrmComprasGuardadas")).acceptModal([](QDialog* d) {
        auto* lista = Control<QTableWidget>(*d, "DBGrid1");
        // An ASSERT here because item() returns null for a row that does not exist; it leaves the
        // lambda before the reads below.
        ASSERT_EQ(lista->rowCount(), 2);
        EXPECT_EQ(lista->item(0, 0)->text(), QStringLiteral("Lunes"));
        EXPECT_EQ(lista->item(0, 1)->text(), text::u8("Lácteos Sur"));
        EXPECT_EQ(lista->item(1, 0)->text(), QStringLiteral("Sin proveedor"));
        EXPECT_EQ(lista->item(1, 1)->text(), QString());
        EXPECT_EQ(lista->item(1, 2)->text(), QStringLiteral("01/01/2024 08:00:00"));
        // The empty name is tried in the same dialog. It has to stay open after the message, and
        // the count at the end confirms that no third capture was stored.
        Control<QLineEdit>(*d, "TxtNombre")->clear();
        QTest::mouseClick(Control<QPushButton>(*d, "BtnGuardar"), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
    });
    // Only part of the message is matched, so the rest of its wording can change without breaking
    // the test.
    guion.expectMessageContaining(QStringLiteral("nombre con el que quieres guardar")).answer(ui::DialogResult::Ok);
    C<QAction>(*pantalla, "AcGuardarCaptura")->trigger();
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ComprasGuardadas")), 2);
}

// A capture parked elsewhere with these header values, one line of product A.
backoffice::TCompraGuardada Parqueada(const QString& iva, bool preciosConImpuestos = true)
{
    // Built by hand and saved without the screen, so it can hold what the screen's lists do not
    // offer, such as a rate with no tax behind it or an unknown supplier.
    backoffice::TCompraGuardada c;
    c.Nombre = QStringLiteral("De otra estación");
    c.Fecha = QDateTime::currentDateTime();
    c.Flete = QStringLiteral("0");
    c.OtrosGastos = QStringLiteral("0");
    c.Descuento = QStringLiteral("0");
    c.IVA = iva;
    c.Proveedor = 99; // no longer in the catalogue
    c.FechaCompra = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
    c.PreciosConImpuestos = preciosConImpuestos;
    backoffice::TLineaGuardada l;
    // The cells follow the grid's column order: code, product, quantity, invoice cost, invoice
    // total, real cost, first price, suggested price, then the other four prices. The amounts
    // agree, 4 x 1,020.00 = 4,080.00, and the real cost and suggested price are left empty since
    // opening works them out.
    l.Celdas = {QStringLiteral("101"), QStringLiteral("Arroz"), QStringLiteral("4"), QStringLiteral("$1,020.00"),
                QStringLiteral("$4,080.00"), QString(), QStringLiteral("25"), QString(),
                QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    c.Lineas << l;
    return c;
}

TEST_F(ComprasGuardadasTest, ElIVAGuardadoDecideLosCostosConImpuestos)
{
    // Each case gives the parked rate and what the screen should show after opening. A rate found
    // in the list is chosen, an unknown one leaves list and rate alone but still means costs with
    // taxes, and 0 means costs without taxes.
    const struct
    {
        const char* iva;
        bool costosConImpuestos;
        const char* impuesto; // the tax list afterwards
        double ivaConf;
    } casos[] = {
        {"8", true, "IVA 8%", 8},
        // No tax of 11: costs with taxes, the list and the purchase's rate as they were.
        {"11", true, "IVA 16%", 16},
        {"0", false, "IVA 16%", 16},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.iva);
        // A new screen for each case, so the 8 chosen by the first does not carry over into the
        // later ones, which expect 16.
        otra = NuevaPantalla();
        // The box starts at the opposite of the expected value, so only opening the capture can
        // make the check below pass.
        C<QCheckBox>(*otra, "TSCostoCImpuestos")->setChecked(!caso.costosConImpuestos);
        // Leaves the capture of this case as the only one, so the first row that Abrir takes is
        // the right one.
        EnPrincipal(QStringLiteral("DELETE FROM Tbl_App_ComprasGuardadas"));
        backoffice::GuardarCompraGuardada(Parqueada(QString::fromLatin1(caso.iva)));
        Abrir(*otra);
        EXPECT_EQ(C<QCheckBox>(*otra, "TSCostoCImpuestos")->isChecked(), caso.costosConImpuestos);
        EXPECT_EQ(C<QComboBox>(*otra, "CmbImpuestos")->currentText(), QString::fromLatin1(caso.impuesto));
        // A purchase without a rate reads as -1 here, which equals none of the expected values.
        EXPECT_EQ(otra->IVAConf().value_or(-1), caso.ivaConf);
        // A supplier no longer listed leaves the list without a choice; the amount read with its
        // thousands.
        EXPECT_EQ(C<QComboBox>(*otra, "ComboBox1")->currentIndex(), -1);
        ASSERT_EQ(otra->Compra().Lineas(), 1);
        EXPECT_EQ(otra->Compra().Renglon(0).CostoFactura, 1020);
        EXPECT_EQ(otra->Compra().Renglon(0).TotalFactura, 4080);
    }
}

TEST_F(ComprasGuardadasTest, UnaCeldaQueNoEsNumeroDejaLaCapturaComoEstaba)
{
    Capturar(*pantalla, QStringLiteral("101"), QStringLiteral("3"), QStringLiteral("20"));
    backoffice::TCompraGuardada rota = Parqueada(QStringLiteral("16"));
    // Cell 2 is the quantity. The rest of the capture is valid, so the word is the only thing that
    // can stop it from opening.
    rota.Lineas[0].Celdas[2] = QStringLiteral("tres");
    backoffice::GuardarCompraGuardada(rota);

    DialogScript guion;
    guion.expectModal(QStringLiteral("FrmComprasGuardadas")).acceptModal([](QDialog* d) {
        // No row is chosen first: the dialog has to open with its only capture already current.
        QTest::mouseClick(Control<QPushButton>(*d, "BtnAbrir"), Qt::LeftButton);
    });
    guion.expectMessage(text::u8(backoffice::PreguntaAbrirCompraGuardada)).answer(ui::DialogResult::Yes);
    // The error comes after the Yes, and it has to quote the text that could not be read.
    guion.expectMessageContaining(QStringLiteral("'tres'")).answer(ui::DialogResult::Ok);
    C<QAction>(*pantalla, "AcAbrirCaptura")->trigger();
    EXPECT_EQ(guion.pending(), 0) << guion.shownTexts().join(u'|').toStdString();
    ASSERT_EQ(pantalla->Compra().Lineas(), 1);
    // The parked capture also has one line, of the same product at that, so the line count alone
    // would not tell them apart; the quantity 3 typed on this screen does.
    EXPECT_EQ(pantalla->Compra().Renglon(0).Cantidad, 3);
    EXPECT_EQ(C<QComboBox>(*pantalla, "ComboBox1")->currentIndex(), -1);
}

TEST_F(ComprasGuardadasTest, NoAbrirDejaLaCapturaActual)
{
    backoffice::GuardarCompraGuardada(Parqueada(QStringLiteral("16")));
    // Product B on the screen against product A in the parked capture: each has a single line, so
    // the product's number at the end shows which of them remained.
    Capturar(*pantalla, QStringLiteral("102"), QStringLiteral("2"), QStringLiteral("30"));
    DialogScript guion;
    // After the No the dialog is still open and is closed by rejecting it, unlike in the tests
    // that open a capture.
    guion.expectModal(QStringLiteral("FrmComprasGuardadas")).rejectModal([](QDialog* d) {
        auto* lista = Control<QTableWidget>(*d, "DBGrid1");
        // visualItemRect gives coordinates of the viewport, so the clicks must be sent to the
        // viewport and not to the table.
        const QPoint celda = lista->visualItemRect(lista->item(0, 0)).center();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, celda);
        // The double click is the other way to open a capture, besides Enter and the button, and
        // it raises the same question. The single click before it makes the row current, as a real
        // mouse would.
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, celda);
    });
    guion.expectMessage(text::u8(backoffice::PreguntaAbrirCompraGuardada)).answer(ui::DialogResult::No);
    C<QAction>(*pantalla, "AcAbrirCaptura")->trigger();
    EXPECT_EQ(guion.pending(), 0);
    ASSERT_EQ(pantalla->Compra().Lineas(), 1);
    EXPECT_EQ(pantalla->Compra().Renglon(0).Producto.Id, B);
}

} // namespace compras_guardadas_test
} // namespace zant::test
