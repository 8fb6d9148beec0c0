#pragma once

// "Movimientos en Cuentas": the bank movements of every writer, filtered and sorted as the income
// and expense list, printed, and edited through TFrmAddBancos by the bank balance rule.

#include "backoffice/finance/FiltrosFinanzas.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zant::backoffice {
class TRejillaFinanzas;
}
namespace zant::ui {
class SlidingPanel;
}

class TFrmMovCuentas : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmMovCuentas(QWidget* parent = nullptr);
    ~TFrmMovCuentas() override;

    void Filtrar();
    void Releer();

    QString CurrentQuery;
    int order = 0;

private:
    void Activado();
    QList<std::pair<QString, zant::backoffice::TConsulta>> Datos() const;

    zant::backoffice::TRejillaFinanzas* Grid;
    zant::ui::SlidingPanel* SVTools;
    QAction* AcModificarReporte;
    QAction* AcCuentas;
    QPushButton* BtnImprimir;
    QPushButton* BtnActualizar;
    QLineEdit* TxtId;
    QCheckBox* ChkTodasFechas;
    QDateEdit* Fecha1;
    QDateEdit* Fecha2;
    QCheckBox* ChkTodasCuentas;
    QComboBox* CmbCuenta;
    QList<int> IndiceCuentas;
    QLineEdit* txtcantidadde;
    QLineEdit* TxtCantidadA;
    QLineEdit* TxtDescripcion;
    QRadioButton* RbTodos;
    QRadioButton* RbEgreso;
    QRadioButton* RbIngreso;
};
