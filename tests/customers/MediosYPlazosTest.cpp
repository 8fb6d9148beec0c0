/*
 * Drives the marketing-media window and the payment-terms window through their own widgets, then
 * reads the database to see what each click left behind. Both tests seed rows with En, queue each
 * expected question with its answer in a DialogScript, click, and check with Valor. An entry has
 * to be queued before its click, because the question comes up while click() is still running.
 */
#include "ClientesFixture.h"

#include "customers/Mercadotecnia.h"
#include "customers/Plazos.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

using ui::DialogResult;
using zant::test::Control;

class MediosYPlazos : public ClientesFixture
{
};

// The switch writes setting 132 at once and takes effect on this workstation; a "No" to the
// question keeps the medium, a "Yes" removes it and leaves the sales' stored names as they were.
TEST_F(MediosYPlazos, ElInterruptorSeGuardaAlMomentoYBorrarPreguntaAntes)
{
    En("INSERT INTO Tbl_App_Mercadotecnia (Id, Nombre) VALUES (1, 'Radio'), (2, 'Periódico')");
    En("INSERT INTO tbl_app_saldos (Id, Mercadotecnia) VALUES (50, 'Radio')");
    // Starts the session's copy at off, so the first click in the loop turns the switch on and the
    // second turns it off again.
    sesion.ConfForzarMerca = 0;
    DialogScript script;
    TFrmMercadotecnia medios;
    medios.show();
    EXPECT_FALSE(Control<QCheckBox>(medios, "TSForzarVentas")->isChecked());
    for (const bool forzar : {true, false}) {
        QTest::mouseClick(Control<QCheckBox>(medios, "TSForzarVentas"), Qt::LeftButton);
        EXPECT_EQ(Valor("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 132").toString(), forzar ? "1" : "0");
        EXPECT_EQ(sesion.ConfForzarMerca, forzar ? 1 : 0);
    }

    // Deletion works on the current row, so the cursor must be on 'Radio' before either click.
    ASSERT_TRUE(medios.QMedios.locate("Id", 1));
    script.expectMessage(QStringLiteral("Estas seguro de querer borrar el medio?")).answer(DialogResult::No);
    Control<QPushButton>(medios, "BtnBorrar")->click();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_Mercadotecnia").toInt(), 2);
    script.expectMessage(PreguntaBorrarMedio).answer(DialogResult::Yes);
    Control<QPushButton>(medios, "BtnBorrar")->click();
    EXPECT_EQ(Valor("SELECT Nombre FROM Tbl_App_Mercadotecnia").toString(), "Periódico");
    EXPECT_EQ(Valor("SELECT Mercadotecnia FROM tbl_app_saldos WHERE Id = 50").toString(), "Radio");
}

TEST_F(MediosYPlazos, BorrarUnPlazoPreguntaYNoTocaLosAdeudosDeVentasAnteriores)
{
    En("INSERT INTO Tbl_App_Plazos (Id, Nombre, Meses, Intereses, Enganche) VALUES (1, '3 meses', 3, 10, 20)");
    // A debt of 100 from an earlier sale, which must still be 100 once the term is gone.
    En("INSERT INTO tbl_app_credito (Id, Cliente, Documento, Cantidad, saldo) VALUES (1, 5, 50, 100, 100)");
    DialogScript script;
    TFrmPlazos plazos;
    // This window is not shown: QPushButton::click() needs an enabled button, not a visible one.
    ASSERT_TRUE(plazos.QPlazos.locate("Id", 1));
    script.expectMessage(QStringLiteral("Estas seguro de querer borrar este plazo?")).answer(DialogResult::No);
    Control<QPushButton>(plazos, "BtnBorrarPlazo")->click();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_Plazos").toInt(), 1);
    script.expectMessage(PreguntaBorrarPlazo).answer(DialogResult::Yes);
    Control<QPushButton>(plazos, "BtnBorrarPlazo")->click();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_Plazos").toInt(), 0);
    EXPECT_EQ(Valor("SELECT saldo FROM tbl_app_credito WHERE Id = 1").toDouble(), 100.0);
}

} // namespace
} // namespace zant::test
