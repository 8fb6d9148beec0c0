#pragma once

// "Movimientos en Cuentas": the bank movements of every writer, filtered (also by account),
// sorted, printed, and edited through TFrmAddBancos by the bank balance rule.

#include "backoffice/finance/ListaDeMovimientos.h"

#include <QList>

class QCheckBox;
class QComboBox;

class TFrmMovCuentas : public zant::backoffice::TListaDeMovimientos
{
    Q_OBJECT

public:
    explicit TFrmMovCuentas(QWidget* parent = nullptr);

protected:
    zant::backoffice::TConsulta ConsultaDe(zant::backoffice::TFiltroFinanzas filtro) const override;
    QString OrdenDe(const QString& campo) override;

private:
    QCheckBox* ChkTodasCuentas;
    QComboBox* CmbCuenta;
    QList<int> IndiceCuentas;
};
