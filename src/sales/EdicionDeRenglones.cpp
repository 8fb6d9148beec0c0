/*
 * Works out prices and stock for the sale's lines, with no widget involved. ProductoDeRenglon
 * loads a snapshot of the product, and the other functions work from it, so its stock figure is as
 * old as that load. Only the stock of a chosen warehouse and the parts of a kit are queried again
 * at check time. An empty optional means "no change" for a price and "nothing lacking" for stock.
 */
#include "sales/EdicionDeRenglones.h"

#include "core/Conexiones.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Rounding.h"

namespace zant::sales {

const QString MensajeSinExistenciaInsumo = QStringLiteral("No hay existencias suficientes del insumo: ");
const QString MensajeSinExistenciaAlmacen =
    QStringLiteral("No hay suficientes productos en existencia en el almacen seleccionado, gracias!");
const QString MensajeSinExistencia = QStringLiteral("No hay suficientes productos en existencia, gracias!");
const QString CaptionCortesiaMonedero = QStringLiteral("Cortesía Abono Monedero Electrónico");

namespace {

// Without a chosen warehouse the caller's own figure is returned and no query runs. With one, a
// missing row reads as 0, and hayRenglon is what tells it apart from a stored 0.
double ExistenciaEn(int producto, const TAlmacenDeVenta& almacen, double existenciaPrincipal,
                    bool* hayRenglon = nullptr)
{
    if (!almacen.Elegido) {
        if (hayRenglon)
            *hayRenglon = true;
        return existenciaPrincipal;
    }
    const QVariant existencia = db::scalar(core::Conexion(core::CnnPrincipal),
                                           QStringLiteral("SELECT Existencia FROM Tbl_App_Existencias\n"
                                                          "WHERE Producto = :producto AND Almacen = :almacen"),
                                           {{QStringLiteral("producto"), producto}, {QStringLiteral("almacen"), almacen.Id}});
    if (hayRenglon)
        *hayRenglon = existencia.isValid();
    return existencia.toDouble();
}

} // namespace

std::optional<TProductoDeRenglon> ProductoDeRenglon(const QString& id)
{
    bool esNumero = false;
    const int numero = id.toInt(&esNumero);
    // Special line codes stop here without a query: "00" converts to 0, "-1" is negative and "00s"
    // is not a number.
    if (!esNumero || numero <= 0)
        return std::nullopt;
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT Id, Nombre, Precio1, Precio2, Precio3, Precio4, Precio5, MayoreoP2, MayoreoP3,\n"
                                     "MayoreoP4, MayoreoP5, MayoreoP2Cantidad, MayoreoP3Cantidad, MayoreoP4Cantidad,\n"
                                     "MayoreoP5Cantidad, Existencia, TipoProducto, Grabable, IEPS, ISH\n"
                                     "FROM tbl_app_productos WHERE Id = :id AND Inactivo = 0"),
                      {{QStringLiteral("id"), numero}});
    if (!q.next())
        return std::nullopt;
    TProductoDeRenglon p;
    p.Id = q.value(0).toInt();
    p.Nombre = q.value(1).toString();
    // Columns are read by position, so the SELECT order must not change. Prices start at column 2.
    // Level 1 has no wholesale flag or quantity, so that loop starts at 1: level 2 takes its flag
    // from column 7 and its quantity from column 11.
    for (int i = 0; i < NivelesDePrecio; ++i)
        p.Precios.Precio[static_cast<size_t>(i)] = q.value(2 + i).toDouble();
    for (int i = 1; i < NivelesDePrecio; ++i) {
        p.Precios.Mayoreo[static_cast<size_t>(i)] = db::readBool(q.value(6 + i));
        p.Precios.MayoreoCantidad[static_cast<size_t>(i)] = q.value(10 + i).toDouble();
    }
    p.Existencia = q.value(15).toDouble();
    p.TipoProducto = q.value(16).toInt();
    p.Grabable = db::readBool(q.value(17));
    p.IEPS = q.value(18).toDouble();
    p.ISH = q.value(19).toDouble();
    return p;
}

