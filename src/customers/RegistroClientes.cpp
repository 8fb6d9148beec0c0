#include "customers/RegistroClientes.h"

#include "core/Escritorio.h"
#include "core/LugaresDelArranque.h"
#include "core/busqueda/AperturasDeBusqueda.h"
#include "core/RegistroDeVentanas.h"
#include "customers/BuscaClientes.h"
#include "customers/BuscarOrdenDeTrabajo.h"
#include "customers/CamposOrdenDeTrabajo.h"
#include "customers/CategoriasClientes.h"
#include "customers/Clientes.h"
#include "customers/CorreoMasivo.h"
#include "customers/CorreosCorreoMasivo.h"
#include "customers/DatosExtrasClientes.h"
#include "customers/EntregaDeClientes.h"
#include "customers/EntregaMercancia.h"
#include "customers/EntregaDeOrdenes.h"
#include "customers/HistorialClientes.h"
#include "customers/HistorialEntregas.h"
#include "customers/Mercadotecnia.h"
#include "customers/MonederoElectronico.h"
#include "customers/OrdenesDeTrabajo.h"
#include "customers/Plazos.h"
#include "customers/SeguimientoCot.h"

namespace zant::customers {

void RegistrarClientes()
{
    core::RegistrarPantalla(QStringLiteral("TFrmClientes"), [] { return new TFrmClientes; });
    core::RegistrarPantallaUnica(QStringLiteral("AcClientes"), QString::fromLatin1(BanderaClientes));
    // A customer found by the global search: the catalogue opened on it.
    core::RegistrarAperturaDeResultado(core::TTipoDeResultado::Cliente, [](int id) {
        core::EjecutarAccionDelMenu(QStringLiteral("AcClientes"));
        if (TFrmClientes* catalogo = TFrmClientes::Abierto())
            catalogo->PosicionarEn(id);
    });
    core::RegistrarPantalla(QStringLiteral("TFrmHistorialClientes"), [] { return new TFrmHistorialClientes; });
    core::RegistrarPantalla(QStringLiteral("TFrmMonederoElectronico"), [] { return new TFrmMonederoElectronico; });
    core::RegistrarPantalla(QStringLiteral("TFrmPlazos"), [] { return new TFrmPlazos; });
    core::RegistrarPantalla(QStringLiteral("TFrmMercadotecnia"), [] { return new TFrmMercadotecnia; });

    core::RegistrarVentanaPrecreada(core::LugarBuscaClientes, FrmBuscaClientes);
    core::RegistrarVentanaPrecreada(core::LugarCategoriasClientes, FrmCategoriasClientes);
    core::RegistrarVentanaPrecreada(core::LugarDatosExtrasClientes, FrmDatosExtrasClientes);

    // Work orders: the window ("Órdenes de Trabajo" opens one more each time), the finder and the
    // captions dialog of the start-up table.
    core::RegistrarPantalla(QStringLiteral("TFrmOrdenesDeTrabajo"), [] { return new TFrmOrdenesDeTrabajo; });
    core::RegistrarVentanaPrecreada(core::LugarBuscarOrdenDeTrabajo, FrmBuscarOrdenDeTrabajo);
    core::RegistrarVentanaPrecreada(core::LugarCamposOrdenDeTrabajo, FrmCamposOrdenDeTrabajo);
    core::RegistrarDialogo(QStringLiteral("TFrmCamposOrdenDeTrabajo"),
                           [] { return static_cast<QDialog*>(FrmCamposOrdenDeTrabajo); });
    RegistrarEntregaDeOrden<TFrmOrdenesDeTrabajo>(VentanaOrdenesTrabajo, [](TFrmOrdenesDeTrabajo& ventana, int orden) {
        ventana.SeleccionarOrden(orden);
    });
    RegistrarEntregaDeCliente<TFrmOrdenesDeTrabajo>(
        VentanaOrdenesDeTrabajo, [](TFrmOrdenesDeTrabajo& ventana, int, const TClienteElegido& cliente) {
            ventana.ClienteElegido(cliente.Id, cliente.Nombre);
            return true;
        });

    // Mass e-mail and its account list.
    core::RegistrarPantalla(QStringLiteral("TFrmCorreoMasivo"), [] { return new TFrmCorreoMasivo; });
    core::RegistrarVentanaPrecreada(core::LugarCorreosCorreoMasivo, FrmCorreosCorreoMasivo);
    core::RegistrarDialogo(QStringLiteral("TFrmCorreosCorreoMasivo"),
                           [] { return static_cast<QDialog*>(FrmCorreosCorreoMasivo); });

    // The catalogue's "Buscar" positions its list on the chosen customer; the picker stays open
    // when the list does not hold the customer (added elsewhere since the list was read).
    RegistrarEntregaDeCliente<TFrmClientes>(VentanaClientes, [](TFrmClientes& catalogo, int, const TClienteElegido& cliente) {
        return catalogo.PosicionarEn(cliente.Id);
    });

    // The quotation follow-up: a new one for every opener.
    core::RegistrarPantalla(QString::fromLatin1(PantallaSeguimientoCot), [] { return new TFrmSeguimientoCot; });
    // "Entrega de Mercancía", its history and the customer it lists the notes of.
    core::RegistrarPantalla(QStringLiteral("TFrmEntregaMercancia"), [] { return new TFrmEntregaMercancia; });
    core::RegistrarVentanaPrecreada(core::LugarHistorialEntregas, FrmHistorialEntregas);
    RegistrarEntregaDeCliente<TFrmEntregaMercancia>(
        VentanaEntregaMercancia, [](TFrmEntregaMercancia& entrega, int, const TClienteElegido& cliente) {
            entrega.ClienteElegido(cliente.Id, cliente.Nombre);
            return true;
        });
}

} // namespace zant::customers
