#pragma once

#include <QDialog>

class QDateTimeEdit;
class QLineEdit;
class QPushButton;

// "Agregar Saldos": an opening balance of a credit customer, as one new credit entry.
class TFrmAgregarSaldos : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmAgregarSaldos(QWidget* parent = nullptr);

    void BtnGuardarClick();

    // The customer catalogue's current customer, set by the opener before each show.
    int Cliente = 0;

private:
    QLineEdit* TxtDocumento;
    QLineEdit* TxtCantidad;
    QDateTimeEdit* FechaDocumento;
    QDateTimeEdit* FechaVencimiento;
    QPushButton* BtnGuardar;
};

extern TFrmAgregarSaldos* FrmAgregarSaldos;

namespace zant::credit {
inline constexpr char MensajeSaldoAgregado[] = "El saldo se ha agregado!, por favor verifícalo en el área de crédito.";
}
