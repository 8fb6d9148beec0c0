/*
 * Checks four free routines: digesting a text, recognising a numeric code, highlighting an edit
 * box and joining a file name to a folder. The tests are tables of cases run in a loop, and the
 * case or style is added to the failure message. Three of them depend on nothing but their
 * arguments, while the highlight test switches the style of the whole application as it goes.
 */
#include "core/Conexiones.h"
#include "core/Hashes.h"
#include "core/ZANT_Configuracion.h"
#include "platform/files/FileError.h"
#include "platform/ui/Styles.h"

#include <QApplication>
#include <QLineEdit>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

TEST(CalcularHashTexto, DigestosDeTextoEnCp1252)
{
    // The flag picks SHA-1 (40 hex digits) over MD5 (32). Accented cases pin the encoding: "á" is
    // one byte in CP1252 but two in UTF-8, which changes the digest.
    struct Caso { const char* texto; bool sha1; const char* esperado; };
    const Caso casos[] = {
        {"", false, "d41d8cd98f00b204e9800998ecf8427e"},
        {"", true, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", true, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"á", false, "2eece4376cee1433d0e9f200deb75408"},
        {"Ñandú €", true, "2515b2287986a38ba99f5cdb2be8d216af29bd4e"},
    };
    for (const auto& c : casos) {
        // Starts as junk so that a call that leaves the result untouched fails, even for the empty
        // text.
        QString resultado = QStringLiteral("basura");
        CalcularHashTexto(QString::fromUtf8(c.texto), c.sha1, resultado);
        EXPECT_EQ(resultado, QLatin1String(c.esperado)) << c.texto;
    }
}

TEST(IsStrANumber, CodigosNumericos)
{
    // Wider than what converts to an int: repeated minus signs and thirty digits pass too.
    for (const char* si : {"0", "-5", "--5", "-5-", "123456789012345678901234567890"})
        EXPECT_TRUE(IsStrANumber(QLatin1String(si))) << si;
    // The last case holds Arabic-Indic digits, which Unicode counts as digits; fromUtf8 is needed
    // to keep them intact.
    for (const char* no : {"", "-", "5-", "+5", "1.5", " 5", "5 ", "١٢"})
        EXPECT_FALSE(IsStrANumber(QString::fromUtf8(no))) << no;
}

// In every style the highlighted box is yellow with text that reads on it, and restoring gives back
// the style's own colours.
TEST(ResaltaCampo, ResaltarYRestaurarDejaElColorDeVentana)
{
    for (const QString& estilo : zant::ui::styleNames()) {
        SCOPED_TRACE(estilo.toStdString());
        zant::ui::applyStyle(estilo);
        QLineEdit caja;
        // Taken after the style is applied, so it holds the colours that restoring must bring
        // back.
        const QPalette ventana = QApplication::palette();
        ResaltaCampo(&caja);
        const QColor fondo = caja.palette().color(QPalette::Base);
        EXPECT_EQ(fondo, QColor(255, 255, 0));
        // Lightness runs from 0 to 255 and pure yellow sits near 127, so the text must be almost
        // black (about 27 or less) or almost white (about 227 or more).
        EXPECT_GE(std::abs(caja.palette().color(QPalette::Text).lightness() - fondo.lightness()), 100);
        RestauraCampo(&caja);
        EXPECT_EQ(caja.palette().color(QPalette::Base), ventana.color(QPalette::Base));
        EXPECT_EQ(caja.palette().color(QPalette::Text), ventana.color(QPalette::Text));
    }
    // The style outlives the test, so a fixed one is left in place of the last one listed.
    zant::ui::applyStyle(QStringLiteral("Light"));
}

TEST(ArchivoEnCarpeta, NombresQueSalenDeLaCarpetaSeRechazan)
{
    EXPECT_EQ(zant::core::ArchivoEnCarpeta(QStringLiteral("/srv/"), QStringLiteral("ZANT_Caja_Sur.mdb")),
              QStringLiteral("/srv/ZANT_Caja_Sur.mdb"));
    // Backslash and colon are refused on every platform, even where the file system takes them as
    // ordinary characters.
    for (const char* malo : {"", ".", "..", "../x.mdb", "a/b.mdb", "..\\x.mdb", "C:x.mdb"})
        EXPECT_THROW(zant::core::ArchivoEnCarpeta(QStringLiteral("/srv/"), QLatin1String(malo)),
                     zant::files::FileError)
            << malo;
}

} // namespace
