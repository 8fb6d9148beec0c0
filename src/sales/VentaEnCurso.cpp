/*
 * Keeps the sale being rung up as a list of lines and turns what the cashier enters into changes
 * of that list. A code is read, checked for permission, price level and warehouse, then looked up
 * and checked for quantity and stock; the answer tells the screen what happened and where the
 * focus goes. Changes of quantity, price or discount stamp the line with a new revision and raise
 * a shared change counter, and the totals must be summed afterwards, before Terminado closes the
 * edit. Charging opens a payment panel on the current total, Venta gathers everything into one
 * record, and Reiniciar empties the sale for the next one.
 */
#include "sales/VentaEnCurso.h"

#include "core/Modulos.h"
#include "core/Sesion.h"
#include "platform/text/Delphi.h"
#include "products/ZANT_Producto.h"
#include "sales/ConsultasDeVenta.h"
#include "sales/OfertasVenta.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace zant::sales {

namespace {

// "Remover": the discount of tbl_app_descuentos that takes every discount off.
constexpr int QuitarDescuentos = 99999;

// These texts hold accented letters, so they reach the screen through QString::fromUtf8. MsgMinimo
// ends in a colon because the minimum quantity is appended to it.
const char MsgGenerico[] = "No tienes el permiso de utilizar el código del producto genérico!";
const char MsgPrecio[] = "Por favor selecciona un precio, gracias!";
const char MsgAlmacen[] = "Por favor selecciona un almacen! Gracias!";
const char MsgCliente[] = "No se encontró al cliente, lo siento! Intenta de nuevo";
const char MsgSinCosto[] = "No tienes el permiso para dar saldo sin costo, gracias!";
const char MsgSinMonedero[] = "No hay ningún monedero seleccionado!";
const char MsgNoExiste[] = "El producto no existe!, Gracias!";
const char MsgInactivo[] = "El producto esta inactivo!, Gracias!";
const char MsgInsumo[] = "El producto es un insumo y por lo tanto no puede venderse!, Gracias!";
const char MsgFracciones[] = "Este producto no se puede vender en fracciones, gracias";
const char MsgMinimo[] = "Este producto cuenta con mínimo de compra, por favor introducir mínimo: ";
const char MsgPorPrecio[] = "Este producto no se puede vender por precio, ya que no es fraccional";
const char MsgCantidad[] = "La cantidad antes del \"*\" no es un número, gracias!";

using TClase = TCodigoProcesado::TClase;
using TFoco = TCodigoProcesado::TFoco;

// The sale keeps its numbers as the system's number text holds them.
double numero(double valor)
{
    // Binary noise goes before values are stored or compared: 0.1 + 0.2 is kept as 0.3. Without it
    // cambiar would take an equal amount for a new one.
    return text::roundSignificant15(valor);
}

TCodigoProcesado rechazo(const QString& mensaje, TFoco foco = TFoco::CodigoSeleccionado)
{
    TCodigoProcesado r;
    r.Clase = TClase::Rechazo;
    r.Mensaje = mensaje;
    r.Foco = foco;
    return r;
}

TCodigoProcesado rechazo(const char* mensaje, TFoco foco = TFoco::CodigoSeleccionado)
{
    return rechazo(QString::fromUtf8(mensaje), foco);
}

// A question, not a refusal: no line has been added. The entry gets past it when it comes again
// with CantidadTecleada set or with a quantity prefix.
TCodigoProcesado pideCantidad()
{
    TCodigoProcesado r;
    r.Clase = TClase::PideCantidad;
    r.Foco = TFoco::CantidadSeleccionada;
    return r;
}

// Level 0 has no wholesale price or quantity, so its two wholesale entries keep the defaults of
// TPreciosDeLista.
TPreciosDeLista preciosDeLista(const TProducto& producto)
{
    TPreciosDeLista lista;
    for (size_t k = 0; k < NivelesDePrecio; ++k) {
        const auto nivel = static_cast<TPrecios>(k);
        lista.Precio[k] = producto.Precio(nivel);
        if (k > 0) {
            lista.Mayoreo[k] = producto.Mayoreo(nivel);
            lista.MayoreoCantidad[k] = producto.MayoreoCantidad(nivel);
        }
    }
    return lista;
}

// Whether the active product of the line's code blocks discounts.
bool bloqueaDescuentos(const QString& codigo)
{
    // The product must be read before its flags are asked, so the order of the conditions matters.
    // A code that is not found, or an inactive product, counts as not blocking.
    TProducto producto;
    return producto.SelProductoParaVenta(codigo, TTipoSeleccion::ZTT_Id) && !producto.Inactivo() &&
           producto.BloquearDescuentos();
}

int productoDelCodigo(const QString& codigo)
{
    // "125" gives 125, while "-1", "A12" or a number too large for an int gives 0, which stands
    // for a line without a catalogue product.
    bool esNumero = false;
    const int id = codigo.toInt(&esNumero);
    return esNumero && id > 0 ? id : 0;
}

} // namespace

// The tax rate is taken from the session once, when the sale is built; PonerIva is the way to
// change it afterwards.
TVentaEnCurso::TVentaEnCurso()
    : iva_(core::Sesion().ConfIVA)
{
}

// ---- Lines ----

QList<TLineaVenta> TVentaEnCurso::LineasDeVenta() const
{
    QList<TLineaVenta> lineas;
    lineas.reserve(Lineas());
    for (const TRenglonVenta& l : lineas_)
        lineas.append({l.Codigo, l.Nombre, l.Cantidad, l.PrecioBruto, l.Descuento, l.Movimiento});
    return lineas;
}

