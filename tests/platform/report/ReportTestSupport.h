/*
 * Shared helpers for the report tests: one side wraps bands in a complete report document, the
 * other flattens prepared pages into lists of texts that a test can compare.
 */
#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportDataset.h"
#include "support/QtPrinting.h"

#include <QStringList>

namespace zant::test {

// The texts of one prepared page in the order they were laid out.
inline QStringList pageTexts(const report::PreparedPage& page)
{
    QStringList texts;
    for (const auto& item : page.items)
        if (item.kind == report::DisplayItem::Kind::Text && !item.text.isEmpty()) texts.append(item.text);
    return texts;
}

// Joins the pages in order, with no mark where one ends.
inline QStringList allTexts(const report::PreparedReport& prepared)
{
    QStringList texts;
    for (const auto& page : prepared.pages) texts += pageTexts(page);
    return texts;
}

// The body goes in unescaped and must be well-formed XML. Both arguments are filled in one pass,
// so a %1 inside the attributes stays as it is.
inline QByteArray reportXml(const QString& pageBody, const QString& pageAttributes =
                                                         QStringLiteral("width=\"210\" height=\"297\""))
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZantReport version=\"1\">"
                           "<Page %1>%2</Page></ZantReport>")
                .arg(pageAttributes, pageBody))
        .toUtf8();
}

// Remembers whether the engine opened it.
class CountingDataset : public report::MemoryDataset
{
public:
    using MemoryDataset::MemoryDataset;
    void open() override
    {
        ++opens;
        MemoryDataset::open();
    }
    // Counts calls, so a second opening shows as well.
    int opens = 0;
};

} // namespace zant::test
