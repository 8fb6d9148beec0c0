#pragma once

// Delivery notes as the sales screen reads them back: a stored active note loaded into the sale
// (its code "RR" + number + "RR" scanned at the code box), and the number a user types when the
// shop numbers its notes by hand.

#include "sales/VentaEnCurso.h"

#include <QList>
#include <QString>

#include <optional>

namespace zant::sales {

struct TRemisionCargada
{
    int Numero = 0;
    int Cliente = 0;  // 0 = "Público en General"
    int Vendedor = 0; // 0 = none
    QString InfoExtra;
    QString InfoDescuento; // the wallet card stored with it, or empty
    // Each at its stored price before taxes, which already carries the discount (so 0 % here).
    QList<TLineaNueva> Lineas;
};

// The active note of that number; none when there is none or a sale charged it.
std::optional<TRemisionCargada> LeerRemision(int numero);

// The number typed into the manual-number box: a whole number of at least 1, else none.
std::optional<int> NumeroDeRemisionTecleado(const QString& tecleado);

} // namespace zant::sales
