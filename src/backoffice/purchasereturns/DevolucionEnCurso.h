#pragma once

// The return list being captured on "Devoluciones a Compras": entries of the lines of one
// purchase, each checked as it is listed against what its line holds less what is listed of it
// already. The screen's grid shows it; "Aceptar" hands it to GuardadoDevolucionCompra.

#include "backoffice/purchasereturns/CompraDevolvible.h"
#include "backoffice/purchasereturns/GuardadoDevolucionCompra.h"

namespace zant::backoffice {

inline constexpr char MensajeLimpiaElListado[] =
    "Para seleccionar una compra diferente, por favor limpia el listado, gracias!";

class TDevolucionCompraEnCurso
{
public:
    // The purchase the entries belong to; 0 while the list is empty.
    int Compra() const { return devolucion_.Compra; }
    bool Vacia() const { return devolucion_.Entradas.isEmpty(); }
    const QList<TEntradaDevolucion>& Entradas() const { return devolucion_.Entradas; }
    const TDevolucionCompra& Devolucion() const { return devolucion_; }

    // Lists `cantidad` of the line (as the purchase holds it now). Refuses (text::Refusal) a line
    // of another purchase than the one listed, 0 or less, and more than the line has left.
    void Agregar(int compra, const TRenglonDevolvible& renglon, double cantidad);
    // The entry at `posicion`; those after it move up with their own lines.
    void Remover(int posicion);
    void Vaciar() { devolucion_ = {}; }

private:
    TDevolucionCompra devolucion_;
};

} // namespace zant::backoffice
