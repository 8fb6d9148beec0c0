/*
 * Spells the whole part of an amount by walking twelve zero-padded digits from left to right in
 * groups of three: thousands of millions, millions, thousands and units. TextoNumLetra picks each
 * word from a table by fixed index, so both languages must keep the same layout. NumLetra turns
 * its error text into an abort, and ImporteConLetra feeds it a figure taken from the formatted
 * money text and appends the cents.
 */
#include "core/NumLetra.h"

#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "platform/ui/Guard.h"

#include <array>
#include <cmath>

namespace zant::core {

namespace {

// Also the marker NumLetra compares against to recognise a refused argument.
const QString ErrorEnArgumentos = QStringLiteral("ERROR EN ARGUMENTOS");

using TablaDePalabras = std::array<const char*, 60>;

// Every word carries its trailing blank, except the joining "VEINTI" and the Catalan "-".
constexpr TablaDePalabras Espanol = {
    "UNA ", "DOS ", "TRES ", "CUATRO ", "CINCO ", "SEIS ", "SIETE ", "OCHO ", "NUEVE ", "UN ",
    "ONCE ", "DOCE ", "TRECE ", "CATORCE ", "QUINCE ", "DIECISEIS ", "DIECISIETE ", "DIECIOCHO ",
    "DIECINUEVE ", "",
    "DIEZ ", "VEINTE ", "TREINTA ", "CUARENTA ", "CINCUENTA ", "SESENTA ", "SETENTA ", "OCHENTA ",
    "NOVENTA ", "VEINTI",
    "CIEN ", "DOSCIENTAS ", "TRESCIENTAS ", "CUATROCIENTAS ", "QUINIENTAS ", "SEISCIENTAS ",
    "SETECIENTAS ", "OCHOCIENTAS ", "NOVECIENTAS ", "CIENTO ",
    "CIEN ", "DOSCIENTOS ", "TRESCIENTOS ", "CUATROCIENTOS ", "QUINIENTOS ", "SEISCIENTOS ",
    "SETECIENTOS ", "OCHOCIENTOS ", "NOVECIENTOS ", "CIENTO ",
    "MIL ", "MILLON ", "MILLONES ", "CERO ", "Y ", "UN ", "DOS ", " ", "", ""};

constexpr TablaDePalabras Catalan = {
    "UNA ", "DUES ", "TRES ", "QUATRE ", "CINC ", "SIS ", "SET ", "VUIT ", "NOU ", "UN ",
    "ONZE ", "DOTZE ", "TRETZE ", "CATORZE ", "QUINZE ", "SETZE ", "DISSET ", "DIVUIT ", "DINOU ",
    "",
    "DEU ", "VINT ", "TRENTA ", "QUARANTA ", "CINQUANTA ", "SEIXANTA ", "SETANTA ", "VUITANTA ",
    "NORANTA ", "VINT-I-",
    "CENT ", "DOS-CENTES ", "TRES-CENTES ", "QUATRE-CENTES ", "CINC-CENTES ", "SIS-CENTES ",
    "SET-CENTES ", "VUIT-CENTES ", "NOU-CENTES ", "CENT ",
    "CENT ", "DOS-CENTS ", "TRES-CENTS ", "QUATRE-CENTS ", "CINC-CENTS ", "SIS-CENTS ",
    "SET-CENTS ", "VUIT-CENTS ", "NOU-CENTS ", "CENT ",
    "MIL ", "MILIO ", "MILIONS ", "ZERO ", "-", "UN ", "DOS ", "AMB ", "", ""};

constexpr double Maximo = 999999999999.99;

} // namespace

QString TextoNumLetra(double mNum, int iIdioma, int iModo)
{
    // The negated test also refuses NaN, which fails every comparison.
    if (!(mNum >= 0) || mNum > Maximo || iIdioma < 1 || iIdioma > 2 || iModo < 1 || iModo > 2)
        return ErrorEnArgumentos;

    std::array<QString, 60> palabra;
    const TablaDePalabras& tabla = iIdioma == 1 ? Espanol : Catalan;
    for (int i = 0; i < 60; ++i) palabra[i] = QString::fromUtf8(tabla[i]);
    // The tables hold the feminine forms first; masculine mode overwrites one, two and the
    // hundreds in the working copy, so the loop below uses the same indexes for both.
    if (iModo == 1) {
        palabra[0] = palabra[55];
        palabra[1] = palabra[56];
        for (int i = 30; i <= 39; ++i) palabra[i] = palabra[i + 10];
    }

    // The amount as the currency type holds it: four decimals; the whole part is cut.
    const qint64 diezmilesimos = std::llround(mNum * 10000.0);
    const qint64 entero = diezmilesimos / 10000;
    // Rounds the remainder half up to cents: 5000 gives 50, 49 gives 0. Below, it only matters
    // whether this is zero.
    const int centavos = int(((diezmilesimos % 10000) + 50) / 100);

    // 1234 becomes "000000001234", so a digit's position alone tells its group and its place
    // within it.
    const QString digitos = QStringLiteral("%1").arg(entero, 12, 10, QLatin1Char('0'));
    auto digito = [&](int posicion) { return digitos.at(posicion - 1).digitValue(); };
    auto grupo = [&](int posicion) { // the three digits of the group that ends at posicion
        return digitos.mid(posicion - 3, 3);
    };

    QString texto;
    bool empezado = false;
    for (int p = 1; p <= 12; ++p) {
        // Only leading zeros are skipped. Once a digit has been seen, zeros must still pass
        // through the switch, because the units step writes the group's word: 20,000 needs its
        // "MIL ".
        if (!empezado && digito(p) == 0) continue;
        empezado = true;
        switch ((p - 1) % 3) {
        case 0: { // hundreds
            const int h = digito(p);
            if (h == 0) break;
            // The two digits after this one decide: 100 is "CIEN", 101 "CIENTO UN". The groups
            // ending at 3 and 6 count millions, so their hundreds stay masculine in either mode.
            if (h == 1 && digitos.mid(p, 2) != QLatin1String("00"))
                texto += palabra[39];
            else
                texto += palabra[(p == 1 || p == 4 ? 40 : 30) + h - 1];
            break;
        }
        case 1: { // tens
            const int t = digito(p);
            const int u = digito(p + 1);
            if (t == 0) break;
            // Round tens stand alone, 11 to 19 are single words that already include the unit, 21
            // to 29 take the joining prefix, and from 31 on the joining word follows the ten.
            if (u == 0)
                texto += palabra[20 + t - 1];
            else if (t == 1)
                texto += palabra[10 + u - 1];
            else if (t == 2)
                texto += palabra[29];
            else
                texto += palabra[20 + t - 1] + palabra[54];
            break;
        }
        default: { // units, then the group's word
            const int u = digito(p);
            const int t = digito(p - 1);
            // A thousands group of exactly 001 is written without its unit: 1,000 is "MIL", not
            // "UN MIL".
            const bool unMil = (p == 3 || p == 9) && grupo(p) == QLatin1String("001");
            if (u != 0 && t != 1 && !unMil)
                texto += (u == 1 && (p == 3 || p == 6)) ? palabra[9] : palabra[u - 1];
            if ((p == 3 || p == 9) && grupo(p) != QLatin1String("000")) texto += palabra[50];
            // Tests all six leading digits, since both upper groups count millions: 1,000,000
            // gives "UN MILLON", 1,000,000,000 gives "MIL MILLONES".
            if (p == 6)
                texto += digitos.left(6) == QLatin1String("000001") ? palabra[51] : palabra[52];
            break;
        }
        }
    }
    // A whole part of 0 never starts the loop's writing, so its word is set here.
    if (texto.isEmpty()) texto = palabra[53];
    // In Spanish this is a blank that the final trim removes; in Catalan it is the "AMB" that
    // leads into the cents.
    if (centavos != 0) texto += palabra[57];
    // The tens carry a trailing blank, so "TRENTA -" has to close up to "TRENTA-".
    if (iIdioma == 2) texto.replace(QLatin1String(" -"), QLatin1String("-"));
    return texto.trimmed();
}

QString NumLetra(double mNum, int iIdioma, int iModo)
{
    const QString texto = TextoNumLetra(mNum, iIdioma, iModo);
    if (texto == ErrorEnArgumentos) ui::Abort();
    return texto;
}

QString ImporteConLetra(double total)
{
    // The amount as the documents print it: read back from its money text, so that words and
    // figures never disagree on the rounding.
    QString dinero = text::FormatMoney(total);
    // With the minus gone the text must start with a one-character currency symbol, which mid(1)
    // drops, and end in two cent digits: "$1,234.50" gives "50" and "1234.50".
    dinero.remove(QLatin1Char('-'));
    const QString centavos = dinero.right(2);
    QString cifra = dinero.mid(1);
    cifra.remove(text::workstationLocale().thousandSeparator);
    return NumLetra(text::StrToFloat(cifra), 1, 1) + QStringLiteral(" PESOS ") + centavos +
           QStringLiteral("/100 M.N.");
}

} // namespace zant::core
