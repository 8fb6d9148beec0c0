/*
 * Checks the sales by supplier report, where a line belongs to the supplier recorded in it and not
 * to the product's present one. SetUp writes sales and one quotation into their separate tables
 * through lineaDe. The tests then check or uncheck suppliers in the list, switch between sales and
 * quotations, and look for the amounts that must or must not appear in the text of the run.
 */
#include "ReportesVentasFixture.h"

#include "reports/ventas/RepVentasProveedor.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>

using zant::test::Control;

namespace {

class VentasProveedor : public zant::test::ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        exec("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Bimbo'), (2, 'Lala')");
        producto(1, "Pan", 30, 20, 0, 1);
        producto(2, "Leche", 25, 18, 0, 2);
        // Gives a price of 60 / 2 = 30, against 35 in the next line.
        lineaDe("tbl_app_kardex", 1, 2, 60, 20, 1, "2024-01-10 10:00:00");
        lineaDe("tbl_app_kardex", 1, 1, 35, 20, 1, "2024-01-11 10:00:00"); // another price: another row
        lineaDe("tbl_app_kardex", 2, 1, 25, 18, 2, "2024-01-11 10:00:00");
        // Pan, now of Bimbo, sold back when Lala supplied it.
        lineaDe("tbl_app_kardex", 1, 4, 100, 20, 2, "2024-01-12 10:00:00");
        lineaDe("tbl_app_kardexcotizaciones", 2, 10, 250, 18, 2, "2024-01-15 10:00:00");
    }
    // The table name is put into the text because SQL cannot bind it as a parameter; the values
    // are bound. The price is subtotal / cantidad, so the quantity must not be 0, and any code
    // other than 1 is named "Leche".
    void lineaDe(const QString& tabla, int codigo, double cantidad, double subtotal, double costo, int proveedor, const QString& fecha)
    {
        exec(QStringLiteral("INSERT INTO %1 (Saldo, Codigo, Nombre, Cantidad, Precio, Subtotal, Costo, Proveedor, Fecha) "
                            "VALUES (1, :c, :n, :q, :p, :s, :co, :pr, :f)").arg(tabla),
             {{"c", codigo}, {"n", codigo == 1 ? "Pan" : "Leche"}, {"q", cantidad}, {"p", subtotal / cantidad}, {"s", subtotal},
              {"co", costo}, {"pr", proveedor}, {"f", fecha}});
    }
};

TEST_F(VentasProveedor, TheLinesGoByTheirRecordedSupplier)
{
    TRepVentasProveedor p;
    // Stops the test if the list is short, since item(1) is used next.
    ASSERT_EQ(Control<QListWidget>(p, "LstProveedores")->count(), 2);
    EXPECT_TRUE(Control<QCheckBox>(p, "ChkTodos")->isChecked());
    Control<QListWidget>(p, "LstProveedores")->item(1)->setCheckState(Qt::Unchecked); // Lala
    const QString texto = correr(p, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(texto.contains("Proveedor: Bimbo"));
    EXPECT_FALSE(texto.contains("Lala"));
    EXPECT_TRUE(texto.contains("De 01/ene/2024 A 31/ene/2024")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("$95.00"));   // the supplier's total: 60 + 35
    EXPECT_FALSE(texto.contains("$100.00")); // Pan of Lala's line stays out
    EXPECT_TRUE(texto.contains("$35.00"));   // the second price is a row of its own

    // Both suppliers are checked again, so Lala's quotation can appear.
    Control<QListWidget>(p, "LstProveedores")->item(1)->setCheckState(Qt::Checked);
    Control<QRadioButton>(p, "RbCotizaciones")->setChecked(true);
    const QString cotizaciones = correr(p, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(cotizaciones.contains("Cotizaciones"));
    EXPECT_TRUE(cotizaciones.contains("$250.00"));
    // The sale of Pan must not leak in from the other table.
    EXPECT_FALSE(cotizaciones.contains("$60.00"));
}

TEST_F(VentasProveedor, NoSupplierCheckedAsksForThem)
{
    TRepVentasProveedor p;
    Control<QCheckBox>(p, "ChkTodos")->setChecked(false);
    // Clearing the box for all suppliers also clears the items of the list.
    EXPECT_EQ(Control<QListWidget>(p, "LstProveedores")->item(0)->checkState(), Qt::Unchecked);
    zant::test::DialogScript script;
    script.expectMessage("Por favor selecciona los parámetros requeridos, gracias!");
    p.AcAceptar->trigger();
    // After the message the parameters stay open and the action stays enabled, so the choice can
    // be corrected and tried again.
    EXPECT_TRUE(p.ParametrosAbiertos());
    EXPECT_TRUE(p.AcAceptar->isEnabled());
}

} // namespace
