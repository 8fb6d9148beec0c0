#include "sales/ReglasVenta.h"

#include "platform/text/Delphi.h"
#include "platform/text/Rounding.h"

namespace zant::sales {

namespace {

// `n` characters from the 1-based position, empty when they are not all there.
QString trozo(const QString& codigo, int posicion, int n)
{
    if (posicion < 1 || n < 0 || posicion - 1 + n > codigo.size())
        return {};
    return codigo.mid(posicion - 1, n);
}

bool sonDigitos(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

std::optional<int> ModuloDeNivel(int nivel, int posicion)
{
    if (nivel < 0 || nivel >= NivelesDePrecio || posicion < 0 || posicion > AlmacenesConPermiso)
        return std::nullopt;
    if (posicion == 0)
        return core::ModPrecioEnAlmacenPrincipal(nivel + 1);
    return core::ModPrecioEnAlmacen(nivel + 1, posicion);
}

TPrecioDeVenta PrecioDeLinea(const TPreciosDeLista& precios, int nivel, double acumulada, bool conMayoreo)
{
    TPrecioDeVenta precio{precios.Precio.at(static_cast<size_t>(nivel)), false};
    if (!conMayoreo)
        return precio;
    for (size_t k = 1; k < NivelesDePrecio; ++k)
        if (precios.Mayoreo[k] && acumulada >= precios.MayoreoCantidad[k])
            precio = {precios.Precio[k], true};
    return precio;
}

double PrecioActualizado(const TPreciosDeLista& precios, int nivel, double acumulada)
{
    double precio = precios.Precio.at(static_cast<size_t>(nivel));
    for (size_t k = static_cast<size_t>(nivel) + 1; k < NivelesDePrecio; ++k)
        if (k >= 1 && precios.Mayoreo[k] && precios.MayoreoCantidad[k] <= acumulada)
            precio = precios.Precio[k];
    return precio;
}

void TTotalesVenta::Sumar(const TPartida& partida)
{
    PartidasSubTotal += partida.Subtotal;
    PartidasIVA += text::roundHalfAway2(partida.IVACantidad);
    PartidasIEPS += text::roundHalfAway2(partida.IEPSCantidad);
    PartidasISH += text::roundHalfAway2(partida.ISHCantidad);
    DescuentoCant += partida.DescuentoCantidad;
    Total = text::roundHalfAway2(PartidasIVA) + PartidasSubTotal + text::roundHalfAway2(PartidasIEPS) +
            text::roundHalfAway2(PartidasISH);
}

QString TextoDolares(double total, double tipoCambio)
{
    if (tipoCambio <= 0)
        tipoCambio = 1;
    return text::FormatMoney(total / tipoCambio + 0.005) + QStringLiteral(" Dólares");
}

std::optional<TPrefijoDeCantidad> SepararCantidad(const QString& codigo)
{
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
    if (codigo.size() < 2 * marca.size() || !codigo.startsWith(marca) || !codigo.endsWith(marca))
        return std::nullopt;
    return codigo.mid(marca.size(), codigo.size() - 2 * marca.size());
}

std::optional<TEtiquetaLeida> LeerEtiqueta(const TFormatoEtiqueta& formato, const QString& codigo)
{
    if (formato.Longitud <= 0 || codigo.size() != formato.Longitud)
        return std::nullopt;
    const QString identificador = trozo(codigo, 1, formato.IdentificadorLong);
    if (formato.IdentificadorNumerico) {
        // Compared as a number, so "020" is the identifier 20; a prefix that is no number never
        // matches.
        bool numero = false;
        const int valor = identificador.toInt(&numero);
        if (!sonDigitos(identificador) || !numero || valor != formato.Identificador.toInt())
            return std::nullopt;
    } else if (identificador.isEmpty() || identificador != formato.Identificador) {
        return std::nullopt;
    }
    const QString enteros = trozo(codigo, formato.PesoPosicion, formato.PesoEnteros);
    const QString decimales =
        trozo(codigo, formato.PesoPosicion + formato.PesoEnteros, formato.PesoLongitud - formato.PesoEnteros);
    const QString producto = trozo(codigo, formato.PLUPosicion, formato.PLULongitud);
    double peso = 0;
    if (producto.isEmpty() || !sonDigitos(enteros + decimales) ||
        !text::TryStrToFloat(enteros + QLatin1Char('.') + decimales, peso))
        return std::nullopt;
    return TEtiquetaLeida{producto, text::roundHalfAway(peso, 3)};
}

std::optional<TEtiquetaLeida> LeerEtiquetas(const QList<TFormatoEtiqueta>& formatos, const QString& codigo)
{
    std::optional<TEtiquetaLeida> leida;
    for (const TFormatoEtiqueta& formato : formatos)
        if (auto esta = LeerEtiqueta(formato, leida ? leida->Codigo : codigo))
            leida = esta;
    return leida;
}

bool EsTarjetaMonedero(const TFormatoMonedero& formato, const QString& codigo)
{
    if (!formato.Activo || formato.Longitud <= 0 || codigo.size() != formato.Longitud)
        return false;
    const QString identificador = trozo(codigo, formato.PosicionIdentificador, formato.LongitudIdentificador);
    return !identificador.isEmpty() && identificador == formato.Identificador;
}

bool EsLineaEspecial(const QString& columna8)
{
    static const QStringList especiales{QStringLiteral("0"),   QStringLiteral("00"),  QStringLiteral("00s"),
                                        QStringLiteral("000"), QStringLiteral("000s"), QStringLiteral("-1")};
    return especiales.contains(columna8);
}

bool EsCodigoGenerico(const QString& codigo)
{
    return codigo == QLatin1String("0") || codigo == QLatin1String("00");
}

} // namespace zant::sales
