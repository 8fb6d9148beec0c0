#pragma once

// A commit whose answer does not reach the workstation, on the run's engine (TestEngine.h). On
// files, the removal of the journal that makes the commit last answers an I/O error, as a shared
// folder that drops the answer does; on the database server the connections go through the
// loopback proxy (ServerProxy.h), which drops the link as the COMMIT goes by. The fault is armed for the next
// commit only; until then, and after it, the connections work as ever.
//
//     CommitFault falla({"cnn", "CnnCom"});
//     falla.armNextCommit(CommitFault::Outcome::Landed);
//     ... a save ...
//     EXPECT_TRUE(falla.fired());

#include <QString>
#include <QStringList>

#include <memory>

namespace zant::test {

class ServerProxy;

class CommitFault
{
public:
    enum class Outcome {
        Landed, // the commit is made, its answer lost
        Lost,   // the commit never reaches the database: the transaction is rolled back
    };

    // Opens the named connections again so that they go through the fault.
    explicit CommitFault(QStringList connections);
    // The engine as it was, and the connections opened again on it.
    ~CommitFault();
    CommitFault(const CommitFault&) = delete;
    CommitFault& operator=(const CommitFault&) = delete;

    void armNextCommit(Outcome outcome);
    // Whether the armed fault has struck (armNextCommit clears it).
    bool fired() const;

private:
    QStringList connections_;
    // On the server.
    std::unique_ptr<ServerProxy> proxy_;
};

} // namespace zant::test
