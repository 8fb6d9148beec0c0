#pragma once

// The sale in progress of a sales screen, as the folders above sales reach it: through the
// screen's extension points (core/AccionesDePantalla.h), never through the screen's header.
//
//     core::RegistrarAccionDePantalla<sales::IVentaAbierta>(
//         sales::PantallaVentas, sales::AccionDescuentos, [](sales::IVentaAbierta& venta) { ... });

#include "sales/Venta.h"

#include <QList>

namespace zant::sales {

// The sales screen's class and its side-menu points.
inline constexpr char PantallaVentas[] = "TFrmVentas";
// "Descuentos": the discount chooser.
inline constexpr char AccionDescuentos[] = "AcVentas_Descuentos";

class IVentaAbierta
{
public:
    virtual ~IVentaAbierta() = default;

    // 0 = "Público en General".
    virtual int ClienteDeLaVenta() const = 0;
    virtual QList<TLineaVenta> LineasDeLaVenta() const = 0;
    // The general discount in percent, 0 without one.
    virtual double DescuentoDeLaVenta() const = 0;
    // A discount of tbl_app_descuentos on the whole sale or, `soloSeleccionado`, on the selected
    // line; 99999 removes them. The cashier goes on in the code box.
    virtual void AplicarDescuento(int id, bool soloSeleccionado) = 0;
};

} // namespace zant::sales
