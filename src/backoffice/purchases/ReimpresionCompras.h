#pragma once

// "Reimpresión Compras": the stored purchases with their lines, filtered by document, supplier or
// period. "&Reimprimir" shows a purchase's voucher again; opened by the labels screen, "&Cargar"
// hands it the chosen purchase's lines instead. Created at start-up; each opening reads the list
// again under the filter last applied (ListaReimpresionCompras.h).

#include "backoffice/purchases/ListaReimpresionCompras.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFrmReimpresionCompras : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmReimpresionCompras(QWidget* parent = nullptr);

    // Shows the dialog modally with "&Reimprimir".
    void Reimprimir();
    // Shows the dialog modally for `padre` (the labels screen) with "&Cargar": the lines of the
    // purchase chosen with it; none when the dialog was closed otherwise.
    std::optional<QList<zant::backoffice::TLineaDeCompraListada>> CargarPara(QWidget* padre);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Listar(const zant::backoffice::TFiltroDeCompras& filtro);
    void CompraCambiada();
    int CompraActual() const;
    void BtnReimprimirClick();
    void BtnCargarClick();

    // The labels screen that opened the dialog; empty otherwise.
    QPointer<QWidget> Padre;
    zant::backoffice::TFiltroDeCompras filtro_;
    QList<int> IndiceProveedores;
    QList<int> IdsDeCompras;
    std::optional<QList<zant::backoffice::TLineaDeCompraListada>> cargada_;

    QLineEdit* Edit1;
    QComboBox* CmbProveedor;
    QComboBox* CmbDias;
    QTableWidget* DBGrid1;
    QTableWidget* DBGrid2;
    QPushButton* BtnReimprimir;
    QPushButton* BtnCargar;
};

extern TFrmReimpresionCompras* FrmReimpresionCompras;
