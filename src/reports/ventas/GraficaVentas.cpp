/*
 * Draws two sales screens: one with sales by month or day beside totals by hour, the other with
 * monthly sales against credit payments. Each constructor creates its charts and series once, and
 * Dibujar reads the period, empties the series, fills them from grouped queries and refreshes the
 * charts. The series are reached by index, so the order in which they are added is part of the
 * agreement between constructor and Dibujar. The query readers likewise depend on the column order
 * of the statements.
 */
#include "reports/ventas/GraficaVentas.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Sales notes with a positive total, a point per formatted month or day, in date order.
QString VentasPor(const QString& patron)
{
    // The label is text, and sorting by it would put abr/2024 before ene/2024, so the groups are
    // ordered by their latest date. The grouping repeats the selected expression exactly, both
    // filled from the same pattern.
    return QStringLiteral("SELECT format(Fecha, '%1') AS Mes, SUM(Total) AS TotalSuma FROM tbl_app_saldos "
                          "WHERE Fecha BETWEEN :fecha1 AND :fecha2 AND Tipo = 'Venta' AND Total > 0 "
                          "GROUP BY format(Fecha, '%1') ORDER BY MAX(Fecha)")
        .arg(patron);
}

// Every note of the period, whatever its kind and sign, by the hour of the day.
const QString SqlHoras = QStringLiteral(
    "SELECT SUM(Total) AS totalfinal, datepart('h', Fecha) AS Hora FROM tbl_app_saldos "
    "WHERE Fecha BETWEEN :fecha1 AND :fecha2 GROUP BY datepart('h', Fecha) ORDER BY datepart('h', Fecha) DESC");

// The month totals of a table: year, month, the earliest date of the month and the sum.
QString PorMes(const QString& suma, const QString& tabla, const QString& condicion)
{
    // The text of condicion follows :fecha2 directly, so it must start with a space and AND, or be
    // empty. LlenarPorMes reads these columns by position: year, month, earliest date, sum.
    return QStringLiteral("SELECT datepart('yyyy', Fecha) AS ano, datepart('m', Fecha) AS mes, MIN(Fecha) AS fecha, "
                          "SUM(%1) AS ventas FROM %2 WHERE Fecha BETWEEN :fecha1 AND :fecha2%3 "
                          "GROUP BY datepart('yyyy', Fecha), datepart('m', Fecha) "
                          "ORDER BY datepart('yyyy', Fecha), datepart('m', Fecha)")
        .arg(suma, tabla, condicion);
}

// A date as the charts count it: days since 30 December 1899.
double DiaDeGrafica(const QString& fecha)
{
    // The first 19 characters hold the date and time to the second, which drops any fraction. Text
    // of another shape makes the moment invalid and gives 0.
    const QDateTime momento = QDateTime::fromString(fecha.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    // Noon on 1 January 1900 is 216000 seconds after the base, which gives 2.5: the whole part
    // counts days and the fraction is the time of day.
    return momento.isValid() ? double(base.secsTo(momento)) / 86400.0 : 0;
}

QSqlQuery Consulta(const QString& sql, const QVariantMap& periodo)
{
    // The statements of both screens name :fecha1 and :fecha2, so periodo has to carry those two.
    return zant::db::exec(zant::core::Conexion(zant::core::CnnPrincipal), sql, periodo);
}

// The chart under its strip.
QWidget* ConBarra(QToolBar* barra, zant::chart::Chart* grafica, QWidget* parent)
{
    auto* caja = new QWidget(parent);
    auto* layout = new QVBoxLayout(caja);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Adding the widgets to the layout makes them children of caja, which gives an owner to a
    // chart created without a parent.
    layout->addWidget(barra);
    layout->addWidget(grafica, 1);
    return caja;
}

void LlenarPorMes(zant::chart::Series* serie, QSqlQuery filas, bool septiembreLargo)
{
    // The last argument of addXY is the month's slot, padded to two digits: year 2024 and month 3
    // give "2024-03". The visible label is built separately from MesDeGrafica and the year, and
    // septiembreLargo affects only that label. A month without rows gets no point.
    serie->clear();
    serie->setXDateTime(true);
    // A slot per month: the sales and the collections of a month stand together although their
    // labels and dates differ.
    while (filas.next())
        serie->addXY(DiaDeGrafica(filas.value(2).toString()), filas.value(3).toDouble(),
                     MesDeGrafica(filas.value(1).toInt(), septiembreLargo) + u'/' + filas.value(0).toString(), {},
                     QStringLiteral("%1-%2").arg(filas.value(0).toInt()).arg(filas.value(1).toInt(), 2, 10, QLatin1Char('0')));
}

} // namespace

