// The chain's cleaning and the numeric forms of the CFDI writers.
#include "invoicing/cfdi/CadenaOriginal.h"
#include "invoicing/cfdi/NumerosCFDI.h"
#include "platform/text/Locale.h"

#include <gtest/gtest.h>

using namespace zant::invoicing;

TEST(CadenaOriginal, CadaValorLimpioSeguidoDeUnaBarraYLosVaciosNoDejanRastro)
{
    const struct
    {
        QString valor;
        QString limpio;
    } casos[] = {
        {"Caja  de ju|go\r\n  ", "Caja de jugo"},
        {"\tuno\t\tdos ", "uno dos"},
        {"||", ""},
        {" \r\n ", ""},
        {"a | b", "a b"},
        {"ñandú  é", "ñandú é"},
        {"\x01x\x02", "x"}, // control characters at the ends go with the blanks
    };
    // A bar is removed, not turned into a blank: "ju|go" gives "jugo". In "a | b" the two blanks
    // left around it then shrink to one.
    for (const auto& caso : casos)
        EXPECT_EQ(LimpiaCampo(caso.valor), caso.limpio) << caso.valor.toStdString();

    // Used alone, this function does less than LimpiaCampo: a lone blank survives, and so do tabs.
    EXPECT_EQ(RemoverExcesoEspacios("a \r\n b  "), "a b");
    EXPECT_EQ(RemoverExcesoEspacios(" "), " ");
    EXPECT_EQ(RemoverExcesoEspacios("\ta\t\tb"), "\ta\t\tb");

    // The empty value and " | ", which cleans to nothing, add no text and no bar, so only "4.0"
    // and "A BC" appear between the double bars.
    TCadenaOriginal cadena;
    for (const QString& valor : {QStringLiteral("4.0"), QString(), QStringLiteral(" | "), QStringLiteral("A  B|C")})
        cadena.AgregarACadenaOriginal(valor);
    cadena.Cerrar();
    EXPECT_EQ(cadena.Texto(), "||4.0|A BC||");
    EXPECT_EQ(cadena.Utf8(), cadena.Texto().toUtf8());
}

TEST(NumerosCFDI, RedondeosYTextosConPuntoSeaCualSeaElSeparadorDeLaEstacion)
{
    // The double nearest to 1.005 lies slightly below it, yet the result must be 1.01. Negative
    // halves move away from zero.
    EXPECT_DOUBLE_EQ(dec2(1.005), 1.01);
    EXPECT_DOUBLE_EQ(dec2(-2.345), -2.35);
    EXPECT_DOUBLE_EQ(dec3(2.0005), 2.001);
    EXPECT_DOUBLE_EQ(dec6(0.1234565), 0.123457);

    const zant::text::LocaleProfile antes = zant::text::workstationLocale();
    zant::text::LocaleProfile coma = antes;
    coma.decimalSeparator = ',';
    coma.thousandSeparator = '.';
    // The profile is global to the process, so it is put back at the end for the tests that
    // follow.
    zant::text::setWorkstationLocale(coma);
    EXPECT_EQ(TextoDosDecimales(1234.5), "1234.50");
    EXPECT_EQ(TextoSeisDecimales(0.16), "0.160000");
    EXPECT_EQ(TextoSimple(3.3400000000000003), "3.34");
    EXPECT_EQ(TextoSimple(100), "100");
    // A negative amount that rounds to zero must lose its sign.
    EXPECT_EQ(TextoDosDecimales(-0.001), "0.00");
    zant::text::setWorkstationLocale(antes);
}
