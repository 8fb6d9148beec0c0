#pragma once

// A purchase as its rules, its screen and its save see it: the lines with the product data the
// costing needs, the header's choices, and what the save stores.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zant::backoffice {

// What a purchase line needs of its product, read when the line is added.
struct TProductoDeCompra
{
    int Id = 0;
    QString Nombre;
    QString CodigoDeBarras;
    QString CodigoProveedor;
    bool Grabable = false;
    double IEPS = 0; // percent
    // The product's SAT key is in the catalogue without the border-region stimulus (or is not in
    // it at all): its VAT is 16 whatever the purchase's rate.
    bool SinEstimulo = false;
    double Existencia = 0; // of the principal warehouse
    double ExistenciaGeneral = 0; // over every warehouse
    double Costo = 0;
    double MargenP1 = 0; // percent
    int MargenFamilia = 0; // percent
    int TipoProducto = 0; // 3 kit, 4 supply
    bool Caducidad = false;
    bool BasculaCompras = false;
    double UnidadesPaquete = 0;
    std::array<double, 5> Precios{}; // as stored, without taxes
};

inline constexpr int TipoProductoKit = 3;
inline constexpr int TipoProductoInsumo = 4;

// A line of the capture. Quantities are units; costs are without taxes; the prices are as the
// grid shows them (with taxes while the capture's prices carry them). The costing fills the rest.
struct TRenglonCompra
{
    TProductoDeCompra Producto;
    double Cantidad = 0;
    double CostoFactura = 0; // unit cost as invoiced, at the money decimals
    std::array<double, 5> Precios{};
    // Worked out by the costing.
    double TotalFactura = 0;
    double CostoReal = 0; // landed unit cost
    double Sugerido = 0; // suggested price 1
};

// The header's choices that the costing reads.
struct TOpcionesDeCosteo
{
    double Flete = 0;
    double OtrosGastos = 0;
    double Descuento = 0; // percent
    double IVAConf = 16; // the purchase's VAT rate, percent
    bool CostosConImpuestos = true;
    bool PreciosConImpuestos = true;
    bool PreciosAutomaticos = false;
    bool CuatroDecimales = false;
    bool Ponderacion = false; // average the cost with the stock held
    bool IVASiempre = false; // add VAT to the landed cost of products that are not taxable too
};

struct TTotalesCompra
{
    double Total = 0; // subtotal after the discount, before taxes
    double Iva = 0;
    double IEPS = 0;
    double Descuento = 0; // amount
    double Factura() const { return Total + Iva + IEPS; }
};

// A lot of a product with its expiry date.
struct TLote
{
    QString Lote;
    QDate Caducidad;
};

// The lots captured for one line of the purchase (its place in the purchase's lines).
struct TLotesDeRenglon
{
    int Renglon = 0;
    std::vector<TLote> Lotes;
};

// The header of the purchase that the costing does not read.
struct TEncabezadoCompra
{
    int Proveedor = 0;
    QString Documento;
    QString Serie;
    QString UUID;
    bool Credito = false;
    QDateTime Fecha;
    int Almacen = 0; // 0: the principal warehouse
    std::optional<int> Categoria; // expense category of a cash purchase
};

// What the save stores.
struct TCompra
{
    TEncabezadoCompra Encabezado;
    TOpcionesDeCosteo Opciones;
    TTotalesCompra Totales;
    bool IncluirFlete = false;
    std::vector<TRenglonCompra> Renglones;
    std::vector<TLotesDeRenglon> Lotes;

    int Decimales() const { return Opciones.CuatroDecimales ? 4 : 2; }
    // The stored total: the purchase with its taxes, and its freight when the user includes it.
    double TotalGuardado() const;
};

} // namespace zant::backoffice
