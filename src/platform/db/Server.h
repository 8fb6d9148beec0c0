#pragma once

// The database server of a networked installation. A stand-alone computer keeps one SQLite file
// per database; an installation whose tills share one database uses a PostgreSQL server instead
// (SQLite files on a network share corrupt under several writers). Nothing else changes for the
// callers: a connection is still pointed at a "file", and the server settings say where that
// file lives on the server: a schema of one database per company.

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace zant::db {

// Where a database file of the system lives on the server.
struct ServerLocation
{
    QString database; // one per company
    QString schema;   // "public" for the main database, companionSchema, annexSchema
};

struct ServerSettings
{
    QString host; // a name, an address, or the folder of a Unix socket
    int port = 5432;
    QString database; // the main company's database; the others are named after it
    QString user;
    QString password;
    // The database and schema of a file; the default takes the whole file name as the schema of
    // `database`. The core gives the system's own layout (Conexiones.h).
    std::function<ServerLocation(const QString& file)> locate;
    // How long a statement may wait for the server's answer before the link counts as dead and
    // is dropped (a cable pulled, a link gone silent without a reset). The server gives up on a
    // statement itself a little before (its statement time-out), so a slow statement on a live
    // link ends with the server's own error; the TCP keepalives and user time-out follow it too.
    int answerLimitMs = 15000;
};

// The server's own time-out for one statement under `settings`: four fifths of the answer limit.
int statementTimeoutMs(const ServerSettings& settings);

// Where a connection is opened: in the installation's database (the server when there is one)
// or always in a file of the workstation (its own settings).
enum class Placement { Installation, Workstation };

// From now on, connections of Placement::Installation open on this server.
void useServer(const ServerSettings& settings);
// Back to files for every connection.
void useFiles();
// The server in use, or nullptr when the installation keeps files.
const ServerSettings* server();

// The server location of a file, by the settings in use. Throws DbError when there is no server.
ServerLocation serverLocation(const QString& file);

// Whether the connection is open on the database server.
bool isServer(const QSqlDatabase& db);

// Makes the server database when it does not exist yet (from `templateDatabase` when one is
// named), with the functions of the system (ServerFunctions.h). Throws DbError.
void createServerDatabase(const QString& database, const QString& templateDatabase = {});
// Removes a server database, closing whatever sessions still use it. Throws DbError.
void dropServerDatabase(const QString& database);
// Whether the server holds that database.
bool serverDatabaseExists(const QString& database);

// A plain identifier for a server name made from a file or company name: lower case, letters,
// digits and '_' only.
QString serverIdentifier(const QString& text);

} // namespace zant::db
