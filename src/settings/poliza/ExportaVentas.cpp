/*
 * Shows two calendars, turns the sales between their dates into journal lines and saves those
 * lines to a text file. AcGenerarExecute reads the groups with GruposDeVentas and passes them to
 * LineasDePoliza; the result is kept in lineas_ and shown in Memo1. AcGuardarComoExecute writes
 * lineas_, so generating comes before saving. Events are processed during the run, so generando_
 * blocks closing and the disabled buttons stop a second run.
 */
#include "settings/poliza/ExportaVentas.h"

#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Sesion.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "settings/poliza/PolizaExterna.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zant;

TFrmExportaVentas::TFrmExportaVentas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmExportaVentas"));
    setWindowTitle(QStringLiteral("Exportar Ventas"));
    setMinimumSize(1000, 700);
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    auto* fechas = new QGridLayout;
    fechas->addWidget(ui::label(this, QStringLiteral("De:")), 0, 0);
    fechas->addWidget(ui::label(this, QStringLiteral("A:")), 0, 1);
    // Takes the addresses of the two members, so one loop can create and store both calendars.
    // Both start on today, so an untouched screen covers just the current day.
    for (auto [calendario, nombre, columna] : {std::tuple{&fecha1, "fecha1", 0}, std::tuple{&fecha2, "fecha2", 1}}) {
        *calendario = new QCalendarWidget(this);
        (*calendario)->setObjectName(QString::fromLatin1(nombre));
        (*calendario)->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
        (*calendario)->setSelectedDate(QDate::currentDate());
        fechas->addWidget(*calendario, 1, columna);
    }
    arriba->addLayout(fechas);
    auto* botones = new QVBoxLayout;
    Button1 = ui::pushButton(this, QStringLiteral("Button1"), QStringLiteral("Generar"));
    Button2 = ui::nonDefaultButton(this, QStringLiteral("Button2"), QStringLiteral("Guardar Como..."));
    botones->addWidget(Button1);
    botones->addWidget(Button2);
    botones->addStretch(1);
    arriba->addLayout(botones);
    arriba->addStretch(1);
    raiz->addLayout(arriba);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
    raiz->addWidget(Memo1, 1);
    Pb = new QProgressBar(this);
    Pb->setObjectName(QStringLiteral("Pb"));
    Pb->setVisible(false);
    raiz->addWidget(Pb);

    connect(Button1, &QPushButton::clicked, this, ui::guarded(this, &TFrmExportaVentas::AcGenerarExecute));
    connect(Button2, &QPushButton::clicked, this, ui::guarded(this, &TFrmExportaVentas::AcGuardarComoExecute));
    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

TFrmExportaVentas::~TFrmExportaVentas()
{
    core::MdiChildDestruido(this);
}

// AcGenerarExecute processes events while it is still using this object, so a close request
// arriving then is ignored.
void TFrmExportaVentas::closeEvent(QCloseEvent* evento)
{
    if (generando_) {
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

void TFrmExportaVentas::AcGenerarExecute()
{
    Memo1->clear();
    lineas_.clear();
    // Queried before generando_ is set: if this throws, the memo and lineas_ are already empty and
    // there are no buttons to restore.
    const QList<settings::TGrupoDeVentas> grupos =
        settings::GruposDeVentas(core::Conexion(core::CnnPrincipal), fecha1->selectedDate(), fecha2->selectedDate());
    generando_ = true;
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    // Restores the screen also when LineasDePoliza throws a Refusal; lineas_ then stays empty
    // because the assignment does not happen.
    struct TAlTerminar
    {
        TFrmExportaVentas* pantalla;
        ~TAlTerminar()
        {
            pantalla->generando_ = false;
            pantalla->Button1->setEnabled(true);
            pantalla->Button2->setEnabled(true);
            pantalla->Pb->setVisible(false);
        }
    } alTerminar{this};
    // A range of 0 to 0 would turn QProgressBar into a busy indicator, so a period without sales
    // uses 1.
    Pb->setMaximum(std::max(1, int(grupos.size())));
    Pb->setValue(0);
    Pb->setVisible(true);
    lineas_ = settings::LineasDePoliza(grupos, core::Sesion().ConfNombreEmpresa, [this](int hechos, int total) {
        Pb->setValue(hechos);
        // Events run every 200 groups and after the last: with 450 groups, at 200, 400 and 450.
        if (hechos % 200 == 0 || hechos == total) QCoreApplication::processEvents();
    });
    Memo1->setPlainText(lineas_.join(u'\n'));
}

void TFrmExportaVentas::AcGuardarComoExecute()
{
    const auto ruta = ui::saveFileDialog(QString(), QStringLiteral("TXT|*.txt"), QStringLiteral("PolizaExterna"));
    // A cancelled dialog gives no path, and nothing is written.
    if (!ruta) return;
    settings::GuardarPoliza(*ruta, lineas_);
}
