#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;
class TFrmCredito;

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

    TFrmCredito* Padre = nullptr;

    QTableWidget* grid;
    QPushButton* BtnReimprimir;
    QPushButton* BtnCancelar;
};

extern TFrmCancelacionesCredito* FrmCancelacionesCredito;
