// The layaway window and its payment history driven as the cashier does: bad amounts refused,
// a payment with its receipt, a pay-off, the pay-off cancelled in the history, paid off again.

#include "CajaFixture.h"

#include "cashdesk/Apartados.h"
#include "cashdesk/HistorialPagosApar.h"
#include "sales/Apartados.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

// One long test follows a single layaway through its window, so each step starts from what the
// step before left. The fixture creates the layaway with its first payment of 100. The window then
// refuses bad amounts, takes a payment of 50 and pays the rest, which creates a sale note. The
// history cancels that pay-off, which moves the sale note to the cancelled ones and lists the
// layaway again. Paying it off once more must leave one live sale note and the full amount paid.
class VentanaApartadosTest : public CajaFixture
{
protected:
    void SetUp() override
    {
        CajaFixture::SetUp();
        if (IsSkipped())
            return;
        Articulo(1, 50);
        numero = Apartado();
    }
    // No WHERE is needed, as the test works with a single layaway.
    double Abonado() { return ValorPrincipal("SELECT Abonado FROM tbl_app_saldosapartados").toDouble(); }
    int numero = 0;
};

TEST_F(VentanaApartadosTest, AbonarLiquidarYCancelarLaLiquidacion)
{
    TFrmApartados ventana;
    ventana.show();
    auto* lista = Control<QTableWidget>(ventana, "GridApartados");
    ASSERT_EQ(lista->rowCount(), 1);
    EXPECT_EQ(lista->item(0, 1)->text(), QStringLiteral("Rosa Pérez"));
    EXPECT_EQ(Control<QTableWidget>(ventana, "GridProductos")->rowCount(), 1);
    // Read from the database, so the limit tried below follows whatever price the fixture gave.
    const double total = ValorPrincipal("SELECT Total FROM tbl_app_saldosapartados").toDouble();

    // The reprint previews the layaway ticket with its customer and its amount in words.
    Control<QPushButton>(ventana, "BtnReimprimir")->click();
    ASSERT_EQ(previsualizados, QStringList{QStringLiteral("ApartadoMini.fr3")});
    EXPECT_TRUE(textosPrevisualizados.last().contains(QStringLiteral("APARTADO")));
    EXPECT_TRUE(textosPrevisualizados.last().contains(QStringLiteral("Rosa Pérez")));
    EXPECT_TRUE(textosPrevisualizados.last().contains(QStringLiteral("Mueble")));
    EXPECT_TRUE(textosPrevisualizados.last().contains(QStringLiteral("PESOS"))) << textosPrevisualizados.last().toStdString();
    // Cleared so that the receipt checked further down is the only preview in the list.
    previsualizados.clear();

    // Nothing is stored for an amount that is no payment.
    auto* abono = Control<QLineEdit>(ventana, "TxtAbono");
    // Zero, a negative, letters and a lone point, each with its own script because each click
    // opens its own message.
    for (const char* malo : {"0", "-5", "abc", "."}) {
        abono->setText(QString::fromLatin1(malo));
        DialogScript guion;
        guion.expectMessage(QString()).answer(ui::DialogResult::Ok);
        Control<QPushButton>(ventana, "BtnAbonar")->click();
    }
    // Still the one payment made when the layaway was created.
    EXPECT_EQ(Cuantos("tbl_app_saldospagosapartados"), 1);
    // With 100 already paid, this is exactly what is owed. The limit itself is refused: a payment
    // must be less than the rest, and settling it goes through the other button.
    abono->setText(QString::number(total - 100));
    {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("Un Abono no puede ser mayor o igual a lo restante, gracias!"));
        Control<QPushButton>(ventana, "BtnAbonar")->click();
    }
    abono->setText(QStringLiteral("50"));
    {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("El pago ha sido abonado"));
        Control<QPushButton>(ventana, "BtnAbonar")->click();
    }
    // The first 100 and this 50.
    EXPECT_DOUBLE_EQ(Abonado(), 150);
    EXPECT_EQ(previsualizados, QStringList{QStringLiteral("ApartadoMini.fr3")}) << "the receipt";
    EXPECT_TRUE(textosPrevisualizados.last().contains(QStringLiteral("Abono Apartado")));
    EXPECT_EQ(abono->text(), QString());

    // The kind is chosen before paying; the sale note that the pay-off creates stores it as
    // "99-Otros".
    Control<QRadioButton>(ventana, "RbTransferencia")->click();
    {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("Estas seguro de querer pagar totalmente este apartado?")).answer(ui::DialogResult::Yes);
        guion.expectMessage(QStringLiteral("El apartado ha sido liquidado!, si deseas generar la nota de venta, por favor obtenla "
                                           "en reimpresiones de notas con el número: 1"));
        Control<QPushButton>(ventana, "BtnPagarTotalmente")->click();
    }
    EXPECT_EQ(Cuantos("tbl_app_saldos", "MetodoPago = '99-Otros'"), 1);
    EXPECT_EQ(lista->rowCount(), 0) << "paid off, not listed by default";

    // The history cancels the pay-off: the layaway owes again and is listed again.
    FrmHistorialPagosApar = new TFrmHistorialPagosApar;
    {
        DialogScript guion;
        // The callback runs while the history is open, inside the click below. It takes the script
        // by reference to add the question that appears on top of that window.
        guion.expectModal(QStringLiteral("FrmHistorialPagosApar")).acceptModal([&](QDialog* dialogo) {
            auto* pagos = Control<QTableWidget>(*dialogo, "GridPagos");
            // The first payment, the 50 and the pay-off.
            ASSERT_EQ(pagos->rowCount(), 3);
            pagos->setCurrentCell(0, 0); // newest first: the pay-off
            guion.expectMessage(QStringLiteral("Estas seguro de querer cancelar el pago?")).answer(ui::DialogResult::Yes);
            Control<QPushButton>(*dialogo, "BitBtn1")->click();
            // Asked relative to the dialog, so the answer is about the button's own state and not
            // about whether its window is on screen.
            EXPECT_FALSE(Control<QPushButton>(*dialogo, "BitBtn1")->isVisibleTo(dialogo)) << "a cancelled payment";
        });
        Control<QPushButton>(ventana, "BtnHistorialPagos")->click();
    }
    // The history window is a global made by this test, so it is deleted here once closed, and the
    // pointer is cleared so that nothing later finds a deleted window.
    delete FrmHistorialPagosApar;
    FrmHistorialPagosApar = nullptr;
    // The sale note of the pay-off went to the cancelled ones.
    EXPECT_EQ(Cuantos("tbl_app_saldoscanceladas"), 1);
    EXPECT_EQ(lista->rowCount(), 1) << "it owes again";
    {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("Estas seguro de querer pagar totalmente este apartado?")).answer(ui::DialogResult::Yes);
        guion.expectMessage(QString());
        Control<QPushButton>(ventana, "BtnPagarTotalmente")->click();
    }
    // The first sale note is no longer live, so only the one from the second pay-off counts.
    EXPECT_EQ(Cuantos("tbl_app_saldos"), 1);
    // The cancelled pay-off was taken off the amount paid; otherwise the second one would push it
    // above the total.
    EXPECT_DOUBLE_EQ(Abonado(), total);
}

} // namespace
} // namespace zant::test
