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
    // A golden file whose template is gone compares nothing any more.
    for (const QString& archivo : dorados.entryList(QDir::Files))
        EXPECT_TRUE(nombres.contains(QFileInfo(archivo).completeBaseName())) << archivo.toStdString();
}

// A ticket's page: a title, a rule under it and a line of text.
report::PreparedReport Ticket(bool conRaya)
{
    report::PreparedReport ticket;
    report::PreparedPage pagina;
    pagina.size = QSizeF(80, 60);
    auto estilo = std::make_shared<report::TextStyle>();
    estilo->fontFamily = QStringLiteral("DejaVu Sans");
    estilo->fontSize = 10;
    report::DisplayItem titulo;
    titulo.rect = QRectF(3, 3, 74, 6);
    titulo.text = QStringLiteral("NOTA DE VENTA");
    titulo.style = estilo;
    pagina.items.push_back(titulo);
    if (conRaya) {
        report::DisplayItem raya;
        raya.kind = report::DisplayItem::Kind::Line;
        raya.rect = QRectF(QPointF(3, 10), QPointF(77, 10));
        raya.penWidth = 0.3;
        pagina.items.push_back(raya);
    }
    report::DisplayItem total = titulo;
    total.rect = QRectF(3, 12, 74, 6);
    total.text = QStringLiteral("TOTAL: $342.50");
    pagina.items.push_back(total);
    ticket.pages.push_back(pagina);
    return ticket;
}

TEST(Dorados, LaImagenAceptaElMismoDibujoYRechazaUnaRayaPerdida)
{
    const QImage guardada = ImagenDeDorado(Ticket(true));
    EXPECT_TRUE(MismaImagen(guardada, ImagenDeDorado(Ticket(true))));
    EXPECT_FALSE(MismaImagen(guardada, ImagenDeDorado(Ticket(false)))) << "the rule under the title is gone";

    report::PreparedReport mayor = Ticket(true);
    mayor.pages.front().size = QSizeF(80, 61);
    EXPECT_FALSE(MismaImagen(guardada, ImagenDeDorado(mayor))) << "a page of another length";
}

} // namespace
} // namespace zant::test
