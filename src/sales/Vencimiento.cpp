/*
 * Asks for a due date on a modal calendar. Pedir assumes a cancellation, shows the dialog and
 * reads the calendar once it closes; only BitBtn1Click, reached by the button or Enter, clears
 * cancelado_, and only for a day after today. The answer travels in that flag, not in the dialog's
 * result code.
 */
#include "sales/Vencimiento.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TFrmVencimiento* FrmVencimiento = nullptr;

using namespace zant;

TFrmVencimiento::TFrmVencimiento(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmVencimiento"));
    setWindowTitle(QStringLiteral("Fecha de Vencimiento"));
    fechaVen = new QCalendarWidget(this);
    fechaVen->setObjectName(QStringLiteral("fechaVen"));
    fechaVen->setMinimumSize(320, 220);
    fechaVen->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
    fechaVen->installEventFilter(this);
    BitBtn1 = new QPushButton(QStringLiteral("Aceptar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setMinimumSize(100, 32);
        // Keeps Enter from pressing whichever button has the focus as a default button; the
        // calendar's Enter is handled by eventFilter.
        b->setAutoDefault(false);
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fechaVen);
    layout->addLayout(botones);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TFrmVencimiento::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded(this, &TFrmVencimiento::BitBtn2Click));
}

bool TFrmVencimiento::Pedir(QDateTime& fecha)
{
    // Set before each showing, so an acceptance from an earlier call cannot count for this one.
    cancelado_ = true;
    ui::showModal(this);
    // The calendar holds a day only, so the time becomes the start of that day.
    fecha = fechaVen->selectedDate().startOfDay();
    return !cancelado_;
}

void TFrmVencimiento::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The dialog is reused, so the date left by the last showing is replaced with today. Accepting
    // without moving the selection is therefore refused.
    fechaVen->setSelectedDate(QDate::currentDate());
}

bool TFrmVencimiento::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == fechaVen && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ui::guard(this, [this] { BitBtn1Click(); });
            // Stops the key here, since BitBtn1Click has already answered it, with a message or by
            // closing.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmVencimiento::BitBtn1Click()
{
    // The date is a day: one not after today is refused, so the earliest is tomorrow.
    if (fechaVen->selectedDate() <= QDate::currentDate()) {
        ui::ShowMessage(QString::fromUtf8("Por favor selecciona una fecha posterior al día de hoy, gracias!"));
        return;
    }
    cancelado_ = false;
    done(QDialog::Accepted);
}

void TFrmVencimiento::BitBtn2Click()
{
    cancelado_ = true;
    // Calls done directly because reject is overridden to do nothing and would leave the dialog
    // open.
    done(QDialog::Rejected);
}