std::optional<double> PrecioDeNivel(const TProductoDeRenglon& producto, int nivelElegido, double cantidad)
{
    if (!producto.TieneMayoreo())
        return std::nullopt;
    // Levels count from 1 on the screen and from 0 in the price list, so level 3 is index 2. A
    // value outside the range is handled as no level chosen.
    if (nivelElegido >= 1 && nivelElegido <= NivelesDePrecio)
        return PrecioActualizado(producto.Precios, nivelElegido - 1, cantidad);
    // No level chosen: price 0 unless a wholesale level is reached.
    const TPrecioDeVenta precio = PrecioDeLinea(producto.Precios, 0, cantidad, true);
    return precio.Mayoreo ? precio.Precio : 0;
}

// Differs from PrecioDeNivel with level 0 when no threshold is reached: this gives the first
// price, the other gives 0.
std::optional<double> PrecioDeNivelAlQuitar(const TProductoDeRenglon& producto, double cantidad)
{
    if (!producto.TieneMayoreo())
        return std::nullopt;
    return PrecioDeLinea(producto.Precios, 0, cantidad, true).Precio;
}

std::optional<TFaltaDeExistencia> FaltaDeExistencia(const TProductoDeRenglon& producto, double cantidad,
                                                    const TAlmacenDeVenta& almacen, int confInventarios)
{
    if (confInventarios != 0 || producto.TipoProducto == TipoServicio)
        return std::nullopt;
    // A kit is judged by its parts, never by its own stock. The first short part in Id order is
    // the one reported. If a part goes in twice and 3 kits are asked for, 6 are needed, so a stock
    // of 5 fails and 6 passes. A part with no row in the chosen warehouse counts as 0.
    if (producto.TipoProducto == TipoKit) {
        auto partes = db::exec(core::Conexion(core::CnnPrincipal),
                               QStringLiteral("SELECT c.Componente, c.Cantidad, p.Nombre, p.Existencia\n"
                                              "FROM tbl_app_componentes c LEFT JOIN Tbl_App_Productos p ON p.Id = c.Componente\n"
                                              "WHERE c.Producto = :producto ORDER BY c.Id"),
                               {{QStringLiteral("producto"), producto.Id}});
        while (partes.next()) {
            const double existencia = ExistenciaEn(partes.value(0).toInt(), almacen, partes.value(3).toDouble());
            if (existencia < partes.value(1).toDouble() * cantidad)
                return TFaltaDeExistencia{MensajeSinExistenciaInsumo + partes.value(2).toString(), true};
        }
        return std::nullopt;
    }
    bool hayRenglon = false;
    const double existencia = ExistenciaEn(producto.Id, almacen, producto.Existencia, &hayRenglon);
    // Selling the last unit is allowed: 5 in stock minus 5 leaves 0 and passes. A product without
    // a row in the warehouse is refused whatever the quantity.
    if (!hayRenglon || existencia - cantidad < 0)
        return TFaltaDeExistencia{almacen.Elegido ? MensajeSinExistenciaAlmacen : MensajeSinExistencia, false};
    return std::nullopt;
}

// IVA comes out first, then the other two taxes. A typed 125.28 with IVA 16 and IEPS 8 becomes 108
// and then 100.
double PrecioSinImpuestos(const QString& tecleado, const QString& codigoDeRenglon,
                           const std::optional<TProductoDeRenglon>& producto, double ivaConf,
                           const QString& confPrecioEspecialSIVA)
{
    double precio = text::StrToFloat(tecleado);
    const bool lineaGenerica = codigoDeRenglon == QLatin1String("00") || codigoDeRenglon == QLatin1String("00s")
                               || codigoDeRenglon == QLatin1String("-1");
    if ((producto && producto->Grabable) || lineaGenerica)
        precio /= 1 + ivaConf / 100;
    // The rates are added before dividing, so IEPS 8 with ISH 3 divides by 1.11 and not by 1.08
    // times 1.03.
    double otros = 0;
    if (producto && producto->IEPS > 0)
        otros += producto->IEPS / 100;
    if (producto && producto->ISH > 0)
        otros += producto->ISH / 100;
    precio /= 1 + otros;
    // With the setting at "1" the divisions above are discarded and the typed number is kept,
    // rounded to 15 significant digits like the computed one.
    return text::roundSignificant15(confPrecioEspecialSIVA == QLatin1String("1") ? text::StrToFloat(tecleado) : precio);
}

} // namespace zant::sales
