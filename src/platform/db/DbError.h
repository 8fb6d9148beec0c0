#pragma once

#include <QString>
#include <stdexcept>

namespace zant::db {

// The rule of the tables that refused a change, named alike on both engines (SQLite's constraint
// failures, the server's SQLSTATE 23505, 23503, 23502).
enum class Violation { None, Unique, ForeignKey, NotNull };

// A database step that failed. The message is meant for the user's error box: it names the file
// or the statement and carries the engine's own explanation.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& message, bool transient = false, Violation violation = Violation::None)
        : std::runtime_error(message.toStdString())
        , message_(message)
        , transient_(transient)
        , violation_(violation)
    {
    }

    QString message() const { return message_; }

    // The engine refused for a moment only (SQLite's file busy or locked; the server's
    // serialization failure, deadlock or lock not available): the whole transaction may be tried
    // again.
    bool transient() const { return transient_; }

    // A repeated key, a reference to a row that is not there (or a row others refer to), or a
    // required value left empty; Violation::None for any other failure.
    Violation violation() const { return violation_; }

private:
    QString message_;
    bool transient_ = false;
    Violation violation_ = Violation::None;
};

} // namespace zant::db
