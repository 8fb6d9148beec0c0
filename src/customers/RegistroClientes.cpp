#include "customers/RegistroClientes.h"

#include "core/Escritorio.h"
#include "core/LugaresDelArranque.h"
#include "core/busqueda/AperturasDeBusqueda.h"
#include "core/RegistroDeVentanas.h"
#include "customers/BuscaClientes.h"
#include "customers/CategoriasClientes.h"
#include "customers/Clientes.h"
#include "customers/DatosExtrasClientes.h"
#include "customers/EntregaDeClientes.h"
#include "customers/HistorialClientes.h"
#include "customers/Mercadotecnia.h"
#include "customers/MonederoElectronico.h"
#include "customers/Plazos.h"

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

    // The catalogue's "Buscar" positions its list on the chosen customer; the picker stays open
    // when the list does not hold the customer (added elsewhere since the list was read).
    RegistrarEntregaDeCliente<TFrmClientes>(VentanaClientes, [](TFrmClientes& catalogo, int, const TClienteElegido& cliente) {
        return catalogo.PosicionarEn(cliente.Id);
    });
}

} // namespace zant::customers
