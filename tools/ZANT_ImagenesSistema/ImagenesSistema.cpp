// Draws the system's pictures (ImgSistema) that the distribution ships, each under the name the
// installer copies it by: the three notice headers the main program shows beside its notices
// (141 x 148), the welcome banner and the help pages' pictures. Run by the build:
//
//     ZANT_ImagenesSistema <folder>
//
// Exit code 0 when every picture was written.

#include "deploy/Instalacion.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>

namespace {

// Shared by several entries of the table in Dibujos(), which copies it into them on the first
// call, long after this constant has been built.
const QColor Verde(53, 159, 13);

// One row of the table: all that Dibujar() needs for one picture. The rows fill it by position, so
// a field moved or inserted here must be moved or inserted in each row too.
struct TDibujo
{
    // In pixels. The proportion also picks the layout: a picture more than twice as wide as high
    // gets its sign at the left of the title instead of above it.
    QSize tamano;
    QString titulo;
    // Base colour: both ends of the background gradient and the ink of the texts are derived from
    // it.
    QColor color;
    // The sign in the picture: one or two characters drawn large.
    QString signo;
};

// Finds a picture by its file name, extension included and case sensitive. main() draws only the
// names that ImagenesDelSistema() returns, so a new picture needs its row here and its name there;
// a listed name without a row counts as a failure.
const QHash<QString, TDibujo>& Dibujos()
{
    // Built once, on the first call. main() compares an iterator from one call with cend() from
    // another, which is valid only because both calls return this same object.
    static const QHash<QString, TDibujo> dibujos{
        {QStringLiteral("avisos.png"), {{320, 200}, QStringLiteral("Avisos"), QColor(230, 126, 34), QStringLiteral("!")}},
        {QStringLiteral("busqueda.png"), {{320, 200}, QStringLiteral("Búsqueda"), QColor(41, 128, 185), QStringLiteral("?")}},
        {QStringLiteral("HeaderAvisosInventarios.png"),
         {{141, 148}, QStringLiteral("Inventarios"), QColor(192, 57, 43), QStringLiteral("≡")}},
        {QStringLiteral("HeaderTraspasos.png"), {{141, 148}, QStringLiteral("Traspasos"), QColor(41, 128, 185), QStringLiteral("⇄")}},
        {QStringLiteral("HeaderCompras.png"), {{141, 148}, QStringLiteral("Compras"), Verde, QStringLiteral("$")}},
        {QStringLiteral("headerbienvenida.png"),
         {{640, 120}, QStringLiteral("Bienvenido a ZANT Caja 8"), Verde, QStringLiteral("8")}},
        {QStringLiteral("menus.png"), {{320, 200}, QStringLiteral("Menús"), QColor(142, 68, 173), QStringLiteral("☰")}},
        {QStringLiteral("menusdesplegables.png"),
         {{320, 200}, QStringLiteral("Menús desplegables"), QColor(142, 68, 173), QStringLiteral("▾")}},
        {QStringLiteral("tabs.png"), {{320, 200}, QStringLiteral("Pestañas"), QColor(22, 160, 133), QStringLiteral("▭")}},
        {QStringLiteral("agentes.png"), {{320, 200}, QStringLiteral("Agentes de soporte"), QColor(41, 128, 185), QStringLiteral("☺")}},
        {QStringLiteral("bienvenido.png"), {{320, 200}, QStringLiteral("Bienvenido"), Verde, QStringLiteral("★")}},
        {QStringLiteral("dudas.png"), {{320, 200}, QStringLiteral("¿Dudas?"), QColor(230, 126, 34), QStringLiteral("?")}},
        {QStringLiteral("gracias.png"), {{320, 200}, QStringLiteral("¡Gracias!"), Verde, QStringLiteral("♥")}},
        {QStringLiteral("portalsoporte.png"), {{320, 200}, QStringLiteral("Portal de soporte"), QColor(44, 62, 80), QStringLiteral("@")}},
        {QStringLiteral("youtube.png"), {{320, 200}, QStringLiteral("Videos de ayuda"), QColor(192, 57, 43), QStringLiteral("▶")}},
        {QStringLiteral("apariencia1.png"), {{320, 200}, QStringLiteral("Apariencia clara"), QColor(236, 240, 241), QStringLiteral("◐")}},
        {QStringLiteral("apariencia2.png"), {{320, 200}, QStringLiteral("Apariencia oscura"), QColor(32, 32, 32), QStringLiteral("◑")}},
    };
    return dibujos;
}

// Picks dark or white ink so that the texts stand out from the background. For (236, 240, 241) the
// lightness is about 238, above 170, so the ink is dark; for (230, 126, 34) it is about 132, so
// the ink is white.
QColor TextoSobre(const QColor& fondo)
{
    return fondo.lightness() > 170 ? QColor(33, 33, 33) : QColor(Qt::white);
}

// Paints from back to front: background, disc, sign, title. Each step covers the one before, so
// the order matters.
QImage Dibujar(const TDibujo& d)
{
    QImage imagen(d.tamano, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing them also leaves the corners outside the
    // rounded frame transparent.
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // One pixel in from each edge, so the smoothed border is not cut off: 320 x 200 gives a frame
    // of 318 x 198.
    const QRectF marco = QRectF(imagen.rect()).adjusted(1, 1, -1, -1);
    QLinearGradient degradado(marco.topLeft(), marco.bottomRight());
    degradado.setColorAt(0, d.color.lighter(115));
    degradado.setColorAt(1, d.color.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(degradado);
    p.drawRoundedRect(marco, 12, 12);

    const QColor tinta = TextoSobre(d.color);
    // True for 640 x 120 (640 > 240), false for 320 x 200 (320 < 400) and for 141 x 148.
    const bool ancho = d.tamano.width() > 2 * d.tamano.height();
    // At 640 x 120 this is a 100 x 100 square at (16, 10); at 320 x 200 it is the full width and
    // 124 high, starting at y = 8.
    const QRectF zonaDelSigno = ancho ? QRectF(16, 10, d.tamano.height() - 20, d.tamano.height() - 20)
                                      : QRectF(0, 8, d.tamano.width(), d.tamano.height() * 0.62);
    QFont signo(QStringLiteral("DejaVu Sans"));
    // Follows the height of the zone: 100 gives 62 pixels, and 124 gives 76 once the fraction is
    // cut.
    signo.setPixelSize(int(zonaDelSigno.height() * 0.62));
    signo.setBold(true);
    p.setFont(signo);
    p.setPen(tinta);
    // A soft disc behind the sign.
    const double radio = std::min(zonaDelSigno.width(), zonaDelSigno.height()) * 0.45;
    // A copy, so that the low alpha stays with the disc and the sign and title keep the opaque
    // ink.
    QColor disco = tinta;
    disco.setAlpha(40);
    p.setBrush(disco);
    p.setPen(Qt::NoPen);
    p.drawEllipse(zonaDelSigno.center(), radio, radio);
    // drawText() paints with the pen, which was taken away so the disc would have no outline;
    // without this the texts would not show.
    p.setPen(tinta);
    p.drawText(zonaDelSigno, Qt::AlignCenter, d.signo);

    QFont titulo(QStringLiteral("DejaVu Sans"));
    titulo.setBold(true);
    titulo.setPixelSize(ancho ? 34 : (d.tamano.width() < 200 ? 17 : 24));
    p.setFont(titulo);
    // In the wide layout the sign ends at x = 116, so the title runs from 132 to 624, with 16
    // pixels free on both sides. At 320 x 200 it takes what is left under the sign, from y = 132
    // to 194.
    const QRectF zonaDelTitulo = ancho ? QRectF(zonaDelSigno.right() + 16, 0, d.tamano.width() - zonaDelSigno.right() - 32,
                                                d.tamano.height())
                                       : QRectF(6, zonaDelSigno.bottom(), d.tamano.width() - 12,
                                                d.tamano.height() - zonaDelSigno.bottom() - 6);
    p.drawText(zonaDelTitulo, Qt::AlignCenter | Qt::TextWordWrap, d.titulo);
    return imagen;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, which chooses its platform plugin while it is
    // constructed; with this one no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacion(argc, argv);
    // Checked after the application is built because Qt removes from argc and argv the options it
    // recognises itself.
    if (argc != 2) {
        std::fprintf(stderr, "uso: ZANT_ImagenesSistema <carpeta>\n");
        return 2;
    }
    const QDir carpeta(QString::fromLocal8Bit(argv[1]));
    // Creates missing parent folders too, and also succeeds when the folder already exists.
    if (!QDir().mkpath(carpeta.path())) {
        std::fprintf(stderr, "ZANT_ImagenesSistema: no se pudo crear %s\n", argv[1]);
        return 1;
    }
    // A failed picture does not stop the loop, so one run names all that failed.
    int fallas = 0;
    for (const QString& nombre : zant::deploy::ImagenesDelSistema()) {
        const auto dibujo = Dibujos().constFind(nombre);
        // The lookup is tested first, so the iterator is dereferenced only when it points to a
        // row. save() takes the image format from the extension of the name.
        if (dibujo == Dibujos().cend() || !Dibujar(*dibujo).save(carpeta.filePath(nombre))) {
            std::fprintf(stderr, "ZANT_ImagenesSistema: no se pudo dibujar %s\n", qPrintable(nombre));
            ++fallas;
        }
    }
    return fallas == 0 ? 0 : 1;
}
