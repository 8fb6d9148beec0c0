#pragma once

// The counter's calculator: adds and subtracts amounts and hands the total to the payment panel's
// amount box. Created at start-up, shown (not modally) over the screen that opens it.

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QListWidget;
class QPushButton;

class TFrmCalculadora : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCalculadora(QWidget* parent = nullptr);

    // Caller kind 1: the payment panel's amount box. Total and history start anew; a number in
    // the box becomes the first step and the box is emptied while the calculator is open.
    void AbrirDesde(QLineEdit* cajaDeMonto, int ventana = 1);

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void BtnLimpiarClick();
    void BtnAceptarClick();
    // "+" or "-" with the entry: a history line, the total, a history line of the total.
    void aplicar(QChar signo);

    double Total = 0;
    int Ventana = 0;
    // The amount box of the opener (the sales screen's TxtCantidadCobro).
    QPointer<QLineEdit> CajaDeMonto;

    QListWidget* LstHistorial;
    QLineEdit* TxtNumeros;
    QPushButton* BtnLimpiar;
    QPushButton* BtnAceptar;
};

extern TFrmCalculadora* FrmCalculadora;
