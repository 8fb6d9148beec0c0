/*
 * Holds the whole result of a SELECT in memory with a cursor over it, and writes edits of one
 * table back by key. load fills rows_; edit and append put a copy of the row or an empty one in
 * buffer_, and field writes go there until post stores it, reads it back and hands it to rows_.
 * The public moves pass through scrollTo, which first posts or cancels a pending edit.
 * setUpdateTable has to be called before an edit, an append or a delete. Signals and hooks tell
 * controls and callers about each stage.
 */
#include "platform/db/Dataset.h"

#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"
#include "platform/db/Server.h"
#include "platform/db/Transaction.h"
#include "platform/text/Delphi.h"

#include <QSqlField>
#include <QSqlRecord>

namespace zant::db {

namespace {

// An embedded quote is doubled so it can't end the identifier: a"b becomes "a""b".
QString quotedName(const QString& name)
{
    QString escaped = name;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

// NULL equals NULL and nothing else, so replacing NULL with "" counts as a change. Other values
// are compared in their stored form, so true equals a stored 1.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return toDbValue(a) == toDbValue(b);
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Two numbers compare by value, so an integer 5 finds 5.0. Any other pair compares as text, where
// the case sensitivity applies; NULL matches just NULL.
bool matches(const QVariant& stored, const QVariant& wanted, Qt::CaseSensitivity sensitivity)
{
    if (stored.isNull() || wanted.isNull())
        return stored.isNull() && wanted.isNull();
    if (isNumber(stored) && isNumber(wanted))
        return stored.toDouble() == wanted.toDouble();
    return Field(stored).asString().compare(Field(toDbValue(wanted)).asString(), sensitivity) == 0;
}

} // namespace

QString Field::asString() const
{
    if (value_.isNull())
        return {};
    if (value_.typeId() == QMetaType::Double)
        return text::FloatToStr(value_.toDouble());
    return toDbValue(value_).toString();
}

double Field::asFloat() const
{
    return value_.isNull() ? 0.0 : value_.toDouble();
}

qint64 Field::asInteger() const
{
    if (value_.isNull())
        return 0;
    if (value_.typeId() == QMetaType::Double)
        return text::Round(value_.toDouble());
    return value_.toLongLong();
}

bool Field::asBoolean() const
{
    return readBool(value_);
}

QDateTime Field::asDateTime() const
{
    return readDateTime(value_);
}

Dataset::Dataset(const QSqlDatabase& db, QObject* parent)
    : QObject(parent)
    , db_(db)
{
}

void Dataset::setSql(const QString& sql)
{
    sql_ = sql;
}

// The colon is optional: "id" and ":id" end up under the same key, so the later call replaces the
// earlier value.
void Dataset::setParam(const QString& name, const QVariant& value)
{
    params_.insert(name.startsWith(u':') ? name : u':' + name, value);
}

// Asks the database for the table's columns at once, so the connection must already be open. The
// key fields can't be checked yet, since the query may not have run; requireUpdateTable does that.
void Dataset::setUpdateTable(const QString& table, const QStringList& keyFields)
{
    table_ = table;
    keys_ = keyFields;
    tableColumns_.clear();
    // The server keeps plain names in lower case.
    const QSqlRecord record = db_.record(isServer(db_) ? table.toLower() : table);
    for (int i = 0; i < record.count(); ++i)
        tableColumns_ << record.fieldName(i);
    if (tableColumns_.isEmpty())
        throw DbError(QStringLiteral("No existe la tabla %1.").arg(table));
}

// The query runs before the rows are touched, so if exec throws, the old ones remain. fields_,
// types_ and each row must keep the same column order, since other methods index them with one
// number.
void Dataset::load()
{
    QSqlQuery query = exec(db_, sql_, params_);
    const QSqlRecord record = query.record();
    fields_ = columnNames(db_, sql_, query);
    types_.clear();
    for (int i = 0; i < record.count(); ++i)
        types_ << record.field(i).metaType();
    rows_.clear();
    while (query.next()) {
        QVector<QVariant> row(record.count());
        for (int i = 0; i < record.count(); ++i)
            row[i] = query.value(i);
        rows_.append(std::move(row));
    }
}

// Does nothing when already open, so new SQL or parameters take effect through refresh, or through
// close and open.
void Dataset::open()
{
    if (isActive())
        return;
    load();
    setState(DatasetState::Browse);
    // While setState emits stateChanged above, row_ is still -1, so a listener reading a field
    // then gets NULL.
    row_ = rows_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
    emit rowsReset();
    emit scrolled();
}

// Drops a pending edit without posting it, unlike a scroll or a refresh. The statement, parameters
// and update table stay, so open can run again.
void Dataset::close()
{
    fields_.clear();
    rows_.clear();
    buffer_.clear();
    row_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    setState(DatasetState::Inactive);
    emit rowsReset();
}

// A pending edit is settled first, so the new read includes it. The scroll hooks don't run here,
// although scrolled is emitted.
void Dataset::refresh()
{
    requireActive();
    checkBrowseMode();
    // Key values are copied out before load replaces rows_, then compared as text with the new
    // rows.
    QStringList keyTexts;
    if (row_ >= 0 && !keys_.isEmpty()) {
        for (const QString& key : keys_)
            keyTexts << Field(rows_[row_][requireField(key)]).asString();
    }
    const int oldRow = row_;
    load();
    int found = -1;
    for (int r = 0; r < rows_.size() && found < 0 && !keyTexts.isEmpty(); ++r) {
        bool same = true;
        for (int k = 0; k < keys_.size() && same; ++k)
            same = Field(rows_[r][requireField(keys_[k])]).asString() == keyTexts[k];
        if (same)
            found = r;
    }
    // Without a key match the row number is kept, capped at the last row: row 7 with 5 rows left
    // becomes 4, and with none left -1. If the dataset was empty before and has rows now, the next
    // check moves from -1 to 0.
    row_ = found >= 0 ? found : qMin(oldRow, static_cast<int>(rows_.size()) - 1);
    if (row_ < 0 && !rows_.isEmpty())
        row_ = 0;
    bof_ = row_ <= 0;
    eof_ = rows_.isEmpty();
    emit rowsReset();
    emit scrolled();
}

void Dataset::requireActive() const
{
    if (!isActive())
        throw DbError(QStringLiteral("El conjunto de datos no está abierto."));
}

int Dataset::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i) {
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QMetaType Dataset::fieldType(const QString& name) const
{
    const int index = fieldIndex(name);
    return index < 0 ? QMetaType() : types_.value(index);
}

int Dataset::requireField(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DbError(QStringLiteral("No se encontró el campo %1.").arg(name));
    return index;
}

// During an edit this reads buffer_, so hooks and controls see values not yet posted. With no
// current row it gives a NULL field, but an unknown name still throws.
Field Dataset::fieldByName(const QString& name) const
{
    const int index = requireField(name);
    if (isEditing())
        return Field(buffer_[index]);
    return row_ >= 0 ? Field(rows_[row_][index]) : Field();
}

// Reads the stored rows and not buffer_, so a pending edit or an appended row doesn't show here.
// Out-of-range positions give an invalid QVariant.
QVariant Dataset::value(int row, int column) const
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= fields_.size())
        return {};
    return rows_[row][column];
}

