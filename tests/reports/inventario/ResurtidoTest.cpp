// Restock of family 1 "Abarrotes" and supplier 1 "Granos": stock at, below and above the minimum,
// a product without a maximum, a service, and sales lines 3, 20, 60 and 100 days ago.

#include "reports/inventario/ReportesInventarioFixture.h"

#include "platform/db/DbValues.h"
#include "reports/inventario/RepResurtido.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace zant::test {
namespace resurtido_test {

// Checks the purchase suggestion of the restock report and its sales statistics. The screen
// filters by the page shown in its tab widget, suppliers on page 0 and families on page 1, and
// ignores ticks on the other page. Products at or below their minimum are listed, and the
// suggestion fills them up to the maximum or to the minimum, as the radio button says. The first
// test makes its runs on one screen, so ticks and options carry over from one run to the next.
class Resurtido : public ReportesInventarioFixture
{
protected:
    void SetUp() override
    {
        ReportesInventarioFixture::SetUp();
        exec("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes'), (2, 'Bebidas')");
        exec("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Granos'), (2, 'Otro')");
        // Arroz sits exactly at its minimum, Frijol is negative, Lenteja has no maximum, Flete is
        // a service, Avena is above its minimum and Agua belongs to the other family and supplier.
        exec("INSERT INTO tbl_app_productos (Id, Nombre, Familia, Proveedor, Existencia, Minimo, Maximo, TipoProducto, Inactivo) VALUES "
             "(1, 'Arroz', 1, 1, 5, 5, 20, 1, 0), (2, 'Frijol', 1, 1, -3, 2, 10, 1, 0), (3, 'Lenteja', 1, 1, 0, 5, 0, 1, 0), "
             "(4, 'Flete', 1, 1, 0, 5, 10, 5, 0), (5, 'Avena', 1, 1, 9, 5, 10, 1, 0), (6, 'Agua', 2, 2, 0, 1, 5, 1, 0)");
        // The sales are dated back from now because the 7, 30 and 90 day windows end at the
        // present; fixed dates would soon fall out of them.
        const QDateTime ahora = QDateTime::currentDateTime();
        int i = 0;
        for (const auto& [dias, cantidad] : std::initializer_list<std::pair<int, double>>{{3, 2}, {20, 5}, {60, 1}, {100, 9}})
            exec("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Fecha, Tipo) VALUES (:s, 1, 'Arroz', :c, :f, 'Venta')",
                 {{"s", ++i}, {"c", cantidad}, {"f", db::dbDateTime(ahora.addDays(-dias))}});
    }
};

TEST_F(Resurtido, TheSuggestionOnEachBasisAndTheSalesOfEachWindow)
{
    TFrmRepResurtido pantalla;
    auto* paginas = Control<QTabWidget>(pantalla, "opciones");
    EXPECT_EQ(paginas->currentIndex(), 1);
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "RbMAximo")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(pantalla, "ChkEstadisticas")->isChecked());
    // A check on the hidden page counts for nothing.
    marcar(pantalla, "LstProveedores", {"Granos"});
    {
        DialogScript script;
        script.expectMessage("Por favor selecciona los proveedores o familias que deseas mostrar. Gracias!");
        pantalla.AcAceptar->trigger();
        EXPECT_TRUE(pantalla.ParametrosAbiertos());
    }
    marcar(pantalla, "LstFamilias", {"Abarrotes"});
    const QString texto = aceptar(pantalla);
    // Arroz counts with 5 in stock and a minimum of 5. Lenteja is left out for its maximum of 0
    // although it is below the minimum.
    EXPECT_EQ(columna(pantalla, "FDResurtido", "Id"), (QStringList{"1", "2"}));
    // Maximum less stock: 20 - 5 = 15, and 10 - (-3) = 13, so a negative stock raises the
    // purchase.
    EXPECT_EQ(columna(pantalla, "FDResurtido", "CompraSug"), (QStringList{"15", "13"}));
    EXPECT_EQ(columna(pantalla, "FDResurtido", "nombreprov"), (QStringList{"Abarrotes", "Abarrotes"}));
    // Without the statistics box the sales columns are 0 even for Arroz, which did sell.
    EXPECT_EQ(columna(pantalla, "FDResurtido", "Ventas7d"), (QStringList{"0", "0"}));
    EXPECT_TRUE(texto.contains("Arroz")) << texto.toStdString();

    Control<QRadioButton>(pantalla, "RbMinimo")->setChecked(true);
    Control<QCheckBox>(pantalla, "ChkEstadisticas")->setChecked(true);
    const QString minimo = aceptar(pantalla);
    // Minimum less stock: 5 - 5 = 0, and 2 - (-3) = 5.
    EXPECT_EQ(columna(pantalla, "FDResurtido", "CompraSug"), (QStringList{"0", "5"}));
    EXPECT_EQ(columna(pantalla, "FDResurtido", "Ventas7d"), (QStringList{"2", ""}));
    EXPECT_EQ(columna(pantalla, "FDResurtido", "Ventas30d"), (QStringList{"7", ""}));
    // The windows are cumulative: 2, then 2 + 5 = 7, then 7 + 1 = 8; the 9 sold 100 days ago fall
    // outside. Frijol has no sales and shows empty, not 0.
    EXPECT_EQ(columna(pantalla, "FDResurtido", "Ventas90d"), (QStringList{"8", ""}));
    // The template hides a line with nothing to buy.
    EXPECT_FALSE(minimo.contains("Arroz")) << minimo.toStdString();
    EXPECT_TRUE(minimo.contains("Frijol"));

    // Granos is still ticked from the start of the test, so this page can run at once. nombreprov
    // now holds the supplier's name, where it held the family's before.
    paginas->setCurrentIndex(0);
    aceptar(pantalla);
    EXPECT_EQ(columna(pantalla, "FDResurtido", "nombreprov"), (QStringList{"Granos", "Granos"}));
}

TEST_F(Resurtido, Dorado)
{
    TFrmRepResurtido pantalla;
    marcar(pantalla, "LstFamilias", {"Abarrotes", "Bebidas"});
    // The statistics box stays unticked, so the sales dated from the current day don't reach the
    // stored document; only the date and time need fixing.
    pantalla.Reporte().setVariable("Date", FechaDeDorados().date());
    pantalla.Reporte().setVariable("Time", FechaDeDorados().time());
    aceptar(pantalla);
    CompararConDorados(QStringLiteral("Resurtido"), DocumentoDe(pantalla.Reporte()));
}

} // namespace resurtido_test
} // namespace zant::test