bool TVentaEnCurso::TieneRecargas() const
{
    return std::any_of(lineas_.begin(), lineas_.end(), [](const TRenglonVenta& l) { return l.EsRecarga(); });
}

TVentaEnCurso::TAcumulado TVentaEnCurso::Acumulado(const QString& codigo, int salvo) const
{
    // With lines of 2 of "15", 1 of "20" and 3 of "15", code "15" gives Cantidad 5 and UltimaLinea
    // 2. With `salvo` 2 the last line is left out, giving 2 and 0.
    TAcumulado acumulado;
    for (int i = 0; i < Lineas(); ++i) {
        if (i == salvo || lineas_[static_cast<size_t>(i)].Codigo != codigo)
            continue;
        acumulado.Cantidad += lineas_[static_cast<size_t>(i)].Cantidad;
        acumulado.UltimaLinea = i;
    }
    return acumulado;
}

TRenglonVenta TVentaEnCurso::renglon(const TLineaNueva& nueva)
{
    // The line built here has no revision yet; agregar or CargarLineas stamps it when it joins the
    // sale.
    TRenglonVenta linea;
    linea.Codigo = nueva.Codigo;
    linea.Producto = productoDelCodigo(nueva.Codigo);
    linea.Nombre = nueva.Nombre;
    linea.Cantidad = numero(nueva.Cantidad);
    linea.PrecioBruto = numero(nueva.PrecioBruto);
    linea.Descuento = numero(nueva.Descuento);
    linea.CodigoExterno = nueva.CodigoExterno;
    linea.Existencia = nueva.Existencia;
    linea.Movimiento = nueva.Movimiento;
    linea.Kit = nueva.Kit;
    linea.Oferta = nueva.Oferta;
    return linea;
}

void TVentaEnCurso::agregar(TRenglonVenta linea)
{
    // The index is taken before the line is appended because Agregando is told the row it will
    // occupy: with three lines in the sale, 3 to 3.
    const int nueva = Lineas();
    linea.Revision = ++revisiones_;
    if (linea.Producto == 0)
        linea.Producto = productoDelCodigo(linea.Codigo);
    // The sum runs inside the same step as the append, so the line has its amounts when agregar
    // returns; producto reads Partida from it straight away.
    Agregando(nueva, nueva, [&] {
        lineas_.push_back(std::move(linea));
        sumar(true);
    });
}

void TVentaEnCurso::cambiar(TRenglonVenta& linea, double cantidad, double precio)
{
    // Both values are rounded before the comparison, since the stored ones are rounded too. An
    // unchanged line keeps its revision and leaves the counter alone. The caller has to call sumar
    // afterwards.
    cantidad = numero(cantidad);
    precio = numero(precio);
    if (linea.Cantidad == cantidad && linea.PrecioBruto == precio)
        return;
    linea.Cantidad = cantidad;
    linea.PrecioBruto = precio;
    linea.Revision = ++revisiones_;
    ++cambios_;
}

void TVentaEnCurso::ponerPrecioDelCodigo(const QString& codigo, double precio)
{
    // Every line with the code gets the price and keeps its own quantity. The totals are left to
    // the caller, so several changes cost one sum.
    for (TRenglonVenta& linea : lineas_)
        if (linea.Codigo == codigo)
            cambiar(linea, linea.Cantidad, precio);
}

void TVentaEnCurso::sumar(bool soloAgregadas)
{
    // A full recomputation forgets what customers at cost saved on new lines.
    if (!soloAgregadas)
        descuentoAlCosto_ = 0;
    // cambios_ tells the summing whether earlier lines were altered; an append leaves it as it is,
    // so changes to existing lines must raise it.
    totales_ = suma_.Sumar(lineas_, cambios_, iva_);
    // The article count runs on like the totals.
    if (!soloAgregadas || lineas_.empty())
        articulos_ = 0;
    // After an append just the last line is added to the count: 5 articles and a new line of 4
    // make 9. This holds as long as exactly one line was appended since the previous sum.
    const size_t desde = soloAgregadas && !lineas_.empty() ? lineas_.size() - 1 : 0;
    for (size_t i = desde; i < lineas_.size(); ++i)
        articulos_ += lineas_[i].Cantidad;
    if (!soloAgregadas)
        Cambiadas(0, Lineas() - 1);
}

TTotalesVenta TVentaEnCurso::Totales() const
{
    // The saving of customers at cost is added to a copy, so asking for the totals repeatedly does
    // not add it twice.
    TTotalesVenta totales = totales_;
    totales.DescuentoCant += descuentoAlCosto_;
    return totales;
}

void TVentaEnCurso::PonerIva(double iva)
{
    // The rate enters the amounts of the lines already there, so the whole sale is summed again,
    // which also sets descuentoAlCosto_ back to 0.
    iva_ = iva;
    sumar();
    Terminado();
}

// ---- Customer and wallet ----

void TVentaEnCurso::PonerCliente(const TClienteVenta& cliente)
{
    cliente_ = cliente;
    // The customer's discount takes the same path as one chosen by the cashier, with the same
    // lines skipped. A value of 0 leaves the discount already in force.
    if (cliente.Descuento != 0)
        AplicarDescuento(cliente.Descuento);
    // The customer's level counts from 1 and nivel_ from 0, so level 3 becomes 2. A value outside
    // the range leaves the screen's level, and lines already entered are not repriced here.
    if (cliente.Precio > 0 && cliente.Precio <= NivelesDePrecio)
        nivel_ = cliente.Precio - 1;
    // A change of customer drops the wallet, so a wallet has to be read after the customer, not
    // before.
    monedero_.clear();
    saldoMonedero_ = 0;
    Terminado();
}

