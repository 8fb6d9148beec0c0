#pragma once

// "Movimientos Pasivos": an increase ("Aumento") or a payment ("Pago") of a liability, new (tipo
// 1) or a change of the selected movement (2). The kind stays as it was last chosen.

#include "backoffice/finance/DialogoFinanzas.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

#include <optional>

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

    // Refills the liability list, none chosen.
    void LlenarPasivos();
    void ElegirPasivo(int id);
    void Aceptar();
    // Opened by `finanzas`: the amount and date in the boxes, and for a change the movement's kind.
    void Mostrar(TFrmFinanzas* finanzas, const QString& cantidad, const QDateTime& fecha, std::optional<bool> pago = {});

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QPointer<TFrmFinanzas> Padre;
    QComboBox* CmbPasivos;
    QRadioButton* RbAumento;
    QRadioButton* RbPago;
    QLineEdit* TxtCantidad;
    QDateTimeEdit* Fecha;
};

extern TFrmMovPasivos* FrmMovPasivos;
