#pragma once

// The panel "Filtrado" of the finance lists: the movement number, the days ("Del:", "Al:",
// "Todas"), the amount range ("De:", "A:"), a text, the kind ("Todos", "Egreso", "Ingreso") and
// "Actualizar". Every change of one of them, and "Actualizar", says Cambio(); a list adds its own
// controls beside them.

#include "backoffice/finance/FiltrosFinanzas.h"

#include <QGroupBox>

class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zant::backoffice {

class TPanelFiltroFinanzas : public QGroupBox
{
    Q_OBJECT

public:
    // `texto`: the caption of the text box ("Descripción:", "Concepto:").
    TPanelFiltroFinanzas(const QString& texto, QWidget* parent = nullptr);

    // A control of the list's own beside the number, with its caption and a box after it.
    void AlLado(const QString& titulo, QWidget* control, QWidget* despues = nullptr);
    // A taller control of the list's own on the right, its caption and box above it.
    void ALaDerecha(const QString& titulo, QWidget* encima, QWidget* control);

    // The filter of the panel's own controls.
    TFiltroFinanzas Filtro() const;

signals:
    void Cambio();

private:
    QGridLayout* rejilla_;
    QLineEdit* TxtId;
    QCheckBox* ChkTodasFechas;
    QDateEdit* Fecha1;
    QDateEdit* Fecha2;
    QLineEdit* txtcantidadde;
    QLineEdit* TxtCantidadA;
    QLineEdit* TxtDescripcion;
    QRadioButton* RbTodos;
    QRadioButton* RbEgreso;
    QRadioButton* RbIngreso;
    QPushButton* BtnActualizar;
};

} // namespace zant::backoffice
