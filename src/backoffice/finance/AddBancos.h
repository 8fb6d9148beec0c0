#pragma once

// "Movimientos Bancos": a deposit or a withdrawal on a bank account, new or a change of the
// selected one, by the bank balance rule.

#include "backoffice/finance/DialogoFinanzas.h"

#include <QList>
#include <QPointer>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QRadioButton;
class TFrmMovCuentas;

class TFrmAddBancos : public zant::backoffice::TDialogoFinanzas
{
    Q_OBJECT

public:
    explicit TFrmAddBancos(QWidget* parent = nullptr);

    QString Tipo = QStringLiteral("Nuevo");
    // The screen that opened it, told again when it is stored.
    void AbiertoDesde(TFrmMovCuentas* pantalla);
    QList<int> IndiceCuentas;

    void Nuevo();
    void Cargar(qint64 id);
    void Aceptar();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QPointer<TFrmMovCuentas> padre;
    void LlenarCuentas();

    qint64 id_ = 0;
    QComboBox* LstCuentas;
    QRadioButton* RbRetiro;
    QRadioButton* RbDeposito;
    QDateTimeEdit* Fecha;
    QLineEdit* TxtCantidad;
    QLineEdit* TxtConcepto;
};

extern TFrmAddBancos* FrmAddBancos;
