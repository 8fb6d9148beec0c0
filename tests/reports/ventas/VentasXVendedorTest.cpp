/*
 * Seeds a few sales notes, drives the salesperson report window through its own controls, and
 * checks either the refusal or the text of the prepared report. SetUp stores two salespeople, two
 * customers and five notes whose totals all differ, so a total found in the report text identifies
 * one note. Changing a date, a customer or a total in the seed can therefore change what both
 * tests prove.
 */
#include "ReportesVentasFixture.h"

#include "reports/ventas/RepVentasXVendedor.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QCheckBox>
#include <QListWidget>

using zant::test::Control;

namespace {

class VentasXVendedor : public zant::test::ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        exec("INSERT INTO tbl_app_vendedores (Id, Nombre) VALUES (5, 'Rosa')");
        exec("INSERT INTO tbl_app_vendedores (Id, Nombre) VALUES (6, 'Tomas')");
        exec("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (1, 'Nueva')");
        exec("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (2, 'Antigua')");
        // Customer 1 has notes only inside January 2024, while customer 2 also has an earlier one;
        // that difference is what the new-customer filter is tested on.
        nota(1, 1, 5, 111, "2024-01-05 10:00:00");
        nota(2, 1, 5, 222, "2024-01-20 10:00:00");
        nota(3, 2, 5, 333, "2023-12-01 10:00:00"); // before the period
        nota(4, 2, 5, 444, "2024-01-07 10:00:00");
        nota(5, 0, 6, 555, "2024-01-08 10:00:00"); // no customer, another salesperson
    }
    void nota(int id, int cliente, int vendedor, double total, const QString& fecha)
    {
        exec("INSERT INTO tbl_app_saldos (Id, Total, Fecha, Tipo, Credito, Cliente, Vendedor) VALUES (:i, :t, :f, 'Venta', 0, :c, :v)",
             {{"i", id}, {"t", total}, {"f", fecha}, {"c", cliente}, {"v", vendedor}});
    }
};

TEST_F(VentasXVendedor, NoSalespersonTickedRunsNothing)
{
    TFrmRepVentasXVendedor pantalla;
    ASSERT_EQ(Control<QListWidget>(pantalla, "LstVendedores")->count(), 2);
    EXPECT_EQ(Control<QListWidget>(pantalla, "LstVendedores")->item(0)->checkState(), Qt::Checked);
    // Clearing CheckBox1 has to leave both salespeople unticked, or the refusal expected below
    // would not appear.
    Control<QCheckBox>(pantalla, "CheckBox1")->setChecked(false);
    const int paginas = pantalla.Reporte().prepared().pageCount();
    zant::test::DialogScript script;
    // Scripted before the trigger, because the message opens while trigger() is still running.
    script.expectMessage("Por favor selecciona los vendedores que deseas, gracias!");
    pantalla.AcActualizar->trigger();
    EXPECT_TRUE(pantalla.ParametrosAbiertos());
    EXPECT_EQ(pantalla.Reporte().prepared().pageCount(), paginas);
}

TEST_F(VentasXVendedor, OnlyNewCustomersKeepsAllTheirNotesOfThePeriod)
{
    TFrmRepVentasXVendedor pantalla;
    const QString todos = correr(pantalla, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(todos.contains("Del 01/01/2024 Al 31/01/2024")) << todos.toStdString();
    EXPECT_TRUE(todos.contains("$444.00"));
    EXPECT_TRUE(todos.contains("$555.00"));
    EXPECT_FALSE(todos.contains("$333.00"));

    Control<QListWidget>(pantalla, "LstVendedores")->item(1)->setCheckState(Qt::Unchecked); // Tomas
    Control<QCheckBox>(pantalla, "ChkNuevos")->setChecked(true);
    const QString nuevos = correr(pantalla, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(nuevos.contains("$111.00"));
    EXPECT_TRUE(nuevos.contains("$222.00"));
    // Note 4 lies inside the period, but its customer already had a note on 2023-12-01, so it must
    // drop out.
    EXPECT_FALSE(nuevos.contains("$444.00")) << nuevos.toStdString();
    EXPECT_FALSE(nuevos.contains("$555.00"));
}

} // namespace
