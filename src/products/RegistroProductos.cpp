#include "products/RegistroProductos.h"

#include "core/RegistroDeVentanas.h"
#include "products/AutorizacionesTraspasos.h"
#include "products/AvisoDelDia.h"

namespace zant::products {

namespace {

// The notice kinds of the incoming documents (the menu's bars "Autorizar Traspaso" and
// "Autorizar Compra").
constexpr int AvisoDeTraspaso = 3;
constexpr int AvisoDeCompra = 4;

} // namespace

void RegistrarProductos()
{
    core::RegistrarPasoDelArranque(QStringLiteral("AvisoExistenciasDelDia"), &AvisoExistenciasDelArranque);
    core::RegistrarPasoAlAbrirMenu(QStringLiteral("CrearAvisosTraspasos"), &CrearAvisosTraspasos);
    core::RegistrarAutorizacionDeAviso(AvisoDeTraspaso, &AutorizarTraspaso);
    core::RegistrarAutorizacionDeAviso(AvisoDeCompra, &AutorizarCompra);
}

} // namespace zant::products
