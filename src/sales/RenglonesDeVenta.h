#pragma once

// Line editing over the sale's grid as text cells: row 0 is the header, the last row is always
// the empty entry row, the sale's lines are the rows between. The screen's grid hands itself in
// through TRejillaDeVenta; these rules change cells and rows only, and the screen recomputes the
// sale afterwards.

#include <QString>

#include <optional>

namespace zant::sales {

// The columns line editing reads and writes.
namespace ColumnaVenta {
inline constexpr int Numero = 0;
inline constexpr int Cantidad = 1;
inline constexpr int Producto = 2;
inline constexpr int Precio = 3;
inline constexpr int Total = 4;
inline constexpr int Codigo = 5;
inline constexpr int Columna6 = 6;
inline constexpr int PrecioBruto = 7;
inline constexpr int Id = 8;
inline constexpr int Oferta = 9;
inline constexpr int Descuento = 10;
inline constexpr int Recarga = 11;
inline constexpr int Cuantas = 12;
} // namespace ColumnaVenta

class TRejillaDeVenta
{
public:
    virtual ~TRejillaDeVenta() = default;
    virtual int Filas() const = 0; // header and entry row included
    virtual QString Celda(int fila, int columna) const = 0;
    virtual void PonerCelda(int fila, int columna, const QString& texto) = 0;
    // One empty row more at the end, or the last one less.
    virtual void AgregarFila() = 0;
    virtual void QuitarUltimaFila() = 0;
};

// The kind of a line by its column 8 and 11.
bool EsRenglonDeRecarga(const TRejillaDeVenta& rejilla, int fila);   // a phone top-up
bool EsRenglonDeMonedero(const TRejillaDeVenta& rejilla, int fila);  // "000" or "000s"
bool EsRenglonDeDescuento(const TRejillaDeVenta& rejilla, int fila); // "Descuento -->"
bool EsRenglonGenerico(const TRejillaDeVenta& rejilla, int fila);    // "0", "00", "00s"
// "+1", "-1" and the quantity editor leave these lines alone.
bool CantidadFija(const TRejillaDeVenta& rejilla, int fila);

// The quantities of every line of the product, the line `salvo` left out.
double CantidadDelProducto(const TRejillaDeVenta& rejilla, const QString& id, int salvo = -1);
// Column 7 of every line of the product.
void PonerPrecioDelProducto(TRejillaDeVenta& rejilla, const QString& id, double precio);

// Removes a line: the rows below move up over columns 1 to the last (column 0 keeps its
// numbering). A line an offer consumed takes its offer's discount line with it, and the offer's
// other lines lose their mark; the product's remaining lines are priced again by their total
// quantity from Precio1. False, with nothing changed, when the line has no quantity.
bool QuitarRenglon(TRejillaDeVenta& rejilla, int fila);

// The complimentary line that cancels a complimentary wallet top-up of `monto` (the text typed),
// in the entry row; a new entry row follows. Returns its row.
int AgregarCortesiaMonedero(TRejillaDeVenta& rejilla, const QString& monto);

} // namespace zant::sales
