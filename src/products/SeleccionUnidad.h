#pragma once

// The SAT unit-of-measure picker of the product catalogue.

#include "products/BusquedaProductos.h"
#include "products/ProductoEnEdicion.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

class TFrmSeleccionUnidad : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmSeleccionUnidad(QWidget* parent = nullptr);

    int Mostrar(zant::products::TProductoEnEdicion* padre);
    // The units whose name contains the box's text, by name.
    void Buscar();
    void BtnSeleccionarClick();

    zant::products::TProductoEnEdicion* Padre = nullptr;
    bool PrimeraVez = false;

private:
    QLineEdit* TxtNombre;
    QTableView* DBGrid1;

public:
    zant::products::TResultadoBusqueda* QUnidades;
private:
    QPushButton* BtnSeleccionar;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

extern TFrmSeleccionUnidad* FrmSeleccionUnidad;
