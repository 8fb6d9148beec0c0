/*
 * Draws the product pictures of the demo catalogue and saves them as JPEG files named after the
 * product ids. EscribirImagenesDeDemostracion pairs each id with a drawing function and hands it
 * to Dibujo, which prepares the background and shadow and then lets the function paint on top.
 * Botella is reused with different colours and widths, while Bolsa and Caja have fixed shapes.
 * Coordinates are pixels of the fixed canvas size, so a change of Tamano means redrawing the
 * shapes.
 */
#include "programa/ImagenesDeDemostracion.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <functional>
#include <stdexcept>

namespace zant::programa {

namespace {

// The picture element of the price checker is 425 × 207.
const QSize Tamano(425, 207);

// A bottle standing in the middle: body colour, cap colour, label colour, its width.
void Botella(QPainter& p, const QColor& cuerpo, const QColor& tapa, const QColor& etiqueta,
             qreal ancho)
{
    // Only the width varies; the heights are fixed. A width of 70 puts the left edge at 212.5 - 35
    // = 177.5.
    const qreal x = Tamano.width() / 2.0 - ancho / 2;
    QPainterPath silueta;
    // The outline runs clockwise from the left of the neck, which takes the middle 24% of the
    // width, down the right side and back up the left.
    silueta.moveTo(x + ancho * 0.38, 26);
    silueta.lineTo(x + ancho * 0.62, 26);
    silueta.lineTo(x + ancho * 0.62, 48);
    silueta.cubicTo(x + ancho, 62, x + ancho, 70, x + ancho, 92);
    silueta.lineTo(x + ancho, 182);
    silueta.quadTo(x + ancho, 194, x + ancho - 12, 194);
    silueta.lineTo(x + 12, 194);
    silueta.quadTo(x, 194, x, 182);
    silueta.lineTo(x, 92);
    silueta.cubicTo(x, 70, x, 62, x + ancho * 0.38, 48);
    silueta.closeSubpath();
    QLinearGradient brillo(x, 0, x + ancho, 0);
    brillo.setColorAt(0, cuerpo.darker(130));
    brillo.setColorAt(0.35, cuerpo.lighter(140));
    brillo.setColorAt(1, cuerpo.darker(150));
    p.setPen(QPen(cuerpo.darker(180), 1.5));
    p.setBrush(brillo);
    p.drawPath(silueta);
    p.setBrush(tapa);
    p.setPen(QPen(tapa.darker(150), 1));
    // Painted after the body and wider than the neck, so it hides the flat top edge at 26, which
    // it overlaps by two pixels.
    p.drawRoundedRect(QRectF(x + ancho * 0.34, 12, ancho * 0.32, 16), 3, 3);
    p.setBrush(etiqueta);
    p.setPen(Qt::NoPen);
    // One pixel narrower on either side, so the label does not cover the bottle's outline.
    p.drawRect(QRectF(x + 1, 112, ancho - 2, 44));
    p.setBrush(etiqueta.darker(140));
    p.drawRect(QRectF(x + 1, 126, ancho - 2, 6));
}

void Bolsa(QPainter& p)
{
    QPainterPath bolsa;
    bolsa.moveTo(150, 30);
    bolsa.quadTo(212, 18, 275, 30);
    bolsa.lineTo(290, 186);
    bolsa.quadTo(212, 200, 135, 186);
    bolsa.closeSubpath();
    QLinearGradient papel(135, 0, 290, 0);
    papel.setColorAt(0, QColor(0xe8, 0xe0, 0xd0));
    papel.setColorAt(0.4, Qt::white);
    papel.setColorAt(1, QColor(0xd8, 0xcf, 0xbd));
    p.setPen(QPen(QColor(0xa8, 0x9c, 0x88), 1.5));
    p.setBrush(papel);
    p.drawPath(bolsa);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0x7d, 0x32));
    p.drawRect(QRectF(146, 82, 134, 54));
    // Three rows of three, each row 14 lower and 6 further right. The first grain is at (160, 90)
    // and the last at (248, 118), ending at (264, 125), still inside the label.
    p.setBrush(QColor(0xf4, 0xf0, 0xea));
    // Grains of rice on the label.
    for (int i = 0; i < 9; ++i)
        p.drawEllipse(QRectF(160 + (i % 3) * 38 + (i / 3) * 6, 90 + (i / 3) * 14, 16, 7));
}

