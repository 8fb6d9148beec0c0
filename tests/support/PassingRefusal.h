#pragma once

// A passing refusal of the engine the next time a row is written, on the run's engine
// (TestEngine.h): on the database server another session holds the row for a moment, past the
// connection's lock wait (lock_timeout); on files the statement finds the file busy once. Either
// way the write fails with DbError::transient(), and the same write succeeds a moment later.
//
//     PassingRefusal refusal("cnn", "tbl_app_productos", 7);
//     ... a save that updates product 7: its first try is refused, the next lands ...

#include <QString>

#include <memory>
#include <thread>

namespace zant::test {

class PassingRefusal
{
public:
    // The row of `table` whose `Id` is `id`, as the named connection writes it.
    PassingRefusal(const QString& connection, const QString& table, int id);
    // Lets go of the row and takes the refusal away.
    ~PassingRefusal();
    PassingRefusal(const PassingRefusal&) = delete;
    PassingRefusal& operator=(const PassingRefusal&) = delete;

    // How many writes met the refusal (on files; on the server the other session decides).
    int refusals() const;

private:
    QString connection_;
    std::thread holder_; // on the server: the other session
};

} // namespace zant::test
