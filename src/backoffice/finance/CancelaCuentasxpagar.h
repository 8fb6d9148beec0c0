#pragma once

// "Cancelación Pagos": every payment of payables, the newest first; "Cancelar Pago" gives the
// selected payment's amount back to its document and opens it again.

#include <QDialog>
#include <QList>

class QTableWidget;

class TFrmCancelaCuentasxpagar : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCancelaCuentasxpagar(QWidget* parent = nullptr);

    void Releer();
    void CancelarPago();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QTableWidget* Grid;
    QList<qint64> pagos_;
};

extern TFrmCancelaCuentasxpagar* FrmCancelaCuentasxpagar;
