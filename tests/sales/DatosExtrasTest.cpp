/*
 * Tests the extra data a sale can ask for: when it is asked, how it is stored for a note, how
 * earlier values are suggested, and the two windows that set it up and capture it. The fixture
 * opens the main database; the tests write through the sales functions or a window and read back
 * through Filas, LeerConfDatosExtras or the window itself. The window tests store their settings
 * with Configurar before they build the window.
 */
#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "sales/CapturaDatosExtras.h"
#include "sales/ConfDatosExtras.h"
#include "sales/DatosExtrasVenta.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/InstallationFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace zant;
using zant::test::Control;
using zant::test::DialogScript;

namespace {
// Caption or value box k (1 to 25) of either window.
QLineEdit* Campo(const QWidget& ventana, int k)
{
    // The Latin-1 bytes are a temporary that lives until this full expression ends, so the pointer
    // stays valid during the lookup.
    return Control<QLineEdit>(ventana, QStringLiteral("TxtCampo%1").arg(k).toLatin1().constData());
}
} // namespace

class DatosExtrasTest : public test::InstallationFixture
{
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        installation().openMain();
    }
    QSqlDatabase cnn() { return core::Conexion(core::CnnPrincipal); }
    // The three captions are stored whatever cantidad is, so Configurar(2, false) leaves "Orden de
    // compra" saved but outside the shown ones.
    void Configurar(int cantidad, bool siempre)
    {
        sales::TConfDatosExtras conf;
        conf.CantidadAMostrar = cantidad;
        conf.MostrarSiempre = siempre;
        conf.Campos = QStringList{"Placas", "Kilometraje", "Orden de compra"};
        sales::GuardarConfDatosExtras(cnn(), conf);
    }
    // Returns a note's rows in Id order, so that a test can compare them by position. In a row, 0
    // to 3 are Campo1 to Campo4, 4 is Campo25, the last box, and 5 and 6 are the product's name
    // and quantity.
    QList<QVariantList> Filas(int nota)
    {
        QList<QVariantList> filas;
        QSqlQuery q = db::exec(cnn(), "SELECT Campo1, Campo2, Campo3, Campo4, Campo25, ProductoNom, ProductoCant "
                                      "FROM Tbl_App_SaldosDatosExtras WHERE Nota = :n ORDER BY Id", {{"n", nota}});
        while (q.next()) {
            QVariantList fila;
            for (int i = 0; i < 7; ++i) fila << q.value(i);
            filas << fila;
        }
        return filas;
    }
};

TEST_F(DatosExtrasTest, OneRowPerAskingLineOrOneWithoutProductWhenEverySaleAsks)
{
    EXPECT_FALSE(sales::SePidenDatosExtras(false, 0));
    EXPECT_TRUE(sales::SePidenDatosExtras(true, 0));
    EXPECT_TRUE(sales::SePidenDatosExtras(false, 2));

    {
        db::TransactionGuard venta(cnn());
        sales::GuardarDatosExtras(cnn(), 40, {"ABC-123", "45000", "OC-9"},
                                  {{"Aceite 5W30", 4}, {"Filtro de aceite", 1}});
        sales::GuardarDatosExtras(cnn(), 41, {"XYZ-987"}, {});
        venta.commit();
    }
    const QList<QVariantList> dos = Filas(40);
    ASSERT_EQ(dos.size(), 2);
    EXPECT_EQ(dos[0], (QVariantList{"ABC-123", "45000", "OC-9", "", "", "Aceite 5W30", 4.0}));
    EXPECT_EQ(dos[1], (QVariantList{"ABC-123", "45000", "OC-9", "", "", "Filtro de aceite", 1.0}));
    const QList<QVariantList> una = Filas(41);
    ASSERT_EQ(una.size(), 1);
    EXPECT_EQ(una[0][0], "XYZ-987");
    // With no product in the list, the single row holds NULL in both product columns, not a blank
    // name and a zero quantity.
    EXPECT_TRUE(una[0][5].isNull());
    EXPECT_TRUE(una[0][6].isNull());

    // Written by the sale's transaction: a sale that fails leaves none.
    {
        // Leaving the block without commit rolls the insert back.
        db::TransactionGuard venta(cnn());
        sales::GuardarDatosExtras(cnn(), 42, {"NO-1"}, {});
    }
    EXPECT_TRUE(Filas(42).isEmpty());
}

