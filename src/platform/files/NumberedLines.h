#pragma once

#include <QString>
#include <QStringList>

namespace zant::files {

// Reads a file of numbered lines (BaseDeDatos.ini, configuracion.ini): a byte-order mark selects
// UTF-8, UTF-16 LE or UTF-16 BE; without one the file is in the ANSI code page (cp1252).
// Throws FileError naming the file when it cannot be read.
QStringList readNumberedLines(const QString& path);

// Writes the lines in cp1252, each ended by CR LF, as the other programs of the suite expect.
// Throws FileError naming the file when it cannot be written.
void writeNumberedLines(const QString& path, const QStringList& lines);

} // namespace zant::files
