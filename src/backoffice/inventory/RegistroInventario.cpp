/*
 * Makes the inventory windows reachable by class name and tells the product finder what to do with
 * a choice made for them. Screens are registered with a factory that builds a new window per call,
 * while dialogs hand out one shared window held in a global pointer. A finder delivery receives
 * the widget that opened the finder and the product chosen, casts the widget to the class it
 * expects and passes the choice on. The caller constant, plus an option where one window has two
 * product boxes, decides which delivery runs.
 */
#include "backoffice/inventory/RegistroInventario.h"

#include "backoffice/inventory/Almacenes.h"
#include "backoffice/inventory/AsignacionMateriales.h"
#include "backoffice/inventory/BuscaMateriales.h"
#include "backoffice/inventory/BuscaOrdenesProd.h"
#include "backoffice/inventory/CatMateriales.h"
#include "backoffice/inventory/CancelacionTraspasos.h"
#include "backoffice/inventory/CategMateriales.h"
#include "backoffice/inventory/HistTraspasos.h"
#include "backoffice/inventory/HistorialInvFisicos.h"
#include "backoffice/inventory/InventarioFisico.h"
#include "backoffice/inventory/MotivosMermas.h"
#include "backoffice/inventory/OrdenProduccion.h"
#include "backoffice/inventory/OrdenesDeProduccion.h"
#include "backoffice/inventory/ProductoTerminado.h"
#include "backoffice/inventory/TraspasoAlmacenes.h"
#include "backoffice/inventory/TraspasoProductos.h"
#include "core/Conexiones.h"
#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "products/EntregasBuscador.h"
#include "products/LlamadoresDelBuscador.h"

#include <QDialog>

