#pragma once

// The purchase being captured: its lines as numbers, the header's choices that cost it, and the
// totals of the last costing. Adding and removing lines cost the purchase again (CalcTot); every
// change tells the view.

#include "backoffice/purchases/Compra.h"
#include "core/DocumentoEnCurso.h"

#include <QString>

#include <vector>

namespace zant::backoffice {

inline constexpr const char* MensajeCantidadCero = "La cantidad debe de ser diferente a cero, gracias.";
inline constexpr const char* MensajeImpuestosFijos =
    "No puedes cambiar los impuestos después de haber comenzado a capturar la compra, gracias!";

class TCompraEnCurso : public core::TLineasObservadas
{
public:
    // `ivaConf`: the shop's VAT rate; `ponderacion`: costs are averaged with the stock held;
    // `ivaSiempre`: VAT enters the landed cost of products that are not taxable too.
    TCompraEnCurso(double ivaConf, bool ponderacion, bool ivaSiempre);

    int Lineas() const { return static_cast<int>(renglones_.size()); }
    const TRenglonCompra& Renglon(int linea) const { return renglones_.at(size_t(linea)); }
    const TOpcionesDeCosteo& Opciones() const { return opciones_; }
    const TTotalesCompra& Totales() const { return totales_; }
    int Decimales() const { return opciones_.CuatroDecimales ? 4 : 2; }

    // Adds `cantidad` of the product (in packages when `paquetes`) at the unit cost typed (of a
    // package when in packages); a kit adds its components at their stored costs instead. Its
    // prices are the stored ones, shown with taxes while prices carry them. Refuses a quantity of 0.
    void Agregar(const TProductoDeCompra& producto, double cantidad, double costo, bool paquetes);
    // The cost proposed for the product when it is entered.
    double CostoPropuesto(const TProductoDeCompra& producto, bool paquetes) const;

    void Quitar(int linea);
    // The quantity and the cost as they are typed in the grid: the purchase is costed when the
    // typing ends (Recalcular), not at every key.
    void CambiarCantidad(int linea, double cantidad);
    void CambiarCosto(int linea, double costo);
    // A price of the line as the grid shows it; `nivel` 0 to 4.
    void CambiarPrecio(int linea, int nivel, double precio);
    // Drops every line; the header's choices stay.
    void Vaciar();
    // Replaces the lines with `renglones` as they come (a purchase order's goods, a parked capture
    // reopened): each cost is taken at the money decimals shown, the prices as given; the screen
    // costs the purchase again (CalcTot).
    void Cargar(std::vector<TRenglonCompra> renglones);

    void PonerFlete(double flete) { opciones_.Flete = flete; }
    void PonerOtrosGastos(double otros) { opciones_.OtrosGastos = otros; }
    void PonerDescuento(double descuento) { opciones_.Descuento = descuento; }
    // The purchase's VAT rate; refused once a line is captured.
    void PonerIVA(double tasa);
    void PonerCostosConImpuestos(bool si) { opciones_.CostosConImpuestos = si; }
    void PonerPreciosConImpuestos(bool si) { opciones_.PreciosConImpuestos = si; }
    void PonerPreciosAutomaticos(bool si) { opciones_.PreciosAutomaticos = si; }
    // Every amount of the program shows with 4 decimals (on) or 2 (off) until switched again.
    void PonerCuatroDecimales(bool si);

    // Costs the purchase again from its lines and header (CalcTot) and tells the view.
    void Recalcular();
    // Whether added lines wait for the costing at the end of an import (TCosteoAlFinal).
    bool CosteoAlFinal() const { return costeosAlFinal_ > 0; }

    // The lines whose price 1 is below the suggested one (the save's question; red rows), without
    // supplies.
    std::vector<int> BajoSugerido() const;

    // What the save stores.
    TCompra Compra(const TEncabezadoCompra& encabezado, bool incluirFlete, std::vector<TLotesDeRenglon> lotes = {}) const;

private:
    friend class TCosteoAlFinal;

    TRenglonCompra NuevoRenglon(const TProductoDeCompra& producto, const TProductoDeCompra& impuestos, double cantidad,
                                double costo) const;

    std::vector<TRenglonCompra> renglones_;
    TOpcionesDeCosteo opciones_;
    TTotalesCompra totales_;
    int costeosAlFinal_ = 0;
};

// While it lives, the lines added to the purchase wait for one costing when it ends, also when the
// adding stops on an error: an import of many lines is costed once, not once for every line.
class TCosteoAlFinal
{
public:
    explicit TCosteoAlFinal(TCompraEnCurso& compra);
    ~TCosteoAlFinal();
    TCosteoAlFinal(const TCosteoAlFinal&) = delete;
    TCosteoAlFinal& operator=(const TCosteoAlFinal&) = delete;

private:
    TCompraEnCurso& compra_;
};

} // namespace zant::backoffice