void Dataset::setFieldValue(const QString& name, const QVariant& value)
{
    if (!isEditing())
        throw DbError(QStringLiteral("El conjunto de datos no está en edición."));
    const int index = requireField(name);
    // The flag isn't taken back: changing 7 to 8 and then to 7 again leaves it set. The post then
    // runs, but updateRow finds no difference and sends no UPDATE.
    if (!sameValue(buffer_[index], value))
        modified_ = true;
    buffer_[index] = value;
}

void Dataset::markModified()
{
    if (!isEditing())
        throw DbError(QStringLiteral("El conjunto de datos no está en edición."));
    modified_ = true;
}

void Dataset::setState(DatasetState state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged();
}

// Settles a pending edit before the cursor or the rows change: a modified one is posted, an
// untouched one, including an empty appended row, is cancelled. If post throws, the caller stops
// too and the row stays in edit.
void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    if (modified_)
        post();
    else
        cancel();
}

// The order matters: the edit is settled, beforeScroll may still stop the move by throwing, then
// the cursor moves and afterScroll and scrolled follow.
void Dataset::scrollTo(int row, bool atEnd)
{
    requireActive();
    checkBrowseMode();
    if (beforeScroll)
        beforeScroll(*this);
    // Counted after checkBrowseMode, since posting an appended row adds one.
    const int count = recordCount();
    if (count == 0) {
        row_ = -1;
        bof_ = eof_ = true;
    } else if (row < 0) {
        row_ = 0;
        bof_ = true;
        // Passing either end stays on the end row and sets its flag. With 3 rows, next from row 1
        // lands on row 2 with eof_ still false; another next stays on 2 and sets eof_, so a loop
        // until eof() also visits the last row.
        eof_ = false;
    } else if (row >= count) {
        row_ = count - 1;
        eof_ = true;
        bof_ = false;
    } else {
        row_ = row;
        bof_ = false;
        eof_ = atEnd;
    }
    if (afterScroll)
        afterScroll(*this);
    emit scrolled();
}

