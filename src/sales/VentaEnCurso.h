#pragma once

// The sale in progress: what a counter screen builds before it stores it. The sales screen is its
// view (sales/Ventas.h), and the screens that hand a document to the sale (layaways, quotations,
// exchanges, returns, delivery notes, work orders, invoicing from a note) work on one too.
//
// It holds the lines as numbers (product, quantity, prices, taxes, discount, offer mark, kind),
// the customer, the salesperson, the price level, the warehouse, the wallet card and, while the
// sale is charged, the payments; its totals are always those of its lines, kept as every change
// leaves them. Code entry's steps (ReglasVenta.h), the wholesale and stock rules of line editing
// (EdicionDeRenglones.h), the offers (OfertasVenta.h) and the recomputation (SumaVenta.h) run
// here; what they read of the catalogue goes through the product and sales services. No widgets:
// a screen shows what this holds and routes the cashier's events to it.
//
//     sales::TVentaEnCurso venta;                 // the session's IVA, "Precio 1", the principal
//     venta.AgregarProducto(7, 2, 104.4);         // two units of product 7 at that unit price
//     venta.AgregarCodigo(QStringLiteral("3*7501"), 1, {}); // as the cashier scans it
//     const TVenta guardar = venta.Venta({});     // what sales::GuardadoVenta stores

#include "core/DocumentoEnCurso.h"
#include "platform/text/Rounding.h"
#include "sales/Bascula.h"
#include "sales/ClienteVenta.h"
#include "sales/CodigoDeVenta.h"
#include "sales/EdicionDeRenglones.h"
#include "sales/PanelDePagos.h"
#include "sales/ReglasVenta.h"
#include "sales/RenglonVenta.h"
#include "sales/SumaVenta.h"
#include "sales/Venta.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zant::sales {

// A line as a caller hands it over: a stored document's, a top-up's, a sale's own taken up again.
struct TLineaNueva
{
    QString Codigo = {};
    QString Nombre = {};
    double Cantidad = 0;
    double PrecioBruto = 0;
    double Descuento = 0;
    QString CodigoExterno = {};
    std::optional<double> Existencia = {};
    int Movimiento = 0;
    bool Kit = false;
    std::optional<int> Oferta = {}; // the offer application that consumed or produced it
};

// How a code reached the sale.
struct TEntradaDeCodigo
{
    bool CantidadTecleada = false; // Enter in the quantity box (or a "*" earlier): no quantity is asked
    bool PorPrecio = false;        // "Por Precio": the quantity is an amount of money
    double CantidadDeLaCaja = 1;   // the quantity box's number, which a generic line takes
    // The weight of a weighed product when the scale is on (none: the scale is read as it is).
    std::function<TLecturaBascula()> LeerBascula;
};

// What code entry made of a code, for the screen to show.
struct TCodigoProcesado
{
    enum class TClase {
        Nada,          // nothing changed, nothing to show
        Rechazo,       // Mensaje; the sale is unchanged
        Cobrar,        // an empty code: the payment panel, where the user may open it
        PideCantidad,  // the quantity box takes the quantity first
        Monedero,      // a wallet card was read
        Remision,      // a delivery note's code (Numero)
        Cliente,       // a customer's code: Cliente
        AbonoMonedero, // a wallet top-up line (Linea), its amount is asked next
        Generico,      // a generic line (Linea), its price and description are asked next
        Producto,      // a product line written (Linea) or more units in one (Sumada)
    };
    // Where the cursor goes after the message.
    enum class TFoco { Ninguno, Codigo, CodigoSeleccionado, CantidadSeleccionada, Nivel, Almacen };

    TClase Clase = TClase::Nada;
    QString Codigo; // the code as processed (prefix and label taken off)
    QString Mensaje;
    TFoco Foco = TFoco::Ninguno;
    bool LimpiarCodigo = false;
    bool ReiniciarCantidad = false;
    bool QuitarPorPrecio = false; // "Por Precio" applies to one code
    bool LimpiarImagen = false;
    bool CantidadConElCodigo = false; // a "*" gave the quantity
    int Linea = -1;
    bool Sumada = false;
    bool AbonoSinCosto = false;  // "000s"
    bool PrecioSinIva = false;   // "00s": the price typed for the generic line excludes IVA
    bool PrecioManual = false;   // the product asks for its price
    int Producto = 0;
    int DescuentosDeOferta = 0;  // the offers' discount lines written after it
    int Numero = 0;              // a delivery note's
    std::optional<TClienteVenta> Cliente;
};

// What the payment panel holds besides its payments when the sale is stored.
struct TDatosDelCobro
{
    bool PendienteDeEntrega = false;
    QString InfoExtra;
    QString Cuenta;
    QString Mercadotecnia;
    std::optional<int> CuentaBanco;
    QString DatosEVO;
    QString BoucherEVO;
    QStringList TransaccionesEVO;
};

