#include "platform/db/Connection.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Retry.h"
#include "platform/db/Server.h"
#include "platform/db/ServerStatement.h"
#include "platform/db/SqlFunctions.h"
#include "platform/db/StatementCache.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimeZone>
#include <QUrl>

#include <atomic>
#include <optional>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace zant::db {

namespace {

// Values that would break the rule's syntax are quoted the OLE DB way; ordinary values go in as
// they stand, so the rule reads exactly as the system builds it.
QString ruleValue(const QString& value)
{
    if (!value.contains(u';') && !value.startsWith(u'"') && !value.startsWith(u'\''))
        return value;
    QString quoted = value;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString unquote(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front()) {
        const QChar quote = value.front();
        QString inner = value.mid(1, value.size() - 2);
        inner.replace(QString(2, quote), QString(quote));
        return inner;
    }
    return value;
}

QStringList splitRule(const QString& rule)
{
    QStringList parts;
    QString current;
    QChar quote;
    for (const QChar c : rule) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    parts << current;
    return parts;
}

// What each named connection is pointed at: its rule, where it was opened, and on the server the
// schema of its own tables.
struct Registered
{
    QString rule;
    Placement placement = Placement::Installation;
    QString schema;
};

QMutex registryMutex;
QHash<QString, Registered>& rules()
{
    static QHash<QString, Registered> byName;
    return byName;
}

void rememberRule(const QString& name, const Registered& registered)
{
    QMutexLocker lock(&registryMutex);
    rules().insert(name, registered);
}

void forgetRule(const QString& name)
{
    QMutexLocker lock(&registryMutex);
    rules().remove(name);
}

Registered registeredAs(const QString& name)
{
    QMutexLocker lock(&registryMutex);
    return rules().value(name);
}

QString ruleOf(const QString& name)
{
    return registeredAs(name).rule;
}

bool onServer(Placement placement)
{
    return placement == Placement::Installation && server() != nullptr;
}

const char* driverFor(Placement placement)
{
    return onServer(placement) ? "QPSQL" : "QSQLITE";
}

QString existingPath(const QString& file)
{
    if (!QFileInfo(file).isFile())
        throw DbError(QStringLiteral("No se encontró la base de datos %1.").arg(file));
    return QFileInfo(file).absoluteFilePath();
}

QString existingFile(const QString& rule)
{
    const QString file = ruleDataSource(rule);
    if (file.isEmpty())
        throw DbError(QStringLiteral("La regla de conexión no indica el archivo de la base de datos."));
    return existingPath(file);
}

// mode=rw makes SQLite refuse to create the file should it vanish between the check and the open.
QString openUri(const QString& file)
{
    return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
}

// Tries to open a file that another workstation holds past the busy wait (a long commit, a
// backup), with a pause between.
constexpr int OpenTries = 3;
constexpr int OpenPauseMs = 200;

void openOn(QSqlDatabase& db, const QString& file)
{
    std::optional<DbError> busy;
    const bool opened = retry(OpenTries, OpenPauseMs, [&] {
        forgetStatements(db);
        db.close();
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(openUri(file));
        if (!db.open())
            throw DbError(QStringLiteral("No se pudo abrir la base de datos %1: %2")
                              .arg(file, db.lastError().text()));
        try {
            configureConnection(db);
            return true;
        } catch (const DbError& e) {
            db.close();
            if (!e.transient())
                throw;
            busy = e;
            return false;
        }
    });
    if (!opened)
        throw *busy;
}

void openOnServer(QSqlDatabase& db, const QString& file, Registered& registered)
{
    const ServerSettings settings = *server();
    const ServerLocation where = serverLocation(file);
    forgetStatements(db);
    db.close();
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setDatabaseName(where.database);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    // A link that stops answering without a reset is known by the keepalives while idle and by
    // the TCP user time-out while data waits unacknowledged, within the answer limit.
    const int limitSeconds = qMax(3, settings.answerLimitMs / 1000);
    db.setConnectOptions(QStringLiteral("connect_timeout=15;keepalives=1;keepalives_idle=%1;keepalives_interval=1;"
                                        "keepalives_count=%2;tcp_user_timeout=%3")
                             .arg(limitSeconds / 3)
                             .arg(limitSeconds - limitSeconds / 3)
                             .arg(settings.answerLimitMs));
    if (!db.open())
        throw DbError(QStringLiteral("No se pudo abrir la base de datos %1 en el servidor %2: %3")
                          .arg(where.database, settings.host, db.lastError().text()));
    // Money and quantities come back as double on both engines.
    db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    // The connection's own tables first, then the functions of the system (which take the place
    // of the server's own now(), format() …), then the server's catalogue.
    QSqlQuery setup(db);
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    const QString sql = QStringLiteral("SET search_path TO \"%1\", zant, pg_catalog; SET TimeZone TO '%2';"
                                       " SET client_min_messages TO warning; SET statement_timeout TO %3")
                            .arg(serverIdentifier(where.schema), zone.contains(u'\'') ? QStringLiteral("UTC") : zone)
                            .arg(statementTimeoutMs(settings));
    if (!setup.exec(sql))
        throw DbError(QStringLiteral("No se pudo preparar la conexión %1: %2")
                          .arg(db.connectionName(), setup.lastError().text()));
    registered.schema = serverIdentifier(where.schema);
}

void open(QSqlDatabase& db, const QString& rule, Registered& registered)
{
    if (onServer(registered.placement)) {
        const QString file = ruleDataSource(rule);
        if (file.isEmpty())
            throw DbError(QStringLiteral("La regla de conexión no indica el archivo de la base de datos."));
        openOnServer(db, file, registered);
    } else {
        openOn(db, existingFile(rule));
    }
}

// The named connection with the driver the placement asks for; one left with another driver
// (the installation changed engines) is made again.
QSqlDatabase connectionFor(const QString& name, Placement placement)
{
    const QLatin1String driver(driverFor(placement));
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.driverName() == driver)
            return db;
        forgetStatements(db);
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    return QSqlDatabase::addDatabase(driver, name);
}