void Dataset::first()
{
    scrollTo(0, false);
    // scrollTo(0) takes its ordinary branch, which clears bof_, so it is set here.
    bof_ = true;
    eof_ = rows_.isEmpty();
}

void Dataset::next()
{
    scrollTo(row_ + 1, false);
}

void Dataset::prior()
{
    scrollTo(row_ - 1, false);
}

void Dataset::last()
{
    scrollTo(recordCount() - 1, true);
    bof_ = rows_.isEmpty();
}

void Dataset::moveTo(int row)
{
    scrollTo(row, false);
}

// Searches the stored rows from the top, wherever the cursor is. A miss leaves a pending edit
// alone; a hit settles it through moveTo. The index found stays right, because post itself
// replaces a row in place or adds one at the end.
bool Dataset::locate(const QString& field, const QVariant& value, Qt::CaseSensitivity sensitivity)
{
    requireActive();
    const int index = requireField(field);
    for (int r = 0; r < rows_.size(); ++r) {
        if (matches(rows_[r][index], value, sensitivity)) {
            moveTo(r);
            return true;
        }
    }
    return false;
}

void Dataset::requireUpdateTable() const
{
    if (table_.isEmpty())
        throw DbError(QStringLiteral("El conjunto de datos es de sólo lectura."));
    // Key values are taken from the rows, so the SELECT must include each key field.
    for (const QString& key : keys_)
        requireField(key);
}

void Dataset::edit()
{
    requireActive();
    if (isEditing())
        return;
    requireUpdateTable();
    if (row_ < 0)
        throw DbError(QStringLiteral("No hay un registro que modificar."));
    // rows_ keeps the original, which updateRow needs to find the changed fields and the old key.
    buffer_ = rows_[row_];
    modified_ = false;
    setState(DatasetState::Edit);
}

void Dataset::append()
{
    requireActive();
    checkBrowseMode();
    requireUpdateTable();
    // The new values start as NULL, and insertRow leaves out those still NULL. row_ doesn't move
    // while inserting; it is saved after checkBrowseMode because a post there can change it.
    buffer_ = QVector<QVariant>(fields_.size());
    modified_ = false;
    rowBeforeInsert_ = row_;
    setState(DatasetState::Insert);
}

// For the key Id this gives "Id" = :k0 and binds :k0. The caller picks the row: updateRow passes
// the stored one, so a changed key still finds its old record, while reread passes the buffer to
// find the new key. The :k names don't clash with the :v names of the values.
QVariantMap Dataset::keyParams(const QVector<QVariant>& row, QString& where) const
{
    QVariantMap params;
    QStringList conditions;
    for (int k = 0; k < keys_.size(); ++k) {
        const QString name = QStringLiteral(":k%1").arg(k);
        conditions << quotedName(keys_[k]) + QStringLiteral(" = ") + name;
        params.insert(name, row[requireField(keys_[k])]);
    }
    where = conditions.join(QStringLiteral(" AND "));
    return params;
}

