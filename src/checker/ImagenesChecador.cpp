/*
 * Paints the kiosk's built-in background and logo in memory, and reads a replacement background
 * from disk. The two painted pictures come from constants alone, plus the requested size for the
 * background, so they can be made again at will, as the window does on a resize. The reader
 * chooses its format from the file's extension and either returns a picture that is not null or
 * throws files::FileError with a sentence ready for the user. The functions need no order of
 * calls.
 */
#include "checker/ImagenesChecador.h"

#include "platform/files/FileError.h"

#include <QFileInfo>
#include <QFont>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zant::checker {

namespace {

const QColor Marron(0x80, 0x00, 0x00);
const QColor MarronOscuro(0x40, 0x10, 0x10);

} // namespace

QImage FondoIntegrado(QSize tamano)
{
    // expandedTo takes the larger value of each side on its own: 1920 × 600 becomes 1920 × 768.
    // The card below, which ends at 750.5 × 720.5, therefore fits at whatever size is asked for.
    QImage imagen(tamano.expandedTo(QSize(1024, 768)), QImage::Format_RGB32);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    QLinearGradient claro(0, 0, 0, imagen.height());
    claro.setColorAt(0, QColor(0xf7, 0xf4, 0xef));
    claro.setColorAt(1, QColor(0xe9, 0xe2, 0xd8));
    // A new QImage holds undefined pixels, so this fill has to cover the whole picture before
    // anything else is drawn.
    pintor.fillRect(imagen.rect(), claro);
    // The card behind the code box, the picture and the product's data of the design layout.
    pintor.setPen(QPen(QColor(0xd6, 0xcc, 0xbf), 1));
    pintor.setBrush(Qt::white);
    // The half-pixel origin puts the one-pixel border on pixel centres; on whole coordinates
    // antialiasing would smear it over two pixels.
    pintor.drawRoundedRect(QRectF(298.5, 84.5, 452, 636), 10, 10);
    QLinearGradient marca(0, 0, imagen.width(), 0);
    marca.setColorAt(0, MarronOscuro);
    marca.setColorAt(0.5, Marron);
    marca.setColorAt(1, MarronOscuro);
    pintor.fillRect(QRectF(0, 0, imagen.width(), 4), marca);
    pintor.fillRect(QRectF(0, imagen.height() - 4, imagen.width(), 4), marca);
    return imagen;
}

QImage LogoDelChecador()
{
    QImage imagen(QSize(70, 95), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    // A price tag hanging from its hole.
    QPainterPath etiqueta;
    etiqueta.moveTo(35, 2);
    etiqueta.lineTo(66, 24);
    etiqueta.lineTo(66, 88);
    etiqueta.quadTo(66, 93, 61, 93);
    etiqueta.lineTo(9, 93);
    etiqueta.quadTo(4, 93, 4, 88);
    etiqueta.lineTo(4, 24);
    etiqueta.closeSubpath();
    QPainterPath agujero;
    agujero.addEllipse(QPointF(35, 20), 5, 5);
    QLinearGradient degradado(0, 0, 0, 95);
    degradado.setColorAt(0, Marron);
    degradado.setColorAt(1, MarronOscuro);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(degradado);
    // The hole is cut out of the shape rather than painted, so the window's background shows
    // through it.
    pintor.drawPath(etiqueta.subtracted(agujero));
    pintor.setPen(Qt::white);
    // The point size of 1 is replaced by setPixelSize, which keeps the text in proportion to the
    // 70 × 95 picture whatever the screen's resolution.
    QFont signo(QStringLiteral("DejaVu Sans"), 1, QFont::Bold);
    signo.setPixelSize(38);
    pintor.setFont(signo);
    pintor.drawText(QRectF(4, 28, 62, 44), Qt::AlignCenter, QStringLiteral("$"));
    QFont nombre(QStringLiteral("DejaVu Sans"), 1, QFont::Bold);
    nombre.setPixelSize(12);
    pintor.setFont(nombre);
    pintor.drawText(QRectF(4, 70, 62, 18), Qt::AlignCenter, QStringLiteral("ZANT"));
    return imagen;
}

QImage ImagenDeFondo(const QString& nombre, const QString& archivo)
{
    // Only builds the error; each caller throws it. Both texts go in through one arg call, so a
    // "%2" inside the file name is not taken for a placeholder.
    const auto fallo = [&nombre](const QString& motivo) {
        return files::FileError(
            QStringLiteral("No ha sido posible cargar la imagen de fondo %1: %2, gracias")
                .arg(nombre, motivo));
    };
    // Only what follows the last dot counts: "fondo.v2.JPG" gives "jpg", and a name without a dot
    // gives an empty text, which ends in the throw below.
    const QString extension = QFileInfo(archivo).suffix().toLower();
    QByteArray formato;
    QString tipo;
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) {
        formato = QByteArrayLiteral("jpeg");
        tipo = QStringLiteral("JPEG");
    } else if (extension == QLatin1String("png")) {
        formato = QByteArrayLiteral("png");
        tipo = QStringLiteral("PNG");
    } else if (extension == QLatin1String("bmp")) {
        formato = QByteArrayLiteral("bmp");
        tipo = QStringLiteral("de mapa de bits");
    } else {
        throw fallo(
            QStringLiteral("su extensión no es la de una imagen JPEG, PNG ni de mapa de bits"));
    }
    QImageReader lector(archivo, formato);
    // With this on, the reader would ignore `formato` and choose by the file's content.
    lector.setDecideFormatFromContent(false);
    const QImage imagen = lector.read();
    if (!imagen.isNull())
        return imagen;
    switch (lector.error()) {
    case QImageReader::InvalidDataError:
        throw fallo(QStringLiteral("el archivo está dañado o no es una imagen %1").arg(tipo));
    case QImageReader::UnsupportedFormatError:
        throw fallo(QStringLiteral("este equipo no lee imágenes %1").arg(tipo));
    case QImageReader::FileNotFoundError:
    case QImageReader::DeviceError:
        throw fallo(QStringLiteral("no se pudo leer el archivo"));
    default:
        throw fallo(QStringLiteral("la imagen no se pudo leer"));
    }
}

} // namespace zant::checker
