/*
 * Connects products and stock to the core registry: startup and menu steps, notice authorizations,
 * pre-created windows, screen factories and the product finder's deliveries. RegistrarProductos
 * does the registering, and control comes back later through the function pointers and lambdas it
 * leaves there. Those lambdas capture nothing and read the global window pointers when they run,
 * so they reach whichever window exists at that moment and test for null first. A finder delivery
 * goes from the chosen product to the screen that asked for it, and then tells the finder to
 * close.
 */
#include "products/RegistroProductos.h"

#include "core/Escritorio.h"
#include "core/LugaresDelArranque.h"
#include "core/busqueda/AperturasDeBusqueda.h"
#include "core/RegistroDeVentanas.h"
#include "products/AutorizacionesTraspasos.h"
#include "products/AvisoDelDia.h"
#include "products/BuscaProductos.h"
#include "products/CodigosDeBarraExtras.h"
#include "products/EntregasBuscador.h"
#include "products/EtiquetasRapidas.h"
#include "products/ExistenciasAlmacenes.h"
#include "products/Familias.h"
#include "products/HistCostos.h"
#include "products/LlamadoresDelBuscador.h"
#include "products/Marcas.h"
#include "products/Ofertas.h"
#include "products/Productos.h"
#include "products/PreciosMasivos.h"
#include "products/Proveedores.h"
#include "products/QuickProd.h"
#include "products/SeleccionClaveSAT.h"
#include "products/SeleccionUnidad.h"
#include "products/intercambio/RegistroIntercambio.h"

#include <QLineEdit>

