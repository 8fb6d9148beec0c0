#pragma once

#include <QString>
#include <stdexcept>

namespace zant::report {

// A template that cannot be read or laid out, a dataset that cannot be opened, a printer that
// does not exist. The message is meant for the user.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace zant::report
