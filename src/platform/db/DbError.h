#pragma once

#include <QString>
#include <stdexcept>

namespace zant::db {

// A database step that failed. The message is meant for the user's error box: it names the file
// or the statement and carries the engine's own explanation.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& message, bool transient = false)
        : std::runtime_error(message.toStdString())
        , message_(message)
        , transient_(transient)
    {
    }

    QString message() const { return message_; }

    // The engine refused for a moment only (SQLite's file busy; the server's serialization
    // failure, deadlock or lock wait): the whole transaction may be tried again.
    bool transient() const { return transient_; }

private:
    QString message_;
    bool transient_ = false;
};

} // namespace zant::db
