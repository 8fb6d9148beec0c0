#include "platform/files/InstallRoot.h"

#include <QCoreApplication>
#include <QDir>

namespace zant::files {

namespace {

QString& overriddenRoot()
{
    static QString root;
    return root;
}

QString withTrailingSlash(const QString& dir)
{
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

} // namespace

QString installRoot()
{
    const QString& root = overriddenRoot();
    if (!root.isEmpty())
        return root;
    return withTrailingSlash(QCoreApplication::applicationDirPath());
}

void setInstallRoot(const QString& dir)
{
    overriddenRoot() = dir.isEmpty() ? QString() : withTrailingSlash(QDir(dir).absolutePath());
}

} // namespace zant::files
