#pragma once

// "Asignar Orden de Trabajo": the lines of the sale on the screen become concepts of an open work
// order, priced as the sale prices them, with their stock taken (document 0) when the setting
// ConfDescontarOrden is "1"; every concept and movement lands in one commit. The order's status
// is read again inside it, so an order finished meanwhile on another till is refused.

#include "sales/Venta.h"

#include <QList>

namespace zant::sales {

struct TAsignacionDeOrden
{
    int Orden = 0;
    QList<TLineaVenta> Lineas;
    double Total = 0; // the sale total, repeated on every concept
    double Iva = 0;   // the sale's IVA rate in percent
    int Almacen = 0;  // the warehouse the goods come from, 0 = "Principal"
    bool DescontarExistencia = false;
};

// The assignment of the sale on the screen.
TAsignacionDeOrden AsignacionDeVenta(const TVenta& venta, int orden);

class GuardadoAsignacionOrden
{
public:
    // Throws text::Refusal for an order that is gone or "Terminada", core::EDocumentoNoGuardado
    // when the writes fail; nothing is stored then.
    void Guardar(const TAsignacionDeOrden& asignacion) const;
};

} // namespace zant::sales