void removeConnection(const QString& name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        forgetStatements(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    forgetRule(name);
}

// The calling thread's clones, removed when the thread ends.
struct ThreadClones
{
    std::vector<std::pair<QString, QString>> byOriginal; // original name, clone name

    ~ThreadClones() { release(); }

    void release()
    {
        for (const auto& entry : byOriginal)
            removeConnection(entry.second);
        byOriginal.clear();
    }
};

thread_local ThreadClones threadClones;

// Journal mode and synchronous belong to each database file of a connection, not to the
// connection: an attached file gets them too.
QByteArray filePragmas(const QString& schema)
{
    return QStringLiteral("PRAGMA \"%1\".journal_mode=DELETE;PRAGMA \"%1\".synchronous=FULL;")
        .arg(schema)
        .toUtf8();
}

// Schema names go into the statement text (they cannot be bound): plain identifiers only.
void checkSchemaName(const QString& schema)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(schema).hasMatch() || schema.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0
        || schema.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0)
        throw DbError(QStringLiteral("El nombre de esquema \"%1\" no es válido.").arg(schema));
}

QString engineError(sqlite3* native)
{
    return QString::fromUtf8(sqlite3_errmsg(native));
}
std::atomic<quint64> cloneCounter{0};

} // namespace

QString buildConnectionRule(const QString& file, const QString& password)
{
    const std::pair<const char*, QString> properties[] = {
        {"Provider", QStringLiteral("Microsoft.Jet.OLEDB.4.0")},
        {"Password", QStringLiteral("\"\"")},
        {"User ID", QStringLiteral("Admin")},
        {"Data Source", ruleValue(file)},
        {"Mode", QStringLiteral("Share Deny None")},
        {"Extended Properties", QStringLiteral("\"\"")},
        {"Jet OLEDB:System database", QStringLiteral("\"\"")},
        {"Jet OLEDB:Registry Path", QStringLiteral("\"\"")},
        {"Jet OLEDB:Database Password", ruleValue(password)},
        {"Jet OLEDB:Engine Type", QStringLiteral("5")},
        {"Jet OLEDB:Database Locking Mode", QStringLiteral("1")},
        {"Jet OLEDB:Global Partial Bulk Ops", QStringLiteral("2")},
        {"Jet OLEDB:Global Bulk Transactions", QStringLiteral("1")},
        {"Jet OLEDB:New Database Password", QStringLiteral("\"\"")},
        {"Jet OLEDB:Create System Database", QStringLiteral("False")},
        {"Jet OLEDB:Encrypt Database", QStringLiteral("False")},
        {"Jet OLEDB:Don't Copy Locale on Compact", QStringLiteral("False")},
        {"Jet OLEDB:Compact Without Replica Repair", QStringLiteral("False")},
        {"Jet OLEDB:SFP", QStringLiteral("False")},
    };
    QStringList parts;
    for (const auto& [name, value] : properties)
        parts << QLatin1String(name) + u'=' + value;
    return parts.join(u';');
}

