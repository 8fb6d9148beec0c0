#include "credit/RegistroCredito.h"

#include "core/Escritorio.h"
#include "core/RegistroDeVentanas.h"
#include "credit/AgregarSaldos.h"
#include "credit/CancelacionesCredito.h"
#include "credit/Credito.h"
#include "credit/Descuentos.h"
#include "credit/HistorialPagos.h"
#include "credit/SeguimientoNota.h"
#include "customers/Clientes.h"
#include "customers/EntregaDeClientes.h"
#include "platform/ui/Dialogs.h"
#include "sales/Ventas.h"

namespace zant::credit {

void RegistrarCredito()
{
    core::RegistrarPantalla(QStringLiteral("TFrmCredito"), [] { return new TFrmCredito; });

    core::RegistrarVentanaPrecreada(22, FrmDescuentos);
    core::RegistrarVentanaPrecreada(33, FrmCancelacionesCredito);
    core::RegistrarVentanaPrecreada(36, FrmAgregarSaldos);
    core::RegistrarVentanaPrecreada(62, FrmSeguimientoNota);
    core::RegistrarVentanaPrecreada(73, FrmHistorialPagos);
    core::RegistrarDialogo(QStringLiteral("TFrmDescuentos"), [] { return static_cast<QDialog*>(FrmDescuentos); });

    // The menu's payment cancellations: the payment list over a new credit window.
    core::RegistrarAccionEspecial(QStringLiteral("AcCancelacionPagos"), [] {
        if (!FrmCancelacionesCredito)
            return;
        auto* credito = qobject_cast<TFrmCredito*>(core::AbrirPantallaDeClase(QStringLiteral("TFrmCredito")));
        FrmCancelacionesCredito->Padre = credito;
        FrmCancelacionesCredito->Reabrir();
        ui::showModal(FrmCancelacionesCredito);
    });

    // The picker loads the chosen customer into the credit window and lists its entries.
    customers::RegistrarEntregaDeCliente<TFrmCredito>(customers::VentanaCredito,
                                                      [](TFrmCredito& credito, int, const customers::TClienteElegido& cliente) {
                                                          credito.CargarCliente(cliente.Id);
                                                          return true;
                                                      });

    TFrmClientes::AbrirSaldosIniciales = [](TFrmClientes& catalogo) {
        if (!FrmAgregarSaldos)
            return;
        FrmAgregarSaldos->Cliente = static_cast<int>(catalogo.QClientes.fieldByName(QStringLiteral("Id")).asInteger());
        ui::showModal(FrmAgregarSaldos);
    };

    TFrmVentas::AbrirDescuentos = [](TFrmVentas& ventas) {
        if (!FrmDescuentos)
            return;
        FrmDescuentos->Ventana = VentanaDescuentosVentas;
        FrmDescuentos->Padre = &ventas;
        FrmDescuentos->Padre2 = nullptr;
        ui::showModal(FrmDescuentos);
    };
}

} // namespace zant::credit
