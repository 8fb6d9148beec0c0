#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "sales/CapturaDatosExtras.h"
#include "sales/ConfDatosExtras.h"
#include "sales/DatosExtrasVenta.h"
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
using zant::test::DialogScript;

class DatosExtrasTest : public test::InstallationFixture
{
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        installation().openMain();
    }
    QSqlDatabase cnn() { return core::Conexion(core::CnnPrincipal); }
    void Configurar(int cantidad, bool siempre)
    {
        sales::TConfDatosExtras conf;
        conf.CantidadAMostrar = cantidad;
        conf.MostrarSiempre = siempre;
        conf.Campos = QStringList{"Placas", "Kilometraje", "Orden de compra"};
        sales::GuardarConfDatosExtras(cnn(), conf);
    }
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
    EXPECT_TRUE(una[0][5].isNull());
    EXPECT_TRUE(una[0][6].isNull());

    // Written by the sale's transaction: a sale that fails leaves none.
    {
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
    EXPECT_EQ(sales::SugerenciaDatosExtras(cnn(), 1, "5_%"), "");
    EXPECT_EQ(sales::SugerenciaDatosExtras(cnn(), 1, ""), "");
    EXPECT_EQ(sales::SugerenciaDatosExtras(cnn(), 2, "AB"), "");
    EXPECT_EQ(sales::SugerenciaDatosExtras(cnn(), 26, "AB"), "");
}

TEST_F(DatosExtrasTest, TheSettingsWindowShowsAndStoresTheAskedCaptions)
{
    Configurar(2, false);
    TFrmConfDatosExtras ventana;
    ventana.show();
    EXPECT_EQ(ventana.SpCantidad->value(), 2);
    EXPECT_EQ(ventana.TxtCampo[1]->text(), "Kilometraje");
    EXPECT_FALSE(ventana.TxtCampo[1]->isHidden());
    EXPECT_TRUE(ventana.TxtCampo[2]->isHidden());
    ventana.SpCantidad->setValue(3);
    EXPECT_FALSE(ventana.TxtCampo[2]->isHidden());
    EXPECT_TRUE(ventana.TxtCampo[3]->isHidden());
    ventana.TxtCampo[2]->setText("Chofer");
    ventana.ChkMostrarSiempre->setChecked(true);
    ventana.BtnAceptar->click();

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
    script.expectModal("FrmCapturaDatosExtras").acceptModal([&](QDialog*) {
        EXPECT_EQ(ventana.LblCampo[0]->text(), "Placas");
        EXPECT_EQ(ventana.LblCampo[2]->text(), "Orden de compra");
        EXPECT_TRUE(ventana.TxtCampo[3]->isHidden());
        QTest::keyClicks(ventana.TxtCampo[0], "ab");
        EXPECT_TRUE(ventana.PnlSugerencia->isVisible());
        EXPECT_EQ(ventana.PnlSugerencia->text(), "ABC-123");
        QTest::keyClick(ventana.TxtCampo[0], Qt::Key_Return);
        EXPECT_EQ(ventana.TxtCampo[0]->text(), "ABC-123");
        EXPECT_FALSE(ventana.PnlSugerencia->isVisible());
        // No suggestion: Enter saves, and a missing value is asked for.
        QTest::keyClicks(ventana.TxtCampo[1], "9");
        EXPECT_FALSE(ventana.PnlSugerencia->isVisible());
        QTest::keyClick(ventana.TxtCampo[1], Qt::Key_Return);
        EXPECT_TRUE(ventana.isVisible());
        ventana.TxtCampo[2]->setText("OC-2");
        ventana.BtnGuardar->click();
    });
    script.expectMessage("Te faltan datos por capturar, gracias!").answer(ui::DialogResult::Ok);
    ASSERT_TRUE(ventana.Capturar());
    const QStringList valores = ventana.Valores();
    EXPECT_EQ(valores.mid(0, 4), (QStringList{"ABC-123", "9", "OC-2", ""}));
    EXPECT_EQ(valores.size(), 25);
}
