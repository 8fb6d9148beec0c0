/*
 * Converts between the stored colour number and QColor, keeping 0 for no colour in both
 * directions.
 */
#include "products/ColorDeProducto.h"

#include "platform/text/Color.h"

#include <limits>

namespace zant::products {

QColor ColorDeProducto(qint64 valor)
{
    // The range is checked before the cast to int, which could otherwise turn a larger number into
    // an unrelated colour.
    if (valor == 0 || valor < std::numeric_limits<int>::min() || valor > std::numeric_limits<int>::max())
        return {};
    return text::colorFromBgr(static_cast<int>(valor));
}

int ValorDeColorDeProducto(const QColor& color)
{
    if (!color.isValid())
        return 0;
    const int valor = text::bgrFromColor(color);
    return valor == 0 ? 0x010101 : valor;
}

QList<ui::NamedColor> ColoresDeProducto()
{
    QList<ui::NamedColor> colores{{QStringLiteral("Ninguno"), QColor()}};
    for (const ui::NamedColor& c : ui::standardColors())
        if (text::bgrFromColor(c.color) != 0)
            colores << c;
    return colores;
}

} // namespace zant::products
