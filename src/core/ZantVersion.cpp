/*
 * Holds the version text in one place for its callers.
 */
#include "core/ZantVersion.h"

namespace zant {
QString versionText() { return QStringLiteral("8.0"); }
}
