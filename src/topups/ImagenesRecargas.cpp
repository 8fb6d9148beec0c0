/*
 * Paints a centred title over a diagonal blue gradient and returns the finished picture, on which
 * a caller can go on painting.
 */
#include "topups/ImagenesRecargas.h"

#include <QLinearGradient>
#include <QPainter>

namespace zant::topups {

QPixmap FondoRecargas(const QSize& tam, const QString& titulo, int tamLetra, const QRect& area)
{
    // A new pixmap has undefined content, so the gradient must cover all of it before the text.
    QPixmap p(tam);
    QPainter pintor(&p);
    QLinearGradient degradado(0, 0, tam.width(), tam.height());
    degradado.setColorAt(0, QColor(0x0b, 0x4f, 0x8a));
    degradado.setColorAt(1, QColor(0x2a, 0x9d, 0xd8));
    pintor.fillRect(p.rect(), degradado);
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setBold(true);
    letra.setPixelSize(tamLetra);
    pintor.setFont(letra);
    pintor.setPen(Qt::white);
    pintor.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, titulo);
    return p;
}

} // namespace zant::topups
