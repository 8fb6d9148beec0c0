#include "core/ImagenesDeAcceso.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace {

// The maroon of the product's pictures, darkening downwards over `alto` pixels.
QLinearGradient degradadoDeMarca(qreal alto)
{
    QLinearGradient degradado(0, 0, 0, alto);
    degradado.setColorAt(0, QColor(0x80, 0x00, 0x00));
    degradado.setColorAt(1, QColor(0x40, 0x10, 0x10));
    return degradado;
}

void titulo(QPainter& pintor, const QRectF& area, int puntos)
{
    QFont letra(QStringLiteral("DejaVu Sans"), puntos, QFont::Bold);
    pintor.setFont(letra);
    pintor.setPen(Qt::white);
    pintor.drawText(area, Qt::AlignCenter, QStringLiteral("ZANT Caja 8"));
}

// A coloured disc with a white mark drawn by `marca` in a unit square (0..1).
template <typename Marca>
QPixmap botonRedondo(const QSize& tamano, const QColor& color, Marca marca)
{
    QPixmap imagen(tamano);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(Qt::white, 2));
    pintor.setBrush(color);
    const QRectF area = QRectF(QPointF(0, 0), QSizeF(tamano)).adjusted(1, 1, -1, -1);
    pintor.drawEllipse(area);
    pintor.setBrush(Qt::NoBrush);
    pintor.translate(area.topLeft());
    pintor.scale(area.width(), area.height());
    pintor.setPen(QPen(Qt::white, 1.0 / 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    marca(pintor);
    return imagen;
}

} // namespace

QPixmap ImagenDelProducto(const QSize& tamano)
{
    QPixmap imagen(tamano);
    imagen.fill(QColor(0xf4, 0xf0, 0xea));
    QPainter pintor(&imagen);
    // The bottom strip stays light: the progress line is written there in maroon.
    const qreal banda = tamano.height() - 56;
    pintor.fillRect(QRectF(0, 0, tamano.width(), banda), degradadoDeMarca(banda));
    titulo(pintor, QRectF(0, 0, tamano.width(), banda), 32);
    return imagen;
}

QPixmap FondoDeAcceso(const QSize& tamano)
{
    QPixmap imagen(tamano);
    imagen.fill(ColorTransparenteDeAcceso);
    QPainter pintor(&imagen);
    // No antialiasing: blended edge pixels would be neither gray nor panel and show as a fringe.
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(degradadoDeMarca(tamano.height()));
    pintor.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(tamano)).adjusted(0, 0, -1, -1), 24, 24);
    titulo(pintor, QRectF(0, 8, tamano.width(), 40), 20);
    return imagen;
}

QPixmap ImagenEntrar(const QSize& tamano)
{
    return botonRedondo(tamano, QColor(0x2e, 0x7d, 0x32), [](QPainter& pintor) {
        pintor.drawPolyline(QPolygonF{QPointF(0.27, 0.52), QPointF(0.44, 0.69), QPointF(0.74, 0.33)});
    });
}

QPixmap ImagenCancelar(const QSize& tamano)
{
    return botonRedondo(tamano, QColor(0xb7, 0x1c, 0x1c), [](QPainter& pintor) {
        pintor.drawLine(QPointF(0.32, 0.32), QPointF(0.68, 0.68));
        pintor.drawLine(QPointF(0.68, 0.32), QPointF(0.32, 0.68));
    });
}
