/*
 * Adds the freight, when included, to the invoice total and rounds to four decimals.
 */
#include "backoffice/purchases/Compra.h"

#include "platform/text/Rounding.h"

namespace zant::backoffice {

double TCompra::TotalGuardado() const
{
    return text::roundHalfEven4((IncluirFlete ? Opciones.Flete : 0) + Totales.Factura());
}

} // namespace zant::backoffice
