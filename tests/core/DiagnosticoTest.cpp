/*
 * Checks the business indicators twice: as plain numbers from the calculation, and through the
 * window that draws them. The fixture fills one month, March 2026, with small amounts whose
 * results can be worked out by hand, plus rows that must be left out for their date or type. The
 * window tests choose dates in the calendars, tick indicators and add intervals, then look at the
 * interval count, the charts and which boxes stay enabled. The last one captures a print job
 * instead of sending it to a printer.
 */
#include "CoreFixture.h"

#include "core/Conexiones.h"
#include "core/diagnostico/Diagnostico.h"
#include "core/diagnostico/IndicadoresDiagnostico.h"
#include "platform/chart/Chart.h"
#include "platform/devices/Printing.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace zant;
using namespace zant::test;
using core::TIndicador;

namespace {

// The monthly loss is (12000 - 2000) / 40 = 250. After 55 months the line would give 12000 - 13750
// = -1750, so the resale value acts as the floor; there is no matching ceiling, and two months
// before purchase adds 500.
TEST(IndicadoresDiagnosticoTest, UnActivoSeDepreciaEnLineaRectaHastaSuValorDeReventa)
{
    const struct {
        double precio, reventa;
        int vida, meses;
        double valor;
    } casos[] = {
        {12000, 2000, 40, 10, 9500},  // 250 a month for ten months
        {12000, 2000, 0, 10, 12000},  // no life: its price
        {12000, 2000, 40, 40, 2000},
        {12000, 2000, 40, 55, 2000},  // past its life: its resale value
        {12000, 2000, 40, -2, 12500}, // bought after the period: above its price, as the system counts
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(core::ValorDeActivo(c.precio, c.reventa, c.vida, c.meses), c.valor) << c.vida << " " << c.meses;
}

class DiagnosticoTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        ASSERT_TRUE(Arrancar());
        // Sales of 100 in three notes on one day and 300 in one note on another.
        EnPrincipal("INSERT INTO tbl_app_saldos (Id, Total, Tipo, Fecha) VALUES "
                    "(1, 20, 'Venta', '2026-03-02 09:00:00'), (2, 30, 'Venta', '2026-03-02 12:00:00'), "
                    "(3, 50, 'Venta', '2026-03-02 18:00:00'), (4, 300, 'Venta', '2026-03-05 10:00:00'), "
                    "(5, 999, 'Cotizacion', '2026-03-05 10:00:00'), (6, 999, 'Venta', '2026-04-01 10:00:00')");
        // The gain per line is (price - cost) x quantity: (10 - 6) x 2 = 8 and (100 - 70) x 3 =
        // 90. The subtotals add up to 320 and not to the 400 of the sales, which tells apart the
        // two possible divisors of the margin.
        EnPrincipal("INSERT INTO tbl_app_kardex (Id, Saldo, Tipo, Fecha, Precio, Costo, Cantidad, Subtotal) VALUES "
                    "(1, 1, 'Venta', '2026-03-02 09:00:00', 10, 6, 2, 20), (2, 4, 'Venta', '2026-03-05 10:00:00', 100, 70, 3, 300)");
        EnPrincipal("INSERT INTO tbl_app_activos (Nombre, Precio, PrecioReVenta, TiempoVida, Fecha) VALUES "
                    "('Refrigerador', 12000, 2000, 40, '2025-05-20'), ('Futuro', 5000, 0, 10, '2999-01-01')");
        EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Granos'), (2, 'Lácteos')");
        // Family 1 counts with 800, its newest snapshot before March, not with the older 700 nor
        // with the 5 taken on the start date itself. Family 2 adds 50.
        EnPrincipal("INSERT INTO tbl_hist_mercancias (familia, total, fecha) VALUES ('1', 700, '2026-02-27 08:00:00'), "
                    "('1', 800, '2026-02-28 08:00:00'), ('2', 50, '2026-02-01 08:00:00'), ('1', 5, '2026-03-01 08:00:00')");
        EnPrincipal("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Saldo) VALUES (1, 'Banco', 0)");
        // The 1200 was written last, from a workstation whose clock ran behind: it is the balance.
        EnPrincipal("INSERT INTO tbl_hist_bancos (cuenta, saldo, fecha) VALUES (1, 1000, '2026-03-01 10:00:00'), "
                    "(1, 1500, '2026-03-20 10:00:00'), (1, 1200, '2026-03-15 10:00:00'), (1, 9, '2026-04-20 10:00:00')");
        EnPrincipal("INSERT INTO tbl_app_pasivos (Id, Nombre, Cantidad, Saldo) VALUES (1, 'Préstamo', 400, 400)");
        EnPrincipal("INSERT INTO tbl_hist_pasivos (Pasivo, Saldo, Fecha) VALUES (1, 400, '2026-03-10 10:00:00')");
        EnPrincipal("INSERT INTO tbl_app_movimientosfinanzas (Titulo, Cantidad, Fecha) VALUES ('Renta', -150, '2026-03-03 10:00:00')");
    }

