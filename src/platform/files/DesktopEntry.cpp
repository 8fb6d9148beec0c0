/*
 * Builds and edits desktop entry text in memory, and writes it to disk as a separate step. A fresh
 * entry and an edited one take their values through the same escaping functions, so a program path
 * is quoted for Exec first and string-escaped second. Editing works on the text as a list of lines
 * and looks only inside the main group.
 */
#include "platform/files/DesktopEntry.h"

#include "platform/files/FileContent.h"
#include "platform/files/FileError.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

namespace zant::files {

namespace {

const QByteArray MainGroup = QByteArrayLiteral("[Desktop Entry]");

// Blanks may stand between the key and '=', as in `Exec = x`. A longer key that merely begins the
// same, such as `Path[es]=`, is not a match.
bool isKeyLine(const QByteArray& line, const QByteArray& key)
{
    if (!line.startsWith(key))
        return false;
    const QByteArray rest = line.mid(key.size()).trimmed();
    return rest.startsWith('=');
}

} // namespace

QString desktopStringValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    // Only a blank at index 0 is escaped, because the format ignores blanks after '=': " a b"
    // becomes "\sa b".
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u' ' && i == 0)
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

QString desktopExecValue(const QString& program)
{
    // Inside the quotes '"', '`', '$' and '\' take a backslash; '%' is doubled as a field code
    // would otherwise begin. The string escapes come on top of that.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    // The order matters, as the second pass doubles the backslashes added by the first: `/a$b` is
    // quoted as `"/a\$b"` and stored as `"/a\\$b"`.
    return desktopStringValue(quoted);
}

QByteArray desktopEntryText(const DesktopEntry& entry)
{
    QByteArray text = MainGroup + '\n';
    text += "Type=Application\n";
    text += "Name=" + desktopStringValue(entry.name).toUtf8() + '\n';
    text += "Comment=" + desktopStringValue(entry.comment).toUtf8() + '\n';
    text += "Exec=" + desktopExecValue(entry.program).toUtf8() + '\n';
    text += "Path=" + desktopStringValue(entry.workingFolder).toUtf8() + '\n';
    return text;
}

QByteArray withLaunch(const QByteArray& text, const QString& program, const QString& workingFolder)
{
    const QByteArray exec = "Exec=" + desktopExecValue(program).toUtf8();
    const QByteArray path = "Path=" + desktopStringValue(workingFolder).toUtf8();
    QList<QByteArray> lines = text.split('\n');
    // Drops the empty piece left by a final line break; otherwise the break added on return would
    // grow the text by one blank line per call.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    qsizetype group = -1;
    for (qsizetype i = 0; i < lines.size() && group < 0; ++i)
        if (lines[i].trimmed() == MainGroup)
            group = i;
    // With the header put on top, the lines up to the next '[' count as part of this group.
    if (group < 0) {
        lines.prepend(MainGroup);
        group = 0;
    }
    bool execSet = false;
    bool pathSet = false;
    qsizetype end = group + 1;
    // Stops at the next group header, so an Exec in a later group keeps its own program. A key
    // repeated inside the group is replaced at each occurrence.
    for (; end < lines.size() && !lines[end].trimmed().startsWith('['); ++end) {
        QByteArray& line = lines[end];
        if (isKeyLine(line, "Exec")) {
            line = exec;
            execSet = true;
        } else if (isKeyLine(line, "Path")) {
            line = path;
            pathSet = true;
        }
    }
    // Both keys go in at the same index, so inserting Path first leaves Exec above it.
    if (!pathSet)
        lines.insert(end, path);
    if (!execSet)
        lines.insert(end, exec);
    return lines.join('\n') + '\n';
}

void writeDesktopEntry(const QString& path, const QByteArray& text, QFileDevice::Permissions permissions)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("No ha sido posible crear la carpeta %1").arg(folder));
    writeFileAtomically(path, text, permissions);
}

} // namespace zant::files