TEST_F(DatosExtrasTest, SuggestionsMatchTheTypedBeginningLiterally)
{
    sales::GuardarDatosExtras(cnn(), 1, {"ABC-123"}, {});
    sales::GuardarDatosExtras(cnn(), 2, {"ABD-777"}, {});
    sales::GuardarDatosExtras(cnn(), 3, {"50%_OFF"}, {});
    EXPECT_EQ(sales::SugerenciaDatosExtras(cnn(), 1, "AB"), "ABC-123"); // the first stored
    EXPECT_EQ(sales::SugerenciaDatosExtras(cnn(), 1, "abd"), "ABD-777");
    EXPECT_EQ(sales::SugerenciaDatosExtras(cnn(), 1, "50%"), "50%_OFF");
    // As a LIKE pattern 5_% would match 50%_OFF; taken literally, no stored value begins with it.
    EXPECT_EQ(sales::SugerenciaDatosExtras(cnn(), 1, "5_%"), "");
    // Any text begins with the empty one, so blank input is a case of its own and suggests
    // nothing.
    EXPECT_EQ(sales::SugerenciaDatosExtras(cnn(), 1, ""), "");
    EXPECT_EQ(sales::SugerenciaDatosExtras(cnn(), 2, "AB"), "");
    // Box 26 is past the last one and must give an empty suggestion, not an error.
    EXPECT_EQ(sales::SugerenciaDatosExtras(cnn(), 26, "AB"), "");
}

TEST_F(DatosExtrasTest, TheSettingsWindowShowsAndStoresTheAskedCaptions)
{
    Configurar(2, false);
    TFrmConfDatosExtras ventana;
    ventana.show();
    EXPECT_EQ(Control<QSpinBox>(ventana, "SpCantidad")->value(), 2);
    EXPECT_EQ(Campo(ventana, 2)->text(), "Kilometraje");
    EXPECT_FALSE(Campo(ventana, 2)->isHidden());
    EXPECT_TRUE(Campo(ventana, 3)->isHidden());
    Control<QSpinBox>(ventana, "SpCantidad")->setValue(3);
    EXPECT_FALSE(Campo(ventana, 3)->isHidden());
    EXPECT_TRUE(Campo(ventana, 4)->isHidden());
    Campo(ventana, 3)->setText("Chofer");
    Control<QCheckBox>(ventana, "ChkMostrarSiempre")->setChecked(true);
    Control<QPushButton>(ventana, "BtnAceptar")->click();

    // Read from the database, so this fails if BtnAceptar changes nothing but the window.
    const sales::TConfDatosExtras conf = sales::LeerConfDatosExtras(cnn());
    EXPECT_EQ(conf.CantidadAMostrar, 3);
    EXPECT_TRUE(conf.MostrarSiempre);
    EXPECT_EQ(conf.Campos.mid(0, 4), (QStringList{"Placas", "Kilometraje", "Chofer", ""}));
    EXPECT_EQ(conf.Campos.size(), 25);
}

TEST_F(DatosExtrasTest, TheCaptureAsksTheShownBoxesSuggestsAndTakesTheSuggestionWithEnter)
{
    Configurar(3, true);
    sales::GuardarDatosExtras(cnn(), 1, {"ABC-123", "1000", "OC-1"}, {});
    TFrmCapturaDatosExtras ventana;
    DialogScript script;
    // Capturar blocks while the window is open, so the steps are scripted beforehand and run
    // inside it. The isVisible checks need that too, since they hold only in a shown window.
    script.expectModal("FrmCapturaDatosExtras").acceptModal([&](QDialog*) {
        EXPECT_EQ(Control<QLabel>(ventana, "LblCampo1")->text(), "Placas");
        EXPECT_EQ(Control<QLabel>(ventana, "LblCampo3")->text(), "Orden de compra");
        EXPECT_TRUE(Campo(ventana, 4)->isHidden());
        QTest::keyClicks(Campo(ventana, 1), "ab");
        EXPECT_TRUE(Control<QLabel>(ventana, "PnlSugerencia")->isVisible());
        EXPECT_EQ(Control<QLabel>(ventana, "PnlSugerencia")->text(), "ABC-123");
        // While a suggestion shows, Enter takes it and does not save: "ab" becomes "ABC-123".
        QTest::keyClick(Campo(ventana, 1), Qt::Key_Return);
        EXPECT_EQ(Campo(ventana, 1)->text(), "ABC-123");
        EXPECT_FALSE(Control<QLabel>(ventana, "PnlSugerencia")->isVisible());
        // No suggestion: Enter saves, and a missing value is asked for.
        QTest::keyClicks(Campo(ventana, 2), "9");
        // The one earlier value of box 2 is "1000", which does not begin with "9".
        EXPECT_FALSE(Control<QLabel>(ventana, "PnlSugerencia")->isVisible());
        // Box 3 is still empty, so this Enter brings up the message scripted below and the window
        // stays open.
        QTest::keyClick(Campo(ventana, 2), Qt::Key_Return);
        EXPECT_TRUE(ventana.isVisible());
        Campo(ventana, 3)->setText("OC-2");
        Control<QPushButton>(ventana, "BtnGuardar")->click();
    });
    script.expectMessage("Te faltan datos por capturar, gracias!").answer(ui::DialogResult::Ok);
    ASSERT_TRUE(ventana.Capturar());
    const QStringList valores = ventana.Valores();
    EXPECT_EQ(valores.mid(0, 4), (QStringList{"ABC-123", "9", "OC-2", ""}));
    EXPECT_EQ(valores.size(), 25);
}
