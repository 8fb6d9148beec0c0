#pragma once

#include <QString>

namespace zant::files {

// The installation folder, always with a trailing '/'. By default the folder of the running
// program; set it before worker threads start.
QString installRoot();

// Points the installation somewhere else (tests, programs run from another folder). An empty
// text restores the program's folder.
void setInstallRoot(const QString& dir);

// Changes on every setInstallRoot(), even to the same folder, so that what was read from the
// installation is read again.
quint64 installRootGeneration();

} // namespace zant::files
