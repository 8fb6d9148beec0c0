// The cash flow over March: a cash note of 1160 and a credit note of 580, rent and services paid,
// another income, customers' credit payments and a payment to a supplier.

#include "reports/ventas/ReportesVentasFixture.h"

#include "reports/caja/RepFlujoEfectivo.h"
#include "support/Control.h"
#include "support/Dorados.h"

#include <QFileInfo>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace zant::test {
namespace flujo_efectivo_test {

// Checks the cash flow report and its variant with VAT shown apart. The fixture loads sales,
// finance movements, customer credit payments and a supplier payment, with some rows just outside
// March to test the limits of the period. The radio button selects the form, the run fills the
// data sets, and the figures are then looked for in the printed text, which is cut at known labels
// when a value must belong to one section. The two forms treat credit differently: one counts cash
// sales plus credit payments, the other counts every sale.
const QDate kDesde(2024, 3, 1);
const QDate kHasta(2024, 3, 31);

class FlujoEfectivo : public ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        nota(1, 1160, 0, 10, 160, "2024-03-05 10:00:00");
        nota(2, 580, 1, 5, 80, "2024-03-06 10:00:00");
        // Dated at the first instant after the period, so it would be counted if the upper limit
        // were inclusive of midnight on 1 April.
        nota(3, 999, 0, 1, 0, "2024-04-01 00:00:00"); // after the period
        exec("INSERT INTO tbl_app_categoriasfinanzas (Id, Categoria) VALUES (1, 'Renta'), (2, 'Servicios'), (3, 'Otros')");
        // Withdrawals are stored as negative amounts with type 1 and income as positive with type
        // 2, so a plain sum nets them: -348 - 116 + 232 = -232.
        movimiento("Renta de marzo", 1, 1, -300, -48, -348, "2024-03-02 09:00:00");
        movimiento("Luz", 2, 1, -100, -16, -116, "2024-03-10 09:00:00");
        movimiento("Venta de cajas", 3, 2, 200, 32, 232, "2024-03-20 09:00:00");
        movimiento("Renta de abril", 1, 1, -300, -48, -348, "2024-04-02 09:00:00");
        // The rows sit on both edges of March: 150 and the 100 paid at 23:59:59 on the 31st count,
        // giving 250, while the 70 paid one second before 1 March does not.
        exec("INSERT INTO tbl_app_kardexcredito (Cantidad, Fecha) VALUES (150, '2024-03-12 10:00:00'), (100, '2024-03-31 23:59:59'), "
             "(70, '2024-02-29 23:59:59')");
        exec("INSERT INTO TblCtrl_KardexCuentasxPagar (Cuenta, Proveedor, ProveedorNom, Cantidad, Fecha) "
             "VALUES (1, 1, 'Dulces SA', 400, '2024-03-15 10:00:00')");
    }

    // A note of `cantidad` units at 100 before VAT, its one line.
    void nota(int id, double total, int credito, double cantidad, double iva, const QString& fecha)
    {
        exec(QStringLiteral("INSERT INTO tbl_app_saldos (Id, Total, Fecha, Tipo, Credito, Usuario) VALUES (:i, :t, :f, 'Venta', :c, 1)"),
             {{"i", id}, {"t", total}, {"f", fecha}, {"c", credito}});
        exec(QStringLiteral("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, PrecioSIVA, TotalIVA, TotalIEPS, SubTotal, Total, Fecha, Tipo) "
                            "VALUES (:s, 10, 'Chocolate', :q, 100, :iva, 0, :t, :t, :f, 'Venta')"),
             {{"s", id}, {"q", cantidad}, {"iva", iva}, {"t", total}, {"f", fecha}});
    }
    // Inserts a movement without checking its amounts: subtotal and VAT must carry the same sign
    // and add up to the quantity, as in -300 - 48 = -348.
    void movimiento(const QString& titulo, int categoria, int tipo, double subtotal, double iva, double cantidad, const QString& fecha)
    {
        exec(QStringLiteral("INSERT INTO tbl_app_movimientosfinanzas (Titulo, Categoria, Tipo, SubTotal, IVA, Cantidad, Descripcion, Fecha) "
                            "VALUES (:ti, :c, :tp, :s, :i, :q, '', :f)"),
             {{"ti", titulo}, {"c", categoria}, {"tp", tipo}, {"s", subtotal}, {"i", iva}, {"q", cantidad}, {"f", fecha}});
    }
};

