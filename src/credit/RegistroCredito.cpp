/*
 * Connects the credit windows to the application's registries, so that menus, the customer picker
 * and other screens can reach them without including their headers. The credit window is built by
 * a factory, while the satellites are dialogs reached through their global pointers. The callbacks
 * run after registration: each one that uses a satellite first gives it the data of its context
 * and then shows it modally.
 */
#include "credit/RegistroCredito.h"

#include "core/AccionesDePantalla.h"
#include "core/Escritorio.h"
#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "credit/AgregarSaldos.h"
#include "credit/CancelacionesCredito.h"
#include "credit/Credito.h"
#include "credit/Descuentos.h"
#include "credit/HistorialPagos.h"
#include "credit/SeguimientoNota.h"
#include "customers/ClienteAbierto.h"
#include "customers/EntregaDeClientes.h"
#include "platform/ui/Dialogs.h"
#include "sales/VentaAbierta.h"

namespace zant::credit {

void RegistrarCredito()
{
    core::RegistrarPantalla(QStringLiteral("TFrmCredito"), [] { return new TFrmCredito; });

    core::RegistrarVentanaPrecreada(core::LugarDescuentos, FrmDescuentos);
    core::RegistrarVentanaPrecreada(core::LugarCancelacionesCredito, FrmCancelacionesCredito);
    core::RegistrarVentanaPrecreada(core::LugarAgregarSaldos, FrmAgregarSaldos);
    core::RegistrarVentanaPrecreada(core::LugarSeguimientoNota, FrmSeguimientoNota);
    core::RegistrarVentanaPrecreada(core::LugarHistorialPagos, FrmHistorialPagos);
    // The lambda reads the global when it is called, not now. The cast gives it the return type
    // QDialog*.
    core::RegistrarDialogo(QStringLiteral("TFrmDescuentos"), [] { return static_cast<QDialog*>(FrmDescuentos); });

    // The menu's payment cancellations: the payment list over a new credit window.
    core::RegistrarAccionEspecial(QStringLiteral("AcCancelacionPagos"), [] {
        // The dialog's pointer can be null, and this check comes first so that no credit window is
        // opened for nothing.
        if (!FrmCancelacionesCredito)
            return;
        auto* credito = qobject_cast<TFrmCredito*>(core::AbrirPantallaDeClase(QStringLiteral("TFrmCredito")));
        // qobject_cast yields null when no window came back or it is of another class; the list
        // then opens with a balance of 0. The balance is set before Reabrir and the show.
        FrmCancelacionesCredito->AdeudoMostrado = credito ? credito->AdeudoMostrado() : 0;
        FrmCancelacionesCredito->Reabrir();
        ui::showModal(FrmCancelacionesCredito);
    });

    // The picker loads the chosen customer into the credit window and lists its entries.
    customers::RegistrarEntregaDeCliente<TFrmCredito>(customers::VentanaCredito,
                                                      [](TFrmCredito& credito, int, const customers::TClienteElegido& cliente) {
                                                          credito.CargarCliente(cliente.Id);
                                                          return true;
                                                      });

    // The customer catalogue's "Agregar Saldos Iniciales".
    core::RegistrarAccionDePantalla<customers::IClienteAbierto>(
        customers::PantallaClientes, customers::AccionSaldosIniciales, [](customers::IClienteAbierto& catalogo) {
            if (!FrmAgregarSaldos)
                return;
            // The same dialog serves each call, so the customer is replaced before every show.
            FrmAgregarSaldos->Cliente = catalogo.IdDelClienteAbierto();
            ui::showModal(FrmAgregarSaldos);
        });

    // The sales screen's "Descuentos": the chooser works on the screen's sale while it is shown.
    core::RegistrarAccionDePantalla<sales::IVentaAbierta>(
        sales::PantallaVentas, sales::AccionDescuentos, [](sales::IVentaAbierta& venta) {
            if (!FrmDescuentos)
                return;
            // The dialog is shared, so its mode, sale and opener are all set again here; values
            // from an earlier use would otherwise remain.
            FrmDescuentos->Ventana = VentanaDescuentosVentas;
            FrmDescuentos->Venta = &venta;
            FrmDescuentos->AbiertoDesde(nullptr);
            ui::showModal(FrmDescuentos);
            // The sale belongs to the sales screen, which may close before the dialog is used
            // again. Clearing the pointer keeps the dialog from holding on to it.
            FrmDescuentos->Venta = nullptr;
        });
}

} // namespace zant::credit
