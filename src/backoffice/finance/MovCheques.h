#pragma once

// "Movimientos Cheques": a new post-dated cheque or a change of the selected one. Between uses the
// boxes keep what they held.

#include "backoffice/finance/DialogoFinanzas.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class TFrmChequesPre;

class TFrmMovCheques : public zant::backoffice::TDialogoFinanzas
{
    Q_OBJECT

public:
    explicit TFrmMovCheques(QWidget* parent = nullptr);

    QString Movimiento = QStringLiteral("Nuevo");
    // The screen that opened it, told again when it is stored.
    void AbiertoDesde(TFrmChequesPre* pantalla);

    void Cargar(const QString& noCheque, double cantidad, const QString& proveedor, int cuenta, const QDateTime& emision,
                const QDateTime& vencimiento);
    void Aceptar();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QPointer<TFrmChequesPre> Padre;
    void LlenarCuentas();

    QList<int> indiceCuentas_;
    QLineEdit* TxtNoCheque;
    QComboBox* CmbCuenta;
    QLineEdit* TxtCantidad;
    QLineEdit* TxtProveedor;
    QDateTimeEdit* FechaEmision;
    QDateTimeEdit* FechaVencimiento;
};

extern TFrmMovCheques* FrmMovCheques;
