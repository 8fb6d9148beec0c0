#pragma once

#include <QStringList>
#include <QStringView>

namespace zant::files {

// Splits text at CR LF, LF or CR. An empty remainder after the final line end is not a line.
QStringList splitLines(QStringView text);

} // namespace zant::files
