#include "support/CommitFault.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/ServerProxy.h"
#include "support/TestEngine.h"

#include <QByteArray>

#include <sqlite3.h>

#include <atomic>

namespace zant::test {

namespace {

// What the next commit meets: nothing, or one of the outcomes.
enum Armed : int { Unarmed = 0, ArmedLanded = 1, ArmedLost = 2 };
std::atomic<int> armed{Unarmed};
std::atomic<bool> struck{false};

// Takes the armed fault, once.
int takeFault()
{
    const int outcome = armed.exchange(Unarmed);
    if (outcome != Unarmed)
        struck = true;
    return outcome;
}

// ---- Files: a file system whose journal removal answers an error ----

// In DELETE journal mode a commit lasts once its journal is removed: the super-journal of a
// transaction over several files, the file's own journal otherwise.
bool commitsTheTransaction(const char* path)
{
    const QByteArray name(path ? path : "");
    return name.endsWith("-journal") || name.contains("-mj");
}

sqlite3_vfs* underlyingFiles = nullptr;

int deleteWithFault(sqlite3_vfs*, const char* path, int syncDirectory)
{
    if (commitsTheTransaction(path) && armed.load() != Unarmed) {
        const int outcome = takeFault();
        if (outcome == ArmedLanded)
            underlyingFiles->xDelete(underlyingFiles, path, syncDirectory);
        return SQLITE_IOERR_DELETE;
    }
    return underlyingFiles->xDelete(underlyingFiles, path, syncDirectory);
}

// Registered once and kept: a connection opened on it uses it until it closes.
sqlite3_vfs* faultyFiles()
{
    static sqlite3_vfs vfs = [] {
        underlyingFiles = sqlite3_vfs_find(nullptr);
        sqlite3_vfs copy = *underlyingFiles;
        copy.zName = "zant-falla-al-confirmar";
        copy.pNext = nullptr;
        copy.xDelete = deleteWithFault;
        return copy;
    }();
    return &vfs;
}

void reopen(const QStringList& connections)
{
    for (const QString& name : connections)
        db::repoint(name, db::buildConnectionRule(db::dataSource(name), QString()));
}

} // namespace

CommitFault::CommitFault(QStringList connections)
    : connections_(std::move(connections))
{
    armed = Unarmed;
    struck = false;
    if (testsOnServer()) {
        proxy_ = std::make_unique<ServerProxy>(connections_);
        return;
    }
    sqlite3_vfs_register(faultyFiles(), 1);
    reopen(connections_);
}

CommitFault::~CommitFault()
{
    armed = Unarmed;
    if (proxy_) {
        proxy_.reset();
        return;
    }
    try {
        sqlite3_vfs_register(underlyingFiles, 1);
        reopen(connections_);
    } catch (const db::DbError&) {
        // The fixture closes the connections in any case.
    }
}

void CommitFault::armNextCommit(Outcome outcome)
{
    struck = false;
    if (proxy_)
        proxy_->strike(outcome == Outcome::Landed ? ServerProxy::Fault::AnswerLost : ServerProxy::Fault::Reset,
                       ServerProxy::When::AtNextCommit);
    else
        armed = outcome == Outcome::Landed ? ArmedLanded : ArmedLost;
}

bool CommitFault::fired() const
{
    return proxy_ ? proxy_->struck() > 0 : struck.load();
}

} // namespace zant::test
