#pragma once

// The sale in progress of a sales screen, as the folders above sales reach it: through the
// screen's extension points (core/AccionesDePantalla.h), never through the screen's header.
//
//     core::RegistrarAccionDePantalla<sales::IVentaAbierta>(
//         sales::PantallaVentas, sales::AccionDescuentos, [](sales::IVentaAbierta& venta) { ... });

#include "sales/Venta.h"
#include "sales/VentaEnCurso.h"

#include <QDateTime>
#include <QList>

namespace zant::sales {

// The sales screen's class and its side-menu points.
inline constexpr char PantallaVentas[] = "TFrmVentas";
// "Descuentos": the discount chooser.
inline constexpr char AccionDescuentos[] = "AcVentas_Descuentos";
// "Cancelaciones (Notas/Remisiones/Retiros de Efectivo)" and "Retiro de Efectivo".
inline constexpr char AccionCancelaciones[] = "AcVentas_Cancelaciones";
inline constexpr char AccionRetiroDeEfectivo[] = "AcVentas_RetirodeEfectivo";
// "Corte de Caja".
inline constexpr char AccionCorte[] = "AcVentas_Corte";
// "Reimprimir (Notas/Remisiones/Retiros)".
inline constexpr char AccionReimprimir[] = "AcVentas_Reimprimir";
// "Cotización" (F5) and "Seguimiento a Cotizaciones".
inline constexpr char AccionCotizacion[] = "AcVentas_Cotizacion";
inline constexpr char AccionSeguimientoCotizaciones[] = "AcVentas_SeguimientoCotizaciones";
// "Abrir Orden de Trabajo" (F9) and "Asignar Orden de Trabajo" (F10): the work-order finder.
inline constexpr char AccionAbrirOrdenDeTrabajo[] = "AcAbrirOrdenDeTrabajo";
inline constexpr char AccionAsignarOrdenDeTrabajo[] = "AcAsignarOrdenDeTrabajo";

class IVentaAbierta
{
public:
    virtual ~IVentaAbierta() = default;

    // The sale itself: its lines with their kinds and amounts, customer, totals, level, warehouse.
    virtual const TVentaEnCurso& VentaEnCurso() const = 0;
    // A discount of tbl_app_descuentos on the whole sale or, `soloSeleccionado`, on the selected
    // line; 99999 removes them. The cashier goes on in the code box.
    virtual void AplicarDescuento(int id, bool soloSeleccionado) = 0;
    // After cash left the drawer: the cash limit is checked again, so that a cashier the limit
    // stopped goes on selling.
    virtual void ChecaEfectivo() = 0;
    // The cashier goes on in the code box.
    virtual void EnfocarCodigo() = 0;
    // A stored document's lines become the sale's (summed again), with its customer when it names
    // one (0: the sale keeps its own), marked as coming from quotation `cotizacion` of `fecha`.
    virtual void CargarCotizacion(int cotizacion, const QDateTime& fecha, const QList<TLineaNueva>& lineas,
                                  int cliente) = 0;
    // Customer `cliente` becomes the sale's, as choosing it on the screen makes it (0, or one not
    // stored: the sale keeps its own).
    virtual void CargarCliente(int cliente) = 0;
    // The sale is done with on the screen: the amount box emptied, the sale reset, the payment
    // panel hidden, the cashier in the code box.
    virtual void TerminarVenta() = 0;
    // The sale as the screen shows it, for the documents made of it (the discount shown).
    virtual TVenta VentaMostrada() const = 0;
    // The salesperson finder's choice: the screen's list shows the first salesperson of that
    // name, as the list holds them.
    virtual void ElegirVendedor(const QString& nombre) = 0;
    // A top-up line (code "-1", its movement) appended to the sale and made the current line;
    // the totals are summed again and the cashier goes on in the code box.
    virtual void AgregarRecarga(const TLineaNueva& linea) = 0;

    // 0 = "Público en General".
    int ClienteDeLaVenta() const { return VentaEnCurso().IdCliente(); }
    QList<TLineaVenta> LineasDeLaVenta() const { return VentaEnCurso().LineasDeVenta(); }
    // The general discount in percent, 0 without one.
    double DescuentoDeLaVenta() const { return VentaEnCurso().DescuentoGeneral(); }
};

// The sales screen opened last, while it is open; null without one.
IVentaAbierta* VentaAbiertaActual();

} // namespace zant::sales