TEST_F(FlujoEfectivo, CashSalesMovementsAndCreditPaymentsMakeTheProfit)
{
    TFrmRepFlujoEfectivo pantalla;
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "RbFlujo")->isChecked());
    const QString texto = correr(pantalla, kDesde, kHasta);
    EXPECT_TRUE(texto.contains("Reporte del 01/03/2024 al 31/03/2024")) << texto.toStdString();
    const int ventas = texto.indexOf("Ventas al contado:");
    ASSERT_GE(ventas, 0);
    // The chart: ascending by amount, a withdrawal by its size.
    const QString grafica = texto.left(ventas);
    EXPECT_LT(grafica.indexOf("Servicios"), grafica.indexOf("Otros"));
    EXPECT_LT(grafica.indexOf("Otros"), grafica.indexOf("Renta"));
    EXPECT_TRUE(grafica.contains("348")) << grafica.toStdString();
    // The credit note is not a cash sale.
    EXPECT_TRUE(texto.contains("$1,160.00"));
    // This figure, 1160 + 580, would appear if the credit note were added to the cash sales.
    EXPECT_FALSE(texto.contains("$1,740.00"));
    EXPECT_TRUE(texto.contains("$250.00"));
    // The table is ordered by category name, unlike the chart, and the ids 3, 1, 2 in the next
    // check follow that same order.
    EXPECT_EQ(columna(pantalla, "FDFlujoMovimientos", "B.Categoria"), (QStringList{"Otros", "Renta", "Servicios"}));
    EXPECT_EQ(columna(pantalla, "FDFlujoMovimientos", "A.Categoria"), (QStringList{"3", "1", "2"}));
    EXPECT_TRUE(texto.contains("-$232.00"));
    const int utilidad = texto.indexOf("Utilidad:");
    ASSERT_GE(utilidad, 0);
    // The profit is 1160 + 250 - 232 = 1178.
    EXPECT_TRUE(texto.mid(utilidad).contains("$1,178.00"));
    // The suppliers' payments stay out of the page and of the profit.
    EXPECT_EQ(columna(pantalla, "FDKardexCXP", "total"), QStringList{"400"});
    EXPECT_FALSE(texto.contains("Proveedores"));
    EXPECT_FALSE(texto.contains("400.00"));
}

TEST_F(FlujoEfectivo, TheVatKindSplitsSalesAndMovements)
{
    TFrmRepFlujoEfectivo pantalla;
    Control<QRadioButton>(pantalla, "RbAntesIva")->setChecked(true);
    const QString texto = correr(pantalla, kDesde, kHasta);
    EXPECT_TRUE(texto.contains("Reporte de Ingresos y Egresos con IVA separado")) << texto.toStdString();
    // Credit sales included.
    for (const char* importe : {"$1,500.00", "$240.00", "$1,740.00", "-$200.00", "-$32.00", "-$232.00"})
        EXPECT_TRUE(texto.contains(importe)) << importe;
    const QString diferencias = texto.mid(texto.indexOf("Diferencias:"));
    // Each column is sales plus the signed movements: 1500 - 200, 240 - 32 and 1740 - 232. The 250
    // of credit payments is not added, as the credit sale is already counted in full.
    for (const char* importe : {"$1,300.00", "$208.00", "$1,508.00"}) EXPECT_TRUE(diferencias.contains(importe)) << importe;
}

TEST_F(FlujoEfectivo, AMonthWithNothingPrintsNoFigures)
{
    TFrmRepFlujoEfectivo pantalla;
    const QString texto = correr(pantalla, QDate(2023, 1, 1), QDate(2023, 1, 31));
    // The fixed labels print even when there is nothing to add up; only the categories and their
    // rows are missing.
    EXPECT_TRUE(texto.contains("Utilidad:")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Renta"));
    EXPECT_TRUE(columna(pantalla, "FDFlujoMovimientos", "Id").isEmpty());
}

TEST_F(FlujoEfectivo, Dorados)
{
    for (const char* opcion : {"RbFlujo", "RbAntesIva"}) {
        // A new screen for each option keeps the first run's state from reaching the second
        // document.
        TFrmRepFlujoEfectivo pantalla;
        Control<QRadioButton>(pantalla, opcion)->setChecked(true);
        correr(pantalla, kDesde, kHasta);
        const TDocumentoImpreso documento = DocumentoDe(pantalla.Reporte());
        CompararConDorados(QFileInfo(documento.plantilla).completeBaseName(), documento);
    }
}

} // namespace flujo_efectivo_test
} // namespace zant::test
