/*
 * Checks which regional profile the program works with after its start-up. The values come from
 * the installation's settings, with Mexico's as the default, and a value that cannot be used ends
 * the start-up with a message. AjusteDeInstalacion therefore has to run before Arrancar.
 */
#include "CoreFixture.h"

#include "core/PerfilRegional.h"
#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "support/DialogScript.h"

#include <QDateTime>

using namespace zant;
using namespace zant::test;

namespace {

class PerfilRegional : public CoreFixture
{
protected:
    // The profile is global to the program; the next test starts from Mexico's.
    void TearDown() override
    {
        text::setWorkstationLocale(text::LocaleProfile{});
        CoreFixture::TearDown();
    }
};

TEST_F(PerfilRegional, SinAjustesElArranqueUsaElDeMexico)
{
    // Starts from swapped separators, so a start-up that set no profile at all would fail the
    // checks.
    text::LocaleProfile otro;
    otro.decimalSeparator = u',';
    otro.thousandSeparator = u'.';
    text::setWorkstationLocale(otro);

    ASSERT_TRUE(Arrancar());
    const auto& perfil = text::workstationLocale();
    EXPECT_EQ(perfil.decimalSeparator, u'.');
    EXPECT_EQ(perfil.thousandSeparator, u',');
    EXPECT_EQ(perfil.currencySymbol, QStringLiteral("$"));
    EXPECT_EQ(perfil.shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(text::FormatFloat(QStringLiteral("#,##0.00"), 1234.5), QStringLiteral("1,234.50"));
}

// Changes every separator at once and checks both directions, writing a number and reading one.
TEST_F(PerfilRegional, LosAjustesDeLaInstalacionRigenAntesDeLasConfiguraciones)
{
    AjusteDeInstalacion(QStringLiteral("SeparadorDecimal"), QStringLiteral(","));
    AjusteDeInstalacion(QStringLiteral("SeparadorMiles"), QStringLiteral("."));
    AjusteDeInstalacion(QStringLiteral("SimboloMoneda"), QStringLiteral("MX$"));
    AjusteDeInstalacion(QStringLiteral("FormatoFechaCorta"), QStringLiteral("yyyy-mm-dd"));
    AjusteDeInstalacion(QStringLiteral("SeparadorFecha"), QStringLiteral("-"));
    // The profile goes first, so the four money decimals of the settings pass stay.
    PonerConfiguracion(126, QStringLiteral("4"));

    ASSERT_TRUE(Arrancar());
    const auto& perfil = text::workstationLocale();
    EXPECT_EQ(perfil.currencySymbol, QStringLiteral("MX$"));
    EXPECT_EQ(perfil.dateSeparator, u'-');
    EXPECT_EQ(perfil.currencyDecimals, 4);
    // The mask keeps its comma and point as placeholders; the output takes the profile's signs, so
    // 1234.5 becomes 1.234,50.
    EXPECT_EQ(text::FormatFloat(QStringLiteral("#,##0.00"), 1234.5), QStringLiteral("1.234,50"));
    EXPECT_DOUBLE_EQ(text::StrToFloat(QStringLiteral("12,75")), 12.75);
    // ddddd stands for the short date format, here yyyy-mm-dd.
    EXPECT_EQ(text::FormatDateTime(QStringLiteral("ddddd"), QDateTime(QDate(2024, 3, 7), QTime(9, 5))),
              QStringLiteral("2024-03-07"));
}

TEST_F(PerfilRegional, UnAjusteInservibleTerminaElArranqueConSuNombre)
{
    struct Caso {
        const char* clave;
        const char* valor;
        const char* deMexico; // put back for the next case
    };
    // Empty, longer than one character, a digit, equal to the other separator, a letter, and a
    // date format without the day.
    const Caso casos[] = {
        {"SeparadorDecimal", "", "."},
        {"SeparadorDecimal", ".,", "."},
        {"SeparadorDecimal", "5", "."},
        {"SeparadorMiles", ".", ","}, // the same as the decimal separator
        {"SeparadorFecha", "a", "/"},
        {"FormatoFechaCorta", "mm/yyyy", "dd/mm/yyyy"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.clave + std::string("=") + caso.valor);
        const QString clave = QString::fromLatin1(caso.clave);
        AjusteDeInstalacion(clave, QString::fromLatin1(caso.valor));
        // A new script for each case, so shownTexts() counts the messages of this start-up only.
        DialogScript guion;
        guion.expectMessageContaining(clave);
        EXPECT_FALSE(Arrancar());
        ASSERT_EQ(guion.shownTexts().size(), 1);
        EXPECT_EQ(guion.shownTexts().first(),
                  QStringLiteral("El valor de \"%1\" en la configuración de la instalación no es "
                                 "válido, por favor corrígelo, gracias.")
                      .arg(clave));
        Cerrar();
        // Without this the bad value would still be there in the next case, and the message could
        // name the wrong setting.
        AjusteDeInstalacion(clave, QString::fromLatin1(caso.deMexico));
    }
}

} // namespace