QString ruleProperty(const QString& rule, const QString& name)
{
    for (const QString& part : splitRule(rule)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            continue;
        if (part.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return unquote(part.mid(eq + 1).trimmed());
    }
    return {};
}

QString ruleDataSource(const QString& rule)
{
    return ruleProperty(rule, QStringLiteral("Data Source"));
}

QSqlDatabase openConnection(const QString& name, const QString& rule, Placement placement)
{
    Registered registered{rule, placement, {}};
    if (!onServer(placement))
        existingFile(rule);
    QSqlDatabase db = connectionFor(name, placement);
    open(db, rule, registered);
    rememberRule(name, registered);
    return db;
}

void repoint(const QString& name, const QString& rule)
{
    if (!QSqlDatabase::contains(name))
        throw DbError(QStringLiteral("La conexión %1 no existe.").arg(name));
    openConnection(name, rule, registeredAs(name).placement);
}

void reopen(const QString& name)
{
    const Registered registered = registeredAs(name);
    if (!QSqlDatabase::contains(name) || registered.rule.isEmpty())
        throw DbError(QStringLiteral("La conexión %1 no existe.").arg(name));
    openConnection(name, registered.rule, registered.placement);
}

bool connectionLost(const QSqlDatabase& db)
{
    return !db.isOpen() || (isServer(db) && serverLinkLost(db));
}

QString dataSource(const QString& name)
{
    return ruleDataSource(ruleOf(name));
}

QString serverSchema(const QSqlDatabase& db)
{
    return isServer(db) ? registeredAs(db.connectionName()).schema : QString();
}

QSqlDatabase cloneForThread(const QString& name)
{
    for (const auto& [original, clone] : threadClones.byOriginal) {
        if (original == name)
            return QSqlDatabase::database(clone, false);
    }
    Registered registered = registeredAs(name);
    if (registered.rule.isEmpty())
        throw DbError(QStringLiteral("La conexión %1 no existe.").arg(name));
    const QString cloneName = QStringLiteral("%1@hilo%2").arg(name).arg(++cloneCounter);
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(driverFor(registered.placement)), cloneName);
    try {
        open(db, registered.rule, registered);
    } catch (...) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(cloneName);
        throw;
    }
    rememberRule(cloneName, registered);
    threadClones.byOriginal.emplace_back(name, cloneName);
    return db;
}

void releaseThreadClones()
{
    threadClones.release();
}

void closeConnection(const QString& name)
{
    if (QSqlDatabase::contains(name))
        removeConnection(name);
}

sqlite3* nativeHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.isValid() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("La conexión %1 no es una base de datos SQLite.")
                          .arg(db.connectionName()));
    sqlite3* native = *static_cast<sqlite3* const*>(handle.constData());
    if (!native)
        throw DbError(QStringLiteral("La conexión %1 no está abierta.").arg(db.connectionName()));
    return native;
}

void executeScript(const QSqlDatabase& db, const QByteArray& sql, const QString& failure)
{
    if (isServer(db)) {
        const QSqlError error = runServerScript(db, sql);
        if (error.isValid())
            throw DbError(failure + QStringLiteral(": ") + error.databaseText(), isTransient(error));
        return;
    }
    sqlite3* native = nativeHandle(db);
    char* error = nullptr;
    if (const int code = sqlite3_exec(native, sql.constData(), nullptr, nullptr, &error); code != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(native));
        sqlite3_free(error);
        // The file busy or locked by another workstation: the whole transaction may be tried again.
        const int primary = code & 0xff;
        throw DbError(failure + QStringLiteral(": ") + message, primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
    }
}

