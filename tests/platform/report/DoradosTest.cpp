// The golden files of the printed documents: every shipped template has its own, and the
// picture comparison tells a re-rendered page from a page that lost a line.

#include "platform/report/PreparedReport.h"
#include "support/Dorados.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

TEST(Dorados, CadaPlantillaTieneSuTextoYSuImagenYNadaMas)
{
    const QDir plantillas(QStringLiteral(ZANT_SOURCE_DIR "/templates"));
    const QDir dorados(QStringLiteral(ZANT_SOURCE_DIR "/tests/data/golden"));
    QSet<QString> nombres;
    for (const QString& plantilla : plantillas.entryList({QStringLiteral("*.fr3")}, QDir::Files)) {
        const QString nombre = QFileInfo(plantilla).completeBaseName();
        nombres << nombre;
        for (const char* extension : {".txt", ".png"})
            EXPECT_TRUE(dorados.exists(nombre + QLatin1String(extension)))
                << nombre.toStdString() << extension << ": a row in the table of the folder that prints it";
    }
    // A golden file whose template is gone compares nothing any more; "ApartadoMini_Abono" is a
    // second document of ApartadoMini.fr3.
    for (const QString& archivo : dorados.entryList(QDir::Files))
        EXPECT_TRUE(nombres.contains(QFileInfo(archivo).completeBaseName().section(u'_', 0, 0))) << archivo.toStdString();
}

// A page with a title, a rule under it and a line of text: a ticket's, or a letter page's.
struct TPagina
{
    QSizeF tamano = QSizeF(80, 60);
    bool conRaya = true;
    QString total = QStringLiteral("TOTAL: $342.50");
    double corrimiento = 0; // mm, the whole drawing to the right
};

report::PreparedReport Pagina(const TPagina& forma)
{
    report::PreparedReport paginas;
    report::PreparedPage pagina;
    pagina.size = forma.tamano;
    auto estilo = std::make_shared<report::TextStyle>();
    estilo->fontFamily = QStringLiteral("DejaVu Sans");
    estilo->fontSize = 10;
    const double x = 3 + forma.corrimiento;
    report::DisplayItem titulo;
    titulo.rect = QRectF(x, 3, 74, 6);
    titulo.text = QStringLiteral("NOTA DE VENTA");
    titulo.style = estilo;
    pagina.items.push_back(titulo);
    if (forma.conRaya) {
        report::DisplayItem raya;
        raya.kind = report::DisplayItem::Kind::Line;
        raya.rect = QRectF(QPointF(x, 10), QPointF(x + 74, 10));
        raya.penWidth = 0.3;
        pagina.items.push_back(raya);
    }
    report::DisplayItem total = titulo;
    total.rect = QRectF(x, 12, 74, 6);
    total.text = forma.total;
    pagina.items.push_back(total);
    paginas.pages.push_back(pagina);
    return paginas;
}

TEST(Dorados, LaImagenAceptaElMismoDibujoYRechazaLoQueCambiaLaPagina)
{
    const QSizeF carta(216, 279);
    const struct
    {
        const char* caso;
        TPagina guardada, obtenida;
        bool misma;
    } casos[] = {
        {"the same ticket", {}, {}, true},
        {"the same letter page", {.tamano = carta}, {.tamano = carta}, true},
        // A font renderer of another build may place the glyphs a pixel off (0.35 mm at 72 dpi).
        {"the ticket a pixel to the right", {}, {.corrimiento = 0.3}, true},
        {"the letter page a pixel to the right", {.tamano = carta}, {.tamano = carta, .corrimiento = 0.3}, true},
        {"the rule under the title lost", {}, {.conRaya = false}, false},
        {"the rule lost on a letter page", {.tamano = carta}, {.tamano = carta, .conRaya = false}, false},
        {"the amount lost on a letter page", {.tamano = carta}, {.tamano = carta, .total = QStringLiteral("TOTAL:")}, false},
        {"the drawing moved by a millimetre", {}, {.corrimiento = 1}, false},
        {"a page of another length", {}, {.tamano = QSizeF(80, 61)}, false},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(MismaImagen(ImagenDeDorado(Pagina(caso.guardada)), ImagenDeDorado(Pagina(caso.obtenida))), caso.misma)
            << caso.caso << ": "
            << PixelesDistintos(ImagenDeDorado(Pagina(caso.guardada)), ImagenDeDorado(Pagina(caso.obtenida)))
            << " pixels differ";
}

} // namespace
} // namespace zant::test
