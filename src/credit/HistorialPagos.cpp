/*
 * Lets the user pick two days on a pair of calendars and passes them, with the customer, to the
 * credit report functions. The constructor builds and wires the widgets. Both buttons read Cliente
 * and the calendars at the moment of the click, so Cliente has to be set before then and later
 * date changes need no extra handling.
 */
#include "credit/HistorialPagos.h"

#include "core/Modulos.h"
#include "credit/DocumentosCredito.h"
#include "platform/ui/Guard.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>

// The constructor does not store itself here, so whoever creates the dialog must assign this
// pointer.
TFrmHistorialPagos* FrmHistorialPagos = nullptr;

TFrmHistorialPagos::TFrmHistorialPagos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmHistorialPagos"));
    setWindowTitle(QStringLiteral("Historial de Pagos"));
    CalDe = new QCalendarWidget(this);
    CalDe->setObjectName(QStringLiteral("CalDe"));
    CalA = new QCalendarWidget(this);
    CalA->setObjectName(QStringLiteral("CalA"));
    // A new QCalendarWidget has today selected, so an untouched dialog asks for today to today.
    // Nothing here resets the dates between shows.
    for (QCalendarWidget* calendario : {CalDe, CalA})
        calendario->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
    BtnGenerarReporte = new QPushButton(QStringLiteral("Generar Reporte"), this);
    BtnGenerarReporte->setObjectName(QStringLiteral("BtnGenerarReporte"));
    BtnModificarReporte = new QPushButton(QStringLiteral("Modificar Reporte"), this);
    BtnModificarReporte->setObjectName(QStringLiteral("BtnModificarReporte"));
    // The module switch is read once, at construction; a later change does not reach this button.
    BtnModificarReporte->setEnabled(zant::core::Activado(zant::core::ModModificarComprobante));
    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(new QLabel(QStringLiteral("De:"), this), 0, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("A:"), this), 0, 1);
    rejilla->addWidget(CalDe, 1, 0);
    rejilla->addWidget(CalA, 1, 1);
    rejilla->addWidget(BtnModificarReporte, 2, 0, Qt::AlignLeft);
    rejilla->addWidget(BtnGenerarReporte, 2, 1, Qt::AlignRight);
    connect(BtnGenerarReporte, &QPushButton::clicked, this,
            zant::ui::guarded(this, &TFrmHistorialPagos::BtnGenerarReporteClick));
    connect(BtnModificarReporte, &QPushButton::clicked, this, zant::ui::guarded(this, [this] {
                zant::credit::DisenarHistorialDePagos(Cliente, CalDe->selectedDate(), CalA->selectedDate(), this);
            }));
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QDialog::reject);
}

void TFrmHistorialPagos::BtnGenerarReporteClick()
{
    zant::credit::HistorialDePagos(Cliente, CalDe->selectedDate(), CalA->selectedDate());
}