void configureConnection(const QSqlDatabase& db)
{
    // The busy wait first: the file pragmas read the file, which another workstation's commit
    // holds for a moment.
    executeScript(db,
                  "PRAGMA busy_timeout=5000;PRAGMA foreign_keys=OFF;" + filePragmas(QStringLiteral("main")),
                  QStringLiteral("No se pudo preparar la conexión %1").arg(db.connectionName()));
    registerFunctions(nativeHandle(db));
}

void attachDatabase(const QSqlDatabase& db, const QString& schema, const QString& file)
{
    checkSchemaName(schema);
    if (isServer(db)) {
        // The company's databases are schemas of one server database: nothing to attach, but a
        // file of another company cannot join the transaction.
        const ServerLocation where = serverLocation(file);
        if (where.database != db.databaseName() || where.schema.compare(schema, Qt::CaseInsensitive) != 0)
            throw DbError(QStringLiteral("No se pudo adjuntar la base de datos %1 a la conexión %2: en el servidor "
                                         "no es el esquema %3 de la misma base de datos.")
                              .arg(file, db.connectionName(), schema));
        return;
    }
    const QString path = existingPath(file);
    sqlite3* native = nativeHandle(db);
    sqlite3_stmt* attach = nullptr;
    const QByteArray sql = QStringLiteral("ATTACH DATABASE ?1 AS \"%1\"").arg(schema).toUtf8();
    int rc = sqlite3_prepare_v2(native, sql.constData(), -1, &attach, nullptr);
    if (rc == SQLITE_OK) {
        // The connection reads URIs, so mode=rw holds for the attached file as well.
        const QByteArray uri = openUri(path).toUtf8();
        sqlite3_bind_text(attach, 1, uri.constData(), static_cast<int>(uri.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(attach);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    const QString message = engineError(native);
    sqlite3_finalize(attach);
    if (rc != SQLITE_OK) {
        // A file another workstation holds locked past the wait is busy like any other: the
        // document is tried again whole.
        const int primary = rc & 0xff;
        throw DbError(QStringLiteral("No se pudo adjuntar la base de datos %1 a la conexión %2: %3")
                          .arg(path, db.connectionName(), message),
                      primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
    }
    try {
        executeScript(db, filePragmas(schema),
                      QStringLiteral("No se pudo preparar la base de datos %1").arg(path));
    } catch (...) {
        sqlite3_exec(native, QStringLiteral("DETACH DATABASE \"%1\"").arg(schema).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
        throw;
    }
}

void detachDatabase(const QSqlDatabase& db, const QString& schema)
{
    checkSchemaName(schema);
    if (isServer(db))
        return;
    executeScript(db, QStringLiteral("DETACH DATABASE \"%1\"").arg(schema).toUtf8(),
                  QStringLiteral("No se pudo separar la base de datos %1 de la conexión %2")
                      .arg(schema, db.connectionName()));
}

QString attachedFile(const QSqlDatabase& db, const QString& schema)
{
    if (isServer(db))
        return {};
    sqlite3* native = nativeHandle(db);
    // Empty for a schema that is not attached; "" also for an in-memory database.
    const char* file = sqlite3_db_filename(native, schema.toUtf8().constData());
    return file ? QString::fromUtf8(file) : QString();
}

bool attachedFileMoved(const QSqlDatabase& db, const QString& schema)
{
    if (isServer(db))
        return false;
    int moved = 0;
    if (sqlite3_file_control(nativeHandle(db), schema.toUtf8().constData(), SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return true; // not attached, or the engine cannot tell: attach it again
    return moved != 0;
}

QStringList attachedSchemas(const QSqlDatabase& db)
{
    if (isServer(db))
        return {};
    sqlite3* native = nativeHandle(db);
    QStringList names;
    // 0 is main and 1 temp.
    for (int i = 2; const char* name = sqlite3_db_name(native, i); ++i)
        names << QString::fromUtf8(name);
    return names;
}

bool sameDatabaseFile(const QString& a, const QString& b)
{
    // Documents inside a document name the files their outer one attached: no need to ask the
    // file system.
    if (a == b)
        return true;
    const QFileInfo first(a);
    const QFileInfo second(b);
    const QString canonicalA = first.canonicalFilePath();
    const QString canonicalB = second.canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return first.absoluteFilePath() == second.absoluteFilePath();
}

} // namespace zant::db
