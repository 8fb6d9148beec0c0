/*
 * Attaches the cash desk to the rest of the program: RegistrarCaja hands over factories,
 * ready-made windows and callbacks, keyed by class name, action or place. The lambdas hold the
 * work to be done when their window, action or search result is asked for. Those that need a sales
 * screen take the one they are given or find one first, and pass it to the window as Padre.
 * Cancellation and reprint windows are built for each use, while the withdrawals and categories
 * windows are single shared objects.
 */
#include "cashdesk/RegistroCaja.h"

#include "cashdesk/Apartados.h"
#include "cashdesk/Cambios.h"
#include "cashdesk/Cancelaciones.h"
#include "cashdesk/HistorialPagosApar.h"
#include "cashdesk/CategoriasFinanzas.h"
#include "cashdesk/CorteDeCaja.h"
#include "cashdesk/MostrarDatosExtras.h"
#include "cashdesk/Reimpresion.h"
#include "cashdesk/Retiros.h"
#include "customers/ClienteAbierto.h"
#include "customers/EntregaDeClientes.h"
#include "core/AccionesDePantalla.h"
#include "core/Escritorio.h"
#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "core/busqueda/AperturasDeBusqueda.h"
#include "platform/ui/Dialogs.h"
#include "products/EntregasBuscador.h"
#include "products/LlamadoresDelBuscador.h"
#include "sales/VentaAbierta.h"

#include <QPointer>