void TVentaEnCurso::LeerMonedero(const QString& codigo)
{
    // The balance is fetched first: if that throws, the previous wallet code and balance both
    // stay.
    saldoMonedero_ = AbrirMonedero(codigo);
    monedero_ = codigo;
    Terminado();
}

// ---- Discounts ----

bool TVentaEnCurso::AplicarDescuento(int id, std::optional<int> soloLinea)
{
    // The result is true in one case: the chosen line's product blocks discounts. An index that is
    // no line changes no line, but the sale is still summed and the edit closed.
    const bool esLinea = soloLinea && EsLinea(*soloLinea);
    // Like cambiar, this stamps and counts a line just when its percentage really changes.
    auto ponerDescuento = [this](TRenglonVenta& linea, double porcentaje) {
        porcentaje = numero(porcentaje);
        if (linea.Descuento == porcentaje)
            return;
        linea.Descuento = porcentaje;
        linea.Revision = ++revisiones_;
        ++cambios_;
    };
    if (id == QuitarDescuentos) {
        if (soloLinea) {
            if (esLinea)
                ponerDescuento(lineas_[static_cast<size_t>(*soloLinea)], 0);
        } else {
            for (TRenglonVenta& linea : lineas_)
                ponerDescuento(linea, 0);
            // Clearing the general discount matters for lines still to come, because producto and
            // AgregarProducto copy it into each new line that allows discounts.
            descuentoGeneral_ = 0;
            descuentoId_ = 0;
        }
        sumar();
        Terminado();
        return false;
    }
    if (soloLinea) {
        TRenglonVenta* linea = esLinea ? &lineas_[static_cast<size_t>(*soloLinea)] : nullptr;
        // This leaves before anything has been altered, so the discount that was open stays open.
        if (linea && bloqueaDescuentos(linea->Codigo))
            return true;
        // A discount on one line leaves descuentoGeneral_ alone, so products added later do not
        // inherit it.
        descuentoAbierto_ = PorcentajeDeDescuento(id);
        if (linea && descuentoAbierto_ && !linea->EsRecarga())
            ponerDescuento(*linea, *descuentoAbierto_);
        sumar();
        Terminado();
        return false;
    }
    descuentoAbierto_ = PorcentajeDeDescuento(id);
    // An id without a percentage leaves the lines and the general discount as they were.
    if (!descuentoAbierto_)
        return false;
    descuentoGeneral_ = numero(*descuentoAbierto_);
    descuentoId_ = id;
    for (TRenglonVenta& linea : lineas_) {
        // Top-ups, offer discount lines and products that block discounts are passed over and keep
        // the percentage they have. The catalogue is asked last, once the cheaper tests have
        // failed.
        if (linea.EsRecarga() || linea.EsDescuentoDeOferta() || bloqueaDescuentos(linea.Codigo))
            continue;
        ponerDescuento(linea, descuentoGeneral_);
    }
    sumar();
    Terminado();
    return false;
}

// ---- Code entry ----

TCodigoProcesado TVentaEnCurso::AgregarCodigo(const QString& Codigo, double Cantidad, const TEntradaDeCodigo& entrada)
{
    // The session's formats decide how the text is read; the other overload takes a code that has
    // been read already.
    return AgregarCodigo(LeerCodigoDeVenta(TFormatosDeCodigo::DeLaSesion(), Codigo), Cantidad, entrada);
}

