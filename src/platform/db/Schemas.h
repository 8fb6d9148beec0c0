#pragma once

// Where a statement finds the tables of the other database files. A document that writes several
// files runs on one connection that reaches the others under fixed schema names: attached
// databases on SQLite (see TransactionGuard), schemas of the one database on a server engine.
// Statements name those tables only through these names, so they read the same on both engines.

#include <QSqlDatabase>
#include <QString>

namespace zant::db {

inline constexpr char companionSchema[] = "com"; // the companion database: notices, incoming documents
inline constexpr char annexSchema[] = "ane";     // the annex database: SAT catalogues

// "com.tbl_app_avisos". An empty schema names the table of the connection's own file.
QString qualifiedName(const QString& schema, const QString& table);

// One database's tables as a step reaches them: the connection its statements run on and the
// schema the tables go by there (empty on the database's own connection).
class Schema
{
public:
    explicit Schema(const QSqlDatabase& connection, const QString& name = {})
        : connection_(connection)
        , name_(name)
    {
    }

    const QSqlDatabase& connection() const { return connection_; }
    const QString& name() const { return name_; }
    QString table(const QString& table) const { return qualifiedName(name_, table); }

private:
    QSqlDatabase connection_;
    QString name_;
};

} // namespace zant::db
