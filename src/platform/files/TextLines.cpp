/*
 * Cuts text into lines in one pass, whatever mix of line ends it holds.
 */
#include "platform/files/TextLines.h"

namespace zant::files {

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        // Skips the LF of a CR LF pair, so "a\r\n\nb" gives "a", "" and "b" rather than two empty
        // lines.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
}

} // namespace zant::files
