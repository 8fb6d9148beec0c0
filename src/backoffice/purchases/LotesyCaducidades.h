#pragma once

// "Captura de Lotes y Caducidades": the lots of one product with their expiry dates, asked for
// when a purchase of a product sold by lots is saved. It closes only once at least one lot is
// captured, and hands the lots to the purchase, which stores them with itself.

#include "backoffice/purchases/Compra.h"

#include <QDialog>

#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFrmLotesyCaducidades : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmLotesyCaducidades(QWidget* parent = nullptr);

    // The grid empty: titles and one empty row.
    void IniciaGrid();
    // The lots of the product, captured by the user (at least one).
    std::vector<zant::backoffice::TLote> Capturar(const zant::backoffice::TProductoDeCompra& producto);
    std::vector<zant::backoffice::TLote> Lotes() const;

public slots:
    void reject() override;

private:
    void Agregar();
    void Guardar();

    QLabel* TxtId;
    QLabel* TxtProducto;
    QLabel* TxtCodBarras;
    QLineEdit* TxtLote;
    QDateEdit* CmbFecha;
    QPushButton* BtnAgregar;
    QPushButton* BtnGuardar;
    QPushButton* BtnLimpiar;
    QTableWidget* Grid;
};

extern TFrmLotesyCaducidades* FrmLotesyCaducidades;
