/*
 * Rounds amounts and writes them as CFDI text. The text functions format with the workstation's
 * locale and then pass through ConPunto, so the document does not depend on regional settings.
 */
#include "invoicing/cfdi/NumerosCFDI.h"

#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "platform/text/Rounding.h"

namespace zant::invoicing {

namespace {

// Turns the locale's decimal separator into a point: with a comma, "1234,50" becomes "1234.50".
// The formats used add no thousands separators.
QString ConPunto(QString texto)
{
    const QChar separador = text::workstationLocale().decimalSeparator;
    if (separador != u'.')
        texto.replace(separador, u'.');
    return texto;
}

} // namespace

double dec2(double valor)
{
    return text::roundHalfAway(valor, 2);
}

double dec3(double valor)
{
    return text::roundHalfAway(valor, 3);
}

double dec6(double valor)
{
    return text::roundHalfAway(valor, 6);
}

QString TextoDosDecimales(double valor)
{
    return ConPunto(text::FormatFloat(QStringLiteral("0.00"), valor));
}

QString TextoSeisDecimales(double valor)
{
    return ConPunto(text::FormatFloat(QStringLiteral("0.000000"), valor));
}

QString TextoSimple(double valor)
{
    return ConPunto(text::FloatToStr(valor));
}

} // namespace zant::invoicing