namespace zant::backoffice {

void RegistrarInventario()
{
    // Warehouses and the reasons a count gives for a difference.
    core::RegistrarPantalla(QStringLiteral("TFrmAlmacenes"), [] { return new TFrmAlmacenes; });
    // The shared windows are registered under their place. Where a dialog is also registered by
    // name, its lambda reads the global pointer when it is called, not now, so it returns whatever
    // window the global holds at that moment.
    core::RegistrarVentanaPrecreada(core::LugarMotivosMermas, FrmMotivosMermas);
    core::RegistrarDialogo(QStringLiteral("TFrmMotivosMermas"), [] { return static_cast<QDialog*>(FrmMotivosMermas); });
    // Physical counts.
    core::RegistrarPantalla(QStringLiteral("TFrmInventarioFisico"), [] { return new TFrmInventarioFisico; });
    core::RegistrarVentanaPrecreada(core::LugarHistorialInvFisicos, FrmHistorialInvFisicos);
    core::RegistrarDialogo(QStringLiteral("TFrmHistorialInvFisicos"),
                           [] { return static_cast<QDialog*>(FrmHistorialInvFisicos); });
    // The opener arrives as a plain QWidget. qobject_cast gives null for a null pointer or another
    // class, and then the choice is dropped, but the delivery still answers Cerrar.
    products::RegistrarEntregaDelBuscador(
        products::LlamadorInventarioFisico, {false, [](QWidget* abridor, const products::TEleccionDelBuscador& eleccion) {
            if (auto* conteo = qobject_cast<TFrmInventarioFisico*>(abridor))
                conteo->ProductoElegido(eleccion.Id());
            return products::TTrasLaEntrega::Cerrar;
        }});
    // Transfers between warehouses, their history and cancellation; those between branches.
    core::RegistrarPantalla(QStringLiteral("TFrmTraspasoAlmacenes"), [] { return new TFrmTraspasoAlmacenes; });
    core::RegistrarVentanaPrecreada(core::LugarCancelacionTraspasos, FrmCancelacionTraspasos);
    core::RegistrarDialogo(QStringLiteral("TFrmCancelacionTraspasos"),
                           [] { return static_cast<QDialog*>(FrmCancelacionTraspasos); });
    core::RegistrarPantalla(QStringLiteral("TFrmHistTraspasos"), [] { return new TFrmHistTraspasos; });
    products::RegistrarEntregaDelBuscador(
        products::LlamadorTraspasoAlmacenes, {false, [](QWidget* abridor, const products::TEleccionDelBuscador& eleccion) {
            if (auto* traspaso = qobject_cast<TFrmTraspasoAlmacenes*>(abridor))
                traspaso->ProductoElegido(eleccion.Id());
            return products::TTrasLaEntrega::Cerrar;
        }});
    // Stock of one product turned into stock of another.
    core::RegistrarVentanaPrecreada(core::LugarTraspasoProductos, FrmTraspasoProductos);
    core::RegistrarDialogo(QStringLiteral("TFrmTraspasoProductos"), [] { return static_cast<QDialog*>(FrmTraspasoProductos); });
    // One delivery per side of the conversion: 1 is the origin and 2 the destination, the same
    // values TFrmTraspasoProductos passes to Buscar. The option is captured by value, so each
    // delivery keeps its own number after the loop ends.
    for (const int opcion : {1, 2})
        products::RegistrarEntregaDelBuscador(
            products::LlamadorTraspasoProductos,
            {false, [opcion](QWidget* abridor, const products::TEleccionDelBuscador& eleccion) {
                 if (auto* conversion = qobject_cast<TFrmTraspasoProductos*>(abridor))
                     conversion->ProductoElegido(opcion, eleccion.Id());
                 return products::TTrasLaEntrega::Cerrar;
             }},
            opcion);
    // Production: materials, bills of materials and production orders.
    core::RegistrarPantalla(QStringLiteral("TFrmCatMateriales"), [] { return new TFrmCatMateriales; });
    core::RegistrarPantalla(QStringLiteral("TFrmAsignacionMateriales"), [] { return new TFrmAsignacionMateriales; });
    core::RegistrarPantalla(QStringLiteral("TFrmOrdenProduccion"), [] { return new TFrmOrdenProduccion; });
    core::RegistrarPantalla(QStringLiteral("TFrmProductoTerminado"), [] { return new TFrmProductoTerminado; });
    core::RegistrarVentanaPrecreada(core::LugarBuscaMateriales, FrmBuscaMateriales);
    core::RegistrarVentanaPrecreada(core::LugarBuscaOrdenesProd, FrmBuscaOrdenesProd);
    core::RegistrarVentanaPrecreada(core::LugarCategMateriales, FrmCategMateriales);
    core::RegistrarDialogo(QStringLiteral("TFrmCategMateriales"), [] { return static_cast<QDialog*>(FrmCategMateriales); });
    products::RegistrarEntregaDelBuscador(
        products::LlamadorMateriales, {false, [](QWidget* abridor, const products::TEleccionDelBuscador& eleccion) {
            if (auto* asignacion = qobject_cast<TFrmAsignacionMateriales*>(abridor))
                asignacion->CargarProducto(eleccion.Id());
            return products::TTrasLaEntrega::Cerrar;
        }});
    // Unlike the other deliveries, this one writes to the database itself: the screen only
    // supplies the order number and then shows the result.
    products::RegistrarEntregaDelBuscador(
        products::LlamadorOrdenProduccion,
        {false, [](QWidget* abridor, const products::TEleccionDelBuscador& eleccion) {
             auto* orden = qobject_cast<TFrmOrdenProduccion*>(abridor);
             // A line can only be attached to an order being edited that already has its number.
             // Without both, the choice is ignored and nothing is written.
             if (orden && orden->Editando() && orden->NumeroDeOrden() > 0) {
                 AgregarProductoALaOrden(core::Conexion(core::CnnPrincipal), orden->NumeroDeOrden(), eleccion.Id(),
                                         eleccion.Nombre());
                 // The new line went straight to the database, so the screen has to read its lines
                 // again to show it.
                 orden->RecargarLineas();
             }
             return products::TTrasLaEntrega::Cerrar;
         }});
}

} // namespace zant::backoffice
