#pragma once

#include <QDialog>

class QCalendarWidget;
class QPushButton;

// "Historial de Pagos": the report of one customer's credit payments between two days.
class TFrmHistorialPagos : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmHistorialPagos(QWidget* parent = nullptr);

    void BtnGenerarReporteClick();

    // The credit window's loaded customer, set by the opener before each show.
    int Cliente = 0;

private:
    QCalendarWidget* CalDe;
    QCalendarWidget* CalA;
    QPushButton* BtnGenerarReporte;
    QPushButton* BtnModificarReporte;
};

extern TFrmHistorialPagos* FrmHistorialPagos;
