#pragma once

// The purchase's grid: its 15 columns over the purchase being captured, the cells a user edits
// (quantity, invoiced cost and the five prices) handed to the purchase as numbers, and the red
// background of a line whose price 1 is below its suggested price.

#include "backoffice/purchases/CompraEnCurso.h"
#include "core/RejillaDeDocumento.h"

class QTableView;

namespace zant::backoffice {

class TRejillaCompra : public core::TRejillaDeDocumento
{
    Q_OBJECT

public:
    enum TColumnaCompra {
        ColCodigo = 1,
        ColProducto = 2,
        ColCantidad = 3,
        ColCostoFactura = 4,
        ColTotalFactura = 5,
        ColCostoReal = 6,
        ColPrecio1 = 7,
        ColSugerido = 8,
        ColPrecio2 = 9,
        ColPrecio5 = 12,
        ColCodigoDeBarras = 13,
        ColCodigoProveedor = 14,
    };
    static const QColor Rojo;

    explicit TRejillaCompra(TCompraEnCurso& compra, QObject* parent = nullptr);

    int Lineas() const override { return compra_.Lineas(); }
    static bool Editable(int columna);
    // Shows the model in `vista` with the widths of the grid and the editors of its cells.
    void MostrarCompraEn(QTableView* vista);

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QVariant Valor(int linea, int columna) const override;
    static int Nivel(int columna);

    TCompraEnCurso& compra_;
};

} // namespace zant::backoffice
