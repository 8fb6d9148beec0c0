#pragma once

// The rules of editing the sale's lines that read the catalogue but no widget: the wholesale
// level price for a quantity, the stock check for a quantity, and the unit price kept when a
// price with taxes is typed.

#include "sales/ReglasVenta.h"

#include <QString>

#include <optional>

namespace zant::sales {

// What line editing reads of a product (tbl_app_productos, active rows).
struct TProductoDeRenglon
{
    int Id = 0;
    QString Nombre;
    TPreciosDeLista Precios;
    double Existencia = 0;
    int TipoProducto = 0;
    bool Grabable = false;
    double IEPS = 0;
    double ISH = 0;

    bool TieneMayoreo() const
    {
        return Precios.Mayoreo[1] || Precios.Mayoreo[2] || Precios.Mayoreo[3] || Precios.Mayoreo[4];
    }
};

inline constexpr int TipoKit = 3;
inline constexpr int TipoServicio = 5;

// The active product of that Id; none for a special code or a product that is not there.
std::optional<TProductoDeRenglon> ProductoDeRenglon(const QString& id);

// The price of the chosen level (1 to 5, 0 = none chosen: price 0) for a total quantity, raised to
// each higher wholesale level whose flag is set and whose threshold the quantity reaches. None
// when the product has no wholesale level: the lines keep their price.
std::optional<double> PrecioDeNivel(const TProductoDeRenglon& producto, int nivelElegido, double cantidad);
// The same after a line is removed: from Precio1 whatever level is chosen.
std::optional<double> PrecioDeNivelAlQuitar(const TProductoDeRenglon& producto, double cantidad);

// The sale's warehouse: 0 is the principal, otherwise the chosen one (the "Almacén" switch on).
struct TAlmacenDeVenta
{
    bool Elegido = false;
    int Id = 0;
};

extern const QString MensajeSinExistenciaInsumo; // followed by the part's name
extern const QString MensajeSinExistenciaAlmacen;
extern const QString MensajeSinExistencia;

// Why the product cannot be sold in that total quantity, or none. Nothing is checked when
// ConfInventarios is not 0, nor for a service. A kit's parts are checked in the sale's warehouse,
// as code entry checks them.
struct TFaltaDeExistencia
{
    QString Mensaje;
    bool EsInsumo = false; // the code box takes the focus after it, else the quantity box
};
std::optional<TFaltaDeExistencia> FaltaDeExistencia(const TProductoDeRenglon& producto, double cantidad,
                                                    const TAlmacenDeVenta& almacen, int confInventarios);

// The unit gross price of a price typed with taxes: IVA taken out for a taxable product or a
// generic or phone top-up line (codes "00", "00s", "-1"), then IEPS and ISH together; the typed
// price itself when prices are typed without IVA (ConfPrecioEspecialSIVA "1"). Kept as number
// text keeps it. Throws text::EConvertError for text that is not a number.
double PrecioSinImpuestos(const QString& tecleado, const QString& codigoDeRenglon,
                           const std::optional<TProductoDeRenglon>& producto, double ivaConf,
                           const QString& confPrecioEspecialSIVA);

// The text of the complimentary line that cancels a complimentary wallet top-up.
extern const QString CaptionCortesiaMonedero;

} // namespace zant::sales
