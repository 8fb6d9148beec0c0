// Note 10 of 500 sold on credit to Alba on 01/03/2024 with 100 at the counter, paid 150 on the
// 12th; Bruno's two opening balances, both typed as document 0, one of them paid.

#include "reports/ventas/ReportesVentasFixture.h"

#include "reports/caja/RepSeguimientoCreditos.h"
#include "support/Control.h"
#include "support/Dorados.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace zant::test {
namespace seguimiento_creditos_test {

// Checks the credit follow-up report, which lists the money paid at the counter and the later
// payments as rows of one dataset. SetUp writes the sale, the credit entries and the payments,
// whose split in tbl_app_kardexcredito names the credit entry each one went to. The tests run the
// screen over March 2024, by creation date and, in the first test, by settlement date as well.
const QDate kDesde(2024, 3, 1);
const QDate kHasta(2024, 3, 31);

class SeguimientoCreditos : public ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        exec("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (1, 'Alba'), (2, 'Bruno')");
        // 500 received less 400 of change is the 100 paid at the counter, which leaves 400 of the
        // 500 on credit.
        exec("INSERT INTO tbl_app_saldos (Id, Total, Cambio, EfectivoPagado, Fecha, Tipo, Credito, Cliente, Usuario) VALUES "
             "(10, 500, 400, 500, '2024-03-01 10:00:00', 'Venta', 1, 1, 1)");
        // The balances already count the payments: 400 - 150 = 250 and 200 - 80 = 120. Entries 2
        // and 3 share customer and document, so only their Id tells them apart.
        exec("INSERT INTO tbl_app_credito (Id, Cliente, Documento, Cantidad, saldo, Fecha, FechaVencimiento, Pagado) VALUES "
             "(1, 1, 10, 400, 250, '2024-03-01 10:00:00', '2024-03-31 10:00:00', 0), "
             "(2, 2, 0, 300, 300, '2024-03-02 00:00:00', '2024-04-02 00:00:00', 0), "
             "(3, 2, 0, 200, 120, '2024-03-02 00:00:00', '2024-04-02 00:00:00', 0)");
        exec("INSERT INTO Tbl_App_SaldosCredito (Id, Cliente, Cantidad, Fecha, InfoExtra) VALUES "
             "(1, 1, 150, '2024-03-12 10:00:00', ''), (2, 2, 80, '2024-03-13 10:00:00', '')");
        exec("INSERT INTO tbl_app_kardexcredito (Saldo, Credito, Documento, Cliente, Cantidad, Fecha, Usuario) VALUES "
             "(1, 1, 10, 1, 150, '2024-03-12 10:00:00', 1), (2, 3, 0, 2, 80, '2024-03-13 10:00:00', 1)");
    }
};

TEST_F(SeguimientoCreditos, TheSaleThenEachPaymentOnceByItsCreditEntry)
{
    TFrmRepSeguimientoCreditos pantalla;
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "Rbxcreacion")->isChecked());
    const QString texto = correr(pantalla, kDesde, kHasta);
    EXPECT_EQ(columna(pantalla, "DSSeguimiento", "Nota"), (QStringList{"0", "10", "10"}));
    // The 80 belongs to entry 3 through Credito. A match by customer and document 0 would find
    // entry 2 as well and list the payment twice.
    EXPECT_EQ(columna(pantalla, "DSSeguimiento", "Pago"), (QStringList{"80", "100", "150"}));
    EXPECT_TRUE(texto.contains("$250.00")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Alba"));

    // No credit is settled yet.
    Control<QRadioButton>(pantalla, "Rbxvencimiento")->setChecked(true);
    correr(pantalla, kDesde, kHasta);
    // Entry 1 falls due on 31/03, inside the range, and still gives no row: this choice goes by
    // FechaLiquidacion, not by FechaVencimiento.
    EXPECT_TRUE(columna(pantalla, "DSSeguimiento", "Nota").isEmpty());
    exec("UPDATE tbl_app_credito SET FechaLiquidacion = '2024-03-20 10:00:00', Pagado = 1 WHERE Id = 1");
    correr(pantalla, kDesde, kHasta);
    // Only entry 1 is settled, so Bruno's 80 stays out.
    EXPECT_EQ(columna(pantalla, "DSSeguimiento", "Pago"), (QStringList{"100", "150"}));
}

TEST_F(SeguimientoCreditos, Dorado)
{
    TFrmRepSeguimientoCreditos pantalla;
    correr(pantalla, kDesde, kHasta);
    CompararConDorados(QStringLiteral("SeguimientoCredito"), DocumentoDe(pantalla.Reporte()));
}

} // namespace seguimiento_creditos_test
} // namespace zant::test
