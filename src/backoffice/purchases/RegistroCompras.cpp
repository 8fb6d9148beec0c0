/*
 * Makes the purchase windows known to the application core, which then opens them by class name or
 * by their place in the start-up. The purchase screen is built anew on request, while the dialogs
 * are single windows held in globals. It also registers the main window's reprint action and the
 * delivery of the product finder's choice.
 */
#include "backoffice/purchases/RegistroCompras.h"

#include "backoffice/purchases/Barra.h"
#include "backoffice/purchases/CargarXMLCompras.h"
#include "backoffice/purchases/Compras.h"
#include "backoffice/purchases/ComprasGuardadas.h"
#include "backoffice/purchases/LotesyCaducidades.h"
#include "backoffice/purchases/ReimpresionCompras.h"
#include "core/Escritorio.h"
#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "products/EntregasBuscador.h"
#include "products/LlamadoresDelBuscador.h"

namespace zant::backoffice {

void RegistrarCompras()
{
    // Each call builds another screen, unlike the dialogs below, whose functions hand out the one
    // existing window.
    core::RegistrarPantalla(QStringLiteral("TFrmCompras"), [] { return new TFrmCompras; });
    core::RegistrarVentanaPrecreada(core::LugarBarra, FrmBarra);
    core::RegistrarVentanaPrecreada(core::LugarLotesyCaducidades, FrmLotesyCaducidades);
    core::RegistrarVentanaPrecreada(core::LugarCargarXMLCompras, FrmCargarXMLCompras);
    // The function reads the global when it is called, not now, so the window may be created after
    // this registration.
    core::RegistrarDialogo(QStringLiteral("TFrmBarra"), [] { return static_cast<QDialog*>(FrmBarra); });
    core::RegistrarDialogo(QStringLiteral("TFrmLotesyCaducidades"),
                           [] { return static_cast<QDialog*>(FrmLotesyCaducidades); });
    core::RegistrarVentanaPrecreada(core::LugarComprasGuardadas, FrmComprasGuardadas);
    core::RegistrarDialogo(QStringLiteral("TFrmComprasGuardadas"),
                           [] { return static_cast<QDialog*>(FrmComprasGuardadas); });
    core::RegistrarVentanaPrecreada(core::LugarReimpresionCompras, FrmReimpresionCompras);
    core::RegistrarDialogo(QStringLiteral("TFrmReimpresionCompras"),
                           [] { return static_cast<QDialog*>(FrmReimpresionCompras); });
    // The main window's reprint opens a purchase screen first while none was opened by it.
    core::RegistrarAccionEspecial(QStringLiteral("AcReimpresionCompras"), [] {
        const QString abierta = QStringLiteral("ComprasOpen");
        if (!core::Sesion().PantallaUnicaAbierta(abierta)) {
            core::AbrirPantallaDeClase(QStringLiteral("TFrmCompras"));
            // Marked only after the opening returns; while the mark stays set, the action goes
            // straight to the reprint.
            core::Sesion().PonerPantallaUnicaAbierta(abierta, true);
        }
        // The pointer is null until the window is created, and then the action ends without a
        // reprint.
        if (FrmReimpresionCompras)
            FrmReimpresionCompras->Reimprimir();
    });
    core::RegistrarDialogo(QStringLiteral("TFrmCargarXMLCompras"),
                           [] { return static_cast<QDialog*>(FrmCargarXMLCompras); });
    // The finder puts the chosen product into the purchase's code box.
    products::RegistrarEntregaDelBuscador(
        products::LlamadorCompras, {true, [](QWidget* abridor, const products::TEleccionDelBuscador& eleccion) {
                                        // The opener arrives as a plain widget. If it is not a
                                        // purchase screen the cast gives null and no code is put,
                                        // but the finder is still told to close.
                                        if (auto* compras = qobject_cast<TFrmCompras*>(abridor))
                                            compras->PonerCodigo(eleccion.Id());
                                        return products::TTrasLaEntrega::Cerrar;
                                    }});
}

} // namespace zant::backoffice
