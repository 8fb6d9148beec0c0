/*
 * Formats a cell's number as currency by its stored type, at display time, so the model's value
 * stays a number.
 */
#include "platform/ui/MoneyDelegate.h"

#include "platform/text/Delphi.h"

namespace zant::ui {

QString MoneyDelegate::amountText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return zant::text::FormatMoney(value.toDouble());
    // Text lands here too: "12.5" held as a string is shown unchanged.
    default:
        return value.toString();
    }
}

QString MoneyDelegate::displayText(const QVariant& value, const QLocale&) const
{
    return amountText(value);
}

} // namespace zant::ui
