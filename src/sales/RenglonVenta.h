#pragma once

// One line of the sale in progress (sales/VentaEnCurso.h) as numbers, and the codes of the
// special lines.

#include "products/Partida.h"

#include <QString>

#include <optional>

namespace zant::sales {

// The kinds of a special line by its code.
inline constexpr char CodigoGenericoSinIva[] = "0";
inline constexpr char CodigoGenericoConIva[] = "00";
inline constexpr char CodigoGenericoSinIvaTecleado[] = "00s"; // the price typed excludes IVA
inline constexpr char CodigoAbonoMonedero[] = "000";
inline constexpr char CodigoAbonoSinCosto[] = "000s";
inline constexpr char CodigoRecarga[] = "-1"; // a phone top-up or bill payment

// Offer discount lines read so.
inline constexpr char DescripcionDescuento[] = "Descuento -->";

// One line of the sale.
struct TRenglonVenta
{
    QString Codigo;          // the product Id, or the kind of a special line (above)
    int Producto = 0;        // the product's Id; 0 on a special line
    QString Nombre;          // as shown and printed
    double Cantidad = 0;
    double PrecioBruto = 0;  // unit price before discount and taxes; negative on a discount line
    double Descuento = 0;    // percent
    QString CodigoExterno;   // "Id/barcode"; "0" on special lines; empty on top-ups
    std::optional<double> Existencia; // the product's stock in the sale's warehouse when written
    std::optional<int> Oferta; // the offer application that consumed the line or produced it
    int Movimiento = 0;      // a top-up line's movement (Tbl_Rec_Movimientos), 0 on any other
    bool Kit = false;        // a kit: its stock is its parts'
    TPartida Partida;        // as last priced: unit price with taxes, total, the taxes
    quint64 Revision = 0;    // changes whenever what prices the line changes (kept by the sale)

    bool EsRecarga() const { return Movimiento != 0; }
    bool EsAbonoMonedero() const
    {
        return Codigo == QLatin1String(CodigoAbonoMonedero) || Codigo == QLatin1String(CodigoAbonoSinCosto);
    }
    bool EsDescuentoDeOferta() const { return Nombre.startsWith(QLatin1String(DescripcionDescuento)); }
    bool EsGenerico() const
    {
        return Codigo == QLatin1String(CodigoGenericoSinIva) || Codigo == QLatin1String(CodigoGenericoConIva) ||
               Codigo == QLatin1String(CodigoGenericoSinIvaTecleado);
    }
    // "+1", "-1" and the quantity editor leave these lines alone.
    bool CantidadFija() const { return EsRecarga() || EsAbonoMonedero() || EsDescuentoDeOferta(); }
};

} // namespace zant::sales
