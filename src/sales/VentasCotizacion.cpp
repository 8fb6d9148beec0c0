// What the quotation window does to the sale on the screen: a stored quotation reopened into it,
// and the sale left behind once the quotation is printed.

#include "sales/Ventas.h"

#include "sales/ClienteVenta.h"

#include <QLineEdit>

using namespace zant;
using namespace zant::sales;

void TFrmVentas::CargarCotizacion(int cotizacion, const QDateTime& fecha, const QList<TLineaNueva>& lineas, int cliente)
{
    if (cliente != 0)
        if (const auto leido = LeerClienteVenta(QString::number(cliente))) {
            venta_.PonerCliente(*leido);
            cargarCliente(*leido);
        }
    venta_.CargarLineas(lineas);
    venta_.PonerCotizacion(cotizacion, fecha);
    mostrarTotales();
    TxtCodigo->setFocus();
}

void TFrmVentas::TerminarVenta()
{
    ReiniciarVentas();
    habilitarPantalla(true);
    GroupBox1->hide();
    TxtCodigo->setFocus();
}

TVenta TFrmVentas::VentaMostrada() const
{
    return venta_.Venta(GroupBox1->Datos());
}