TCodigoProcesado TVentaEnCurso::AgregarCodigo(const TCodigoDeVenta& leido, double Cantidad, const TEntradaDeCodigo& entrada)
{
    using TLeido = TCodigoDeVenta::TClase;
    // The generic codes that core::ModSinProductoGenerico withholds.
    if (!leido.ConPrefijo && leido.GenericoRetenible && core::Activado(core::ModSinProductoGenerico))
        return rechazo(MsgGenerico);
    // Quantities carry three decimals, so 1.23456 becomes 1.235.
    double cantidad = text::roundHalfAway(Cantidad, 3);
    // An empty code opens the payment panel.
    if (leido.Clase == TLeido::Vacio) {
        TCodigoProcesado r;
        r.Clase = TClase::Cobrar;
        return r;
    }
    // The level and warehouse checks come after the empty code, so the payment panel can be opened
    // without either of them.
    if (nivel_ < 0)
        return rechazo(MsgPrecio, TFoco::Nivel);
    if (almacen_.Elegido && almacen_.Id <= 0)
        return rechazo(MsgAlmacen, TFoco::Almacen);
    // "3*code".
    bool cantidadTecleada = entrada.CantidadTecleada;
    if (leido.ConPrefijo) {
        // This test has to come before the quantity is dereferenced, as a prefix that is no number
        // has no quantity to offer.
        if (leido.Clase == TLeido::CantidadErronea)
            return rechazo(MsgCantidad);
        cantidad = *leido.Cantidad;
        // A quantity typed before the asterisk counts as typed, so the entry is not stopped to ask
        // for one.
        cantidadTecleada = true;
        if (leido.GenericoRetenible && core::Activado(core::ModSinProductoGenerico)) {
            TCodigoProcesado r = rechazo(MsgGenerico);
            // This return skips the common ending below, so the mark that the quantity came with
            // the code is set here.
            r.CantidadConElCodigo = true;
            return r;
        }
    }
    // A weighed article's label carries its weight.
    if (leido.Producto.Peso)
        cantidad = *leido.Producto.Peso;
    const QString& codigo = leido.Codigo;
    // Wrapping the cases in a lambda lets each of them return early and still pass through the
    // common ending that fills in the prefix mark and the code.
    TCodigoProcesado r = [&]() -> TCodigoProcesado {
        TCodigoProcesado especial;
        especial.Codigo = codigo;
        switch (leido.Clase) {
        case TLeido::Monedero:
            LeerMonedero(codigo);
            especial.Clase = TClase::Monedero;
            return especial;
        case TLeido::Remision:
            especial.Clase = TClase::Remision;
            especial.Numero = leido.Remision;
            return especial;
        case TLeido::Cliente:
            especial.Cliente = LeerClienteVenta(leido.Cliente);
            // An unknown customer is refused before PonerCliente runs, so the sale keeps the
            // customer, discount and wallet it had.
            if (!especial.Cliente)
                return rechazo(MsgCliente);
            PonerCliente(*especial.Cliente);
            especial.Clase = TClase::Cliente;
            return especial;
        case TLeido::AbonoMonedero: {
            especial.AbonoSinCosto = leido.SinCosto;
            if (especial.AbonoSinCosto && !core::Activado(core::ModMonederoSinCosto)) {
                TCodigoProcesado sinPermiso = rechazo(MsgSinCosto, TFoco::Ninguno);
                sinPermiso.LimpiarCodigo = sinPermiso.ReiniciarCantidad = true;
                return sinPermiso;
            }
            // A top-up needs a wallet, so its card has to be read earlier in the same sale, and
            // after the customer, since PonerCliente clears it.
            if (monedero_.isEmpty()) {
                TCodigoProcesado sinTarjeta = rechazo(MsgSinMonedero, TFoco::Codigo);
                sinTarjeta.LimpiarCodigo = sinTarjeta.ReiniciarCantidad = true;
                return sinTarjeta;
            }
            // The line enters with quantity 1 and price 0; the returned index tells the caller
            // which line is to receive the amount.
            TLineaNueva abono{QLatin1String(CodigoAbonoMonedero), QStringLiteral("Abono Monedero Electrónico"), 1, 0, 0,
                              QStringLiteral("0"), 0};
            especial.Linea = AgregarLinea(abono);
            especial.Clase = TClase::AbonoMonedero;
            return especial;
        }
        case TLeido::Generico: {
            // The quantity box's quantity, the discount still open.
            if (core::Sesion().ConfCategorias == 1 && !cantidadTecleada)
                return pideCantidad();
            // The generic line also starts at price 0. Its code depends on whether it carries tax,
            // and PrecioSinIva is passed on for the price still to be entered.
            TLineaNueva generico{QLatin1String(leido.SinIva ? CodigoGenericoSinIva : CodigoGenericoConIva),
                                 leido.SinIva ? QStringLiteral("Producto Genérico sin IVA")
                                              : QStringLiteral("Producto Genérico con IVA"),
                                 entrada.CantidadDeLaCaja,
                                 0,
                                 descuentoAbierto_.value_or(0),
                                 QStringLiteral("0"),
                                 0};
            especial.Linea = AgregarLinea(generico);
            especial.Clase = TClase::Generico;
            especial.PrecioSinIva = leido.PrecioSinIva;
            return especial;
        }
        case TLeido::Vacio:
        case TLeido::CantidadErronea:
        case TLeido::Producto:
            break;
        }
        return producto(leido.Producto, cantidad, cantidadTecleada, entrada);
    }();
    r.CantidadConElCodigo = leido.ConPrefijo;
    // A refusal by producto leaves Codigo empty, so the code as read is filled in here; a
    // successful entry has set it already.
    if (r.Codigo.isEmpty())
        r.Codigo = codigo;
    return r;
}

