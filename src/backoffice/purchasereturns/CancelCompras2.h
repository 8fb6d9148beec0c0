#pragma once

// "Cancelar Compras": the stored purchases, newest first, and "Cancelar Compra" on the one
// chosen (GuardadoCancelacionCompra). Created once at start-up and shown modally from the
// purchase screen's "Historial" and the main window's "Cancelaciones"; it lists the purchases
// again each time it is activated. Esc closes it.

#include <QDialog>

class QPushButton;
class QTableWidget;

class TFrmCancelCompras2 : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCancelCompras2(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void FormActivate();
    void Listar();
    void BtnCancelarCompraClick();
    int CompraElegida() const; // 0: none

    QTableWidget* GridCompras;
    QPushButton* BtnCancelarCompra;
};

extern TFrmCancelCompras2* FrmCancelCompras2;
