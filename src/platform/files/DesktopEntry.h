#pragma once

// Shortcuts to a program, as the freedesktop desktop entries (.desktop files) that Linux desktops
// and menus show: the stand-in for the shell's links. Values are written with the format's
// escapes, so that any folder name (blanks, quotes, '$', '%', backslashes) starts the program.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace zant::files {

struct DesktopEntry
{
    QString name;
    QString comment;
    QString program;       // full path of the program started
    QString workingFolder; // the folder it starts in (Path=)
};

// The Exec= value that starts `program` with no arguments: quoted, with the characters the
// format reserves escaped.
QString desktopExecValue(const QString& program);

// A value as a desktop entry stores it (backslash, line breaks and tabs escaped).
QString desktopStringValue(const QString& value);

// The whole file of an application entry.
QByteArray desktopEntryText(const DesktopEntry& entry);

// `text` (an entry prepared elsewhere) with its Exec= and Path= in the [Desktop Entry] group set
// to start `program` in `workingFolder`; keys missing there are added at the group's end, and
// any other line is kept as it stands.
QByteArray withLaunch(const QByteArray& text, const QString& program, const QString& workingFolder);

// Writes the file whole through a temporary file (FileContent.h), making its folder when it is
// missing. Throws FileError.
void writeDesktopEntry(const QString& path, const QByteArray& text, QFileDevice::Permissions permissions);

} // namespace zant::files
