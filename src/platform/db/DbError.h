#pragma once

#include <QString>
#include <stdexcept>

namespace zant::db {

// A database step that failed. The message is meant for the user's error box: it names the file
// or the statement and carries the engine's own explanation.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }

    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace zant::db
