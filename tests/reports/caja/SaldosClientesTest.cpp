// The customers' balances on 15/03/2024: Alba owes two notes of two salespeople, one due on the
// 10th and one on the day; Bruno an opening balance due the day after.

#include "RenglonesDelReporte.h"

#include "reports/caja/RepSaldosClientes.h"
#include "support/Control.h"
#include "support/Dorados.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace zant::test {
namespace saldos_clientes_test {

// Checks the customer balances report in its two modes, entries overdue on a day and every open
// entry, and its order by salesperson. The fixture writes entries due before, on and after kDia,
// and a paid one. Each test sets the screen's check boxes, runs it with correr and compares whole
// rows through filas or the finished document. The runs all use the same day, so a change in the
// rows comes from the check boxes alone.
const QDate kDia(2024, 3, 15);

class SaldosClientes : public ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        // The customers' own Vendedor is 0, so the salespeople in the expected rows can come only
        // from the notes below.
        exec("INSERT INTO tbl_app_clientes (Id, Nombre, Vendedor) VALUES (1, 'Alba', 0), (2, 'Bruno', 0), (3, 'Carla', 0)");
        exec("INSERT INTO tbl_app_vendedores (Id, Nombre) VALUES (1, 'Vero'), (2, 'Luis')");
        exec("INSERT INTO tbl_app_saldos (Id, Total, Fecha, Tipo, Credito, Cliente, Vendedor, Factura) VALUES "
             "(10, 300, '2024-02-10 10:00:00', 'Venta', 1, 1, 1, '0'), (11, 200, '2024-02-15 10:00:00', 'Venta', 1, 1, 2, '107'), "
             "(12, 90, '2024-02-01 10:00:00', 'Venta', 1, 3, 1, '0')");
        credito(1, 10, 300, "2024-02-10 10:00:00", "2024-03-10 10:00:00", 0);
        credito(1, 11, 200, "2024-02-15 10:00:00", "2024-03-15 10:00:00", 0);
        credito(2, 0, 150, "2024-01-16 00:00:00", "2024-03-16 00:00:00", 0);
        // This entry fell due on 01/03 and still has a saldo of 90, so Pagado alone keeps Carla
        // out of the rows.
        credito(3, 12, 90, "2024-02-01 10:00:00", "2024-03-01 10:00:00", 1); // paid
    }
    // Adds one entry with `saldo` bound to both Cantidad and saldo, as if nothing had been paid on
    // it. `documento` is the Id of a note in tbl_app_saldos, or 0 for an opening balance.
    void credito(int cliente, int documento, double saldo, const QString& fecha, const QString& vence, int pagado)
    {
        exec(QStringLiteral("INSERT INTO tbl_app_credito (Cliente, Documento, Cantidad, saldo, Fecha, FechaVencimiento, Pagado, Status) "
                            "VALUES (:c, :d, :s, :s, :f, :v, :p, 'Nota sin pago')"),
             {{"c", cliente}, {"d", documento}, {"s", saldo}, {"f", fecha}, {"v", vence}, {"p", pagado}});
    }
    // Empty fields still leave their separating spaces, so a row without salesperson and invoice
    // ends in two of them: "Bruno 0  ".
    static QStringList filas(TFrmRepSaldosClientes& pantalla)
    {
        return RenglonesDe(pantalla, "FDSaldosClientes", {"Nombre", "Documento", "NomVendedor", "Factura"});
    }
};

TEST_F(SaldosClientes, OverdueAtTheEndOfTheDayOrEveryOpenEntry)
{
    TFrmRepSaldosClientes pantalla;
    auto* porVencimiento = Control<QCheckBox>(pantalla, "ChkPorVencimiento");
    EXPECT_TRUE(porVencimiento->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(pantalla, "ChkVendedor")->isChecked());
    // isVisibleTo tells whether the box would show if the screen did, so the screen need not be on
    // display.
    EXPECT_FALSE(Control<QDateEdit>(pantalla, "Fecha2")->isVisibleTo(&pantalla));

    // The entry due on the day is overdue, the one due the next day is not.
    QString texto = correr(pantalla, kDia, kDia);
    EXPECT_EQ(filas(pantalla), (QStringList{"Alba 10 Vero 0", "Alba 11 Luis 107"}));
    // 300 + 200, the two overdue notes.
    EXPECT_TRUE(texto.contains("$500.00")) << texto.toStdString();

    // The box starts checked, so this click clears it: due dates stop counting and the date box is
    // disabled.
    porVencimiento->click();
    EXPECT_FALSE(Control<QDateEdit>(pantalla, "Fecha1")->isEnabled());
    texto = correr(pantalla, kDia, kDia);
    // The opening balance has no note: no invoice, no salesperson.
    EXPECT_EQ(filas(pantalla), (QStringList{"Alba 10 Vero 0", "Alba 11 Luis 107", "Bruno 0  "}));
    EXPECT_TRUE(texto.contains("Total General")) << texto.toStdString();
    // The 500 from before plus Bruno's 150.
    EXPECT_TRUE(texto.contains("$650.00"));
    // Both tables have an Id: each comes qualified.
    EXPECT_EQ(columna(pantalla, "FDSaldosClientes", "B.Id"), (QStringList{"1", "1", "2"}));
    porVencimiento->click();
    EXPECT_TRUE(Control<QDateEdit>(pantalla, "Fecha1")->isEnabled());
}

TEST_F(SaldosClientes, BySalespersonTheEmptyOneFirst)
{
    TFrmRepSaldosClientes pantalla;
    Control<QCheckBox>(pantalla, "ChkVendedor")->setChecked(true);
    Control<QCheckBox>(pantalla, "ChkPorVencimiento")->click();
    correr(pantalla, kDia, kDia);
    // The order goes by the salesperson's name and not by Id: empty, Luis (2), Vero (1). That puts
    // Alba's note 11 before her note 10.
    EXPECT_EQ(filas(pantalla), (QStringList{"Bruno 0  ", "Alba 11 Luis 107", "Alba 10 Vero 0"}));
    Control<QCheckBox>(pantalla, "ChkPorVencimiento")->click();
    correr(pantalla, kDia, kDia);
    EXPECT_EQ(filas(pantalla), (QStringList{"Alba 11 Luis 107", "Alba 10 Vero 0"}));
}

TEST_F(SaldosClientes, Dorado)
{
    TFrmRepSaldosClientes pantalla;
    Control<QCheckBox>(pantalla, "ChkPorVencimiento")->click();
    // Fixes the report's date, so that the document does not change with the day the test runs.
    pantalla.Reporte().setVariable(QStringLiteral("Date"), kDia);
    correr(pantalla, kDia, kDia);
    CompararConDorados(QStringLiteral("SaldosClientes"), DocumentoDe(pantalla.Reporte()));
}

} // namespace saldos_clientes_test
} // namespace zant::test
