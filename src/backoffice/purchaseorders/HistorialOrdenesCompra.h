#pragma once

// "Historial Órdenes de Compra": the stored purchase orders, newest first, with the lines of the
// one chosen. Created once at start-up and shown modally. Opened from the order screen (kind 1) it
// reprints, deletes or loads an order back into that screen's capture; opened from the purchase
// screen (kind 2) it turns the order's lines into the purchase's. It lists the orders again each
// time it is shown; Esc closes it.

#include <QDialog>

class QPushButton;
class QTableWidget;
class TFrmCompras;
class TFrmOrdenDeCompra;

class TFrmHistorialOrdenesCompra : public QDialog
{
    Q_OBJECT

public:
    enum TVentana { DesdeOrden = 1, DesdeCompras = 2 };

    explicit TFrmHistorialOrdenesCompra(QWidget* parent = nullptr);

    // The opener, set before the dialog is shown: the order screen (kind 1) or the purchase
    // screen (kind 2).
    void AbiertoDesde(TFrmOrdenDeCompra* padre);
    void AbiertoDesde(TFrmCompras* padre2);
    int Ventana() const { return ventana_; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Listar();
    void MostrarDetalle();
    int OrdenElegida() const; // 0: none
    void Reimprimir();
    void Borrar();
    void Cargar();

    int ventana_ = DesdeOrden;
    TFrmOrdenDeCompra* Padre = nullptr;
    TFrmCompras* Padre2 = nullptr;

    QTableWidget* GridOrdenes;
    QTableWidget* GridDetalle;
    QPushButton* BtnReimprimir;
    QPushButton* BtnBorrar;
    QPushButton* BtnCargar;
};

extern TFrmHistorialOrdenesCompra* FrmHistorialOrdenesCompra;
