#pragma once

#include <QChar>
#include <QString>

namespace zant::text {

// The workstation's regional settings, as Windows keeps them for Delphi programs. Defaults are
// those of Mexico. Formats use the Delphi specifiers of FormatDateTime.
struct LocaleProfile
{
    QChar decimalSeparator = '.';
    QChar thousandSeparator = ',';
    QString currencySymbol = QStringLiteral("$");
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QChar dateSeparator = '/';
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QChar timeSeparator = ':';
    int currencyDecimals = 2;
    QString longDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString timeAmString = QStringLiteral("a.m.");
    QString timePmString = QStringLiteral("p.m.");
};

// The profile every conversion of platform/text uses. The application sets it once at start-up,
// from the installation settings, before any worker thread runs.
const LocaleProfile& workstationLocale();
void setWorkstationLocale(const LocaleProfile& profile);

} // namespace zant::text
