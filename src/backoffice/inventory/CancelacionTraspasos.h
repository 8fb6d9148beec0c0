#pragma once

// "Historial de Traspasos": the stored transfers between warehouses, newest first, the lines of
// the one chosen, its voucher again and its cancellation (with module 401 and the rights over
// both of its warehouses). Created once at start-up and shown modally from the transfer screen;
// it lists the transfers again each time it is shown. Esc closes it.

#include <QDialog>

class QPushButton;
class QTableWidget;

class TFrmCancelacionTraspasos : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCancelacionTraspasos(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Listar();
    void MostrarLineas();
    void CancelarTraspaso();
    int TraspasoElegido() const; // 0: none

    QTableWidget* GridTraspasos;
    QTableWidget* GridLineas;
    QPushButton* BtnReimprimir;
    QPushButton* BtnCancelar;
};

extern TFrmCancelacionTraspasos* FrmCancelacionTraspasos;
