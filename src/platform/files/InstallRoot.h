#pragma once

#include <QString>

namespace zant::files {

// The installation folder, always with a trailing '/'. By default the folder of the running
// program; set it before worker threads start.
QString installRoot();

// Points the installation somewhere else (tests, programs run from another folder). An empty
// text restores the program's folder.
void setInstallRoot(const QString& dir);

} // namespace zant::files