namespace zant::products {

namespace {

// The notice kinds of the incoming documents (the menu's bars "Autorizar Traspaso" and
// "Autorizar Compra").
constexpr int AvisoDeTraspaso = 3;
constexpr int AvisoDeCompra = 4;

// The catalogue that opened the finder, else the newest one.
TFrmProductos* catalogo(QWidget* abridor)
{
    // qobject_cast gives null for a null opener as well as for one of another class, so both cases
    // fall back to FrmProductos. That pointer can be null too, which is why the callers test the
    // result.
    auto* productos = qobject_cast<TFrmProductos*>(abridor);
    return productos ? productos : FrmProductos;
}

// One delivery for each caller kind of the finder. The callback gets the window that opened the
// finder and the choice made in it, and returns Cerrar even when no target window was found; the
// choice is then dropped without a message.
void registrarEntregas()
{
    RegistrarEntregaDelBuscador(LlamadorCatalogo, {false, [](QWidget* abridor, const TEleccionDelBuscador& eleccion) {
                                                       if (TFrmProductos* productos = catalogo(abridor))
                                                           productos->ProductoBuscado(eleccion.Id());
                                                       return TTrasLaEntrega::Cerrar;
                                                   }});
    RegistrarEntregaDelBuscador(LlamadorComponente, {false, [](QWidget* abridor, const TEleccionDelBuscador& eleccion) {
                                                         if (TFrmProductos* productos = catalogo(abridor))
                                                             productos->ComponenteBuscado(eleccion.Id());
                                                         return TTrasLaEntrega::Cerrar;
                                                     }});
    // Unlike the two catalogue deliveries above, this one passes the whole choice and not just its
    // Id.
    RegistrarEntregaDelBuscador(LlamadorSimilar, {false, [](QWidget* abridor, const TEleccionDelBuscador& eleccion) {
                                                      if (TFrmProductos* productos = catalogo(abridor))
                                                          productos->ProductoSimilar(eleccion);
                                                      return TTrasLaEntrega::Cerrar;
                                                  }});
    // The offer being captured: the screen that opened the finder, else the newest one.
    RegistrarEntregaDelBuscador(LlamadorOfertas, {false, [](QWidget* abridor, const TEleccionDelBuscador& eleccion) {
                                                      auto* ofertas = qobject_cast<TFrmOfertas*>(abridor);
                                                      if (!ofertas)
                                                          ofertas = FrmOfertas;
                                                      // Still null when the opener is not an offers screen
                                                      // and FrmOfertas is unset; the choice is then
                                                      // ignored.
                                                      if (ofertas)
                                                          ofertas->ProductoElegido(eleccion.Id(), eleccion.Nombre());
                                                      return TTrasLaEntrega::Cerrar;
                                                  }});
    // The other end of TFrmSeleccionClaveSAT::AcBuscarExecute. The opener is ignored because the
    // picker is reached through its global pointer. This delivery reads every selected row, not a
    // single Id: three selected rows make three AgregarProducto calls, each with the Id as text,
    // which that method looks up again as it does a typed code.
    RegistrarEntregaDelBuscador(LlamadorClaveSAT, {false, [](QWidget*, const TEleccionDelBuscador& eleccion) {
                                                       if (FrmSeleccionClaveSAT)
                                                           for (const QSqlRecord& renglon : eleccion.Seleccionados)
                                                               FrmSeleccionClaveSAT->AgregarProducto(
                                                                   renglon.value(QStringLiteral("Id")).toString());
                                                       return TTrasLaEntrega::Cerrar;
                                                   }});
}

} // namespace

// Registers by name or by kind; the strings and constants are the keys the core side looks up, so
// renaming one here breaks its match there.
void RegistrarProductos()
{
    RegistrarIntercambioDeCatalogo();
    // A product found by the global search: the catalogue opened on it.
    core::RegistrarAperturaDeResultado(core::TTipoDeResultado::Producto, [](int id) {
        // The menu action has to run before the pointer is read, since it is what opens the
        // catalogue. If FrmProductos is still null afterwards, the id is dropped.
        core::EjecutarAccionDelMenu(QStringLiteral("AcProductos"));
        if (FrmProductos)
            FrmProductos->ProductoBuscado(id);
    });
    core::RegistrarPasoDelArranque(QStringLiteral("AvisoExistenciasDelDia"), &AvisoExistenciasDelArranque);
    core::RegistrarPasoAlAbrirMenu(QStringLiteral("CrearAvisosTraspasos"), &CrearAvisosTraspasos);
    core::RegistrarAutorizacionDeAviso(AvisoDeTraspaso, &AutorizarTraspaso);
    core::RegistrarAutorizacionDeAviso(AvisoDeCompra, &AutorizarCompra);

    // These pass the global window pointers themselves, in contrast to the screens below, which
    // pass a factory.
    core::RegistrarVentanaPrecreada(core::LugarSeleccionUnidad, FrmSeleccionUnidad);
    core::RegistrarVentanaPrecreada(core::LugarSeleccionClaveSAT, FrmSeleccionClaveSAT);
    core::RegistrarVentanaPrecreada(core::LugarBuscaProductos, FrmBuscaProductos);
    core::RegistrarVentanaPrecreada(core::LugarHistCostos, FrmHistCostos);
    core::RegistrarVentanaPrecreada(core::LugarCodigosDeBarraExtras, FrmCodigosDeBarraExtras);
    core::RegistrarVentanaPrecreada(core::LugarExistenciasAlmacenes, FrmExistenciasAlmacenes);
    core::RegistrarVentanaPrecreada(core::LugarEtiquetasRapidas, FrmEtiquetasRapidas);

    // Each factory makes a new window without a parent, so whoever calls it takes over the raw
    // pointer. Nothing is built while registering.
    core::RegistrarPantalla(QStringLiteral("TFrmFamilias"), [] { return new TFrmFamilias; });
    // Keyed by an action name, not by the class name used in the neighbouring lines.
    core::RegistrarPantallaUnica(QStringLiteral("AcFamiliasyCategorias"), QString::fromLatin1(BanderaFamiliasOpen));
    core::RegistrarPantalla(QStringLiteral("TFrmProveedores"), [] { return new TFrmProveedores; });
    core::RegistrarPantalla(QStringLiteral("TFrmOfertas"), [] { return new TFrmOfertas; });
    core::RegistrarPantalla(QStringLiteral("TFrmProductos"), [] { return new TFrmProductos; });
    core::RegistrarPantalla(QStringLiteral("TFrmMarcas"), [] { return new TFrmMarcas; });
    core::RegistrarPantalla(QStringLiteral("TFrmQuickPRod"), [] { return new TFrmQuickPRod; });
    core::RegistrarPantalla(QStringLiteral("TFrmPreciosMasivos"), [] { return new TFrmPreciosMasivos; });
    // A stock notice's products in the catalogue its action just opened.
    core::RegistrarVerProductosDeAviso([](const QString& ids) {
        // FrmProductos is read when the callback runs, not when it is registered, so it finds the
        // catalogue opened in between.
        if (FrmProductos)
            FrmProductos->MostrarProductos(ids);
    });

    registrarEntregas();
}

} // namespace zant::products
