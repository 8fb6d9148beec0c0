/*
 * Connects the order screens to the program's registries. The order screen is made anew on each
 * request, while the history is one shared dialog, reached through its global pointer by both the
 * dialog registry and the purchase screen's action.
 */
#include "backoffice/purchaseorders/RegistroOrdenesDeCompra.h"

#include "backoffice/purchaseorders/HistorialOrdenesCompra.h"
#include "backoffice/purchaseorders/OrdenDeCompra.h"
#include "backoffice/purchases/Compras.h"
#include "core/AccionesDePantalla.h"
#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Dialogs.h"
#include "products/EntregasBuscador.h"
#include "products/LlamadoresDelBuscador.h"

#include <QDialog>

namespace zant::backoffice {

void RegistrarOrdenesDeCompra()
{
    core::RegistrarPantalla(QStringLiteral("TFrmOrdenDeCompra"), [] { return new TFrmOrdenDeCompra; });
    core::RegistrarVentanaPrecreada(core::LugarHistorialOrdenesCompra, FrmHistorialOrdenesCompra);
    // The pointer is read when the dialog is asked for, not when it is registered.
    core::RegistrarDialogo(QStringLiteral("TFrmHistorialOrdenesCompra"),
                           [] { return static_cast<QDialog*>(FrmHistorialOrdenesCompra); });
    // The finder puts the chosen product into the order's code row.
    products::RegistrarEntregaDelBuscador(
        products::LlamadorOrdenDeCompra, {false, [](QWidget* abridor, const products::TEleccionDelBuscador& eleccion) {
            // An opener of another class gives null and the choice is dropped; the finder is told
            // to close either way.
            if (auto* orden = qobject_cast<TFrmOrdenDeCompra*>(abridor))
                orden->ProductoElegido(eleccion.Id());
            return products::TTrasLaEntrega::Cerrar;
        }});
    // The purchase screen's "Órdenes de Compra": the history, to receive an order's goods.
    core::RegistrarAccionDePantalla(text::u8(PantallaCompras), text::u8(AccionOrdenesDeCompra), [](QWidget& pantalla) {
        auto* compras = qobject_cast<TFrmCompras*>(&pantalla);
        if (!compras || !FrmHistorialOrdenesCompra)
            return;
        // Tells the shared dialog who opens it this time, replacing the previous opener's kind.
        FrmHistorialOrdenesCompra->AbiertoDesde(compras);
        ui::showModal(FrmHistorialOrdenesCompra);
    });
}

} // namespace zant::backoffice
