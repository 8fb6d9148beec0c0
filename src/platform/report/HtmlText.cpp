/*
 * Reads texts with a small set of formatting tags and rewrites them as clean markup or as plain
 * text. Both public functions run walk, which alternates decoded literal runs with the tags
 * tagPattern recognizes, and differ in what their two callbacks append. Anything that looks like
 * another tag stays literal text.
 */
#include "platform/report/HtmlText.h"

#include <QColor>
#include <QRegularExpression>

namespace zant::report {

namespace {

const QRegularExpression& tagPattern()
{
    // Group 1 is the closing slash, 2 the tag and 4 the colour. <font size=2> does not match, so
    // it is treated as text.
    static const QRegularExpression pattern(
        QStringLiteral(R"(<(/?)(b|i|u|br|font)(\s+color\s*=\s*["']?([#\w]+)["']?)?\s*/?>)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString decodeEntities(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // Last, so that &amp;lt; becomes &lt; and not <.
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// Calls literal for the runs between allowed tags and tag for each allowed tag.
template <typename Literal, typename Tag>
void walk(const QString& text, Literal literal, Tag tag)
{
    qsizetype at = 0;
    auto it = tagPattern().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Decoded after matching, so &lt;b&gt; yields the text <b> and no tag. Runs may be empty.
        literal(decodeEntities(text.mid(at, m.capturedStart() - at)));
        tag(m.captured(1) == u"/", m.captured(2).toLower(), m.captured(4));
        at = m.capturedEnd();
    }
    literal(decodeEntities(text.mid(at)));
}

} // namespace

QString sanitizedHtml(const QString& text)
{
    QString out;
    walk(
        text,
        [&](const QString& run) {
            QString escaped = run.toHtmlEscaped();
            // After escaping, which would otherwise turn the <br> into text.
            escaped.replace(u'\n', QLatin1String("<br>"));
            out += escaped;
        },
        [&](bool closing, const QString& name, const QString& color) {
            if (name == u"br") {
                out += QLatin1String("<br>");
            } else if (name == u"font") {
                if (closing) out += QLatin1String("</font>");
                else if (QColor::isValidColorName(color)) out += QStringLiteral("<font color=\"%1\">").arg(QColor::fromString(color).name());
                else out += QLatin1String("<font>");
            } else {
                out += u'<' + QString(closing ? QStringLiteral("/") : QString()) + name + u'>';
            }
        });
    return out;
}

QString plainFromHtml(const QString& text)
{
    QString out;
    walk(
        text, [&](const QString& run) { out += run; },
        [&](bool, const QString& name, const QString&) {
            if (name == u"br") out += u'\n';
        });
    return out;
}

} // namespace zant::report
