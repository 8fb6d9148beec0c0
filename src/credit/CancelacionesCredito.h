#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace zant::credit {
inline constexpr char PreguntaBorrarPago[] = "¿Borrar este movimiento?";
}

// "Cancelaciones": every credit payment, newest first, to reprint its receipt or delete it.
class TFrmCancelacionesCredito : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCancelacionesCredito(QWidget* parent = nullptr);

    // Reads the payments again; the opener calls it before each show.
    void Reabrir();
    void BtnReimprimirClick();
    void BtnCancelarClick();
    // The folio of the selected payment; 0 without one.
    int PagoActual() const;

    // The debt the credit window that opened the list shows; a reprinted receipt prints it.
    double AdeudoMostrado = 0;

private:
    QTableWidget* grid;
    QPushButton* BtnReimprimir;
    QPushButton* BtnCancelar;
};

extern TFrmCancelacionesCredito* FrmCancelacionesCredito;
