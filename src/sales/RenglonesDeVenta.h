#pragma once

// Line editing over the sale's grid (sales/RejillaVenta.h): row 0 is the header, the last row is
// always the empty entry row, the sale's lines are the rows between. These rules change cells and
// rows only; the screen recomputes the sale afterwards.

#include <QString>

namespace zant::sales {

class TRejillaVenta;

// The kind of a line by its columns 8 and 11.
bool EsRenglonDeRecarga(const TRejillaVenta& rejilla, int fila);   // a phone top-up
bool EsRenglonDeMonedero(const TRejillaVenta& rejilla, int fila);  // "000" or "000s"
bool EsRenglonDeDescuento(const TRejillaVenta& rejilla, int fila); // "Descuento -->"
bool EsRenglonGenerico(const TRejillaVenta& rejilla, int fila);    // "0", "00", "00s"
// "+1", "-1" and the quantity editor leave these lines alone.
bool CantidadFija(const TRejillaVenta& rejilla, int fila);

// The quantities of every line of the product, the line `salvo` left out.
double CantidadDelProducto(const TRejillaVenta& rejilla, const QString& id, int salvo = -1);
// Column 7 of every line of the product.
void PonerPrecioDelProducto(TRejillaVenta& rejilla, const QString& id, double precio);

// Removes a line: the rows below move up over columns 1 to the last (column 0 keeps its
// numbering). A line an offer consumed takes its offer's discount line with it, and the offer's
// other lines lose their mark; the product's remaining lines are priced again by their total
// quantity from Precio1. False, with nothing changed, when the line has no quantity.
bool QuitarRenglon(TRejillaVenta& rejilla, int fila);

// The complimentary line that cancels a complimentary wallet top-up of `monto` (the text typed),
// in the entry row; a new entry row follows. Returns its row.
int AgregarCortesiaMonedero(TRejillaVenta& rejilla, const QString& monto);

} // namespace zant::sales
