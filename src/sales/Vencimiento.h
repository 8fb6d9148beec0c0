#pragma once

// "Fecha de Vencimiento": the due date of a new layaway, asked when ConfVenApa is "1". Created once
// and shown modally; it closes only through its two buttons.

#include <QDateTime>
#include <QDialog>

class QCalendarWidget;
class QPushButton;

class TFrmVencimiento : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmVencimiento(QWidget* parent = nullptr);

    // Shows the calendar on today. True when a later date was accepted; `fecha` takes the
    // calendar's date either way (the layaway keeps the last one chosen).
    bool Pedir(QDateTime& fecha);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override {} // no Esc, no close box: only its buttons close it
    void showEvent(QShowEvent* evento) override;

private:
    void BitBtn1Click();
    void BitBtn2Click();

    QCalendarWidget* fechaVen;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    bool cancelado_ = true;
};

extern TFrmVencimiento* FrmVencimiento;
