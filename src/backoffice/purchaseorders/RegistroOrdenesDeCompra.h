#pragma once

namespace zant::backoffice {

// The purchase-order screen, its history, the finder's kind 10 and the purchase screen's
// "Órdenes de Compra".
void RegistrarOrdenesDeCompra();

} // namespace zant::backoffice
