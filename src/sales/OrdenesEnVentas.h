#pragma once

// A finished work order as the sales screen loads it to charge it: its concepts become the
// sale's lines at their price before taxes, and the order's customer the sale's.

#include "sales/VentaEnCurso.h"

#include <QList>

namespace zant::sales {

struct TOrdenParaCobrar
{
    int Cliente = 0; // 0: none (also for an order without concepts)
    QList<TLineaNueva> Lineas;
};

TOrdenParaCobrar LeerOrdenParaCobrar(int orden);

} // namespace zant::sales
