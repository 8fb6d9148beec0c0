#pragma once

#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <utility>

namespace zant::db {

class TransactionGuard;

// One value of the current row, read the way the screens read dataset fields.
class Field
{
public:
    Field() = default;
    explicit Field(QVariant value)
        : value_(std::move(value))
    {
    }

    QVariant value() const { return value_; }
    bool isNull() const { return value_.isNull(); }
    // NULL reads as "", 0, false and an invalid date.
    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const; // a fraction is rounded to even, as Delphi does
    bool asBoolean() const;   // non-zero is true
    QDateTime asDateTime() const;

private:
    QVariant value_;
};

enum class DatasetState { Inactive, Browse, Edit, Insert };

// The rows of a SELECT with a cursor over them, and the edits of one table through its key:
//
//     Dataset productos(cnn);
//     productos.setSql("SELECT Id, Nombre, Precio FROM Productos WHERE Activo = 1");
//     productos.setUpdateTable("Productos", {"Id"});
//     productos.open();
//     if (productos.locate("Nombre", "Café", Qt::CaseInsensitive)) {
//         productos.edit();
//         productos.setFieldValue("Precio", 21.5);
//         productos.post();
//     }
//
// Rows are read whole on open. Writes are parameterised INSERT/UPDATE/DELETE of the update
// table, limited to the fields that table has; an AutoNumber key is read back after an insert.
// Moving off an edited row posts it. A failed post throws DbError and leaves the row in edit with
// its values. Field names are compared without regard to case.
class Dataset : public QObject
{
    Q_OBJECT

public:
    using Hook = std::function<void(Dataset&)>;

    explicit Dataset(const QSqlDatabase& db, QObject* parent = nullptr);

    void setSql(const QString& sql);
    void setParam(const QString& name, const QVariant& value);
    // Forgets every parameter (before another statement with other ones).
    void clearParams() { params_.clear(); }
    void setUpdateTable(const QString& table, const QStringList& keyFields);
    // Each post runs beforePost, the write, afterWrite and the reread in one transaction of its
    // own (or of the caller's open one): a step that throws undoes the others, and the row stays
    // in edit with the values it had before beforePost.
    void setPostInTransaction(bool inTransaction) { postInTransaction_ = inTransaction; }
    const QSqlDatabase& database() const { return db_; }

    void open();
    void close();
    // Reads the rows again and stays on the same key (or row number) where it can.
    void refresh();
    bool isActive() const { return state_ != DatasetState::Inactive; }

    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recordCount() const { return static_cast<int>(rows_.size()); }
    int currentRow() const { return row_; } // -1 when there is none
    // Moves to the first row whose field equals value; stays put and returns false otherwise.
    bool locate(const QString& field, const QVariant& value,
                Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

    QStringList fieldNames() const { return fields_; }
    int fieldIndex(const QString& name) const; // -1 when the dataset lacks it
    // The type the statement gives the field (its declared column type); invalid when unknown.
    QMetaType fieldType(const QString& name) const;
    // Throws DbError for a field the dataset lacks.
    Field fieldByName(const QString& name) const;
    QVariant value(int row, int column) const;
    // Only in edit or insert state; throws DbError otherwise.
    void setFieldValue(const QString& name, const QVariant& value);

    void edit();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    // post() and deleteRecord() as the last step of the caller's transaction, which they commit:
    // the dataset shows the change only once it has landed. When the write or the commit fails
    // the edit stays as it was before the call (a deleted row stays), and the transaction rolls
    // back as the guard goes. `step`, when given, completes this post's row after the bound
    // controls handed in their values and after beforePost, inside the transaction.
    void postAndCommit(TransactionGuard& transaction, const Hook& step = {});
    void deleteAndCommit(TransactionGuard& transaction);
    DatasetState state() const { return state_; }
    // In edit or insert state: the current row is the edit buffer.
    bool isEditing() const
    {
        return state_ == DatasetState::Edit || state_ == DatasetState::Insert;
    }
    bool isModified() const { return modified_; }
    // A change held outside the fields (a typed password that beforePost stores in its form):
    // leaving the row then posts it like any typed field. Only in edit or insert state.
    void markModified();

    // A before-hook that throws stops the step; the exception reaches the caller.
    Hook beforePost;
    // In a post's transaction (setPostInTransaction, postAndCommit): after the row is written,
    // before the commit.
    Hook afterWrite;
    Hook afterPost;
    Hook beforeScroll;
    Hook afterScroll;
    Hook beforeDelete;
    Hook afterDelete;

signals:
    void rowsReset();    // opened, closed, read again, a row written or removed
    void scrolled();     // another row is current
    void stateChanged(); // browse, edit or insert
    void aboutToPost();  // bound controls hand in their values

private:
    int requireField(const QString& name) const;
    void requireUpdateTable() const;
    void requireActive() const;
    void checkBrowseMode();
    void scrollTo(int row, bool atEnd);
    void setState(DatasetState state);
    void load();
    QVariantMap keyParams(const QVector<QVariant>& row, QString& where) const;
    void write(bool inserting, const Hook& step = {});
    void insertRow();
    void updateRow();
    bool writeAndCommit(TransactionGuard& transaction, const Hook& step); // true for an insert
    void finishPost(bool inserted);
    void deleteRow();
    void forgetCurrentRow();
    void reread(QVector<QVariant>& row);

    QSqlDatabase db_;
    QString sql_;
    QVariantMap params_;
    QString table_;
    QStringList keys_;
    QStringList tableColumns_;

    QStringList fields_;
    QList<QMetaType> types_;
    bool postInTransaction_ = false;
    QVector<QVector<QVariant>> rows_;
    QVector<QVariant> buffer_;
    int row_ = -1;
    int rowBeforeInsert_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    bool modified_ = false;
    DatasetState state_ = DatasetState::Inactive;
};

} // namespace zant::db