// A view follows it through its observer (core::TLineasObservadas): TRejillaVenta is the grid's.
class TVentaEnCurso : public core::TLineasObservadas
{
public:
    // The session's IVA rate, level "Precio 1", the principal warehouse.
    TVentaEnCurso();

    // ---- Lines ----
    const std::vector<TRenglonVenta>& Renglones() const { return lineas_; }
    int Lineas() const { return static_cast<int>(lineas_.size()); }
    const TRenglonVenta& Renglon(int linea) const { return lineas_.at(static_cast<size_t>(linea)); }
    bool EsLinea(int linea) const { return linea >= 0 && linea < Lineas(); }
    // As the save and the documents take them.
    QList<TLineaVenta> LineasDeVenta() const;
    bool TieneRecargas() const;
    // What the lines of that code hold, the line `salvo` left out, and the last of them (-1: none).
    struct TAcumulado
    {
        double Cantidad = 0;
        int UltimaLinea = -1;
    };
    TAcumulado Acumulado(const QString& codigo, int salvo = -1) const;
    // The sum of the lines' quantities ("Total de Artículos").
    double Articulos() const { return articulos_; }

    // ---- Totals ----
    // The sums of adding every line from the first. A customer at cost adds to DescuentoCant
    // what each new line saves on its normal price, until the sale is summed again.
    TTotalesVenta Totales() const;
    double Iva() const { return iva_; }
    // Another IVA rate: every line priced again.
    void PonerIva(double iva);

    // ---- Level, warehouse, customer, salesperson, wallet ----
    int Nivel() const { return nivel_; } // 0 .. 4, -1 when none is chosen
    void PonerNivel(int nivel) { nivel_ = nivel; }
    const TAlmacenDeVenta& Almacen() const { return almacen_; }
    // Chosen with no warehouse picked has Id -1 (code entry asks for one).
    void PonerAlmacen(const TAlmacenDeVenta& almacen) { almacen_ = almacen; }
    int AlmacenDeVenta() const { return almacen_.Elegido ? almacen_.Id : 0; }

    const std::optional<TClienteVenta>& Cliente() const { return cliente_; }
    int IdCliente() const { return cliente_ ? cliente_->Id : 0; }
    // The customer's discount is applied and its own price level chosen; a wallet card read before
    // is let go (the screen reads the customer's own card next).
    void PonerCliente(const TClienteVenta& cliente);

    int Vendedor() const { return vendedor_; }
    void PonerVendedor(int vendedor) { vendedor_ = vendedor; }

    // The wallet card read for the sale, empty when none.
    const QString& Monedero() const { return monedero_; }
    double SaldoDelMonedero() const { return saldoMonedero_; }
    void LeerMonedero(const QString& codigo);

    // ---- Discounts ----
    // The general discount new lines take (percent, 0 for none).
    double DescuentoGeneral() const { return descuentoGeneral_; }
    void PonerDescuentoGeneral(double porcentaje) { descuentoGeneral_ = text::roundSignificant15(porcentaje); }
    // The last discount applied while it is open: a generic line takes it.
    std::optional<double> DescuentoAbierto() const { return descuentoAbierto_; }
    // A discount of tbl_app_descuentos on the whole sale or only on `soloLinea`; 99999 removes
    // them. True when the line's product blocks discounts (nothing changed).
    bool AplicarDescuento(int id, std::optional<int> soloLinea = std::nullopt);

    // ---- Code entry ----
    // One code with its quantity, as code entry's steps take it: special codes, labels, the
    // product with its checks, price, stock, wholesale and offers. The text is read once, with
    // the session's layouts (sales/CodigoDeVenta.h), and the steps go by what it is.
    TCodigoProcesado AgregarCodigo(const QString& codigo, double cantidad, const TEntradaDeCodigo& entrada);
    TCodigoProcesado AgregarCodigo(const TCodigoDeVenta& leido, double cantidad, const TEntradaDeCodigo& entrada);
    // The next product code is an Id (the finder hands one over).
    void SiguienteCodigoEsId() { codBusqueda_ = true; }
    bool CodigoPendienteDelBuscador() const { return codBusqueda_; }
    // The next codes come from a codes text file.
    void CodigoDeArchivo() { codArchivoTexto_ = prodPorImportacion_ = true; }

    // ---- Lines other screens add ----
    // The active product of that Id, `cantidad` units at the unit gross price `precio`, with
    // the general discount unless it blocks discounts; no stock check and no offers. The line,
    // or none when there is no such active product.
    std::optional<int> AgregarProducto(int id, double cantidad, double precio);
    // A line as given, priced; its index.
    int AgregarLinea(const TLineaNueva& linea);
    // The sale's lines become these (a stored document loaded), every one priced again.
    void CargarLineas(const QList<TLineaNueva>& lineas);

