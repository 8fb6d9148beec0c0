#pragma once

#include <QString>
#include <stdexcept>

namespace zant::files {

// A file of the installation that cannot be read, written or located. The message is meant for
// the user and names the file.
class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace zant::files