// Defaults, triggers and the column types decide what was stored; the row shows that.
void Dataset::reread(QVector<QVariant>& row)
{
    QStringList columns;
    QVector<int> positions;
    // Fields from other tables or expressions can't be read here and keep their buffer value.
    // positions maps query columns back: for fields Id, Categoria, Precio with Categoria not in
    // the table it is 0, 2, so query column 1 goes to row[2].
    for (int i = 0; i < fields_.size(); ++i) {
        if (tableColumns_.contains(fields_[i], Qt::CaseInsensitive)) {
            columns << quotedName(fields_[i]);
            positions << i;
        }
    }
    QString where;
    const QVariantMap params = keyParams(row, where);
    QSqlQuery query = exec(db_, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                                    + QStringLiteral(" FROM ") + quotedName(table_)
                                    + QStringLiteral(" WHERE ") + where,
                           params);
    if (query.next()) {
        for (int c = 0; c < positions.size(); ++c)
            row[positions[c]] = query.value(c);
    }
}

void Dataset::insertRow()
{
    QStringList columns;
    QStringList values;
    QVariantMap params;
    for (int i = 0; i < fields_.size(); ++i) {
        // A NULL is left out instead of written, so the column's default or a generated key can
        // apply.
        if (buffer_[i].isNull() || !tableColumns_.contains(fields_[i], Qt::CaseInsensitive))
            continue;
        const QString name = QStringLiteral(":v%1").arg(i);
        columns << quotedName(fields_[i]);
        values << name;
        params.insert(name, buffer_[i]);
    }
    // An INSERT with an empty column list isn't valid SQL, hence DEFAULT VALUES. The
    // multi-argument arg fills its places in one pass, so a %2 inside a name isn't replaced.
    const QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedName(table_))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(quotedName(table_), columns.join(QStringLiteral(", ")),
                   values.join(QStringLiteral(", ")));
    QSqlQuery query = exec(db_, sql, params);
    // The generated key must be in the buffer before reread, which looks the row up by it. A key
    // given by the caller or made of several fields is left as it is.
    if (keys_.size() == 1 && buffer_[requireField(keys_[0])].isNull())
        buffer_[requireField(keys_[0])] = lastInsertId(db_);
}

void Dataset::updateRow()
{
    const QVector<QVariant>& original = rows_[row_];
    QStringList assignments;
    QString where;
    QVariantMap params = keyParams(original, where);
    for (int i = 0; i < fields_.size(); ++i) {
        if (sameValue(original[i], buffer_[i]) || !tableColumns_.contains(fields_[i], Qt::CaseInsensitive))
            continue;
        const QString name = QStringLiteral(":v%1").arg(i);
        assignments << quotedName(fields_[i]) + QStringLiteral(" = ") + name;
        params.insert(name, buffer_[i]);
    }
    // Nothing differs from the stored row, so no statement is sent and the post goes on as a
    // success.
    if (assignments.isEmpty())
        return;
    QSqlQuery query = exec(db_, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                    .arg(quotedName(table_), assignments.join(QStringLiteral(", ")), where),
                           params);
    // Zero rows means that no record has the original key any more.
    if (query.numRowsAffected() == 0)
        throw DbError(QStringLiteral("No se encontró el registro para guardarlo: otro usuario pudo "
                                     "haberlo cambiado o borrado."));
}

bool Dataset::writeAndCommit(TransactionGuard& transaction, const Hook& step)
{
    // The key an insert reads back, what beforePost set and the values the engine stored are
    // undone with the transaction, so the edit goes back to what was handed in.
    const bool inserting = state_ == DatasetState::Insert;
    // The callers emit aboutToPost before this copy, so what the controls handed in survives a
    // failure.
    const QVector<QVariant> handedIn = buffer_;
    try {
        write(inserting, step);
        if (afterWrite)
            afterWrite(*this);
        // Done before the commit, so a failing read undoes the write as well. The state doesn't
        // change in this method, so after a throw the dataset is still in edit or insert.
        reread(buffer_);
        transaction.commit();
    } catch (...) {
        buffer_ = handedIn;
        throw;
    }
    return inserting;
}

