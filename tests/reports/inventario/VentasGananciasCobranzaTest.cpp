// Salespeople 1 "Ana" and 2 "Beto": March cash sales, credit sales paid off in March or not, a
// sale without a salesperson.

#include "reports/inventario/ReportesInventarioFixture.h"

#include "reports/inventario/RepVentasGananciasCobranza.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace zant::test {
namespace ventas_ganancias_cobranza_test {

const QDate kDesde(2024, 3, 1);
const QDate kHasta(2024, 3, 31);

// The seven sales differ in one respect at a time (date, credit, salesperson, product lines), so a
// wrong Id in a result points to the condition that failed.
class VentasGananciasCobranza : public ReportesInventarioFixture
{
protected:
    void SetUp() override
    {
        ReportesInventarioFixture::SetUp();
        exec("INSERT INTO tbl_app_vendedores (Id, Nombre) VALUES (1, 'Ana'), (2, 'Beto')");
        exec("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (5, 'Lupita')");
        // Sales 1 to 3 are cash sales of March. Sale 4 is a February credit, sale 5 a March
        // credit, sale 6 has salesperson 0, who has no row, and sale 7 is a cash sale from before
        // the period.
        exec("INSERT INTO tbl_app_saldos (Id, Fecha, Total, Tipo, Credito, Cliente, Vendedor) VALUES "
             "(1, '2024-03-05 10:00:00', 200, 'Venta', 0, 5, 1), (2, '2024-03-06 10:00:00', 100, 'Venta', 0, 5, 1), "
             "(3, '2024-03-07 10:00:00', 50, 'Venta', 0, 5, 2), (4, '2024-02-10 10:00:00', 300, 'Venta', 1, 5, 2), "
             "(5, '2024-03-12 10:00:00', 400, 'Venta', 1, 5, 2), (6, '2024-03-12 10:00:00', 90, 'Venta', 0, 5, 0), "
             "(7, '2024-02-12 10:00:00', 90, 'Venta', 0, 5, 1)");
        // Sale 3 has no product line on purpose, which makes its profit empty instead of zero.
        exec("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Precio, Costo, Fecha, Tipo) VALUES "
             "(1, 1, 'Pala', 2, 100, 60, '2024-03-05 10:00:00', 'Venta'), (2, 1, 'Pala', 1, 100, 100, '2024-03-06 10:00:00', 'Venta'), "
             "(4, 1, 'Pala', 3, 100, 50, '2024-02-10 10:00:00', 'Venta')");
        // A credit belongs to its sale through Documento, not Id: credit 1 is for sale 4 and
        // credit 2 for sale 5. Only the first has a FechaLiquidacion, and it lies in March.
        exec("INSERT INTO tbl_app_credito (Id, Cliente, Documento, Cantidad, Saldo, Fecha, FechaLiquidacion, Pagado) VALUES "
             "(1, 5, 4, 300, 0, '2024-02-10 10:00:00', '2024-03-10 12:00:00', 1), (2, 5, 5, 400, 400, '2024-03-12 10:00:00', NULL, 0)");
    }
};

TEST_F(VentasGananciasCobranza, TheCashSalesAndTheCreditsPaidOffWithTheirProfit)
{
    TFrmRepVentasGananciasCobranza pantalla;
    EXPECT_TRUE(Control<QCheckBox>(pantalla, "CheckBox1")->isChecked());
    const QString texto = correr(pantalla, kDesde, kHasta);
    // Sale 4 enters by the day it was paid off although it was made in February. Sale 5 is still
    // owed, sale 6 has no salesperson and sale 7 is too early.
    EXPECT_EQ(columna(pantalla, "DSVentasCobranza", "Id"), (QStringList{"1", "2", "3", "4"}));
    // Profit is quantity times price less cost: 2 x (100 - 60) = 80, 1 x (100 - 100) = 0 and 3 x
    // (100 - 50) = 150. The 0 and the empty text must stay distinct.
    EXPECT_EQ(columna(pantalla, "DSVentasCobranza", "Ganancia"), (QStringList{"80", "0", "", "150"}));
    // A cash sale counts as settled at its own date; for the credit it is FechaLiquidacion.
    EXPECT_EQ(columna(pantalla, "DSVentasCobranza", "FechaLiq"),
              (QStringList{"2024-03-05 10:00:00", "2024-03-06 10:00:00", "2024-03-07 10:00:00", "2024-03-10 12:00:00"}));
    EXPECT_EQ(columna(pantalla, "DSVentasCobranza", "NomVendedor"), (QStringList{"Ana", "Ana", "Beto", "Beto"}));
    EXPECT_EQ(columna(pantalla, "DSVentasCobranza", "Nomcliente").first(), "Lupita");
    EXPECT_EQ(pantalla.Reporte().variable("Fecha1").toString(), "01/03/2024");
    EXPECT_EQ(pantalla.Reporte().variable("Fecha2").toString(), "31/03/2024");
    EXPECT_TRUE(texto.contains("10/03/2024")) << texto.toStdString();

    // "Seleccionar Todos" stays ticked; the cleared salesperson's sales are left out.
    marcar(pantalla, "LstVendedores", {"Beto"});
    correr(pantalla, kDesde, kHasta);
    EXPECT_EQ(columna(pantalla, "DSVentasCobranza", "Id"), (QStringList{"3", "4"}));
}

TEST_F(VentasGananciasCobranza, NobodyTickedShowsTheMessageAndThePanel)
{
    TFrmRepVentasGananciasCobranza pantalla;
    // No name is touched here: unticking this box is enough to bring the run to the message.
    Control<QCheckBox>(pantalla, "CheckBox1")->setChecked(false);
    DialogScript script;
    script.expectMessage("Por favor selecciona los vendedores que deseas, gracias!");
    correr(pantalla, kDesde, kHasta);
    EXPECT_TRUE(pantalla.ParametrosAbiertos());
    EXPECT_TRUE(pantalla.AcAceptar->isEnabled());
}

// The printed document is compared with every salesperson included, as the screen opens; the other
// tests look only at the dataset's columns and a few texts.
TEST_F(VentasGananciasCobranza, Dorado)
{
    TFrmRepVentasGananciasCobranza pantalla;
    correr(pantalla, kDesde, kHasta);
    CompararConDorados(QStringLiteral("VentasCobranza"), DocumentoDe(pantalla.Reporte()));
}

} // namespace ventas_ganancias_cobranza_test
} // namespace zant::test
