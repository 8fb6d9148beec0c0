#include "products/RegistroProductos.h"

#include "core/RegistroDeVentanas.h"
#include "products/AutorizacionesTraspasos.h"
#include "products/AvisoDelDia.h"
#include "products/BuscaProductos.h"
#include "products/CodigosDeBarraExtras.h"
#include "products/EntregasBuscador.h"
#include "products/Familias.h"
#include "products/HistCostos.h"
#include "products/Marcas.h"
#include "products/Ofertas.h"
#include "products/Productos.h"
#include "products/Proveedores.h"
#include "products/SeleccionClaveSAT.h"
#include "products/SeleccionUnidad.h"

#include <QLineEdit>

namespace zant::products {

namespace {

// The notice kinds of the incoming documents (the menu's bars "Autorizar Traspaso" and
// "Autorizar Compra").
constexpr int AvisoDeTraspaso = 3;
constexpr int AvisoDeCompra = 4;

// The finder's caller kinds served by windows of this folder.
constexpr int LlamadorCatalogo = 3;
constexpr int LlamadorComponente = 6;
constexpr int LlamadorSimilar = 8;
constexpr int LlamadorOfertas = 13;
constexpr int LlamadorClaveSAT = 16;

// The catalogue that opened the finder, else the newest one.
TFrmProductos* catalogo(QWidget* abridor)
{
    auto* productos = qobject_cast<TFrmProductos*>(abridor);
    return productos ? productos : FrmProductos;
}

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
                                                      if (ofertas)
                                                          ofertas->ProductoElegido(eleccion.Id(), eleccion.Nombre());
                                                      return TTrasLaEntrega::Cerrar;
                                                  }});
    RegistrarEntregaDelBuscador(LlamadorClaveSAT, {false, [](QWidget*, const TEleccionDelBuscador& eleccion) {
                                                       if (FrmSeleccionClaveSAT)
                                                           for (const QSqlRecord& renglon : eleccion.Seleccionados)
                                                               FrmSeleccionClaveSAT->AgregarProducto(
                                                                   renglon.value(QStringLiteral("Id")).toString());
                                                       return TTrasLaEntrega::Cerrar;
                                                   }});
}

} // namespace

void RegistrarProductos()
{
    core::RegistrarPasoDelArranque(QStringLiteral("AvisoExistenciasDelDia"), &AvisoExistenciasDelArranque);
    core::RegistrarPasoAlAbrirMenu(QStringLiteral("CrearAvisosTraspasos"), &CrearAvisosTraspasos);
    core::RegistrarAutorizacionDeAviso(AvisoDeTraspaso, &AutorizarTraspaso);
    core::RegistrarAutorizacionDeAviso(AvisoDeCompra, &AutorizarCompra);

    core::RegistrarVentanaPrecreada(8, FrmSeleccionUnidad);
    core::RegistrarVentanaPrecreada(9, FrmSeleccionClaveSAT);
    core::RegistrarVentanaPrecreada(31, FrmBuscaProductos);
    core::RegistrarVentanaPrecreada(56, FrmHistCostos);
    core::RegistrarVentanaPrecreada(57, FrmCodigosDeBarraExtras);

    core::RegistrarPantalla(QStringLiteral("TFrmFamilias"), [] { return new TFrmFamilias; });
    core::RegistrarPantallaUnica(QStringLiteral("AcFamiliasyCategorias"), QString::fromLatin1(BanderaFamiliasOpen));
    core::RegistrarPantalla(QStringLiteral("TFrmProveedores"), [] { return new TFrmProveedores; });
    core::RegistrarPantalla(QStringLiteral("TFrmOfertas"), [] { return new TFrmOfertas; });
    core::RegistrarPantalla(QStringLiteral("TFrmProductos"), [] { return new TFrmProductos; });
    core::RegistrarPantalla(QStringLiteral("TFrmMarcas"), [] { return new TFrmMarcas; });
    // A stock notice's products in the catalogue its action just opened.
    core::RegistrarVerProductosDeAviso([](const QString& ids) {
        if (FrmProductos)
            FrmProductos->TxtFiltroConjunto->setText(ids);
    });

    registrarEntregas();
}

} // namespace zant::products
