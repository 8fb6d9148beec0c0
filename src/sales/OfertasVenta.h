#pragma once

// Offers at the sale: when a new line is added, the offers in force that include its product are
// tried by priority; a complete one marks the lines it consumed (their Oferta) and adds a discount
// line. Lines marked once never count again.

#include "sales/RenglonVenta.h"

#include <QDateTime>
#include <QList>

#include <vector>

namespace zant::sales {

struct TOfertaDeVenta
{
    struct TLinea
    {
        int Producto = 0;
        double Requerida = 0;
    };
    int Id = 0;
    double Descuento = 0; // money taken off per application
    double Cantidad = 0;  // total quantity over the products; 0 or less: each product's own
    bool PrimeroGravable = false; // the first product of the offer bears IVA
    QList<TLinea> Lineas;
};

// The offers in force at `ahora` that include the product, lowest priority first, with their
// lines (main connection).
QList<TOfertaDeVenta> OfertasDelProducto(int producto, const QDateTime& ahora);

// Tries the offers on the lines: marks the lines each complete offer consumes and returns its
// discount lines, in order, for the sale to append (unpriced). `contador` is the number of the
// next application, and grows with each.
QList<TRenglonVenta> AplicarOfertas(std::vector<TRenglonVenta>& lineas, const QList<TOfertaDeVenta>& ofertas, double iva,
                                    int& contador);

// Takes the mark `oferta` off every line that holds it.
void ReseteaOfertas(std::vector<TRenglonVenta>& lineas, int oferta);

} // namespace zant::sales
