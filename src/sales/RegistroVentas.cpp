#include "sales/RegistroVentas.h"

#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "customers/Clientes.h"
#include "customers/EntregaDeClientes.h"
#include "platform/text/Delphi.h"
#include "products/BuscaProductos.h"
#include "products/EntregasBuscador.h"
#include "products/LlamadoresDelBuscador.h"
#include "sales/BuscaVendedores.h"
#include "sales/CatVendedores.h"
#include "sales/Calculadora.h"
#include "sales/CapturaDatosExtras.h"
#include "sales/ConfDatosExtras.h"
#include "sales/CambiaUsuario.h"
#include "sales/Fotografia.h"
#include "sales/Ventas.h"

#include <QLineEdit>
#include <QSqlRecord>

namespace zant::sales {

namespace {

// The finder hands each product chosen for the sale back as its Id; a weighed one is entered as
// if typed, so that its weight is asked; with "Pedir cantidad después de leer código" the
// quantity box waits for the cashier.
products::TTrasLaEntrega entregarAVentas(QWidget* abridor, const products::TEleccionDelBuscador& eleccion)
{
    auto* ventas = qobject_cast<TFrmVentas*>(abridor);
    if (!ventas)
        return products::TTrasLaEntrega::Cerrar;
    const QList<QSqlRecord> elegidos =
        eleccion.Seleccionados.isEmpty() ? QList<QSqlRecord>{eleccion.Actual} : eleccion.Seleccionados;
    if (elegidos.size() == 1) {
        const QSqlRecord& unico = elegidos.first();
        const QString id = unico.value(QStringLiteral("Id")).toString();
        if (core::Sesion().ConfCategorias == 1) {
            ventas->TxtCodigo->setText(id);
            ventas->TxtCantidad->setFocus();
            return products::TTrasLaEntrega::Cerrar;
        }
        if (unico.value(QStringLiteral("Pesado")).toInt() != 0) {
            ventas->CodBusqueda = true;
            ventas->TxtCodigo->setText(id);
            ventas->TxtCodigoEnter();
            return products::TTrasLaEntrega::Cerrar;
        }
    }
    for (const QSqlRecord& renglon : elegidos) {
        ventas->CodBusqueda = true;
        const QString cantidad = ventas->TxtCantidad->text().trimmed();
        ventas->ProcesarCodigo(renglon.value(QStringLiteral("Id")).toString(),
                               cantidad.isEmpty() ? 1 : text::StrToFloatDef(cantidad, 1));
    }
    return products::TTrasLaEntrega::Cerrar;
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
    core::RegistrarPantalla(QStringLiteral("TFrmCatVendedores"), [] { return new TFrmCatVendedores; });
    core::RegistrarVentanaPrecreada(core::LugarBuscaVendedores, FrmBuscaVendedores);

    // Windows of the start-up table, at their places.
    core::RegistrarVentanaPrecreada(core::LugarCalculadora, FrmCalculadora);
    core::RegistrarVentanaPrecreada(core::LugarCambiaUsuario, FrmCambiaUsuario);
    core::RegistrarVentanaPrecreada(core::LugarConfDatosExtras, FrmConfDatosExtras);
    core::RegistrarVentanaPrecreada(core::LugarCapturaDatosExtras, FrmCapturaDatosExtras);
    // "Cambiar Usuario" shows it modally.
    core::RegistrarDialogo(QStringLiteral("TFrmCambiaUsuario"), [] { return static_cast<QDialog*>(FrmCambiaUsuario); });
    // Shown by the payment panel; reachable by its class like the other dialogs.
    core::RegistrarDialogo(QStringLiteral("TFrmCalculadora"), [] { return static_cast<QDialog*>(FrmCalculadora); });
    core::RegistrarDialogo(QStringLiteral("TFrmConfDatosExtras"), [] { return static_cast<QDialog*>(FrmConfDatosExtras); });
    // Opened by "Ver Imagen" and by the product catalogue.
    core::RegistrarPantalla(QStringLiteral("TFrmFotografia"), [] { return new TFrmFotografia; });
}

} // namespace zant::sales
