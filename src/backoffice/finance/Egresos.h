#pragma once

// "Egresos y Otros Ingresos": the income and expense movements, filtered by the panel "Filtrado"
// (every change runs the filter again), sorted by a click on a column title, printed, and edited
// through TFrmModMovimientos.

#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zant::backoffice {
class TRejillaFinanzas;
}
namespace zant::ui {
class SlidingPanel;
}

class TFrmEgresos : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmEgresos(QWidget* parent = nullptr);
    ~TFrmEgresos() override;

    // Runs the filter of the panel; the statement kept in CurrentQuery.
    void Filtrar();
    // The list read again with its current statement and order.
    void Releer();
    // Closes the right-hand tool panel (before the categories dialog shows).
    void CerrarHerramientas();

    QString CurrentQuery;
    int order = 0;
    QList<int> IndiceCategorias;

private:
    void Activado();
    void Imprimir();

    zant::backoffice::TRejillaFinanzas* Grid;
    zant::ui::SlidingPanel* SVTools;
    QAction* AcModificarReporte;
    QAction* AcCategorias;
    QPushButton* BtnImprimir;
    QPushButton* BtnActualizar;
    QLineEdit* TxtId;
    QLineEdit* TxtTitulo;
    QCheckBox* ChkTodasFechas;
    QDateEdit* Fecha1;
    QDateEdit* Fecha2;
    QCheckBox* ChkTodasCategorias;
    QListWidget* CmbCategorias;
    QLineEdit* txtcantidadde;
    QLineEdit* TxtCantidadA;
    QLineEdit* TxtDescripcion;
    QRadioButton* RbTodos;
    QRadioButton* RbEgreso;
    QRadioButton* RbIngreso;
};
