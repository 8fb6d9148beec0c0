#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

// Reads Access (Jet 3 and Jet 4) database files through libmdb, read-only. Knows nothing of the
// shop: it opens a file, lists its tables and columns, and hands over a table's rows as typed
// values. libmdb answers no queries, so ordering and filtering are done here, in C++.
//
// Every failure (missing file, not an Access file, damaged page, wrong database password, unknown
// table or column) is a DbError whose message is meant for the user's error box.
namespace zant::db {

// The Jet type of a column, as the file records it.
enum class AccessType {
    Boolean,     // Yes/No: 1 or 0
    Byte,        // qint64
    Integer,     // 16 bits: qint64
    LongInteger, // 32 bits (AutoNumber too): qint64
    Currency,    // double, the 4-decimal amount (the stored integer / 10000, rounded once)
    Single,      // double
    Double,      // double
    DateTime,    // QDateTime, no time zone (Qt::LocalTime), to the millisecond
    Text,        // QString (UTF-8 decoded)
    Memo,        // QString
    Binary,      // QByteArray
    Ole,         // QByteArray
    Guid,        // QString "{...}"
    Numeric,     // the stored 17 bytes, QByteArray (not decoded)
    Other,       // the file's raw bytes, QByteArray
};

struct AccessColumn {
    QString name;
    AccessType type = AccessType::Other;
    int size = 0;            // bytes for fixed columns; the declared character length for text
    bool autoNumber = false; // a long integer the engine numbers
};

// One row of a table: its values in column order. A null value is a null QVariant of the column's
// type (QVariant::isNull() answers true); an empty text is a non-null empty QString.
class AccessRow
{
public:
    AccessRow() = default;
    AccessRow(std::shared_ptr<const QVector<AccessColumn>> columns, QVariantList values);

    int count() const { return values_.size(); }
    const QVariant& at(int index) const { return values_.at(index); }
    // By column name without regard to case; throws DbError for a column the table lacks.
    const QVariant& value(const QString& column) const;
    bool isNull(const QString& column) const { return value(column).isNull(); }
    const QVariantList& values() const { return values_; }
    const QVector<AccessColumn>& columns() const { return *columns_; }

private:
    std::shared_ptr<const QVector<AccessColumn>> columns_;
    QVariantList values_;
};

using AccessRowFilter = std::function<bool(const AccessRow&)>;

class AccessFile
{
public:
    // Opens the file and checks it before anything is read: it must exist, carry the Jet 3 or
    // Jet 4 signature, be a whole number of pages long, and its header password must equal
    // `password` (a file without password matches only the empty one). Throws DbError.
    AccessFile(const QString& path, const QString& password);
    // The same from a connection rule (Connection.h's buildConnectionRule): its Data Source and
    // its Jet OLEDB:Database Password.
    static AccessFile fromConnection(const QString& rule);

    AccessFile(AccessFile&&) noexcept;
    AccessFile& operator=(AccessFile&&) noexcept;
    AccessFile(const AccessFile&) = delete;
    AccessFile& operator=(const AccessFile&) = delete;
    ~AccessFile();

    QString path() const;
    // 3 for Jet 3 (Access 97), 4 for Jet 4 (Access 2000 to 2003), more for later formats.
    int jetVersion() const;

    // The user tables, in the file's catalogue order (system tables left out).
    QStringList tables() const;
    // Without regard to case.
    bool hasTable(const QString& table) const;
    // Throws DbError "La tabla <name> no existe en la base de datos <file>" for a missing table.
    QVector<AccessColumn> columns(const QString& table) const;

    // Every row of the table in file order, or ordered by `orderBy` (numbers and dates by value,
    // texts without regard to case, nulls first, equal keys in file order), keeping only the rows
    // `keep` answers true for (all when empty). Throws DbError for a missing table or column and
    // for a damaged page.
    QVector<AccessRow> readTable(const QString& table, const QString& orderBy = {},
                                 const AccessRowFilter& keep = {}) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Orders rows of one table as readTable does (stable). Throws DbError when they lack the column.
void sortRows(QVector<AccessRow>& rows, const QString& column);

} // namespace zant::db