    // ---- Line editing ----
    // One unit more; refused past the stock (the lines keep their price).
    std::optional<TFaltaDeExistencia> Aumentar(int linea);
    // One unit less; a quantity of 1 stays.
    void Disminuir(int linea);
    // A quantity typed for the line, at the level price of the product's new total.
    std::optional<TFaltaDeExistencia> CambiarCantidad(int linea, double cantidad);
    // A price with taxes typed for the line (text::EConvertError when it is not a number).
    void PonerPrecioTecleado(int linea, const QString& tecleado);
    void PonerPrecio(int linea, double precioBruto);
    void PonerCantidadYPrecio(int linea, double cantidad, double precioBruto);
    void PonerNombre(int linea, const QString& nombre);
    // Removes a line; a line an offer consumed takes its offer's discount line with it, the
    // offer's other lines lose their mark, and the product's remaining lines are priced again.
    // False when it is no line.
    bool Quitar(int linea);
    // The line that cancels a complimentary wallet top-up of `monto`; its index.
    int AgregarCortesiaMonedero(double monto);
    // "Actualizar Precios": every product line at the chosen level's price.
    void ActualizarPrecios();

    // ---- Documents loaded into the sale ----
    int Remision() const { return remision_; }
    void PonerRemision(int remision) { remision_ = remision; }
    int Orden() const { return orden_; }
    void PonerOrden(int orden) { orden_ = orden; }
    // The quotation reopened into the sale, 0 for none, and its date, which the quotation's
    // document prints (invalid when none).
    int Cotizacion() const { return cotizacion_; }
    const QDateTime& FechaDeCotizacion() const { return fechaCotizacion_; }
    void PonerCotizacion(int cotizacion, const QDateTime& fecha = {})
    {
        cotizacion_ = cotizacion;
        fechaCotizacion_ = cotizacion != 0 ? fecha : QDateTime();
    }

    // ---- Charging ----
    // The first family outside its sub-product bounds, else none.
    std::optional<QString> RevisarSubproductos() const;
    // The first line sold under its cost or under Precio1, else none.
    std::optional<QString> RevisarPisos(bool revisarCosto, bool revisarPrecio1) const;
    // The payment panel of this total, open until the sale is stored or the panel cancelled.
    TPanelDePagos& AbrirCobro(const TAjustesDeCobro& ajustes);
    TPanelDePagos* Cobro() { return cobro_ ? &*cobro_ : nullptr; }
    const TPanelDePagos* Cobro() const { return cobro_ ? &*cobro_ : nullptr; }
    void CerrarCobro();
    const std::optional<TPlanDeVenta>& Plan() const { return plan_; }
    void PonerPlan(const std::optional<TPlanDeVenta>& plan) { plan_ = plan; }
    // A charge or another save of the sale is running: the screen stays open.
    bool EnProceso() const { return enProceso_; }
    void PonerEnProceso(bool enProceso) { enProceso_ = enProceso; }

    // The sale as sales::GuardadoVenta stores it.
    TVenta Venta(const TDatosDelCobro& cobro) const;

    // The next sale: lines, customer, wallet, discounts, documents and payments go; the level,
    // the warehouse, the IVA rate, the salesperson and the offers' numbering stay.
    void Reiniciar();
    // The number the next offer application takes.
    int ContadorOfertas() const { return contadorOfertas_; }

private:
    TCodigoProcesado producto(const products::TCodigoLeido& leido, double cantidad, bool cantidadTecleada,
                              const TEntradaDeCodigo& entrada);
    TRenglonVenta renglon(const TLineaNueva& linea);
    void agregar(TRenglonVenta linea);
    void aplicarOfertas(int producto);
    void ponerPrecioDelCodigo(const QString& codigo, double precio);
    void cambiar(TRenglonVenta& linea, double cantidad, double precio);
    // Every line priced again where it changed, and the totals: running on when lines were only
    // appended since.
    void sumar(bool soloAgregadas = false);
    template <typename Cambio> auto comoEstabaSiFalla(Cambio&& cambio);

    std::vector<TRenglonVenta> lineas_;
    TSumaVenta suma_;
    TTotalesVenta totales_;
    double articulos_ = 0;
    double descuentoAlCosto_ = 0;
    quint64 revisiones_ = 0;
    quint64 cambios_ = 0; // changes to lines already there (not appends)
    double iva_ = 0;
    int nivel_ = 0;
    TAlmacenDeVenta almacen_;
    std::optional<TClienteVenta> cliente_;
    int vendedor_ = 0;
    QString monedero_;
    double saldoMonedero_ = 0;
    double descuentoGeneral_ = 0;
    int descuentoId_ = 0; // the general discount chosen, 0 = none
    std::optional<double> descuentoAbierto_;
    int contadorOfertas_ = 0;
    int remision_ = 0;
    int orden_ = 0;
    int cotizacion_ = 0;
    QDateTime fechaCotizacion_;
    std::optional<TPanelDePagos> cobro_;
    std::optional<TPlanDeVenta> plan_;
    bool enProceso_ = false;
    // Code entry's state between codes.
    bool codBusqueda_ = false;
    bool codArchivoTexto_ = false;
    bool prodPorImportacion_ = false;
    bool errorEnBascula_ = false;
};

} // namespace zant::sales
