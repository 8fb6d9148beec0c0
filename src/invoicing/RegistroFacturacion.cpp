#include "invoicing/RegistroFacturacion.h"

#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "core/Escritorio.h"
#include "customers/EntregaDeClientes.h"
#include "invoicing/remote/ConexionRemota.h"
#include "invoicing/screen/ComplementoINE.h"
#include "invoicing/screen/Facturacion.h"
#include "invoicing/screen/FacturacionAutomatica.h"
#include "sales/FacturacionDeVenta.h"
#include "invoicing/stamping/ConfigFactura.h"
#include "invoicing/stamping/Timbrado.h"

namespace zant::invoicing {

void RegistrarFacturacion()
{
    // A new screen each time (no single-instance guard).
    core::RegistrarPantalla(QString::fromLatin1(PantallaFacturacion), [] { return new TFrmFacturacion; });
    core::RegistrarVentanaPrecreada(core::LugarComplementoINE, FrmComplementoINE);
    core::RegistrarVentanaPrecreada(core::LugarConfigFactura, FrmConfigFactura);
    core::RegistrarVentanaPrecreada(core::LugarTimbrado, FrmTimbrado);
    core::RegistrarVentanaPrecreada(core::LugarFacturacionAutomatica, FrmFacturacionAutomatica);
    // AcConfFacturacion shows the settings; the INE dialog is shown by the invoicing screen.
    core::RegistrarDialogo(QStringLiteral("TFrmConfigFactura"), [] { return static_cast<QDialog*>(FrmConfigFactura); });
    core::RegistrarDialogo(QStringLiteral("TFrmFacturacionAutomatica"),
                           [] { return static_cast<QDialog*>(FrmFacturacionAutomatica); });
    core::RegistrarDialogo(QStringLiteral("TFrmComplementoINE"),
                           [] { return static_cast<QDialog*>(FrmComplementoINE); });

    // The picker's choice goes into the invoice's or the receipt's customer boxes.
    customers::RegistrarEntregaDeCliente<TFrmFacturacion>(
        customers::VentanaFacturacion, [](TFrmFacturacion& facturacion, int opcion, const customers::TClienteElegido& cliente) {
            facturacion.ClienteElegido(opcion, cliente);
            return true;
        });

    // Mode 3's cancel and resend go to the provider's remote-invoicing service.
    RegistrarServicioRemotoCFDI(NuevoServicioRemotoFEL);

    // Batch invoicing's finder: its global instance takes the customer and adds him.
    customers::RegistrarEntregaDeCliente(customers::VentanaFacturacionAutomatica,
                                         [](QWidget*, int, const customers::TClienteElegido& cliente) {
                                             if (FrmFacturacionAutomatica)
                                                 FrmFacturacionAutomatica->ClienteElegido(cliente.Id);
                                             return true;
                                         });

    // A sale saved with its invoice switch on opens the screen with its note listed.
    sales::RegistrarFacturacionDeVenta([](int nota, int cliente) {
        auto* facturacion = qobject_cast<TFrmFacturacion*>(core::AbrirPantallaDeClase(QString::fromLatin1(PantallaFacturacion)));
        if (facturacion)
            facturacion->FacturarNota(nota, cliente);
    });
}

} // namespace zant::invoicing
