#pragma once

// The sale's rules that need neither widgets nor a database: the price-level rights per
// warehouse, the list and wholesale prices, the totals and the codes a cashier scans. The sales
// screen (sales/Ventas.h) feeds them what it reads.

#include "core/Modulos.h"
#include "products/Partida.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace zant::sales {

// ---- Price levels ----

inline constexpr int NivelesDePrecio = 5; // "Precio 1" .. "Precio 5", combo items 0 .. 4
// Warehouses after this position of the name-ordered list are not restricted by any module.
using core::AlmacenesConPermiso;

// The module that lets the user sell at `nivel` (0 .. 4) from the warehouse at `posicion` of the
// name-ordered list (1 .. 20), or from the principal warehouse (posicion 0). None for a position
// after the twentieth: those warehouses are never refused.
std::optional<int> ModuloDeNivel(int nivel, int posicion);

// The list prices of a product with its wholesale levels; index 0 is "Precio 1".
struct TPreciosDeLista
{
    std::array<double, NivelesDePrecio> Precio{};
    std::array<bool, NivelesDePrecio> Mayoreo{};           // index 0 unused
    std::array<double, NivelesDePrecio> MayoreoCantidad{}; // index 0 unused
};

struct TPrecioDeVenta
{
    double Precio = 0;
    bool Mayoreo = false; // a wholesale level replaced the list price
};

// The price of a new line: the level's list price; with `conMayoreo` (no customer level of its
// own), every wholesale level 2 .. 5 whose threshold the accumulated quantity reaches replaces it,
// the last one reached winning.
TPrecioDeVenta PrecioDeLinea(const TPreciosDeLista& precios, int nivel, double acumulada, bool conMayoreo);
// The price "Actualizar Precios" gives an existing line: only the wholesale levels above the
// selected one count. `acumulada` is what the lines of the product hold.
double PrecioActualizado(const TPreciosDeLista& precios, int nivel, double acumulada);

// ---- Totals ----

struct TTotalesVenta
{
    double Total = 0;
    double DescuentoCant = 0;
    double PartidasSubTotal = 0;
    double PartidasIVA = 0;
    double PartidasIEPS = 0;
    double PartidasISH = 0;

    // Adds a line: each tax amount rounded to the money format first, the total made again
    // from the rounded tax sums.
    void Sumar(const TPartida& partida);
};

// The dollar total: the peso total at the exchange rate, half a cent added so that a customer
// paying in dollars never falls short, as currency text followed by " Dólares".
QString TextoDolares(double total, double tipoCambio);

// ---- Codes ----

// "3*7501" -> quantity 3 and code "7501". None without a "*"; `Cantidad` is empty when the text
// before it is not a number.
struct TPrefijoDeCantidad
{
    std::optional<double> Cantidad;
    QString Codigo;
};
std::optional<TPrefijoDeCantidad> SepararCantidad(const QString& codigo);

// The text between two marks ("RR15RR" with "RR" -> "15"), none when the code is not so framed.
std::optional<QString> EntreMarcas(const QString& codigo, const QString& marca);

// A wallet card: a code of the configured length with the identifier at its position.
struct TFormatoMonedero
{
    bool Activo = false;
    int Longitud = 0;
    int PosicionIdentificador = 0; // 1-based
    int LongitudIdentificador = 0;
    QString Identificador;
};
bool EsTarjetaMonedero(const TFormatoMonedero& formato, const QString& codigo);

// The kinds of a special line in grid column 8.
bool EsLineaEspecial(const QString& columna8);
// "0" and "00": the generic codes that core::ModSinProductoGenerico withholds.
bool EsCodigoGenerico(const QString& codigo);

} // namespace zant::sales
