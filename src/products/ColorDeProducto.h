#pragma once

// A product's colour (tbl_app_productos.Color): the platform's blue-green-red integer, 0 for none.
// The catalogue's colour box, its list rows and the auto-parts finder's rows read it here.

#include "platform/ui/ColorBox.h"

#include <QColor>
#include <QList>

namespace zant::products {

// Invalid for 0 (none) and for a value that names no colour.
QColor ColorDeProducto(qint64 valor);
// 0 for an invalid colour. Black, whose value would read back as none, is kept as the black next
// to it, so that a colour the user chose is never lost.
int ValorDeColorDeProducto(const QColor& color);
// "Ninguno" and the standard colours (black is left out: its value is the one of none).
QList<ui::NamedColor> ColoresDeProducto();

} // namespace zant::products