TCodigoProcesado TVentaEnCurso::producto(const products::TCodigoLeido& leido, double cantidad, bool cantidadTecleada,
                                         const TEntradaDeCodigo& entrada)
{
    const TSesion& sesion = core::Sesion();
    const products::TCodigoDeProducto& codigo = leido.Producto;
    // True while the code is a label that carried its weight; such an entry is not asked for a
    // quantity further down.
    bool ean = leido.Peso.has_value();
    TProducto producto;
    bool encontrado = false;
    if (codBusqueda_) {
        // The mark serves one entry and is cleared before the lookup, so a product that is not
        // found does not leave it set for the next code.
        codBusqueda_ = false;
        encontrado = producto.SelProductoParaVenta(codigo, TTipoSeleccion::ZTT_Id);
    } else if (ean && sesion.ConfUtilizaCeros == 1) {
        // With this setting the label is treated as a plain barcode from here on, so the question
        // for a quantity can apply to it again.
        ean = false;
        encontrado = producto.SelProductoParaVenta(codigo, TTipoSeleccion::ZTT_BusquedaCodDeBarrasPrioritario);
    } else if (sesion.ConfBarrasPrioritario == 1) {
        encontrado = producto.SelProductoParaVenta(codigo, TTipoSeleccion::ZTT_BusquedaCodDeBarrasPrioritario);
    } else {
        encontrado = producto.SelProductoParaVenta(codigo, TTipoSeleccion::ZTT_BusquedaIdPrioritario);
    }
    if (!encontrado) {
        TCodigoProcesado r = rechazo(MsgNoExiste);
        r.LimpiarImagen = true;
        return r;
    }
    if (producto.Inactivo())
        return rechazo(MsgInactivo);
    if (producto.EsInsumo())
        return rechazo(MsgInsumo);
    // "Por Precio": the amount typed buys this much.
    if (entrada.PorPrecio) {
        // The quantity is the amount divided by the net price: 50 at 12.50 buys 4, and 10 at 3
        // buys 3.333. A price of 0 gives quantity 0 instead of a division by zero.
        const double unitario = producto.PrecioNeto(static_cast<TPrecios>(nivel_), descuentoGeneral_, iva_);
        cantidad = unitario > 0 ? text::roundHalfAway(cantidad / unitario, 3) : 0;
    }
    // Products sold by the unit take whole quantities: 2 passes and 2.5 is refused.
    if ((producto.EsUnitario() || producto.EsInsumo()) && cantidad != std::floor(cantidad))
        return rechazo(MsgFracciones);
    // TiempoResurtido serves as the minimum purchase here. With a minimum of 6, a quantity of 5 is
    // refused and the message ends in 6; units already in the sale do not count towards it.
    if (producto.TiempoResurtido() > cantidad)
        return rechazo(QString::fromUtf8(MsgMinimo) + QString::number(producto.TiempoResurtido()), TFoco::CantidadSeleccionada);
    // Where the quantity comes from: the weight of a weighed article from the serial scale, or
    // typed into the quantity box when the scale is off.
    if (producto.Pesado() && !prodPorImportacion_ && !entrada.PorPrecio && !errorEnBascula_) {
        if (!TConfBascula::DeLaSesion().Leer()) {
            if (!cantidadTecleada)
                return pideCantidad();
        } else {
            // A reader handed in by the caller takes precedence over the configured scale. A
            // result that is neither a weight nor a failure leaves the quantity as it was.
            const TLecturaBascula lectura =
                entrada.LeerBascula ? entrada.LeerBascula() : LeerPesoBascula(TConfBascula::DeLaSesion());
            if (lectura.Resultado == ResultadoBascula::Peso)
                cantidad = text::roundHalfAway(lectura.Peso, 3);
            else if (lectura.Resultado == ResultadoBascula::Falla)
                errorEnBascula_ = true;
        }
    } else {
        // This mark also lasts for a single entry.
        prodPorImportacion_ = false;
        if (sesion.ConfCategorias == 1 && !codArchivoTexto_ && !cantidadTecleada && !ean)
            return pideCantidad();
        errorEnBascula_ = false;
    }
    if (errorEnBascula_)
        return pideCantidad();
    // What the sale holds of this product already.
    const QString id = QString::number(producto.Id());
    const TAcumulado enLaVenta = Acumulado(id);
    const double acumulada = cantidad + enLaVenta.Cantidad;
    // Stock.
    const int deposito = std::max(AlmacenDeVenta(), 0);
    // Stock is checked when ConfInventarios is 0; any other value lets the entry through.
    if (sesion.ConfInventarios == 0) {
        if (producto.EsCompuesto()) {
            for (const TParteDeKit& parte : PartesDelKit(producto.Id())) {
                TProducto componente;
                double existencia = 0;
                if (componente.SelProductoParaGuardarVenta(QString::number(parte.Componente)))
                    existencia = componente.Existencia(deposito);
                // The need covers all the kits in the sale, not just this entry: 2 parts per kit,
                // 3 kits held and 1 more need 8. A component that cannot be read counts as stock
                // 0.
                if (existencia < parte.PorUnidad * acumulada) {
                    TCodigoProcesado r = rechazo(MensajeSinExistenciaInsumo + parte.Nombre, TFoco::Codigo);
                    r.ReiniciarCantidad = true;
                    return r;
                }
            }
        } else if (!producto.EsServicio() && producto.Existencia(deposito) - acumulada < 0) {
            TCodigoProcesado r = rechazo(deposito > 0 ? MensajeSinExistenciaAlmacen : MensajeSinExistencia, TFoco::Codigo);
            r.QuitarPorPrecio = entrada.PorPrecio;
            r.ReiniciarCantidad = true;
            return r;
        }
    }
    if (entrada.PorPrecio && !producto.EsFraccional() && !producto.EsCompuesto()) {
        TCodigoProcesado r = rechazo(MsgPorPrecio, TFoco::Ninguno);
        r.QuitarPorPrecio = true;
        return r;
    }
    // The price: the level's, or a wholesale level's reached by what the sale holds, unless the
    // customer has a level of its own.
    const TPreciosDeLista lista = preciosDeLista(producto);
    // A customer with a level of its own stays on it, whatever quantity the sale reaches.
    const bool nivelDelCliente = cliente_ && cliente_->Precio > 0;
    // The accumulated quantity decides, so small entries of one product can reach a wholesale
    // price together.
    const TPrecioDeVenta elegido = PrecioDeLinea(lista, nivel_, acumulada, !nivelDelCliente);
    double precio = elegido.Precio;
    if (producto.Dolares())
        precio *= sesion.ConfTipoCambio;
    std::optional<double> netoNormal;
    if (!producto.BloquearDescuentos() && cliente_ && cliente_->DescuentoCosto) {
        // The normal net amount has to be worked out before the price is replaced below, as it is
        // the yardstick for what the customer saved.
        netoNormal = producto.CalcularPartida(cantidad, precio, iva_, descuentoGeneral_).PrecioNeto;
        // A taxable product costing 116 gives 100, and a customer at cost plus 10 percent then
        // pays a price of 110 before tax.
        const double costo = producto.Gravable() ? producto.Costo() / 1.16 : producto.Costo();
        precio = costo * (1 + cliente_->DescuentoCostoPorcentaje / 100);
    }
    TCodigoProcesado r;
    r.Clase = TClase::Producto;
    r.Codigo = codigo.Texto;
    r.Producto = producto.Id();
    r.QuitarPorPrecio = entrada.PorPrecio;
    // More units of a line already there.
    if (sesion.ConfSumarProductos == QLatin1String("1") && enLaVenta.UltimaLinea >= 0) {
        TRenglonVenta& linea = lineas_[static_cast<size_t>(enLaVenta.UltimaLinea)];
        cambiar(linea, linea.Cantidad + cantidad, precio);
        sumar();
        Terminado();
        r.Linea = enLaVenta.UltimaLinea;
        r.Sumada = true;
        return r;
    }
    // A new line, and the totals with it.
    TRenglonVenta linea;
    linea.Codigo = id;
    linea.Producto = producto.Id();
    linea.Nombre = producto.Nombre();
    linea.Cantidad = numero(cantidad);
    linea.PrecioBruto = numero(precio);
    // A product that blocks discounts starts at 0, so the general discount does not reach it
    // through a new line.
    linea.Descuento = producto.BloquearDescuentos() ? 0 : descuentoGeneral_;
    linea.CodigoExterno = id + QLatin1Char('/') + producto.CodigoDeBarras();
    linea.Existencia = producto.Existencia(deposito);
    linea.Kit = producto.EsCompuesto();
    agregar(std::move(linea));
    // The index is noted before offers are applied, because their discount lines are appended
    // after this one.
    r.Linea = Lineas() - 1;
    const double neto = lineas_.back().Partida.PrecioNeto;
    // A normal net of 120 against 110 at cost adds 10 to the discount shown. A price at cost that
    // is not lower adds nothing.
    if (netoNormal && *netoNormal > neto)
        descuentoAlCosto_ += *netoNormal - neto;
    // Wholesale reprices every line of the product.
    if (elegido.Mayoreo) {
        // Earlier lines were entered at the price of a smaller quantity. If 4 units are there and
        // 6 more reach a wholesale quantity of 10, all 10 get the wholesale price.
        ponerPrecioDelCodigo(id, precio);
        sumar();
    }
    aplicarOfertas(producto.Id());
    r.DescuentosDeOferta = Lineas() - 1 - r.Linea;
    r.PrecioManual = producto.PrecioManual();
    Terminado();
    return r;
}

