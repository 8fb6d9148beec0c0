/*
 * Runs the commission report twice on one screen and checks the amounts in its printed text. The
 * fixture writes three product lines of 100 each with different commissions, so every figure in
 * the text can be traced to its note. The first run takes all of January, the second a shorter
 * period with the other option, which also shows whether the family summary follows the new run.
 */
#include "support/Control.h"
#include "ReportesVentasFixture.h"

#include "reports/ventas/RepComVendedores.h"

#include <QRadioButton>

using zant::test::Control;

namespace {

class Comisiones : public zant::test::ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        exec("INSERT INTO tbl_app_vendedores (Id, Nombre) VALUES (5, 'Rosa')");
        exec("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Ferreteria')");
        producto(1, "Martillo", 100, 50, 1);
        // Note 10 cash, note 11 on credit unpaid, note 12 without salesperson.
        comision(10, 5, 7.25, "2024-01-05 10:00:00");
        comision(11, 5, 3.50, "2024-01-06 10:00:00");
        comision(12, 0, 99.00, "2024-01-06 11:00:00");
        // Notes 10 and 12 have no row in this table; note 11 is tied to its debt by Documento.
        exec("INSERT INTO tbl_app_credito (Cliente, Documento, Cantidad, saldo, Pagado) VALUES (1, 11, 100, 100, 0)");
    }
    void comision(int nota, int vendedor, double importe, const QString& fecha)
    {
        exec("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Subtotal, Total, Comision, Vendedor, Fecha, Tipo) "
             "VALUES (:n, 1, 'Martillo', 1, 100, 100, :c, :v, :f, 'Venta')",
             {{"n", nota}, {"c", importe}, {"v", vendedor}, {"f", fecha}});
    }
};

TEST_F(Comisiones, OnlyPaidSalesLeaveOutTheUnpaidCreditAndTheFamiliesFollowEveryRun)
{
    TFrmRepComVendedores pantalla;
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "RbTodas")->isChecked());
    const QString todas = correr(pantalla, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(todas.contains("Vendedor: Rosa")) << todas.toStdString();
    EXPECT_TRUE(todas.contains("$7.25"));
    EXPECT_TRUE(todas.contains("$3.50"));
    // 7.25 + 3.50 = 10.75.
    EXPECT_TRUE(todas.contains("$10.75")); // the salesperson's total, without the 99 of nobody
    EXPECT_FALSE(todas.contains("$99.00"));
    EXPECT_TRUE(todas.contains("Ferreteria"));

    Control<QRadioButton>(pantalla, "RadioButton2")->setChecked(true);
    // Only note 10 falls in this period, since the other two are of the 6th.
    const QString pagadas = correr(pantalla, QDate(2024, 1, 1), QDate(2024, 1, 5));
    EXPECT_TRUE(pagadas.contains("$7.25"));
    EXPECT_FALSE(pagadas.contains("$3.50"));
    // The family summary is of this period too: only the 5th's 100 of Rosa.
    EXPECT_TRUE(pagadas.contains("$100.00")) << pagadas.toStdString();
    // $200.00 would be notes 10 and 11 together, Rosa's sum for the whole of January, kept from
    // the earlier run.
    EXPECT_FALSE(pagadas.contains("$200.00"));
}

} // namespace