    // The period is fixed to March 2026, and the values come back in the order in which the
    // indicators are asked for.
    QList<double> Calcular(const QList<TIndicador>& marcados)
    {
        return core::CalcularIndicadores(core::Conexion(core::CnnPrincipal), QDate(2026, 3, 1), QDate(2026, 3, 31), marcados);
    }
};

TEST_F(DiagnosticoTest, LosOnceIndicadoresDelPeriodo)
{
    const QList<TIndicador> todos{TIndicador::Mercancias, TIndicador::Compras, TIndicador::CapitalContable,
                                  TIndicador::Activos, TIndicador::Ventas, TIndicador::PromedioVentasDiario,
                                  TIndicador::ClientesPorDia, TIndicador::CompraPorCliente,
                                  TIndicador::MargenDeGanancia, TIndicador::Ganancia, TIndicador::Utilidad};
    const QList<double> v = Calcular(todos);
    ASSERT_EQ(v.size(), 11);
    EXPECT_DOUBLE_EQ(v[0], 850);  // newest snapshot per family before the start date
    EXPECT_DOUBLE_EQ(v[1], 0);
    EXPECT_DOUBLE_EQ(v[3], 9500); // ten months old at the end of March; the future one left out
    // Equity is merchandise plus assets plus the bank balance less the liabilities: 850 + 9500 +
    // 1200 - 400 = 11150. The 1200 is the last row written in the period, not the one with the
    // latest date.
    EXPECT_DOUBLE_EQ(v[2], 850 + 9500 + 1200 - 400);
    EXPECT_DOUBLE_EQ(v[4], 400);
    // The averages divide by the two days that had sales, not by the 31 of the month: 400 / 2 =
    // 200 and 4 notes / 2 = 2. The amount per customer is 400 / 4 notes = 100.
    EXPECT_DOUBLE_EQ(v[5], 200);
    EXPECT_DOUBLE_EQ(v[6], 2);
    EXPECT_DOUBLE_EQ(v[7], 100);
    EXPECT_DOUBLE_EQ(v[9], 8 + 90);
    // The margin divides the gain by the 320 of the movement lines, giving 30.625 percent.
    EXPECT_DOUBLE_EQ(v[8], 100.0 * 98 / 320);
    EXPECT_DOUBLE_EQ(v[10], 400 - 150);
    // Asking for only two indicators gives two values, with no gaps for the others.
    EXPECT_EQ(Calcular({TIndicador::Ventas, TIndicador::Ganancia}), (QList<double>{400, 98}));
}

