/*
 * Keeps one process-wide installation folder and a counter that lets other code notice when it was
 * set again.
 */
#include "platform/files/InstallRoot.h"

#include <QCoreApplication>
#include <QDir>

#include <atomic>

namespace zant::files {

namespace {

QString& overriddenRoot()
{
    static QString root;
    return root;
}

std::atomic<quint64> generation{0};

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
    // A relative folder is made absolute now, so a later change of the current folder does not
    // move the installation.
    overriddenRoot() = dir.isEmpty() ? QString() : withTrailingSlash(QDir(dir).absolutePath());
    ++generation;
}

quint64 installRootGeneration()
{
    return generation;
}

} // namespace zant::files
