/*
 * Checks the top sales report: rankings by quantity, amount and profit over a period, and a margin
 * list that does not depend on the period. SetUp writes four products, two of them without sales,
 * and lines on both sides of the period's edges. Each test runs the screen with correr and cuts
 * one ranking out of the text with seccion, then compares the positions of product names inside it
 * to check the order.
 */
#include "ReportesVentasFixture.h"

#include "reports/ventas/RepTopVentas.h"
#include "support/Control.h"

#include <QCheckBox>

using zant::test::Control;

namespace {

class TopVentas : public zant::test::ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        exec("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes')");
        exec("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'La Costeña')");
        producto(1, "Arroz", 20, 10, 1, 1);
        // Without family or supplier, which the helper stores as 0; the product must still be
        // ranked.
        producto(2, "Frijol", 30, 15);
        producto(3, "Regalo", 0, 4);   // no first price
        producto(4, "Sin ventas", 50, 40);
        linea(1, 1, 3, 60, 10, "2024-01-10 09:00:00");
        linea(1, 2, 1, 30, 15, "2024-01-10 09:00:00");
        // The last second of the period's last day, so the end date has to count as a whole day.
        linea(2, 2, 1, 45, 15, "2024-01-31 23:59:59");
        linea(3, 1, 50, 1000, 10, "2023-12-31 23:59:59"); // before the period
    }
    // The texts of the page that follows `titulo`, up to the next ranking's title.
    static QString seccion(const QString& texto, const QString& titulo)
    {
        // A missing title gives an empty text, which the caller can tell from a ranking that has a
        // heading but no products.
        const int inicio = texto.indexOf(titulo);
        if (inicio < 0) return {};
        // Searching starts behind the title itself; from its beginning, "Top Ventas por Cantidad
        // Vendida" would find its own first words and the section would be empty.
        const int fin = texto.indexOf(QStringLiteral("Top Ventas por"), inicio + titulo.size());
        const int margen = texto.indexOf(QStringLiteral("Productos por Porcentaje"), inicio + titulo.size());
        int hasta = texto.size();
        if (fin > 0) hasta = fin;
        // The nearer of the two titles ends the section; with neither found it runs to the end of
        // the text.
        if (margen > 0 && margen < hasta) hasta = margen;
        return texto.mid(inicio, hasta - inicio);
    }
};

TEST_F(TopVentas, TheRankingsFollowThePeriodAndTheProfitOnlyOnRequest)
{
    TFrmRepTopVentas pantalla;
    EXPECT_FALSE(Control<QCheckBox>(pantalla, "ChkGan")->isChecked());
    const QString sin = correr(pantalla, QDate(2024, 1, 1), QDate(2024, 1, 31));
    const QString cantidad = seccion(sin, "Top Ventas por Cantidad Vendida");
    // Arroz 3 in the period (its 50 of December do not count), Frijol 2, the others empty and last.
    ASSERT_FALSE(cantidad.isEmpty()) << sin.toStdString();
    EXPECT_LT(cantidad.indexOf("Arroz"), cantidad.indexOf("Frijol"));
    EXPECT_LT(cantidad.indexOf("Frijol"), cantidad.indexOf("Regalo"));
    EXPECT_LT(cantidad.indexOf("Frijol"), cantidad.indexOf("Sin ventas"));
    EXPECT_TRUE(cantidad.contains("$60.00"));
    const QString importe = seccion(sin, "Top Ventas por Importe Vendido");
    EXPECT_LT(importe.indexOf("Frijol"), importe.indexOf("Arroz")); // 75 against 60, both before the empty ones
    EXPECT_LT(importe.indexOf("Arroz"), importe.indexOf("Sin ventas"));
    // With the box unchecked the profit ranking must not name the products that sold.
    const QString ganancia = seccion(sin, "Top Ventas por Ganancia");
    EXPECT_FALSE(ganancia.contains("Arroz"));
    EXPECT_FALSE(ganancia.contains("Frijol"));

    Control<QCheckBox>(pantalla, "ChkGan")->setChecked(true);
    const QString con = seccion(correr(pantalla, QDate(2024, 1, 1), QDate(2024, 1, 31)), "Top Ventas por Ganancia");
    // Frijol earns 75 - 2 x 15 = 45, Arroz 60 - 3 x 10 = 30; both ahead of the empty ones.
    EXPECT_TRUE(con.contains("$45.00")) << con.toStdString();
    EXPECT_LT(con.indexOf("Frijol"), con.indexOf("Arroz"));
    EXPECT_LT(con.indexOf("Arroz"), con.indexOf("Regalo"));
}

TEST_F(TopVentas, TheMarginListIgnoresThePeriodAndAZeroPriceHasNoMargin)
{
    TFrmRepTopVentas pantalla;
    const QString enero = seccion(correr(pantalla, QDate(2024, 1, 1), QDate(2024, 1, 31)), "Productos por Porcentaje de Ganancia");
    // No line falls in these two days, so equal texts mean that the margins come from the
    // products' own prices and costs.
    const QString otro = seccion(correr(pantalla, QDate(2020, 5, 1), QDate(2020, 5, 2)), "Productos por Porcentaje de Ganancia");
    EXPECT_EQ(enero, otro);
    // Arroz and Frijol 50 %, Sin ventas 20 %, Regalo 0 % with the gain minus its cost.
    EXPECT_LT(enero.indexOf("Frijol"), enero.indexOf("Sin ventas"));
    // Sin ventas earns (50 - 40) / 50 = 20 % although it was never sold.
    EXPECT_LT(enero.indexOf("Sin ventas"), enero.indexOf("Regalo"));
    EXPECT_TRUE(enero.contains("Abarrotes"));
    EXPECT_TRUE(enero.contains("La Costeña"));
    // Regalo has price 0 and cost 4, so its gain is -4, while its percentage stays at 0 because
    // there is no price to divide by.
    EXPECT_TRUE(enero.contains("-$4.00")) << enero.toStdString();
    EXPECT_TRUE(enero.contains("50.00"));
}

} // namespace
