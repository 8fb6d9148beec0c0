/*
 * Builds the diagnosis window and keeps its intervals in memory. A press of the add button reads
 * the calendars and check boxes, has CalcularIndicadores work out the values, stores them with a
 * label and calls Dibujar, which rebuilds the charts from the stored intervals without querying
 * again. The first interval fixes the indicators, and the boxes are then disabled so that later
 * values stay comparable; "Mercancias", the first box, may change for longer. Clearing empties the
 * lists and enables the boxes. The box order must match TIndicador, since positions are converted
 * straight to its values.
 */
#include "core/diagnostico/Diagnostico.h"

#include "core/Conexiones.h"
#include "platform/chart/Chart.h"
#include "platform/devices/Printing.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace zant;
using core::TIndicador;

namespace {

// "Mercancias" may still be ticked for the first eight intervals.
constexpr int IntervalosConMercancias = 8;
constexpr int GraficasPorRenglon = 3;

} // namespace

TFrmDiagnostico::TFrmDiagnostico(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmDiagnostico"));
    setWindowTitle(QStringLiteral("Gráfica de Diagnóstico"));
    // The window deletes itself on closing, so it has to be created with new, and no pointer to it
    // may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    setWindowIcon(ui::themeIcon(QStringLiteral("x-office-presentation")));
    Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* area = new QVBoxLayout(Panel2);
    graficas_ = new QGridLayout;
    // Equal stretch gives the columns the same share of the width, and an empty column keeps its
    // share, so a single chart does not fill the row.
    for (int c = 0; c < GraficasPorRenglon; ++c)
        graficas_->setColumnStretch(c, 1);
    area->addLayout(graficas_);
    LblIntervalos = ui::label(Panel2, QString(), QStringLiteral("LblIntervalos"));
    LblIntervalos->setWordWrap(true);
    area->addWidget(LblIntervalos);
    area->addStretch();
    auto* desplazable = new QScrollArea(this);
    desplazable->setWidgetResizable(true);
    desplazable->setWidget(Panel2);

    auto* derecha = new QWidget(this);
    derecha->setObjectName(QStringLiteral("Panel1"));
    derecha->setFixedWidth(250);
    auto* columna = new QVBoxLayout(derecha);
    columna->setContentsMargins(6, 6, 6, 6);
    columna->addWidget(ui::label(derecha, QStringLiteral("Agregar Intervalo"), QStringLiteral("Label1")));
    BitBtn1 = ui::pushButton(derecha, QStringLiteral("BitBtn1"), QStringLiteral("Agregar Intervalo"));
    BitBtn1->setIcon(ui::themeIcon(QStringLiteral("list-add")));
    BitBtn2 = ui::pushButton(derecha, QStringLiteral("BitBtn2"), QStringLiteral("Limpiar"));
    BitBtn2->setIcon(ui::themeIcon(QStringLiteral("edit-clear")));
    auto* botones = new QHBoxLayout;
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    columna->addLayout(botones);
    fecha1 = new QCalendarWidget(derecha);
    fecha1->setObjectName(QStringLiteral("fecha1"));
    fecha2 = new QCalendarWidget(derecha);
    fecha2->setObjectName(QStringLiteral("fecha2"));
    for (QCalendarWidget* calendario : {fecha1, fecha2}) {
        calendario->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
        calendario->setFirstDayOfWeek(Qt::Sunday);
        calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendario->setGridVisible(false);
        calendario->setMaximumHeight(170);
        columna->addWidget(calendario);
    }
    // Box i stands for TIndicador(i), on which Marcados and the special handling of casillas_[0]
    // depend; its object name counts from 1.
    for (int i = 0; i < core::NumeroDeIndicadores; ++i) {
        QCheckBox* casilla = ui::checkBox(derecha, QStringLiteral("CheckBox%1").arg(i + 1),
                                          core::NombreDeIndicador(TIndicador(i)));
        casillas_ << casilla;
        columna->addWidget(casilla);
    }
    columna->addStretch();
    Button1 = ui::pushButton(derecha, QStringLiteral("Button1"), QStringLiteral("Imprimir"));
    Button1->setIcon(ui::themeIcon(QStringLiteral("document-print")));
    columna->addWidget(Button1);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(desplazable, 1);
    fila->addWidget(derecha);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TFrmDiagnostico::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded(this, &TFrmDiagnostico::BitBtn2Click));
    connect(Button1, &QPushButton::clicked, this, ui::guarded(this, &TFrmDiagnostico::Button1Click));
}

TFrmDiagnostico::~TFrmDiagnostico() = default;

