/*
 * Decides the price of a line, adds lines into the sale's totals and takes apart the codes typed
 * or scanned. The functions work on values handed to them; the running state is TTotalesVenta,
 * which grows line by line through Sumar. Codes that do not have the expected shape come back as
 * an empty optional or false, not as an error.
 */
#include "sales/ReglasVenta.h"

#include "platform/text/Delphi.h"
#include "platform/text/Rounding.h"

namespace zant::sales {

std::optional<int> ModuloDeNivel(int nivel, int posicion)
{
    // An empty result also covers a level outside 0 to 4, not just a warehouse without a module.
    // Position AlmacenesConPermiso itself still has one.
    if (nivel < 0 || nivel >= NivelesDePrecio || posicion < 0 || posicion > AlmacenesConPermiso)
        return std::nullopt;
    if (posicion == 0)
        return core::ModPrecioEnAlmacenPrincipal(nivel + 1);
    return core::ModPrecioEnAlmacen(nivel + 1, posicion);
}

TPrecioDeVenta PrecioDeLinea(const TPreciosDeLista& precios, int nivel, double acumulada, bool conMayoreo)
{
    // at() throws for a level outside the array; a negative one becomes a huge index and throws
    // too.
    TPrecioDeVenta precio{precios.Precio.at(static_cast<size_t>(nivel)), false};
    if (!conMayoreo)
        return precio;
    // Starts at index 1 whatever nivel is, and goes by position, not by the lowest price. With
    // thresholds 10 and 50 at indexes 1 and 2, 20 units take Precio[1] and 60 take Precio[2].
    for (size_t k = 1; k < NivelesDePrecio; ++k)
        if (precios.Mayoreo[k] && acumulada >= precios.MayoreoCantidad[k])
            precio = {precios.Precio[k], true};
    return precio;
}

double PrecioActualizado(const TPreciosDeLista& precios, int nivel, double acumulada)
{
    double precio = precios.Precio.at(static_cast<size_t>(nivel));
    // Unlike PrecioDeLinea, starts after the selected level: with nivel 2 just indexes 3 and 4 can
    // replace the price.
    for (size_t k = static_cast<size_t>(nivel) + 1; k < NivelesDePrecio; ++k)
        if (k >= 1 && precios.Mayoreo[k] && precios.MayoreoCantidad[k] <= acumulada)
            precio = precios.Precio[k];
    return precio;
}

void TTotalesVenta::Sumar(const TPartida& partida)
{
    PartidasSubTotal += partida.Subtotal;
    // Rounding per line makes the sum match the amounts of the lines: three taxes of 0.333 add up
    // to 0.99, not 1.00.
    PartidasIVA += text::roundHalfAway2(partida.IVACantidad);
    PartidasIEPS += text::roundHalfAway2(partida.IEPSCantidad);
    PartidasISH += text::roundHalfAway2(partida.ISHCantidad);
    DescuentoCant += partida.DescuentoCantidad;
    // Rounds the tax sums again to drop the binary noise that adding doubles leaves. The discount
    // is tallied apart and does not enter the total.
    Total = text::roundHalfAway2(PartidasIVA) + PartidasSubTotal + text::roundHalfAway2(PartidasIEPS) +
            text::roundHalfAway2(PartidasISH);
}

QString TextoDolares(double total, double tipoCambio)
{
    // Without a usable rate the total is shown undivided, which also avoids a division by zero.
    if (tipoCambio <= 0)
        tipoCambio = 1;
    // 100 at 30 is 3.3333; the half cent makes it 3.3383, which to two decimals is 3.34 and not
    // 3.33.
    return text::FormatMoney(total / tipoCambio + 0.005) + QStringLiteral(" Dólares");
}

std::optional<TPrefijoDeCantidad> SepararCantidad(const QString& codigo)
{
    // The first asterisk splits, so "2*3*75" gives quantity 2 and code "3*75".
    const qsizetype asterisco = codigo.indexOf(u'*');
    if (asterisco < 0)
        return std::nullopt;
    TPrefijoDeCantidad prefijo;
    prefijo.Codigo = codigo.mid(asterisco + 1);
    double cantidad = 0;
    if (text::TryStrToFloat(codigo.left(asterisco), cantidad))
        prefijo.Cantidad = text::roundHalfAway(cantidad, 3);
    return prefijo;
}

std::optional<QString> EntreMarcas(const QString& codigo, const QString& marca)
{
    // The length test keeps the marks from overlapping: "RRR" starts and ends with "RR" but is too
    // short. "RRRR" is framed and gives an empty text.
    if (codigo.size() < 2 * marca.size() || !codigo.startsWith(marca) || !codigo.endsWith(marca))
        return std::nullopt;
    return codigo.mid(marca.size(), codigo.size() - 2 * marca.size());
}

bool EsTarjetaMonedero(const TFormatoMonedero& formato, const QString& codigo)
{
    if (!formato.Activo || formato.Longitud <= 0 || codigo.size() != formato.Longitud)
        return false;
    // The identifier's places must all be there.
    const int desde = formato.PosicionIdentificador - 1;
    const int largo = formato.LongitudIdentificador;
    if (desde < 0 || largo <= 0 || desde + largo > codigo.size())
        return false;
    // An Identificador whose length differs from LongitudIdentificador can never match. Position 3
    // with length 2 compares the third and fourth characters.
    return QStringView(codigo).mid(desde, largo) == formato.Identificador;
}

bool EsLineaEspecial(const QString& columna8)
{
    static const QStringList especiales{QStringLiteral("0"),   QStringLiteral("00"),  QStringLiteral("00s"),
                                        QStringLiteral("000"), QStringLiteral("000s"), QStringLiteral("-1")};
    // Compares the exact text, not the number, so "0000" is not special.
    return especiales.contains(columna8);
}

bool EsCodigoGenerico(const QString& codigo)
{
    return codigo == QLatin1String("0") || codigo == QLatin1String("00");
}

} // namespace zant::sales
