#pragma once

// A code handed to the sale in progress, read once at its door (TVentaEnCurso::AgregarCodigo)
// into what it is: a quantity before "*", then a weighed article's label or a product code
// (products/CodigoLeido.h, what the price checker reads too), or one of the codes only the sale
// knows: a wallet card, a delivery note "RR<n>RR", a customer "CC<Id>CC", a wallet top-up ("000",
// "000s") or a generic article ("0", "00", "00s"). The sale's steps then go by its kind and never
// parse the text again. The layouts come from the session (settings PLU…, Mon…, ConfEAN13).
//
//     const TCodigoDeVenta leido = LeerCodigoDeVenta(TFormatosDeCodigo::DeLaSesion(), "3*7501");
//     // leido.Clase == TCodigoDeVenta::TClase::Producto, *leido.Cantidad == 3,
//     // leido.Producto.Producto.Texto == "7501"

#include "products/CodigoLeido.h"
#include "sales/ReglasVenta.h"

#include <QString>

#include <optional>

namespace zant::sales {

// The layouts the sale reads codes with.
struct TFormatosDeCodigo
{
    products::TFormatosDeEtiqueta Etiquetas;
    TFormatoMonedero Monedero;

    static TFormatosDeCodigo DeLaSesion();
};

struct TCodigoDeVenta
{
    enum class TClase {
        Vacio,           // nothing typed
        CantidadErronea, // the text before "*" is not a number
        Monedero,        // a wallet card: Codigo
        Remision,        // a delivery note: Remision
        Cliente,         // a customer: Cliente, the text between the marks
        AbonoMonedero,   // a wallet top-up; SinCosto for "000s"
        Generico,        // a generic article; SinIva for "0", PrecioSinIva for "00s"
        Producto,        // Producto: a product code or a label
    };

    TClase Clase = TClase::Vacio;
    // The quantity before "*" (ConPrefijo), rounded to three decimals.
    bool ConPrefijo = false;
    std::optional<double> Cantidad;
    // "0" or "00" (after the quantity): the generic codes a right withholds.
    bool GenericoRetenible = false;
    // The code after the quantity and the label; what a refusal or a line shows.
    QString Codigo;
    products::TCodigoLeido Producto;
    int Remision = 0;
    QString Cliente;
    bool SinCosto = false;
    bool SinIva = false;
    bool PrecioSinIva = false;
};

TCodigoDeVenta LeerCodigoDeVenta(const TFormatosDeCodigo& formatos, const QString& codigo);

} // namespace zant::sales
