#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

// "Seguimiento a Nota": one credit note, what was paid with the sale and every payment since.
class TFrmSeguimientoNota : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmSeguimientoNota(QWidget* parent = nullptr);

    // Fills the labels and the list for the note and shows the window modally.
    void Mostrar(int documento, const QString& cliente, double total, double saldo);
    // Reads the follow-up of the note into the list.
    void Llenar(int documento);
    void BtnImprimirClick();

private:
    QLabel* LblNota;
    QLabel* LblCliente;
    QLabel* LblTotal;
    QLabel* LblSaldo;
    QTableWidget* grid;
    QPushButton* BtnImprimir;

    int documento_ = 0;
};

extern TFrmSeguimientoNota* FrmSeguimientoNota;