QSize TFrmDiagnostico::sizeHint() const
{
    // Room for three charts a row beside the panel, inside the desktop of a 1366×768 screen.
    return {1100, 660};
}

// Reads the ticks, not the enabled state: a disabled box that is ticked still counts, which is how
// later intervals repeat the first one's indicators. The result follows the enum's order.
QList<TIndicador> TFrmDiagnostico::Marcados() const
{
    QList<TIndicador> marcados;
    for (int i = 0; i < casillas_.size(); ++i) {
        if (casillas_[i]->isChecked())
            marcados << TIndicador(i);
    }
    return marcados;
}

void TFrmDiagnostico::BitBtn1Click()
{
    const QList<TIndicador> marcados = Marcados();
    const QDate inicio = fecha1->selectedDate();
    const QDate fin = fecha2->selectedDate();
    // A failed statement leaves the interval uncounted.
    const QList<double> valores = core::CalcularIndicadores(core::Conexion(core::CnnPrincipal), inicio, fin, marcados);
    // The first interval since the last clearing sets the list, even when nothing was ticked. A
    // "Mercancias" ticked later is not added here; Dibujar infers it from the number of values.
    if (intervalos_.isEmpty())
        indicadores_ = marcados;
    intervalos_ << TIntervalo{inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" al ") +
                                  fin.toString(QStringLiteral("dd/MM/yyyy")),
                              valores};
    ++LinesCount;
    for (int i = 1; i < casillas_.size(); ++i)
        casillas_[i]->setEnabled(false);
    // LinesCount already includes the new interval: at 8 the box stays enabled, so the choice can
    // still change before the ninth press, and that press disables it.
    if (LinesCount > IntervalosConMercancias)
        casillas_[0]->setEnabled(false);
    Dibujar();
}

// The ticks themselves stay as they were; the next interval may use them or a new choice.
void TFrmDiagnostico::BitBtn2Click()
{
    LinesCount = 0;
    for (QCheckBox* casilla : casillas_)
        casilla->setEnabled(true);
    intervalos_.clear();
    indicadores_.clear();
    Dibujar();
}

void TFrmDiagnostico::Button1Click()
{
    devices::PrintJob trabajo;
    trabajo.documentName = windowTitle();
    devices::print(trabajo, devices::ImagePage(grab().toImage()));
}

void TFrmDiagnostico::Dibujar()
{
    // Deleting a chart also takes it out of the grid, so the new ones start from an empty layout.
    qDeleteAll(vistas_);
    vistas_.clear();
    // "Mercancias" may have been ticked after the first interval: its chart shows the intervals
    // that counted it.
    QList<TIndicador> mostrados = indicadores_;
    // More values than indicators, without "Mercancias" among them, means that this box was ticked
    // later, as the others were disabled. It goes to the front because Marcados lists it first,
    // which keeps the values aligned.
    for (const TIntervalo& intervalo : intervalos_) {
        if (intervalo.Valores.size() > mostrados.size() && !mostrados.contains(TIndicador::Mercancias))
            mostrados.prepend(TIndicador::Mercancias);
    }
    for (int k = 0; k < mostrados.size(); ++k) {
        auto* vista = new chart::Chart(core::NombreDeIndicador(mostrados[k]), Panel2);
        vista->setObjectName(QStringLiteral("Grafica%1").arg(int(mostrados[k]) + 1));
        vista->setLegendVisible(false);
        chart::Series* barras = vista->addSeries(core::NombreDeIndicador(mostrados[k]), chart::SeriesKind::Bar);
        // Values are aligned from the right, since the leading "Mercancias" is the one that can be
        // absent. With three charts and an interval of two values the offset is 1: chart 0 gives i
        // = -1 and gets no bar, chart 1 takes value 0 and chart 2 value 1.
        for (qsizetype n = 0; n < intervalos_.size(); ++n) {
            const QList<double>& valores = intervalos_[n].Valores;
            // An interval without this indicator's value (ticked later) shows none for it.
            const qsizetype i = k - (mostrados.size() - valores.size());
            // Bars are numbered; the periods are listed under the charts. Values show two decimals.
            if (i >= 0 && i < valores.size())
                barras->add(double(qRound64(valores[i] * 100)) / 100, QString::number(n + 1));
        }
        vista->refresh();
        vista->setMinimumHeight(220);
        graficas_->addWidget(vista, k / GraficasPorRenglon, k % GraficasPorRenglon);
        vistas_ << vista;
    }
    QStringList periodos;
    for (int i = 0; i < intervalos_.size(); ++i)
        periodos << QStringLiteral("%1: %2").arg(i + 1).arg(intervalos_[i].Etiqueta);
    LblIntervalos->setText(periodos.join(QStringLiteral("    ")));
}
