#pragma once

#include "platform/files/InstallRoot.h"

#include <QString>
#include <QTemporaryDir>

namespace zant::testing {

// An empty temporary folder as the installation root for the life of the object; the program's
// own folder is the root again afterwards.
class TemporaryInstallRoot
{
public:
    TemporaryInstallRoot() { files::setInstallRoot(dir_.path()); }
    ~TemporaryInstallRoot() { files::setInstallRoot(QString()); }
    TemporaryInstallRoot(const TemporaryInstallRoot&) = delete;
    TemporaryInstallRoot& operator=(const TemporaryInstallRoot&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace zant::testing
