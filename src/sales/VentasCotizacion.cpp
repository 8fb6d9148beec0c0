// What the quotation window does to the sale on the screen: a stored quotation reopened into it,
// the customer chosen for a quotation, and the sale left behind once the quotation is printed.

#include "sales/Ventas.h"

#include "sales/ClienteVenta.h"

#include <QLineEdit>

using namespace zant;
using namespace zant::sales;

void TFrmVentas::CargarCotizacion(int cotizacion, const QDateTime& fecha, const QList<TLineaNueva>& lineas, int cliente)
{
    CargarCliente(cliente);
    venta_.CargarLineas(lineas);
    venta_.PonerCotizacion(cotizacion, fecha);
    mostrarTotales();
    TxtCodigo->setFocus();
}

void TFrmVentas::AgregarRecarga(const TLineaNueva& linea)
{
    const int fila = venta_.AgregarLinea(linea);
    mostrarTotales();
    seleccionarFila(fila);
    TxtCodigo->setFocus();
}

void TFrmVentas::CargarCliente(int cliente)
{
    if (cliente == 0)
        return;
    if (const auto leido = LeerClienteVenta(QString::number(cliente))) {
        venta_.PonerCliente(*leido);
        cargarCliente(*leido);
        mostrarTotales();
    }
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
