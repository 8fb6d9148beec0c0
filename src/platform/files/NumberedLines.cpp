/*
 * Turns a file into a list of lines and back. Reading picks the decoder from the first bytes,
 * while writing is fixed to cp1252, so a file that came in as UTF-16 goes out as cp1252 without a
 * mark.
 */
#include "platform/files/NumberedLines.h"

#include "platform/files/FileContent.h"
#include "platform/files/TextLines.h"
#include "platform/text/Cp1252.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace zant::files {

namespace {

QString decodeWithBom(const QByteArray& bytes)
{
    const auto decodeAfter = [&bytes](qsizetype bomSize, QStringConverter::Encoding encoding) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        // The caller has matched the mark first, so the content is at least bomSize bytes long, as
        // sliced() requires.
        return QString(decoder(QByteArrayView(bytes).sliced(bomSize)));
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeAfter(3, QStringConverter::Utf8);
    if (bytes.startsWith("\xFF\xFE"))
        return decodeAfter(2, QStringConverter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeAfter(2, QStringConverter::Utf16BE);
    return text::decodeCp1252(bytes);
}

} // namespace

QStringList readNumberedLines(const QString& path)
{
    return splitLines(decodeWithBom(readFileContent(path)));
}

void writeNumberedLines(const QString& path, const QStringList& lines)
{
    QByteArray content;
    for (const QString& line : lines)
        content += text::encodeCp1252(line) + "\r\n";
    // The write puts a new file in the old one's place, so the old permissions are carried over by
    // hand. A new file gets 0644.
    const QFileInfo existing(path);
    const QFileDevice::Permissions permissions =
        existing.exists() ? existing.permissions()
                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ReadGroup | QFileDevice::ReadOther;
    writeFileAtomically(path, content, permissions);
}

} // namespace zant::files