void TVentaEnCurso::aplicarOfertas(int producto)
{
    const QList<TOfertaDeVenta> ofertas = OfertasDelProducto(producto, QDateTime::currentDateTime());
    if (ofertas.isEmpty())
        return;
    // The discount lines are worked out together before the first one is appended, so they rest on
    // the lines as they stood then.
    for (TRenglonVenta& descuento : AplicarOfertas(lineas_, ofertas, iva_, contadorOfertas_)) {
        agregar(std::move(descuento));
        // As after every discount line: the sale summed again.
        sumar();
    }
}

// ---- Lines other screens add ----

std::optional<int> TVentaEnCurso::AgregarProducto(int id, double cantidad, double precio)
{
    TProducto producto;
    // An unknown or inactive product gives no line. Quantity and price are taken as the caller
    // gives them, without the stock, minimum or wholesale steps of a code entry.
    if (!producto.SelProductoParaVenta(QString::number(id), TTipoSeleccion::ZTT_Id) || producto.Inactivo())
        return std::nullopt;
    TLineaNueva linea{QString::number(producto.Id()),
                      producto.Nombre(),
                      cantidad,
                      precio,
                      producto.BloquearDescuentos() ? 0 : descuentoGeneral_,
                      QString::number(producto.Id()) + QLatin1Char('/') + producto.CodigoDeBarras(),
                      producto.Existencia(std::max(AlmacenDeVenta(), 0))};
    linea.Kit = producto.EsCompuesto();
    return AgregarLinea(linea);
}

int TVentaEnCurso::AgregarLinea(const TLineaNueva& linea)
{
    agregar(renglon(linea));
    Terminado();
    // agregar appends at the end, so the new line is the last one.
    return Lineas() - 1;
}

void TVentaEnCurso::CargarLineas(const QList<TLineaNueva>& lineas)
{
    // The new lines replace the old ones as they are given, without looking at stock or prices.
    // Customer, level and general discount stay as they are.
    Vaciando([&] {
        lineas_.clear();
        for (const TLineaNueva& nueva : lineas) {
            TRenglonVenta linea = renglon(nueva);
            linea.Revision = ++revisiones_;
            lineas_.push_back(std::move(linea));
        }
        ++cambios_;
    });
    sumar();
    Terminado();
}

// ---- Line editing ----

// A change of the lines that fails half-way (the catalogue cannot be read) leaves them as they
// were, and the failure goes on to the caller.
template <typename Cambio> auto TVentaEnCurso::comoEstabaSiFalla(Cambio&& cambio)
{
    // The copies are made before the change starts, so a throw at any point within it can be
    // undone. revisiones_ is not turned back, so a number given out in the failed change is not
    // used again.
    const std::vector<TRenglonVenta> lineas = lineas_;
    const double descuentoAlCosto = descuentoAlCosto_;
    const double articulos = articulos_;
    try {
        return cambio();
    } catch (...) {
        lineas_ = lineas;
        descuentoAlCosto_ = descuentoAlCosto;
        articulos_ = articulos;
        ++cambios_; // the next totals are summed from the first line
        throw;
    }
}

std::optional<TFaltaDeExistencia> TVentaEnCurso::Aumentar(int i)
{
    return comoEstabaSiFalla([&]() -> std::optional<TFaltaDeExistencia> {
        // An empty result means that no stock is missing; it is also the answer when the index is
        // no line or the quantity is fixed, and nothing changed.
        if (!EsLinea(i) || Renglon(i).CantidadFija())
            return std::nullopt;
        const QString codigo = Renglon(i).Codigo;
        if (const auto producto = ProductoDeRenglon(codigo)) {
            // The unit to be added counts along with every line of the product, so stock and
            // wholesale price are judged on the new total.
            const double total = 1 + Acumulado(codigo).Cantidad;
            // A refused change leaves the lines at their price.
            if (auto falta = FaltaDeExistencia(*producto, total, almacen_, core::Sesion().ConfInventarios))
                return falta;
            // PrecioDeNivel counts levels from 1, hence nivel_ + 1.
            if (const auto precio = PrecioDeNivel(*producto, nivel_ + 1, total))
                ponerPrecioDelCodigo(codigo, *precio);
        }
        TRenglonVenta& linea = lineas_[static_cast<size_t>(i)];
        // The price is read from the line again at this point, so a new level price set just above
        // is kept.
        cambiar(linea, linea.Cantidad + 1, linea.PrecioBruto);
        sumar();
        Terminado();
        return std::nullopt;
    });
}