void Caja(QPainter& p)
{
    // The three faces repeat their common corners, such as (262, 50), so moving one means changing
    // it in all of them or a gap opens.
    const QPolygonF frente{QPointF(140, 50), QPointF(262, 50), QPointF(262, 192),
                           QPointF(140, 192)};
    const QPolygonF lado{QPointF(262, 50), QPointF(300, 32), QPointF(300, 172), QPointF(262, 192)};
    const QPolygonF arriba{QPointF(140, 50), QPointF(178, 32), QPointF(300, 32), QPointF(262, 50)};
    p.setPen(QPen(QColor(0x0d, 0x47, 0xa1), 1.5));
    p.setBrush(QColor(0x19, 0x76, 0xd2));
    p.drawPolygon(frente);
    p.setBrush(QColor(0x0d, 0x47, 0xa1));
    p.drawPolygon(lado);
    p.setBrush(QColor(0x64, 0xb5, 0xf6));
    p.drawPolygon(arriba);
    // The radius of 44 exceeds the circle's 40, so the rim stops just short of full yellow.
    QRadialGradient estrella(QPointF(201, 112), 44);
    estrella.setColorAt(0, Qt::white);
    estrella.setColorAt(1, QColor(0xff, 0xeb, 0x3b));
    p.setPen(Qt::NoPen);
    p.setBrush(estrella);
    p.drawEllipse(QPointF(201, 112), 40, 40);
    p.setBrush(QColor(0xe5, 0x39, 0x35));
    p.drawRect(QRectF(140, 166, 122, 14));
}

QImage Dibujo(const std::function<void(QPainter&)>& producto)
{
    // A new QImage has undefined pixels; the gradient fill below covers them all before anything
    // else is drawn.
    QImage imagen(Tamano, QImage::Format_RGB32);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(0, 0, 0, Tamano.height());
    fondo.setColorAt(0, Qt::white);
    fondo.setColorAt(1, QColor(0xec, 0xe6, 0xdc));
    p.fillRect(imagen.rect(), fondo);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 28));
    // The shadow comes before the product, so that the product stands on it.
    p.drawEllipse(QRectF(130, 186, 165, 14));
    producto(p);
    return imagen;
}

} // namespace

void EscribirImagenesDeDemostracion(const QString& carpeta)
{
    // Position decides the file name: the first entry becomes 1.jpg. The order therefore follows
    // the product ids of LlenarCatalogoDeDemostracion: rice, water, cola, detergent, oil.
    const std::function<void(QPainter&)> productos[] = {
        Bolsa,
        [](QPainter& p) {
            Botella(p, QColor(0x81, 0xd4, 0xfa), QColor(0x15, 0x65, 0xc0), QColor(0x1e, 0x88, 0xe5),
                    70);
        },
        [](QPainter& p) {
            Botella(p, QColor(0x4e, 0x2a, 0x1e), QColor(0xc6, 0x28, 0x28), QColor(0xd3, 0x2f, 0x2f),
                    62);
        },
        Caja,
        [](QPainter& p) {
            Botella(p, QColor(0xfb, 0xc0, 0x2d), QColor(0x2e, 0x7d, 0x32), QColor(0x43, 0xa0, 0x47),
                    80);
        },
    };
    // Creates missing parent folders too. Its result is not checked because a folder that cannot
    // be made shows up as a failed save below.
    QDir().mkpath(carpeta);
    for (int id = 1; id <= int(std::size(productos)); ++id) {
        const QString archivo = QDir(carpeta).filePath(QStringLiteral("%1.jpg").arg(id));
        // The first failure ends the loop; pictures already saved stay in the folder.
        if (!Dibujo(productos[id - 1]).save(archivo, "JPG", 90))
            throw std::runtime_error(
                QStringLiteral("No se pudo escribir %1").arg(archivo).toStdString());
    }
}

} // namespace zant::programa
