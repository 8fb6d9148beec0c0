#pragma once

// Money in a grid cell: the model hands the amount as a number and the cell shows it as the
// shop's currency text ("$1,234.50", "-$50.00"), so that every document grid shows money alike and
// no code reads a formatted cell back into a number.
//
//     vista->setItemDelegateForColumn(ColTotal, new ui::MoneyDelegate(vista));

#include <QStyledItemDelegate>
#include <QVariant>

namespace zant::ui {

class MoneyDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text of an amount: a number as currency text, anything else (an empty cell) as its text.
    static QString amountText(const QVariant& value);

    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

} // namespace zant::ui