void TVentaEnCurso::Disminuir(int i)
{
    comoEstabaSiFalla([&] {
        if (!EsLinea(i) || Renglon(i).CantidadFija())
            return;
        TRenglonVenta& linea = lineas_[static_cast<size_t>(i)];
        // A quantity of 3 becomes 2, while 1 or less stays; taking a line away altogether is the
        // work of Quitar.
        if (linea.Cantidad > 1)
            cambiar(linea, linea.Cantidad - 1, linea.PrecioBruto);
        const QString codigo = linea.Codigo;
        // The quantity is read after the reduction, so dropping below a wholesale quantity can
        // change the price of all the product's lines.
        if (const auto producto = ProductoDeRenglon(codigo))
            if (const auto precio = PrecioDeNivel(*producto, nivel_ + 1, Acumulado(codigo).Cantidad))
                ponerPrecioDelCodigo(codigo, *precio);
        sumar();
        Terminado();
    });
}

std::optional<TFaltaDeExistencia> TVentaEnCurso::CambiarCantidad(int i, double cantidad)
{
    return comoEstabaSiFalla([&]() -> std::optional<TFaltaDeExistencia> {
        if (!EsLinea(i))
            return std::nullopt;
        const QString codigo = Renglon(i).Codigo;
        if (const auto producto = ProductoDeRenglon(codigo)) {
            // The line's old quantity is left out because the new one replaces it: changing 3 to 5
            // with another line of 4 gives 9, not 12.
            const double total = cantidad + Acumulado(codigo, i).Cantidad;
            if (auto falta = FaltaDeExistencia(*producto, total, almacen_, core::Sesion().ConfInventarios))
                return falta;
            if (const auto precio = PrecioDeNivel(*producto, nivel_ + 1, total))
                ponerPrecioDelCodigo(codigo, *precio);
        }
        TRenglonVenta& linea = lineas_[static_cast<size_t>(i)];
        cambiar(linea, cantidad, linea.PrecioBruto);
        sumar();
        Terminado();
        return std::nullopt;
    });
}

void TVentaEnCurso::PonerPrecioTecleado(int i, const QString& tecleado)
{
    if (!EsLinea(i))
        return;
    const QString codigo = Renglon(i).Codigo;
    // The typed text is turned into a price before tax first; nothing in the sale has changed if
    // reading the product fails.
    PonerPrecio(i, PrecioSinImpuestos(tecleado, codigo, ProductoDeRenglon(codigo), iva_, core::Sesion().ConfPrecioEspecialSIVA));
}

void TVentaEnCurso::PonerPrecio(int i, double precioBruto)
{
    if (!EsLinea(i))
        return;
    PonerCantidadYPrecio(i, Renglon(i).Cantidad, precioBruto);
}

void TVentaEnCurso::PonerCantidadYPrecio(int i, double cantidad, double precioBruto)
{
    comoEstabaSiFalla([&] {
        if (!EsLinea(i))
            return;
        // The given price stands for this line alone: no stock check is made and no level price is
        // looked up.
        cambiar(lineas_[static_cast<size_t>(i)], cantidad, precioBruto);
        sumar();
        Terminado();
    });
}

void TVentaEnCurso::PonerNombre(int i, const QString& nombre)
{
    if (!EsLinea(i) || Renglon(i).Nombre == nombre)
        return;
    lineas_[static_cast<size_t>(i)].Nombre = nombre;
    // A name enters no amount, so the row is announced as changed without summing the sale.
    Cambiadas(i, i);
    Terminado();
}

bool TVentaEnCurso::Quitar(int i)
{
    if (!EsLinea(i))
        return false;
    auto quitar = [this](int linea) {
        Quitando(linea, linea, [&] {
            lineas_.erase(lineas_.begin() + linea);
            ++cambios_;
        });
    };
    // Code and offer are copied before the removal, since a reference into the list would not
    // outlive the erased line.
    const QString codigo = Renglon(i).Codigo;
    const std::optional<int> oferta = Renglon(i).Oferta;
    quitar(i);
    // The offer's discount line goes too; its other lines lose their mark.
    if (oferta) {
        for (int j = 0; j < Lineas();) {
            TRenglonVenta& linea = lineas_[static_cast<size_t>(j)];
            if (linea.Oferta != oferta) {
                ++j;
                continue;
            }
            linea.Oferta.reset();
            if (linea.EsDescuentoDeOferta())
                quitar(j); // the next line now stands at j
            else
                ++j;
        }
    }
    // The price follows the quantity that remains on the product's other lines; when none remain
    // there is nothing to reprice.
    if (const auto producto = ProductoDeRenglon(codigo))
        if (const auto precio = PrecioDeNivelAlQuitar(*producto, Acumulado(codigo).Cantidad))
            ponerPrecioDelCodigo(codigo, *precio);
    sumar();
    Terminado();
    return true;
}

int TVentaEnCurso::AgregarCortesiaMonedero(double monto)
{
    // A courtesy of 50 is a line of quantity 1 at -50, which lowers the sale by that amount.
    agregar(renglon({QLatin1String(CodigoGenericoSinIva), CaptionCortesiaMonedero, 1, -monto, 0, QStringLiteral("0"), 0}));
    // The top-up's amount was typed: the sale is summed again, as after every edit.
    sumar();
    Terminado();
    return Lineas() - 1;
}

