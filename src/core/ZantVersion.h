#pragma once

#include <QString>

namespace zant {
// The version the programs show in their about boxes and splash.
QString versionText();
}
