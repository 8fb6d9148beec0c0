// The kiosk's labels show their text from the top, wrapped at their width, one line below the
// other on whole pixels, and only the lines that are at least half inside: a text longer than its
// label shows its first lines and nothing drawn over them or peeping in below; a line that the
// label's own font draws a hair wider than the label shows whole.

#include "checker/EtiquetaChecador.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

struct TEtiqueta
{
    const char* caso;
    const char* texto;
    int renglones;         // the label's height, in lines
    const char* visibles;  // the lines that show, separated by '|'
    int anchoExtra = 0;    // the label's width past its first visible line's
    int altoExtra = 0;     // pixels of height past the whole lines
};

class Etiquetas : public ::testing::TestWithParam<TEtiqueta>
{
protected:
    static QFont Letra()
    {
        QFont letra(QStringLiteral("DejaVu Sans"));
        letra.setPixelSize(11);
        return letra;
    }

    static QImage Foto(const QString& texto, int ancho, int alto, bool ajusta)
    {
        checker::TEtiquetaChecador etiqueta;
        etiqueta.setFont(Letra());
        etiqueta.setWordWrap(ajusta);
        etiqueta.setText(texto);
        etiqueta.resize(ancho, alto);
        return etiqueta.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_P(Etiquetas, MuestranSusPrimerosRenglonesYNadaEncima)
{
    const TEtiqueta& c = GetParam();
    const QStringList visibles = QString::fromUtf8(c.visibles).split(u'|');
    const QFontMetricsF medidas(Letra());
    const int renglon = qRound(medidas.height());
    const int ancho = qCeil(medidas.horizontalAdvance(visibles.first())) + c.anchoExtra;
    const int alto = c.renglones * renglon + c.altoExtra;
    const QImage vista = Foto(QString::fromUtf8(c.texto), ancho, alto, true);
    // What should show: each visible line alone, on one line, one below the other.
    QImage esperada = Foto(QString(), ancho, alto, false);
    {
        QPainter pintor(&esperada);
        for (int i = 0; i < visibles.size(); ++i)
            pintor.drawImage(0, i * renglon, Foto(visibles[i], ancho, renglon, false));
    }
    EXPECT_TRUE(vista == esperada) << c.caso;
}

INSTANTIATE_TEST_SUITE_P(
    Checador, Etiquetas,
    ::testing::Values(
        // A product's long name in a label of one line, as the design's data labels are.
        TEtiqueta{"UnNombreLargoEnUnRenglon", "Arroz blanco súper extra 1 kg", 1, "Arroz", 4},
        TEtiqueta{"UnNombreLargoEnDosRenglones", "Arroz blanco súper extra 1 kg", 2,
                  "Arroz|blanco", 4},
        TEtiqueta{"UnRenglonYPocoNoDejaAsomarElSiguiente", "Arroz blanco súper extra 1 kg", 1,
                  "Arroz", 4, 3},
        TEtiqueta{"ElTextoCabeEntero", "Arroz blanco", 3, "Arroz|blanco", 4},
        TEtiqueta{"UnSaltoDeWindowsEsUnSoloSalto", "Arroz\r\nblanco", 3, "Arroz|blanco", 60},
        TEtiqueta{"SaltosSueltos", "Arroz\nblanco\rsúper", 3, "Arroz|blanco|súper", 60},
        // The layout's widths come from narrower font advances: a caption up to three pixels
        // wider than its label stays on its line.
        TEtiqueta{"UnPocoMasAnchaQueSuEtiquetaNoSeParte", "Precio 1:", 2, "Precio 1:", -2}),
    [](const auto& info) { return std::string(info.param.caso); });

// How much is drawn: the sum of every pixel's darkness.
double Tinta(const QImage& foto)
{
    const QRgb fondo = foto.pixel(0, foto.height() - 1);
    double tinta = 0;
    for (int y = 0; y < foto.height(); ++y)
        for (int x = 0; x < foto.width(); ++x)
            tinta += qAbs(qGray(foto.pixel(x, y)) - qGray(fondo));
    return tinta;
}

TEST(EtiquetaChecador, UnRenglonHastaTresPuntosMasAnchoSeMuestraEntero)
{
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setPixelSize(11);
    const QString texto = QStringLiteral("HH HH");
    const int natural = qCeil(QFontMetricsF(letra).horizontalAdvance(texto));
    const int renglon = qRound(QFontMetricsF(letra).height());
    auto foto = [&](int ancho) {
        checker::TEtiquetaChecador etiqueta;
        etiqueta.setFont(letra);
        etiqueta.setWordWrap(true);
        etiqueta.setText(texto);
        etiqueta.resize(ancho, 2 * renglon);
        return etiqueta.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage holgada = foto(natural + 4);
    const QImage justa = foto(natural - 3);
    // Cut at the edge, the last letter's stem would be lost; drawn narrower, all of it shows on
    // the first line.
    EXPECT_GT(Tinta(justa), 0.97 * Tinta(holgada));
    EXPECT_EQ(Tinta(justa.copy(0, renglon, justa.width(), renglon)), 0);
}

} // namespace
} // namespace zant::test
