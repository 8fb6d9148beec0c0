#include "sales/RegistroVentas.h"

#include "core/AccionesDePantalla.h"
#include "core/LugaresDelArranque.h"
#include "core/Escritorio.h"
#include "core/RegistroDeVentanas.h"
#include "customers/Clientes.h"
#include "customers/EntregaDeClientes.h"
#include "customers/EntregaDeOrdenes.h"
#include "customers/SeguimientoCot.h"
#include "products/BuscaProductos.h"
#include "products/EntregasBuscador.h"
#include "products/LlamadoresDelBuscador.h"
#include "sales/BuscaVendedores.h"
#include "sales/CatVendedores.h"
#include "sales/Calculadora.h"
#include "sales/CapturaDatosExtras.h"
#include "sales/ConfDatosExtras.h"
#include "sales/CambiaUsuario.h"
#include "sales/Cotizaciones.h"
#include "sales/Fotografia.h"
#include "sales/SelSucursal.h"
#include "sales/Vencimiento.h"
#include "sales/Ventas.h"

namespace zant::sales {

namespace {

// The finder hands the products chosen for the sale to the screen that opened it.
products::TTrasLaEntrega entregarAVentas(QWidget* abridor, const products::TEleccionDelBuscador& eleccion)
{
    if (auto* ventas = qobject_cast<TFrmVentas*>(abridor))
        ventas->ProductosDelBuscador(eleccion);
    return products::TTrasLaEntrega::Cerrar;
}

// The work-order finder for the sale, by its kind; the cashier then goes on in the code box.
void BuscarOrdenParaLaVenta(TFrmVentas& ventas, int ventana)
{
    customers::BuscarOrdenDeTrabajo(ventana, &ventas);
    if (QWidget* principal = ventas.window()) {
        principal->raise();
        principal->activateWindow();
    }
    ventas.EnfocarCodigo();
}

} // namespace

void RegistrarVentas()
{
    // "Pantalla de Ventas" opens one more each time.
    core::RegistrarPantalla(QStringLiteral("TFrmVentas"), [] { return new TFrmVentas; });
    // The customer picker's choice, and a customer added through it, become the sale's customer.
    customers::RegistrarEntregaDeCliente<TFrmVentas>(
        customers::VentanaVentas, [](TFrmVentas& ventas, int, const customers::TClienteElegido& cliente) {
            ventas.ClienteElegido(cliente.Id, cliente.CuentaPago);
            return true;
        });
    customers::RegistrarReceptorDeClienteNuevo([](const customers::TClienteElegido& cliente) {
        if (TFrmVentas* ventas = TFrmVentas::AbridorDelBuscadorDeClientes())
            ventas->ClienteElegido(cliente.Id, cliente.CuentaPago);
    });
    products::RegistrarEntregaDelBuscador(products::LlamadorVentas, {true, &entregarAVentas});
    // Work orders: a finished one charged as a sale, the sale's lines assigned to an open one.
    core::RegistrarAccionDePantalla<TFrmVentas>(PantallaVentas, AccionAbrirOrdenDeTrabajo, [](TFrmVentas& ventas) {
        BuscarOrdenParaLaVenta(ventas, customers::VentanaCobrarOrden);
    });
    core::RegistrarAccionDePantalla<TFrmVentas>(PantallaVentas, AccionAsignarOrdenDeTrabajo, [](TFrmVentas& ventas) {
        if (ventas.VentaEnCurso().Lineas() > 0)
            BuscarOrdenParaLaVenta(ventas, customers::VentanaAsignarOrden);
    });
    customers::RegistrarEntregaDeOrden<TFrmVentas>(customers::VentanaCobrarOrden, [](TFrmVentas& ventas, int orden) {
        ventas.CargarOrdenDeTrasbajo(orden);
    });
    customers::RegistrarEntregaDeOrden<TFrmVentas>(customers::VentanaAsignarOrden, [](TFrmVentas& ventas, int orden) {
        ventas.AsignarOrdenDeTrabajo(orden);
    });
    core::RegistrarPantalla(QStringLiteral("TFrmCatVendedores"), [] { return new TFrmCatVendedores; });
    core::RegistrarVentanaPrecreada(core::LugarBuscaVendedores, FrmBuscaVendedores);

    // Windows of the start-up table, at their places.
    core::RegistrarVentanaPrecreada(core::LugarCalculadora, FrmCalculadora);
    core::RegistrarVentanaPrecreada(core::LugarCambiaUsuario, FrmCambiaUsuario);
    core::RegistrarVentanaPrecreada(core::LugarConfDatosExtras, FrmConfDatosExtras);
    core::RegistrarVentanaPrecreada(core::LugarCapturaDatosExtras, FrmCapturaDatosExtras);
    // "Traspaso Sucursales" asks for the destination with it.
    core::RegistrarVentanaPrecreada(core::LugarSelSucursal, FrmSelSucursal);
    core::RegistrarVentanaPrecreada(core::LugarVencimiento, FrmVencimiento);
    core::RegistrarDialogo(QStringLiteral("TFrmVencimiento"), [] { return static_cast<QDialog*>(FrmVencimiento); });
    core::RegistrarDialogo(QStringLiteral("TFrmSelSucursal"), [] { return static_cast<QDialog*>(FrmSelSucursal); });
    // "Cambiar Usuario" shows it modally.
    core::RegistrarDialogo(QStringLiteral("TFrmCambiaUsuario"), [] { return static_cast<QDialog*>(FrmCambiaUsuario); });
    // Shown by the payment panel; reachable by its class like the other dialogs.
    core::RegistrarDialogo(QStringLiteral("TFrmCalculadora"), [] { return static_cast<QDialog*>(FrmCalculadora); });
    core::RegistrarDialogo(QStringLiteral("TFrmConfDatosExtras"), [] { return static_cast<QDialog*>(FrmConfDatosExtras); });
    // Quotations: "Cotización" (F5) over the screen's sale, and their follow-up, which the
    // quotation window opens too.
    core::RegistrarVentanaPrecreada(core::LugarCotizaciones, FrmCotizaciones);
    core::RegistrarAccionDePantalla<IVentaAbierta>(PantallaVentas, AccionCotizacion, [](IVentaAbierta& venta) {
        if (!FrmCotizaciones)
            FrmCotizaciones = new TFrmCotizaciones;
        FrmCotizaciones->Mostrar(venta);
    });
    core::RegistrarAccionDePantalla(QString::fromLatin1(PantallaVentas), QString::fromLatin1(AccionSeguimientoCotizaciones),
                                    [](QWidget&) { core::AbrirPantallaDeClase(QString::fromLatin1(customers::PantallaSeguimientoCot)); });
    customers::RegistrarEntregaDeCliente<TFrmCotizaciones>(
        customers::VentanaCotizaciones, [](TFrmCotizaciones& cotizaciones, int, const customers::TClienteElegido& cliente) {
            cotizaciones.ClienteElegido(cliente.Id, cliente.Nombre);
            return true;
        });
    // Opened by "Ver Imagen" and by the product catalogue.
    core::RegistrarPantalla(QStringLiteral("TFrmFotografia"), [] { return new TFrmFotografia; });
}

} // namespace zant::sales