void TVentaEnCurso::ActualizarPrecios()
{
    if (nivel_ < 0)
        return;
    const double tipoCambio = core::Sesion().ConfTipoCambio;
    for (TRenglonVenta& linea : lineas_) {
        // These lines do not take their price from the catalogue's levels, so looking them up
        // would overwrite an amount set elsewhere.
        if (linea.EsDescuentoDeOferta() || linea.EsRecarga() || EsLineaEspecial(linea.Codigo))
            continue;
        TProducto producto;
        if (!producto.SelProductoParaVenta(linea.Codigo, TTipoSeleccion::ZTT_Id) || producto.Inactivo())
            continue; // a product deactivated or deleted since keeps its price
        // The lines of the product hold this much; the count starts at nothing, not at one unit
        // more than the sale holds.
        const double acumulada = Acumulado(linea.Codigo).Cantidad;
        double precio = PrecioActualizado(preciosDeLista(producto), nivel_, acumulada);
        if (producto.Dolares())
            precio *= tipoCambio;
        // Only the price changes, so the accumulated quantity found for the following lines does
        // not depend on the order of the loop. The totals are summed once at the end.
        cambiar(linea, linea.Cantidad, precio);
    }
    sumar();
    Terminado();
}

// ---- Charging ----

std::optional<QString> TVentaEnCurso::RevisarSubproductos() const
{
    QList<TCantidadDeProducto> productos;
    for (const TRenglonVenta& linea : lineas_)
        productos.append({linea.Producto, linea.Cantidad});
    return SubproductosFueraDeRango(FamiliasDeLaVenta(productos));
}

std::optional<QString> TVentaEnCurso::RevisarPisos(bool revisarCosto, bool revisarPrecio1) const
{
    // With both checks off the catalogue is not read at all. Otherwise the first line below its
    // floor ends the search, and lines without a floor are passed over.
    if (!revisarCosto && !revisarPrecio1)
        return std::nullopt;
    for (const TRenglonVenta& linea : lineas_)
        if (const auto piso = PisoDeLinea(linea.Producto, linea.PrecioBruto))
            if (auto r = PrecioBajoElPiso(*piso, iva_, revisarCosto, revisarPrecio1))
                return r;
    return std::nullopt;
}

TPanelDePagos& TVentaEnCurso::AbrirCobro(const TAjustesDeCobro& ajustes)
{
    plan_.reset();
    // The panel starts from the total at this moment. The returned reference lasts until the panel
    // is closed, opened again or dropped by Reiniciar.
    return cobro_.emplace(Totales().Total, ajustes);
}

void TVentaEnCurso::CerrarCobro()
{
    cobro_.reset();
    // The plan goes with the panel, so terms agreed for an abandoned charge do not turn up in the
    // next one.
    plan_.reset();
}

TVenta TVentaEnCurso::Venta(const TDatosDelCobro& datos) const
{
    const TTotalesVenta totales = Totales();
    TVenta v;
    v.Lineas = LineasDeVenta();
    v.Total = totales.Total;
    v.Iva = iva_;
    // Without an open panel the record keeps its default payments, balance, credit and plan, which
    // lets a sale be shown or quoted before it is charged.
    if (cobro_) {
        v.Pagos = cobro_->Pagos();
        v.Balance = cobro_->Balance();
        v.Credito = cobro_->Credito();
        // A plan is passed on when the charge is on credit, the panel asks for one and one has
        // been set; plan_ alone is not enough.
        if (v.Credito && cobro_->Plan() && plan_)
            v.Plan = plan_;
    }
    v.TipoPagoCliente = cliente_ ? cliente_->TipoDePagoPlazos : QString();
    v.Cliente = IdCliente();
    v.Vendedor = vendedor_;
    v.Almacen = std::max(0, AlmacenDeVenta());
    v.PendienteDeEntrega = datos.PendienteDeEntrega;
    // The discount shown on the screen.
    if (totales.DescuentoCant > 0) {
        v.DescuentoGeneral = descuentoAbierto_.value_or(0);
        v.DescuentoGeneralCantidad = totales.DescuentoCant;
        v.DescuentoId = descuentoId_;
    }
    v.InfoExtra = datos.InfoExtra;
    v.Cuenta = datos.Cuenta;
    v.Mercadotecnia = datos.Mercadotecnia;
    v.Remision = remision_;
    v.OrdenId = orden_;
    v.Monedero = monedero_;
    v.CuentaBanco = datos.CuentaBanco;
    v.DatosEVO = datos.DatosEVO;
    v.BoucherEVO = datos.BoucherEVO;
    v.TransaccionesEVO = datos.TransaccionesEVO;
    return v;
}

void TVentaEnCurso::Reiniciar()
{
    // Price level, warehouse, salesperson and tax rate are not touched and carry over to the next
    // sale. The counters keep rising instead of restarting, so a new line does not repeat a
    // revision of the sale just ended.
    Vaciando([&] {
        lineas_.clear();
        ++cambios_;
        // The summing has to forget its running amounts together with the lines, or the next sale
        // would go on from the old totals.
        suma_.Olvidar();
        totales_ = {};
        articulos_ = 0;
        descuentoAlCosto_ = 0;
        descuentoGeneral_ = 0;
        descuentoId_ = 0;
        descuentoAbierto_.reset();
        cliente_.reset();
        monedero_.clear();
        saldoMonedero_ = 0;
        remision_ = orden_ = cotizacion_ = 0;
        fechaCotizacion_ = {};
        cobro_.reset();
        plan_.reset();
    });
    Terminado();
}

} // namespace zant::sales
