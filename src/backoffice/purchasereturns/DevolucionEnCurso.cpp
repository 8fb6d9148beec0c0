/*
 * Keeps the return list to one purchase and within the quantities of its lines. Agregar makes its
 * checks before it changes anything, so a refusal leaves the list as it was.
 */
#include "backoffice/purchasereturns/DevolucionEnCurso.h"

#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"

namespace zant::backoffice {

void TDevolucionCompraEnCurso::Agregar(int compra, const TRenglonDevolvible& renglon, double cantidad)
{
    if (!Vacia() && compra != devolucion_.Compra)
        throw text::Refusal(text::u8(MensajeLimpiaElListado));
    // Rounded to four decimals before the check, so the quantity checked is the one listed.
    const double q = text::roundHalfEven4(cantidad);
    // A line may be listed several times: with 10 held and entries of 4 and 3, listado is 7 and 3
    // are left.
    double listado = 0;
    for (const TEntradaDevolucion& e : devolucion_.Entradas)
        if (e.Renglon == renglon.Id)
            listado += e.Cantidad;
    RevisarCantidadDevuelta(q, listado, renglon.Cantidad);
    devolucion_.Compra = compra;
    devolucion_.Entradas.append({renglon.Id, renglon.Codigo, renglon.Nombre, q});
}

void TDevolucionCompraEnCurso::Remover(int posicion)
{
    if (posicion < 0 || posicion >= devolucion_.Entradas.size())
        return;
    devolucion_.Entradas.removeAt(posicion);
    // An emptied list is free to take another purchase.
    if (devolucion_.Entradas.isEmpty())
        devolucion_.Compra = 0;
}

} // namespace zant::backoffice
