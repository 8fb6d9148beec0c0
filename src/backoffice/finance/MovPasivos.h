#pragma once

// "Movimientos Pasivos": an increase ("Aumento") or a payment ("Pago") of a liability, new (tipo
// 1) or a change of the selected movement (2). The kind stays as it was last chosen.

#include "backoffice/finance/DialogoFinanzas.h"

#include <QList>
#include <QPointer>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QRadioButton;
class TFrmFinanzas;

class TFrmMovPasivos : public zant::backoffice::TDialogoFinanzas
{
    Q_OBJECT

public:
    explicit TFrmMovPasivos(QWidget* parent = nullptr);

    int tipo = 1;
    qint64 IdMovimiento = 0; // the selected movement when tipo is 2
    QList<int> indicepasivos;
    QPointer<TFrmFinanzas> Padre;

    // Refills the liability list, none chosen.
    void LlenarPasivos();
    void ElegirPasivo(int id);
    void Aceptar();

    QComboBox* CmbPasivos;
    QRadioButton* RbAumento;
    QRadioButton* RbPago;
    QLineEdit* TxtCantidad;
    QDateTimeEdit* Fecha;

protected:
    void showEvent(QShowEvent* evento) override;
};

extern TFrmMovPasivos* FrmMovPasivos;
