#pragma once

// The order screen's grid: the ten columns over this workstation's capture. Quantity, supplier
// code, name and cost are edited in place; an edited row is stored as soon as its cell is
// committed and then announced (RenglonGuardado), so that the screen re-reads the capture.

#include "backoffice/purchaseorders/CapturaOrdenDeCompra.h"

#include <QAbstractTableModel>

class QTableView;

namespace zant::backoffice {

class TRejillaOrdenDeCompra : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumnaOrden {
        ColCantidad,
        ColExistencia,
        ColMaximo,
        ColCodigoDeProveedor,
        ColFamilia,
        ColProducto,
        ColCodigoInterno,
        ColCodigoDeBarras,
        ColCosto,
        ColImporte,
        ColumnasOrden
    };

    TRejillaOrdenDeCompra(TCapturaOrdenDeCompra& captura, QObject* parent = nullptr);

    // Reads the capture again.
    void Leer();
    const QList<TRenglonOrden>& Renglones() const { return renglones_; }
    // The text a cell shows.
    QString Texto(int fila, int columna) const;
    // Shows the model in `vista` with its widths and the editors of its cells.
    void MostrarEn(QTableView* vista);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void RenglonGuardado();

private:
    TCapturaOrdenDeCompra& captura_;
    QList<TRenglonOrden> renglones_;
};

} // namespace zant::backoffice
