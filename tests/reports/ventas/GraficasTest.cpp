/*
 * Checks the sales chart, the window that stores its starting period, and the chart of sales
 * against collections. Tests that need data write notes and payments into the tables; dibujar then
 * sets both dates and fires the accept action, after which the points are read from the series of
 * the charts. The period rules are checked first without a window, by handing InicioDeGrafica a
 * fixed moment. The settings test shares one record between two windows: what the settings window
 * writes there decides the start date of the next chart opened.
 */
#include "ReportesVentasFixture.h"

#include "core/ZANT_Usuario.h"
#include "reports/ventas/GraficaVentas.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

namespace {

using zant::chart::ChartPoint;
using zant::test::Control;
using zant::test::Controles;

TEST(PeriodoDeGrafica, TheStoredChoiceGivesTheStart)
{
    // A day in mid-month with an hour that is not midnight, so the cases show which choices go
    // back to the start of a month or year and which keep day and time: "3 Meses" gives 1 February
    // at 00:00, while a custom 3 "Meses" gives 15 February at 10:30.
    const QDateTime mayo(QDate(2024, 5, 15), QTime(10, 30));
    struct Caso { QString v1, v2, v3; bool tresMeses; QDateTime inicio; };
    // The fallbacks are part of the rule. A custom unit that is not handled ("Horas") starts where
    // "5 Años" does, and an empty choice starts at 1 January, or three months back when the flag
    // is true.
    const Caso casos[] = {
        {"3 Meses", {}, {}, false, QDateTime(QDate(2024, 2, 1), QTime(0, 0))},
        {"6 Meses", {}, {}, false, QDateTime(QDate(2023, 11, 1), QTime(0, 0))},
        {"Año Actual", {}, {}, false, QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
        {"5 Años", {}, {}, false, QDateTime(QDate(2019, 1, 1), QTime(0, 0))},
        {"Personalizado", "2", "Años", false, QDateTime(QDate(2022, 5, 15), QTime(10, 30))},
        {"Personalizado", "3", "Meses", false, QDateTime(QDate(2024, 2, 15), QTime(10, 30))},
        {"Personalizado", "2", "Días", false, QDateTime(QDate(2024, 5, 13), QTime(10, 30))},
        {"Personalizado", "2", "Horas", false, QDateTime(QDate(2019, 1, 1), QTime(0, 0))},
        {{}, {}, {}, false, QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
        {{}, {}, {}, true, QDateTime(QDate(2024, 2, 1), QTime(0, 0))},
        {"Otra cosa", {}, {}, true, QDateTime(QDate(2024, 2, 1), QTime(0, 0))},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(InicioDeGrafica({c.v1, c.v2, c.v3}, mayo, c.tresMeses), c.inicio) << c.v1.toStdString() << c.v3.toStdString();
    EXPECT_EQ(MesDeGrafica(1), "Ene.");
    EXPECT_EQ(MesDeGrafica(12), "Dic.");
    EXPECT_EQ(MesDeGrafica(9), "Sep.");
    // The second argument changes September's short form. The collections series carries this
    // longer one, so the same month can have two labels in one chart.
    EXPECT_EQ(MesDeGrafica(9, true), "Sept.");
}

class Graficas : public zant::test::ReportesVentasFixture
{
protected:
    // Customer, user and warehouse are left out; pass another tipo for a note that must not count
    // as a sale.
    void nota(int id, double total, const QString& fecha, const QString& tipo = "Venta")
    {
        exec("INSERT INTO tbl_app_saldos (Id, Total, Tipo, Fecha) VALUES (:i, :t, :ti, :f)",
             {{"i", id}, {"t", total}, {"ti", tipo}, {"f", fecha}});
    }
    void pago(double cantidad, const QString& fecha)
    {
        exec("INSERT INTO Tbl_App_SaldosCredito (Cliente, Cantidad, Fecha) VALUES (1, :c, :f)", {{"c", cantidad}, {"f", fecha}});
    }
    // Keeps the order of the points, so comparing the list checks their order as well as their
    // texts.
    static QStringList etiquetas(const zant::chart::Series* s)
    {
        QStringList out;
        for (const ChartPoint& p : s->points()) out << p.label;
        return out;
    }
    // Both dates must be in place before the action fires. The slots run inside trigger(), so the
    // new points can be read on return.
    static void dibujar(TPantallaDeGrafica& g, QDate de, QDate a)
    {
        Control<QDateEdit>(g, "Fecha1")->setDate(de);
        Control<QDateEdit>(g, "Fecha2")->setDate(a);
        g.AcAceptar->trigger();
    }
};

TEST_F(Graficas, TheSalesLineRunsInDateOrderAndTheHoursCountEveryNote)
{
    // The Ids do not follow the dates: 31 January is note 1 and 5 January is note 3, so points in
    // Id order would fail the daily check below.
    nota(1, 100, "2024-01-31 09:15:00");
    nota(2, 50, "2024-02-02 09:45:00");
    nota(3, 20, "2024-01-05 17:00:00");
    nota(4, 300, "2024-01-10 12:00:00", "Cotizacion"); // not a sale: hours only
    nota(5, -10, "2024-02-03 17:30:00");               // no positive total: hours only
    nota(6, 999, "2023-12-31 23:59:59");               // before the period

    TFrmGrafica g;
    EXPECT_FALSE(g.ParametrosAbiertos()); // drawn and collapsed at opening
    dibujar(g, QDate(2024, 1, 1), QDate(2024, 2, 29));
    EXPECT_EQ(etiquetas(Control<zant::chart::Chart>(g, "Chart1")->series(0)), (QStringList{"ene/2024", "feb/2024"}));
    // January is 100 + 20; the quotation's 300 stays out.
    EXPECT_EQ(Control<zant::chart::Chart>(g, "Chart1")->series(0)->points()[0].y, 120);
    EXPECT_EQ(Control<zant::chart::Chart>(g, "Chart1")->series(0)->points()[1].x, 1);
    EXPECT_TRUE(Control<zant::chart::Chart>(g, "Chart1")->series(0)->marksVisible());
    // Hours in descending order as read, each with every note of that hour.
    const auto& horas = Control<zant::chart::Chart>(g, "Chart2")->series(0)->points();
    // Stops here if the count is wrong, because the indexes below would run past the end. Each
    // point has the hour in y and the total in x: 17 h gives 20 - 10 = 10 and 9 h gives 100 + 50 =
    // 150.
    ASSERT_EQ(horas.size(), 3);
    EXPECT_EQ(horas[0].y, 17);
    EXPECT_EQ(horas[0].x, 10);
    EXPECT_EQ(horas[1].y, 12);
    EXPECT_EQ(horas[1].x, 300);
    EXPECT_EQ(horas[2].x, 150);

    Control<QRadioButton>(g, "RbPorDia")->setChecked(true);
    Control<QCheckBox>(g, "ChkMostrarCant")->setChecked(false);
    dibujar(g, QDate(2024, 1, 1), QDate(2024, 2, 29));
    // 3 February has no point, as its only note is the one of -10.
    EXPECT_EQ(etiquetas(Control<zant::chart::Chart>(g, "Chart1")->series(0)), (QStringList{"05/ene/2024", "31/ene/2024", "02/feb/2024"}));
    EXPECT_FALSE(Control<zant::chart::Chart>(g, "Chart1")->series(0)->marksVisible());
}

TEST_F(Graficas, TheSettingsWindowStoresEachChoiceAtOnce)
{
    // The record the settings window writes to. Value 1 is the choice, 2 the custom quantity and 3
    // its unit.
    TUsuarioSettings* registro = sesion.UsuarioActual->Opcion(3);
    ASSERT_NE(registro, nullptr);
    {
        TFrmGrafica g;
        EXPECT_EQ(Control<QDateEdit>(g, "Fecha1")->date(), QDate(QDate::currentDate().year(), 1, 1)); // no choice: this year
        // Declared after g, whose address it receives, so it is destroyed before g at the end of
        // the block.
        TFrmGraficaConf conf(&g, registro, "FrmGraficaVentasConf", "Configuración Gráfica de Ventas");
        conf.show();
        EXPECT_TRUE(Controles<QRadioButton>(conf, "Preferencias")[3]->isChecked()); // "5 Años" shown, nothing stored
        // Showing the default button must not store it, or an untouched window would change the
        // chart's start.
        EXPECT_EQ(registro->ObtenerValor(1), "");
        Control<QSpinBox>(conf, "SECantidadInicial")->setValue(150);
        Control<QComboBox>(conf, "CmbTipoCantidadInicial")->setCurrentText("Años");
        // Years allow at most 100, so the 150 is cut down, and the cut value is the one that
        // reaches the record.
        EXPECT_EQ(Control<QSpinBox>(conf, "SECantidadInicial")->value(), 100);
        EXPECT_EQ(registro->ObtenerValor(2), "100");
        EXPECT_EQ(registro->ObtenerValor(3), "Años");
        Controles<QRadioButton>(conf, "Preferencias")[1]->setChecked(true);
        EXPECT_EQ(registro->ObtenerValor(1), "6 Meses");
    }
    // A second window on the same record shows that the choices come from there and not from the
    // first window.
    TFrmGraficaConf otra(nullptr, registro, "FrmGraficaVentasConf", "Configuración Gráfica de Ventas");
    otra.show();
    EXPECT_TRUE(Controles<QRadioButton>(otra, "Preferencias")[1]->isChecked());
    EXPECT_EQ(Control<QComboBox>(otra, "CmbTipoCantidadInicial")->currentText(), "Años");
    // The limit that goes with the stored unit is applied on loading too, not only when the unit
    // changes.
    EXPECT_EQ(Control<QSpinBox>(otra, "SECantidadInicial")->maximum(), 100);
    TFrmGrafica g;
    // "6 Meses" counts from the first of the current month: any day of May 2024 would give 1
    // November 2023.
    EXPECT_EQ(Control<QDateEdit>(g, "Fecha1")->date(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addMonths(-6));
}

TEST_F(Graficas, SalesAndCollectionsStandMonthByMonth)
{
    nota(1, 100, "2024-09-20 10:00:00");
    nota(2, 40, "2024-09-03 10:00:00");
    nota(3, 70, "2024-10-01 10:00:00", "Cotizacion");
    pago(25, "2024-09-10 10:00:00");
    pago(30, "2024-11-10 10:00:00");

    TFrmVentasVsCobranza g;
    const QDate hoy = QDate::currentDate();
    // With nothing stored this chart goes back three months, where the sales chart starts at 1
    // January.
    EXPECT_EQ(Control<QDateEdit>(g, "Fecha1")->date(), QDate(hoy.year(), hoy.month(), 1).addMonths(-3));
    EXPECT_EQ(Control<QDateEdit>(g, "Fecha2")->date(), hoy);
    dibujar(g, QDate(2024, 9, 1), QDate(2024, 11, 30));
    const auto* ventas = Control<zant::chart::Chart>(g, "Chart1")->series(0);
    const auto* cobranza = Control<zant::chart::Chart>(g, "Chart1")->series(1);
    // October has only a quotation, so the sales have no point for it, not even a zero.
    EXPECT_EQ(etiquetas(ventas), QStringList{"Sep./2024"});
    EXPECT_EQ(ventas->points()[0].y, 140);
    // Dates on this axis are days since 30 December 1899 with the hour as a fraction: 3 September
    // 2024 at 10:00 is 45538 + 10/24. That is note 2, the earlier date although the higher Id.
    EXPECT_TRUE(ventas->xDateTime());
    // The bar stands at the month's earliest date.
    EXPECT_EQ(ventas->points()[0].x, QDate(1899, 12, 30).daysTo(QDate(2024, 9, 3)) + 10.0 / 24);
    EXPECT_EQ(etiquetas(cobranza), (QStringList{"Sept./2024", "Nov./2024"}));
    EXPECT_EQ(cobranza->points()[1].y, 30);
    // September's two bars share the month's slot although their labels differ.
    EXPECT_EQ(ventas->points()[0].slot, cobranza->points()[0].slot);
}

TEST_F(Graficas, SavingThePictureProposesTheChartsFileName)
{
    TFrmVentasVsCobranza g;
    zant::test::DialogScript script;
    // The answer has to be queued before the action fires, since the dialog is met inside
    // trigger().
    script.expectFile(zant::ui::DialogKind::SaveFile).cancel();
    // The button is found by its position, so moving the toolbar's actions changes which one this
    // fires.
    g.findChild<QToolBar*>("ToolBar1")->actions().at(1)->trigger();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].defaultValue, "GraficaDeVentasVsCobranza.bmp");
    EXPECT_EQ(script.shown()[0].filter, "Bitmaps (*.bmp)");
}

} // namespace
