// Work orders at the counter (TFrmVentas): a finished order loaded to be charged, and the sale's
// lines assigned to an open order.

#include "sales/Ventas.h"

#include "sales/ClienteVenta.h"
#include "sales/GuardadoAsignacionOrden.h"
#include "sales/OrdenesEnVentas.h"

using namespace zant;
using namespace zant::sales;

void TFrmVentas::CargarOrdenDeTrasbajo(int Orden)
{
    const TOrdenParaCobrar orden = LeerOrdenParaCobrar(Orden);
    if (orden.Cliente != 0)
        if (const auto cliente = LeerClienteVenta(QString::number(orden.Cliente))) {
            venta_.PonerCliente(*cliente);
            cargarCliente(*cliente);
        }
    venta_.CargarLineas(orden.Lineas);
    venta_.PonerOrden(Orden);
    mostrarTotales();
}

void TFrmVentas::AsignarOrdenDeTrabajo(int Orden)
{
    if (venta_.Lineas() == 0)
        return;
    GuardadoAsignacionOrden().Guardar(AsignacionDeVenta(venta_.Venta({}), Orden));
    ReiniciarVentas();
}
