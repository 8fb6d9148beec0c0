#pragma once

// Offers at the sale: when a new line is added, the offers in force that include its product are
// tried by priority; a complete one marks the lines it consumed (column 9) and adds a discount
// line. Lines marked once never count again.

#include <QDateTime>
#include <QList>

#include <functional>

namespace zant::sales {

class TRejillaVenta;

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

// Tries the offers on the grid. `contador` is the number of the next application (the screen's
// ContadorOfertas); after each discount line written and appended, `trasDescuento` runs (focus,
// quantity box, recomputation) and the counter grows. Returns the discount lines written.
int AplicarOfertas(TRejillaVenta& rejilla, const QList<TOfertaDeVenta>& ofertas, double iva, int& contador,
                   const std::function<void()>& trasDescuento);

// Empties column 9 of every line that holds the application number `oferta`.
void ReseteaOfertas(TRejillaVenta& rejilla, int oferta);

} // namespace zant::sales