TFrmGrafica::TFrmGrafica(QWidget* parent)
    : TPantallaDeGrafica(QStringLiteral("FrmGrafica"), QStringLiteral("Gráfica de Ventas"), 3,
                         QStringLiteral("GraficaDeVentas.bmp"), parent)
{
    auto* grupo = new QGroupBox(QStringLiteral("Mostrar datos Por:"), PanelParametros);
    auto* botones = new QVBoxLayout(grupo);
    RbPorMes = new QRadioButton(QStringLiteral("Por Mes"), grupo);
    RbPorMes->setObjectName(QStringLiteral("RbPorMes"));
    RbPorDia = new QRadioButton(QStringLiteral("Por día"), grupo);
    RbPorDia->setObjectName(QStringLiteral("RbPorDia"));
    // The two buttons share grupo as parent, so Qt keeps them exclusive without a button group.
    RbPorMes->setChecked(true);
    botones->addWidget(RbPorMes);
    botones->addWidget(RbPorDia);
    Opciones->addWidget(grupo);
    ChkMostrarCant = new QCheckBox(QStringLiteral("Mostrar Cantidades"), PanelParametros);
    ChkMostrarCant->setObjectName(QStringLiteral("ChkMostrarCant"));
    ChkMostrarCant->setChecked(true);
    Opciones->addWidget(ChkMostrarCant);

    Chart1 = new zant::chart::Chart(QStringLiteral("Gráfica de Ventas"));
    Chart1->setObjectName(QStringLiteral("Chart1"));
    auto* ventas = Chart1->addSeries(QStringLiteral("Ventas"), zant::chart::SeriesKind::Line);
    ventas->setColorEachPoint(true);
    Chart2 = new zant::chart::Chart(QStringLiteral("Ventas por Hora"));
    Chart2->setObjectName(QStringLiteral("Chart2"));
    Chart2->setLegendVisible(false);
    auto* horas = Chart2->addSeries(QStringLiteral("Horas"), zant::chart::SeriesKind::HorizontalArea);
    horas->setColorEachPoint(true);
    horas->setSortByY(true);
    horas->setAreaLinesVisible(false);

    auto* divisor = new QSplitter(Qt::Horizontal, Area);
    divisor->setObjectName(QStringLiteral("Splitter1"));
    divisor->addWidget(ConBarra(BarraDeGrafica(Chart1, "ToolBar1"), Chart1, divisor));
    QWidget* derecha = ConBarra(BarraDeGrafica(Chart2, "ToolBar2"), Chart2, divisor);
    divisor->addWidget(derecha);
    // Extra width goes to the sales chart when the window grows; the hourly chart keeps its size
    // until the divider is moved.
    divisor->setStretchFactor(0, 1);
    divisor->setStretchFactor(1, 0);
    divisor->setSizes({700, 256});
    auto* layout = new QVBoxLayout(Area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(divisor);
    Abrir(false);
}

void TFrmGrafica::Dibujar()
{
    const QVariantMap periodo = Periodo();
    zant::chart::Series* ventas = Chart1->series(0);
    // The series outlives each drawing, so without clearing it a second run would add its points
    // to the earlier ones.
    ventas->clear();
    ventas->setXDateTime(false);
    // The pattern decides the grouping as well as the label: by month, the sales of 3 and 20 March
    // add up to one point; by day they are two.
    QSqlQuery filas = Consulta(VentasPor(RbPorMes->isChecked() ? QStringLiteral("mmm/yyyy") : QStringLiteral("dd/mmm/yyyy")), periodo);
    while (filas.next()) ventas->add(filas.value(1).toDouble(), filas.value(0).toString());
    zant::chart::Series* horas = Chart2->series(0);
    horas->clear();
    // The total is the X value and the hour the Y value, because this area chart lies on its side.
    QSqlQuery porHora = Consulta(SqlHoras, periodo);
    while (porHora.next()) horas->addXY(porHora.value(0).toDouble(), porHora.value(1).toDouble());
    ventas->setMarksVisible(ChkMostrarCant->isChecked());
    Chart1->refresh();
    Chart2->refresh();
}

TFrmGraficaConf* TFrmGrafica::CrearConfiguracion()
{
    return new TFrmGraficaConf(this, RegistroDeOpciones(), QStringLiteral("FrmGraficaVentasConf"),
                               QStringLiteral("Configuración Gráfica de Ventas"));
}

TFrmVentasVsCobranza::TFrmVentasVsCobranza(QWidget* parent)
    : TPantallaDeGrafica(QStringLiteral("FrmVentasVsCobranza"), QStringLiteral("Gráfica de Ventas Vs Cobranza"), 5,
                         QStringLiteral("GraficaDeVentasVsCobranza.bmp"), parent)
{
    Chart1 = new zant::chart::Chart(QStringLiteral("Gráfica de Ventas Vs. Cobranza"));
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setLegendAlignment(Qt::AlignBottom);
    // Sales must stay series 0 and collections series 1, as Dibujar fills them by those numbers.
    Chart1->addSeries(QStringLiteral("Ventas Totales"), zant::chart::SeriesKind::Bar)->setColor(QColor(0x00, 0x80, 0x00));
    Chart1->addSeries(QStringLiteral("Cobranza"), zant::chart::SeriesKind::Bar)->setColor(zant::chart::paletteColor(2));
    auto* layout = new QVBoxLayout(Area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ConBarra(BarraDeGrafica(Chart1, "ToolBar1"), Chart1, Area));
    Abrir(true);
}

void TFrmVentasVsCobranza::Dibujar()
{
    const QVariantMap periodo = Periodo();
    // Unlike the query behind TFrmGrafica, this one does not ask for a positive total: sales of
    // 500, 300 and -100 in a month add up to 700 here and 800 there.
    LlenarPorMes(Chart1->series(0), Consulta(PorMes(QStringLiteral("Total"), QStringLiteral("tbl_app_saldos"),
                                                    QStringLiteral(" AND Tipo = 'Venta'")), periodo), false);
    // The payments need no further condition, so the third placeholder of the statement is left
    // empty and the period alone filters them.
    LlenarPorMes(Chart1->series(1), Consulta(PorMes(QStringLiteral("Cantidad"), QStringLiteral("Tbl_App_SaldosCredito"), {}), periodo),
                 true);
    Chart1->refresh();
}

TFrmGraficaConf* TFrmVentasVsCobranza::CrearConfiguracion()
{
    return new TFrmGraficaConf(this, RegistroDeOpciones(), QStringLiteral("FrmVentasVsCobranzaConf"),
                               QStringLiteral("Configuración Gráfica de Ventas VS Cobranza"));
}