namespace zant::cashdesk {

namespace {

// Each opening creates the window anew, over the sales screen that asked for it.
void AbrirCancelaciones(sales::IVentaAbierta* venta)
{
    // The window is a local object, so it is destroyed on return and keeps nothing for the next
    // opening.
    TFrmCancelaciones cancelaciones;
    cancelaciones.Padre = venta;
    ui::showModal(&cancelaciones);
}

// A sales screen to print beside: the open one, or a new one (`creada` then tells so).
sales::IVentaAbierta* VentaParaReimprimir(bool* creada = nullptr)
{
    sales::IVentaAbierta* venta = sales::VentaAbiertaActual();
    // Written before venta is replaced by a new screen, since afterwards the two cases could no
    // longer be told apart.
    if (creada)
        *creada = !venta;
    // The cast gives null when no screen was opened or when it does not implement IVentaAbierta,
    // so the result can still be null.
    if (!venta)
        venta = dynamic_cast<sales::IVentaAbierta*>(core::AbrirPantallaDeClase(QString::fromLatin1(sales::PantallaVentas)));
    return venta;
}

void AbrirReimpresion(sales::IVentaAbierta* venta)
{
    TFrmReimpresion reimpresion;
    reimpresion.Padre = venta;
    ui::showModal(&reimpresion);
}

} // namespace

void RegistrarCaja()
{
    core::RegistrarVentanaPrecreada(core::LugarMostrarDatosExtras, FrmMostrarDatosExtras);
    core::RegistrarVentanaPrecreada(core::LugarHistorialCambios, FrmHistorialCambios);
    core::RegistrarDialogo(QStringLiteral("TFrmHistorialCambios"), [] { return static_cast<QDialog*>(FrmHistorialCambios); });
    core::RegistrarPantalla(QStringLiteral("TFrmCambios"), [] { return new TFrmCambios; });
    // The finder writes the chosen product into the exchange's panel: option 1 the one returned.
    for (const int opcion : {1, products::CualquierOpcion})
        products::RegistrarEntregaDelBuscador(
            products::LlamadorCambios,
            {true,
             [opcion](QWidget* abridor, const products::TEleccionDelBuscador& eleccion) {
                 // opcion is captured by value, because the loop variable is gone when the finder
                 // calls. An opener that is not a TFrmCambios is left alone; option 1 fills the
                 // Devuelto side and CualquierOpcion the Llevado side.
                 if (auto* cambios = qobject_cast<TFrmCambios*>(abridor))
                     cambios->PonerCodigo(opcion == 1 ? TLadoDelCambio::Devuelto : TLadoDelCambio::Llevado, eleccion.Id());
                 return products::TTrasLaEntrega::Cerrar;
             }},
            opcion);
    core::RegistrarDialogo(QStringLiteral("TFrmMostrarDatosExtras"),
                           [] { return static_cast<QDialog*>(FrmMostrarDatosExtras); });
    core::RegistrarDialogo(QStringLiteral("TFrmReimpresion"), [] {
        // Only the latest window is kept: each call schedules the former one for deletion and
        // makes another. The QPointer turns null by itself if that window was destroyed meanwhile,
        // so it is not deleted twice.
        static QPointer<TFrmReimpresion> ultima;
        if (ultima)
            ultima->deleteLater();
        ultima = new TFrmReimpresion;
        return static_cast<QDialog*>(ultima.data());
    });
    core::RegistrarAccionDePantalla<sales::IVentaAbierta>(sales::PantallaVentas, sales::AccionReimprimir,
                                                          [](sales::IVentaAbierta& venta) { AbrirReimpresion(&venta); });
    core::RegistrarAccionEspecial(QStringLiteral("AcReimpresionVentas"), [] { AbrirReimpresion(VentaParaReimprimir()); });
    // A note line found by the global search: the sales screen, and over it the reprint window
    // holding that one note.
    core::RegistrarAperturaDeResultado(core::TTipoDeResultado::Nota, [](int nota) {
        // The menu action runs first, so that VentaAbiertaActual below can find the sales screen
        // it opened.
        core::EjecutarAccionDelMenu(QStringLiteral("AcVentas"));
        TFrmReimpresion reimpresion;
        reimpresion.Padre = sales::VentaAbiertaActual();
        reimpresion.BuscarNota(nota);
        // Showing the window would load the day's notes over the note just found; the flag makes
        // FormActivate skip that once.
        reimpresion.DesdeBusqueda = true;
        ui::showModal(&reimpresion);
    });
    // The customer history prints the note again without showing the window.
    core::RegistrarAccionDePantalla<customers::INotaDelHistorial>(
        customers::PantallaHistorialClientes, customers::AccionReimprimirNota,
        [](customers::INotaDelHistorial& historial) {
            // creada tells whether this reprint had to open the sales screen. Only then is it
            // closed below, so a screen the user already had open stays.
            bool creada = false;
            sales::IVentaAbierta* venta = VentaParaReimprimir(&creada);
            TFrmReimpresion reimpresion;
            reimpresion.Padre = venta;
            reimpresion.ReimprimirNota(historial.NotaDelHistorial());
            if (creada)
                if (auto* pantalla = dynamic_cast<QWidget*>(venta))
                    pantalla->close();
        });
    customers::RegistrarEntregaDeCliente<TFrmReimpresion>(
        customers::VentanaReimpresion, [](TFrmReimpresion& reimpresion, int, const customers::TClienteElegido& cliente) {
            // The window holds the customer until BtnReasignarClick uses it; the chosen customer
            // changes nothing in the note by itself.
            reimpresion.ElegirCliente(cliente.Id, cliente.Nombre);
            return true;
        });

    core::RegistrarVentanaPrecreada(core::LugarRetiros, FrmRetiros);
    core::RegistrarVentanaPrecreada(core::LugarHistorialPagosApar, FrmHistorialPagosApar);
    core::RegistrarDialogo(QStringLiteral("TFrmHistorialPagosApar"),
                           [] { return static_cast<QDialog*>(FrmHistorialPagosApar); });
    core::RegistrarPantalla(QStringLiteral("TFrmApartados"), [] { return static_cast<QWidget*>(new TFrmApartados); });
    core::RegistrarVentanaPrecreada(core::LugarCategoriasFinanzas, FrmCategoriasFinanzas);
    core::RegistrarDialogo(QStringLiteral("TFrmRetiros"), [] { return static_cast<QDialog*>(FrmRetiros); });
    core::RegistrarDialogo(QStringLiteral("TFrmCategoriasFinanzas"),
                           [] { return static_cast<QDialog*>(FrmCategoriasFinanzas); });
    // Not created at start-up: the gallery pictures a fresh one, as each opening makes.
    core::RegistrarDialogo(QStringLiteral("TFrmCancelaciones"), [] {
        // As with the reprint window above, the previous window is dropped when another is asked
        // for, so repeated calls do not pile them up.
        static QPointer<TFrmCancelaciones> ultima;
        if (ultima)
            ultima->deleteLater();
        ultima = new TFrmCancelaciones;
        return static_cast<QDialog*>(ultima.data());
    });

    core::RegistrarAccionDePantalla<sales::IVentaAbierta>(sales::PantallaVentas, sales::AccionCancelaciones,
                                                          [](sales::IVentaAbierta& venta) { AbrirCancelaciones(&venta); });
    core::RegistrarAccionDePantalla<sales::IVentaAbierta>(sales::PantallaVentas, sales::AccionRetiroDeEfectivo,
                                                          [](sales::IVentaAbierta&) {
                                                              // The withdrawals window is shared and is shown only
                                                              // if it exists; the sales screen given is not used.
                                                              if (FrmRetiros)
                                                                  ui::showModal(FrmRetiros);
                                                          });
    // The main window's "Cancelaciones" opens a sales screen first when none is open.
    core::RegistrarAccionEspecial(QStringLiteral("AcCancelacionventas"), [] {
        sales::IVentaAbierta* venta = sales::VentaAbiertaActual();
        if (!venta)
            venta = dynamic_cast<sales::IVentaAbierta*>(core::AbrirPantallaDeClase(QString::fromLatin1(sales::PantallaVentas)));
        AbrirCancelaciones(venta);
    });
    // "Corte de Caja" of the main window and of the sales screen: a new cut window each time.
    core::RegistrarPantalla(QStringLiteral("TFrmCorteDeCaja"), [] { return static_cast<QWidget*>(new TFrmCorteDeCaja); });
    // Opens the screen by the class name registered just above, so the two strings must stay
    // equal.
    core::RegistrarAccionDePantalla<sales::IVentaAbierta>(
        sales::PantallaVentas, sales::AccionCorte,
        [](sales::IVentaAbierta&) { core::AbrirPantallaDeClase(QStringLiteral("TFrmCorteDeCaja")); });
    core::RegistrarAccionEspecial(QStringLiteral("AcCategoriasfinanzas"), [] { MostrarCategoriasFinanzas(); });
}

} // namespace zant::cashdesk