// Moves the buffer into rows_ once the write has succeeded. An inserted row goes last, whatever
// order the SELECT asks for, until the next refresh.
void Dataset::finishPost(bool inserted)
{
    if (inserted) {
        rows_.append(buffer_);
        row_ = recordCount() - 1;
    } else {
        rows_[row_] = buffer_;
    }
    bof_ = false;
    eof_ = false;
    modified_ = false;
    // rows_ and row_ are set before this because fieldByName switches from buffer_ to rows_ when
    // the state changes.
    setState(DatasetState::Browse);
    emit rowsReset();
    emit scrolled();
    if (afterPost)
        afterPost(*this);
}

void Dataset::post()
{
    if (!isEditing())
        return;
    emit aboutToPost();
    if (postInTransaction_) {
        TransactionGuard transaction(db_);
        // writeAndCommit runs first as the argument, so a throw there leaves rows_ and the state
        // untouched.
        finishPost(writeAndCommit(transaction, {}));
        return;
    }
    // Without a transaction of its own, afterWrite isn't called and a failing step doesn't undo
    // earlier ones.
    const bool inserting = state_ == DatasetState::Insert;
    write(inserting);
    reread(buffer_);
    finishPost(inserting);
}

void Dataset::postAndCommit(TransactionGuard& transaction, const Hook& step)
{
    if (!isEditing()) {
        // With nothing to post, the caller's other work is still committed, and step isn't called.
        transaction.commit();
        return;
    }
    emit aboutToPost();
    finishPost(writeAndCommit(transaction, step));
}

// beforePost and step run while the dataset is still editing, so both can set fields that the
// statement then includes.
void Dataset::write(bool inserting, const Hook& step)
{
    if (beforePost)
        beforePost(*this);
    if (step)
        step(*this);
    if (inserting)
        insertRow();
    else
        updateRow();
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    if (state_ == DatasetState::Insert)
        row_ = rowBeforeInsert_;
    buffer_.clear();
    modified_ = false;
    setState(DatasetState::Browse);
    // rows_ hasn't changed, so scrolled is enough to make the controls show the stored values
    // again.
    emit scrolled();
}

// Deletes in the database and leaves rows_ alone, so deleteAndCommit can still fail at the commit
// with the row in place. The key comes from the stored row, not from an edited buffer.
void Dataset::deleteRow()
{
    if (row_ < 0)
        throw DbError(QStringLiteral("No hay un registro que borrar."));
    requireUpdateTable();
    if (beforeDelete)
        beforeDelete(*this);
    QString where;
    const QVariantMap params = keyParams(rows_[row_], where);
    exec(db_, QStringLiteral("DELETE FROM %1 WHERE %2").arg(quotedName(table_), where), params);
}

void Dataset::forgetCurrentRow()
{
    buffer_.clear();
    modified_ = false;
    setState(DatasetState::Browse);
    rows_.removeAt(row_);
    // The following rows move up, so row_ now names the next one. Of 3 rows, deleting row 1 leaves
    // 1, deleting row 2 gives 1, and deleting a lone row gives -1.
    row_ = qMin(row_, recordCount() - 1);
    eof_ = rows_.isEmpty();
    bof_ = rows_.isEmpty();
    emit rowsReset();
    emit scrolled();
    if (afterDelete)
        afterDelete(*this);
}

void Dataset::deleteRecord()
{
    requireActive();
    // An appended row was never written, so cancelling is enough. In edit state the pending
    // changes are dropped with the row, not posted.
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    deleteRow();
    forgetCurrentRow();
}

void Dataset::deleteAndCommit(TransactionGuard& transaction)
{
    requireActive();
    if (state_ == DatasetState::Insert) {
        cancel();
        transaction.commit();
        return;
    }
    deleteRow();
    // Commits before the row leaves rows_, so a failed commit keeps it visible.
    transaction.commit();
    forgetCurrentRow();
}

} // namespace zant::db
