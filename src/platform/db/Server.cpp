/*
 * Holds the process-wide choice between database files and a PostgreSQL server, and works out
 * where a file lives on that server. useServer and useFiles change the choice, and the rest reads
 * it through server(). Creating, dropping and looking up databases go through AdminSession, a
 * short connection of its own that needs useServer to have been called first.
 */
#include "platform/db/Server.h"

#include "platform/db/DbError.h"
#include "platform/db/ServerFunctions.h"

#include <QFileInfo>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <optional>

namespace zant::db {

namespace {

// Guards the settings in current(), which must be called with this held.
QMutex serverMutex;
std::optional<ServerSettings>& current()
{
    static std::optional<ServerSettings> settings;
    return settings;
}

const ServerSettings& requireServer()
{
    const ServerSettings* settings = server();
    if (!settings)
        throw DbError(QStringLiteral("La instalación no usa un servidor de base de datos."));
    return *settings;
}

// A session of its own on one database of the server, for the steps that work on whole
// databases; removed when it goes.
class AdminSession
{
public:
    explicit AdminSession(const QString& database)
        : name_(QStringLiteral("servidor-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        // Comes before addDatabase, so that a missing server throws with no connection registered.
        const ServerSettings& settings = requireServer();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setDatabaseName(database);
        db.setUserName(settings.user);
        db.setPassword(settings.password);
        if (!db.open()) {
            // The destructor does not run for an object whose constructor throws, so the
            // connection is removed by hand. The reason is copied first, and the handle is let go
            // before the removal.
            const QString reason = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            throw DbError(QStringLiteral("No se pudo abrir la base de datos %1 en el servidor %2: %3")
                              .arg(database, settings.host, reason));
        }
    }
    ~AdminSession()
    {
        // The temporary handle dies at the end of this line, leaving none in use when the name is
        // removed.
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    // A copy would share the connection name, and the first of the two to go would close it for
    // the other.
    AdminSession(const AdminSession&) = delete;
    AdminSession& operator=(const AdminSession&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

    QSqlQuery run(const QString& sql, const QVariantList& values = {}) const
    {
        QSqlQuery query(db());
        bool ok = false;
        // Without values the text is sent directly, because PostgreSQL cannot prepare statements
        // such as CREATE DATABASE. With values, each one fills a "?" in order. The query returned
        // must go before the session does.
        if (values.isEmpty()) {
            ok = query.exec(sql);
        } else {
            ok = query.prepare(sql);
            for (const QVariant& value : values)
                query.addBindValue(value);
            ok = ok && query.exec();
        }
        if (!ok)
            throw DbError(QStringLiteral("El servidor de base de datos rechazó la operación: %1")
                              .arg(query.lastError().databaseText()));
        return query;
    }

private:
    QString name_;
};

// Database names go into the statement text (they cannot be bound): plain identifiers only.
QString checkedDatabaseName(const QString& database)
{
    // A name passes only when serverIdentifier would leave it unchanged: "empresa_1" does, while
    // "Empresa-1" would become "empresa_1" and is refused.
    if (database.isEmpty() || serverIdentifier(database) != database)
        throw DbError(QStringLiteral("El nombre de base de datos \"%1\" no es válido en el servidor.").arg(database));
    return database;
}

} // namespace

bool serverDatabaseExists(const QString& database)
{
    // Connects to the "postgres" database, since the one asked about may not exist.
    AdminSession admin(QStringLiteral("postgres"));
    QSqlQuery query = admin.run(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {database});
    return query.next();
}

void createServerDatabase(const QString& database, const QString& templateDatabase)
{
    checkedDatabaseName(database);
    if (!serverDatabaseExists(database)) {
        AdminSession admin(QStringLiteral("postgres"));
        QString sql = QStringLiteral("CREATE DATABASE %1").arg(database);
        // A template copy needs the template free of other sessions. Without one, template0 is
        // named because PostgreSQL accepts an encoding other than the template's own only from it.
        if (!templateDatabase.isEmpty())
            sql += QStringLiteral(" TEMPLATE %1 STRATEGY FILE_COPY").arg(checkedDatabaseName(templateDatabase));
        else
            sql += QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0");
        admin.run(sql);
    }
    // A copy of a template has them already.
    if (templateDatabase.isEmpty()) {
        // Functions belong to one database, so they need a session on the new one. This also runs
        // when the database was already there, which brings its functions up to date.
        AdminSession created(database);
        installServerFunctions(created.db());
    }
}

void dropServerDatabase(const QString& database)
{
    checkedDatabaseName(database);
    // A session cannot drop the database it is connected to.
    AdminSession admin(QStringLiteral("postgres"));
    admin.run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
}

void useServer(const ServerSettings& settings)
{
    QMutexLocker lock(&serverMutex);
    // Only the setting changes; connections already open stay as they are.
    current() = settings;
}

void useFiles()
{
    QMutexLocker lock(&serverMutex);
    current().reset();
}

const ServerSettings* server()
{
    QMutexLocker lock(&serverMutex);
    // The pointer leads to the shared settings, not to a copy. useServer overwrites them in place
    // and useFiles destroys them, so it must not be kept across either call.
    return current() ? &*current() : nullptr;
}

ServerLocation serverLocation(const QString& file)
{
    const ServerSettings* settings = server();
    if (!settings)
        throw DbError(QStringLiteral("La instalación no usa un servidor de base de datos."));
    if (settings->locate)
        return settings->locate(file);
    // Only the last suffix is removed: "Caja.Norte.sqlite" gives the schema "caja_norte".
    return {settings->database, serverIdentifier(QFileInfo(file).completeBaseName())};
}

int statementTimeoutMs(const ServerSettings& settings)
{
    // The default 15000 gives 12000. A limit under 5 divides to 0, which PostgreSQL reads as no
    // limit at all, so the result is kept at 1 or more.
    return qMax(1, settings.answerLimitMs / 5 * 4);
}

bool isServer(const QSqlDatabase& db)
{
    // Asks the connection, not the settings: a workstation's file is still SQLite while a server
    // is in use.
    return db.driverName() == QLatin1String("QPSQL");
}

// Characters outside a-z, 0-9 and '_' become '_', so "Ñandú-2" gives "_and__2". A leading digit
// gets a 'z' ("2024" gives "z2024"), and an empty text gives "z". Different texts can meet in one
// name: "a b" and "a-b" both give "a_b".
QString serverIdentifier(const QString& text)
{
    QString out;
    for (const QChar c : text.toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_')
            out += c;
        else
            out += u'_';
    }
    if (out.isEmpty() || out.front().isDigit())
        out.prepend(u'z');
    // PostgreSQL keeps 63 bytes of an identifier, and here each character is one byte.
    return out.left(63);
}

} // namespace zant::db
