#pragma once

#include "platform/db/Server.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace zant::db {

// The ADO/Jet connection rule the system builds to point a connection at a database file. The
// password is carried so that the rule stays complete; SQLite files have none and ignore it.
QString buildConnectionRule(const QString& file, const QString& password);

// The value of one property of a connection rule (name compared without regard to case), empty
// when the rule lacks it. Values may be quoted with " or ' (a doubled quote stands for itself);
// ';' inside quotes does not end a value.
QString ruleProperty(const QString& rule, const QString& name);

// The file a connection rule points at (its Data Source).
QString ruleDataSource(const QString& rule);

// Opens the named connection on the rule's file, or re-points it when the name is taken. The file
// must exist: a missing file is never created. A file another workstation holds is waited for,
// and the open tried again a few times. While the installation uses a database server
// (Server.h), a connection of Placement::Installation opens the file's schema on the server
// instead; the workstation's own settings file stays a file. Throws DbError naming the file.
QSqlDatabase openConnection(const QString& name, const QString& rule,
                            Placement placement = Placement::Installation);

// Points an open connection at another file: close, set, open. The name stays. The new file is
// checked before the old one is closed. Throws DbError.
void repoint(const QString& name, const QString& rule);

// Opens the named connection again on what it is pointed at, by its engine's own means (a file
// with its pragmas and functions, a server session with its search path): after a connection
// the server ended or the network dropped. Throws DbError, as openConnection does.
void reopen(const QString& name);

// Whether the connection can no longer run anything until it is opened again: it is closed, or
// its link to the server is gone (the server ended the session, the network dropped).
bool connectionLost(const QSqlDatabase& db);

// The file the named connection (or a clone of it) is pointed at.
QString dataSource(const QString& name);

// The schema of the connection's own tables on the server (empty for a file).
QString serverSchema(const QSqlDatabase& db);

// A connection to the same file as the named one, usable on the calling thread (QtSql connections
// belong to the thread that opened them). One clone per thread and name; it is closed and
// removed when the thread ends, or by releaseThreadClones().
QSqlDatabase cloneForThread(const QString& name);

// Closes and removes the calling thread's clones.
void releaseThreadClones();

// Closes and removes a named connection (no-op when it does not exist).
void closeConnection(const QString& name);

// The SQLite handle under a QtSql connection. Throws DbError when the connection is not an open
// SQLite one.
sqlite3* nativeHandle(const QSqlDatabase& db);

// Runs statements (no results) as they stand, untranslated; throws DbError "<failure>: <engine
// message>".
void executeScript(const QSqlDatabase& db, const QByteArray& sql, const QString& failure);

// Pragmas and registered functions every connection carries; openConnection applies them, this
// is for connections made another way.
void configureConnection(const QSqlDatabase& db);

// A document that writes several files attaches them to its connection, so that one commit
// covers them all (TransactionGuard does this; see Schemas.h for the names).
//
// Attaches an existing file under a schema name, with the pragmas every database file carries
// (journal mode and synchronous are per file). A missing file is never created; the engine
// refuses inside a transaction. Throws DbError.
void attachDatabase(const QSqlDatabase& db, const QString& schema, const QString& file);
// Throws DbError when the engine refuses (a statement still reading the file, say).
void detachDatabase(const QSqlDatabase& db, const QString& schema);
// The file attached under the schema name, empty when there is none.
QString attachedFile(const QSqlDatabase& db, const QString& schema);
// Whether the file attached under the schema name is no longer the one at its path: deleted,
// renamed or replaced since it was attached.
bool attachedFileMoved(const QSqlDatabase& db, const QString& schema);
// The schema names of the files attached to the connection (not "main" nor "temp").
QStringList attachedSchemas(const QSqlDatabase& db);
// Whether two paths name the same database file.
bool sameDatabaseFile(const QString& a, const QString& b);

} // namespace zant::db
