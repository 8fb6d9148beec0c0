#pragma once

// "Movimientos": a new income or expense movement ("Nuevo", which may also be booked to a bank
// account) or a change of one ("Modificar"); after "Aceptar" its voucher is shown.

#include "backoffice/finance/DialogoFinanzas.h"

#include <QList>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class TFrmEgresos;

class TFrmModMovimientos : public zant::backoffice::TDialogoFinanzas
{
    Q_OBJECT

public:
    explicit TFrmModMovimientos(QWidget* parent = nullptr);

    QString Tipo = QStringLiteral("Nuevo");
    // The screen that opened it, told again when it is stored.
    void AbiertoDesde(TFrmEgresos* pantalla);
    QList<int> IndiceCategorias;
    QList<int> IndiceCuentas;

    // "Agregar": the boxes cleared; the kind stays as last chosen.
    void Nuevo();
    // "Modificar": the stored movement in the boxes.
    void Cargar(qint64 id);
    void Aceptar();

protected:
    void showEvent(QShowEvent* evento) override;
    void reject() override;

private:
    QPointer<TFrmEgresos> Padre2;
    void LlenarCategorias();
    void LlenarCuentas();
    void Totalizar();

    qint64 id_ = 0;
    QLineEdit* TxtTitulo;
    QComboBox* CmbCategoria;
    QRadioButton* RbRetiro;
    QRadioButton* RbDeposito;
    QDateTimeEdit* Fecha;
    QLineEdit* TxtSubTotal;
    QLineEdit* TxtIVA;
    QLineEdit* TxtTotal;
    QLineEdit* TxtDescripcion;
    QCheckBox* ChkAfectarBancos;
    QLabel* LblCuenta;
    QComboBox* CmbCuentas;
};

extern TFrmModMovimientos* FrmModMovimientos;