TEST_F(DiagnosticoTest, LasCasillasSeBloqueanYCadaIntervaloSeDibuja)
{
    TFrmDiagnostico ventana;
    ventana.show();
    Control<QCalendarWidget>(ventana, "fecha1")->setSelectedDate(QDate(2026, 3, 1));
    Control<QCalendarWidget>(ventana, "fecha2")->setSelectedDate(QDate(2026, 3, 31));
    Control<QCheckBox>(ventana, "CheckBox5")->setChecked(true);
    Control<QCheckBox>(ventana, "CheckBox8")->setChecked(true);
    auto* agregar = Control<QPushButton>(ventana, "BitBtn1");
    agregar->click();
    // Starting on the 3rd leaves out the three notes of the 2nd, so the second bar falls from 400
    // to 300.
    Control<QCalendarWidget>(ventana, "fecha1")->setSelectedDate(QDate(2026, 3, 3));
    agregar->click();
    EXPECT_EQ(ventana.LinesCount, 2);
    // One chart for each ticked box, not for each interval: the second interval adds a bar to the
    // charts already there.
    const QList<chart::Chart*> graficas = ventana.findChildren<chart::Chart*>();
    ASSERT_EQ(graficas.size(), 2);
    const chart::Chart* ventas = Control<chart::Chart>(ventana, "Grafica5");
    EXPECT_EQ(ventas->title(), "Ventas");
    ASSERT_EQ(ventas->seriesCount(), 1);
    const QList<chart::ChartPoint>& barras = ventas->series(0)->points();
    ASSERT_EQ(barras.size(), 2);
    EXPECT_DOUBLE_EQ(barras[0].y, 400);
    EXPECT_DOUBLE_EQ(barras[1].y, 300);
    EXPECT_EQ(barras[0].label, "1");
    EXPECT_EQ(Control<QLabel>(ventana, "LblIntervalos")->text(), "1: 01/03/2026 al 31/03/2026    2: 03/03/2026 al 31/03/2026");
    // Once there are intervals, the set of indicators must not change, or the bars of a chart
    // would no longer match the interval numbers below it.
    for (int i = 2; i <= 11; ++i)
        EXPECT_FALSE(Control<QCheckBox>(ventana, QString("CheckBox%1").arg(i).toLatin1())->isEnabled()) << i;
    // "Mercancias" stays free for eight intervals.
    for (int i = 3; i <= 8; ++i)
        agregar->click();
    // Two intervals plus the six clicks above make eight; the ninth is the one that locks this
    // box.
    EXPECT_TRUE(Control<QCheckBox>(ventana, "CheckBox1")->isEnabled());
    agregar->click();
    EXPECT_FALSE(Control<QCheckBox>(ventana, "CheckBox1")->isEnabled());

    // Clearing has to undo everything at once: count, charts and locks, so a new set of indicators
    // can be chosen.
    Control<QPushButton>(ventana, "BitBtn2")->click();
    EXPECT_EQ(ventana.LinesCount, 0);
    EXPECT_TRUE(ventana.findChildren<chart::Chart*>().isEmpty());
    for (int i = 1; i <= 11; ++i)
        EXPECT_TRUE(Control<QCheckBox>(ventana, QString("CheckBox%1").arg(i).toLatin1())->isEnabled()) << i;
}

// January 2025 has no movements, so the margin would divide by zero. The window reports it and
// drops the interval, leaving the boxes free.
TEST_F(DiagnosticoTest, UnMargenSinRenglonesNoCuentaElIntervaloYNadaMarcadoSiCuenta)
{
    TFrmDiagnostico ventana;
    Control<QCalendarWidget>(ventana, "fecha1")->setSelectedDate(QDate(2025, 1, 1));
    Control<QCalendarWidget>(ventana, "fecha2")->setSelectedDate(QDate(2025, 1, 31));
    Control<QCheckBox>(ventana, "CheckBox9")->setChecked(true);
    DialogScript guion;
    // The expected message is announced before the click, because the dialog opens and must be
    // answered while click() is still running. pending() at 0 afterwards shows that it did appear.
    guion.expectMessageContaining("entre cero");
    Control<QPushButton>(ventana, "BitBtn1")->click();
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_EQ(ventana.LinesCount, 0);
    EXPECT_TRUE(Control<QCheckBox>(ventana, "CheckBox2")->isEnabled());

    // With no box ticked there is nothing to calculate and nothing can fail, yet the interval
    // counts and locks the boxes.
    Control<QCheckBox>(ventana, "CheckBox9")->setChecked(false);
    Control<QPushButton>(ventana, "BitBtn1")->click();
    EXPECT_EQ(ventana.LinesCount, 1);
    EXPECT_FALSE(Control<QCheckBox>(ventana, "CheckBox2")->isEnabled());
}

TEST_F(DiagnosticoTest, ImprimirMandaLaImagenDeLaVentana)
{
    QTemporaryDir capturas;
    devices::setPrintCaptureFolder(capturas.path());
    TFrmDiagnostico ventana;
    ventana.show();
    Control<QPushButton>(ventana, "Button1")->click();
    // The jobs are copied before the capture is switched off and cleared. All of that comes before
    // the ASSERT, which leaves the test on failure and would otherwise keep the capture active for
    // later tests.
    const auto trabajos = devices::capturedJobs();
    devices::setPrintCaptureFolder({});
    devices::clearCapturedJobs();
    ASSERT_EQ(trabajos.size(), 1u);
    EXPECT_EQ(trabajos[0].pageCount, 1);
    EXPECT_EQ(trabajos[0].job.documentName, "Gráfica de Diagnóstico");
}

} // namespace
