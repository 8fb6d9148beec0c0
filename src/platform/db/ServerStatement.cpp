/*
 * Prepares and runs statements on the PostgreSQL connection that QtSql opened, calling libpq
 * directly and presenting the outcome as a QSqlQuery. prepare() numbers the placeholders and gives
 * the server a named statement, exec() sends the bound values beside that name, and data() turns
 * the text of the answer back into Qt values by column type. The result object borrows the
 * connection and owns the PGresult of its last run and the statement name, which it gives up on a
 * new prepare or on destruction. Waits for prepare, describe, execute and script run under a
 * deadline kept by one background thread shared by the process, which shuts the socket down when
 * the time is up.
 */
#include "platform/db/ServerStatement.h"

#include <QAtomicInteger>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>

#include <libpq-fe.h>
#include <sys/socket.h>

#include "platform/db/Server.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zant::db {

namespace {

// The server's fixed type numbers (pg_type) of the columns that come back as something other
// than text.
enum : Oid {
    // Built-in types keep these numbers on each server. A type created later, such as an
    // extension's, gets its number on creation and so falls to the text default of typeOf().
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    TimeTzOid = 1266,
    NumericOid = 1700,
};

// Used by both data() and record(), so the type a record announces for a column is the type its
// values have. Numeric shares the double of the float columns, so its digits count only as far as
// a double holds them.
QMetaType typeOf(Oid oid)
{
    switch (oid) {
    case BoolOid:
        return QMetaType(QMetaType::Bool);
    case Int8Oid:
        return QMetaType(QMetaType::LongLong);
    case Int2Oid:
    case Int4Oid:
    case OidOid:
        return QMetaType(QMetaType::Int);
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        return QMetaType(QMetaType::Double);
    case DateOid:
        return QMetaType(QMetaType::QDate);
    case TimeOid:
    case TimeTzOid:
        return QMetaType(QMetaType::QTime);
    case TimestampOid:
    case TimestampTzOid:
        return QMetaType(QMetaType::QDateTime);
    case ByteaOid:
        return QMetaType(QMetaType::QByteArray);
    default:
        return QMetaType(QMetaType::QString);
    }
}

// Tells exec() when a bound double has to be rounded before it is sent: the server refuses the
// text 2.5 as input for an integer parameter.
bool isWholeNumberType(Oid oid)
{
    return oid == Int2Oid || oid == Int4Oid || oid == Int8Oid;
}

// The spellings for not-a-number and the infinities are those the server reads for float columns,
// and data() recognises the same three on the way back.
QString textOfDouble(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // The shortest digits that read back as the same double: 0.1 travels as 0.1, not with the long
    // tail of its binary value.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// '?' placeholders (Qt's positional form of the statement's :names) become $1, $2, … outside
// quoted text and names.
QByteArray withNumberedParameters(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    // Holds the quote character that opened the current quoted stretch, null outside one. A
    // doubled quote closes and at once reopens the stretch, so 'it''s ?' keeps its question mark.
    QChar quote;
    int count = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            // Numbers follow the order of appearance, which is the order of boundValues() in
            // exec(): "a = ? AND b = '?' AND c = ?" becomes "a = $1 AND b = '?' AND c = $2".
            out += u'$' + QString::number(++count);
            continue;
        }
        out += c;
    }
    return out.toUtf8();
}

// The libpq connection under Qt's driver; null when it is no server connection.
PGconn* connectionOf(const QSqlDriver* driver)
{
    // The variant holds the pointer itself, so its data is read as a pointer to a PGconn pointer.
    // The type name is checked first because a different driver's handle would be read as
    // something it is not.
    const QVariant handle = driver ? driver->handle() : QVariant();
    // Qt names the type by libpq's structure tag.
    if (handle.isValid() && (qstrcmp(handle.typeName(), "pg_conn*") == 0 || qstrcmp(handle.typeName(), "PGconn*") == 0))
        return *static_cast<PGconn* const*>(handle.constData());
    return nullptr;
}

// The server's message and SQLSTATE, as Qt's driver reports them.
QSqlError serverError(const QString& what, PGconn* connection, const PGresult* result)
{
    // The text comes from the connection, so this has to run before another command on that
    // connection replaces it, and before the result is cleared, since the SQLSTATE is read from
    // there. A null result leaves the code empty.
    QString message = QString::fromUtf8(PQerrorMessage(connection));
    QString code;
    if (result) {
        if (const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE))
            code = QString::fromLatin1(state);
        if (message.isEmpty())
            message = QString::fromUtf8(PQresultErrorMessage(result));
    }
    // A unique violation, for example, ends its message with (23505), and the same code is also
    // the error's native code.
    if (!code.isEmpty())
        message += QStringLiteral("(%1)").arg(code);
    return QSqlError(what, message, QSqlError::StatementError, code);
}

// Drops the link of a statement whose answer is overdue: a server that stopped answering without
// a reset would otherwise hold the till for as long as the network keeps the link up. The
// statement then fails as on a dropped link, and the connection counts as lost.
class AnswerWatch
{
public:
    using Clock = std::chrono::steady_clock;

    static AnswerWatch& instance()
    {
        // Built on first use and shared by all connections, so one thread serves however many
        // statements are waiting.
        static AnswerWatch watch;
        return watch;
    }

    // The flag is set under the lock so that the thread cannot miss it between testing it and
    // going to sleep. The join must follow, because destroying a std::thread that is still
    // joinable ends the process. When nothing was ever armed there is no thread to join.
    ~AnswerWatch()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    // Starts the clock for one wait on the socket and returns the number that disarm() needs.
    // Numbers start at 1, which leaves 0 free for AnswerLimit to mean that nothing is armed.
    quint64 arm(int fd, int limitMs)
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable())
            thread_ = std::thread([this] { watch(); });
        const quint64 id = ++last_;
        armed_.emplace(id, Armed{fd, Clock::now() + std::chrono::milliseconds(limitMs)});
        // The thread may be asleep without a limit or until a later deadline, so it has to wake
        // and work out its next one again.
        changed_.notify_all();
        return id;
    }

    // After this the watch no longer touches the socket, which may then close.
    void disarm(quint64 id)
    {
        // The thread shuts sockets down while holding this same lock, so once the entry is gone no
        // shutdown is under way or still to come for it. The thread is not woken: at the old
        // deadline it finds nothing due and goes back to waiting.
        std::lock_guard lock(mutex_);
        armed_.erase(id);
    }

private:
    // The descriptor is borrowed from libpq, which remains the one to close it.
    struct Armed
    {
        int fd;
        Clock::time_point deadline;
    };

    // Each pass shuts down what is overdue and sleeps until the nearest deadline left. With
    // entries due in 200 ms and 900 ms it wakes at 200, drops the first and sleeps on for the
    // second. Waiting releases the lock, so arm() and disarm() can work meanwhile, and an early
    // wake-up merely causes another pass.
    void watch()
    {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            Clock::time_point next = Clock::time_point::max();
            const Clock::time_point now = Clock::now();
            for (auto it = armed_.begin(); it != armed_.end();) {
                if (it->second.deadline <= now) {
                    ::shutdown(it->second.fd, SHUT_RDWR);
                    // The entry goes at once so that the socket is shut down a single time. A
                    // shutdown, unlike a close, makes the blocked read return while the descriptor
                    // number stays taken, so it cannot pass to another socket in the meantime.
                    it = armed_.erase(it);
                } else {
                    next = std::min(next, it->second.deadline);
                    ++it;
                }
            }
            if (next == Clock::time_point::max())
                changed_.wait(lock);
            else
                changed_.wait_until(lock, next);
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<quint64, Armed> armed_;
    quint64 last_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// While it lives, the statement on `connection` waits for its answer at most the server's
// answer limit.
class AnswerLimit
{
public:
    explicit AnswerLimit(PGconn* connection)
    {
        // Without server settings or an open socket nothing is armed and the wait has no limit of
        // its own.
        const ServerSettings* settings = server();
        const int fd = connection ? PQsocket(connection) : -1;
        if (settings && fd >= 0)
            id_ = AnswerWatch::instance().arm(fd, settings->answerLimitMs);
    }
    ~AnswerLimit()
    {
        // Runs on each way out of the scope, so the deadline does not outlast the wait it was set
        // for.
        if (id_)
            AnswerWatch::instance().disarm(id_);
    }
    // A copy would disarm the same number when it died, ending the limit while the first object
    // still relied on it.
    AnswerLimit(const AnswerLimit&) = delete;
    AnswerLimit& operator=(const AnswerLimit&) = delete;

private:
    quint64 id_ = 0;
};

// Gives each statement of the process its own name, zant_1, zant_2 and so on. It is atomic because
// connections on different threads draw from it, and two live statements on one connection must
// not share a name.
QAtomicInteger<quint64> lastStatement;

// The calls go in the order prepare(), exec(), then fetch() and data(), as QSqlQuery makes them.
// An empty name_ means nothing is prepared, and a null result_ means there is no answer to read;
// the methods test these two instead of keeping a separate state.
class ServerStatementResult : public QSqlResult
{
public:
    explicit ServerStatementResult(const QSqlDriver* driver)
        : QSqlResult(driver)
        , connection_(connectionOf(driver))
    {
    }

    ~ServerStatementResult() override
    {
        // The rows are local memory and are freed in either case, while the statement on the
        // server is dropped only if the connection can still take a command.
        clearResult();
        deallocate();
    }

protected:
    bool prepare(const QString& query) override
    {
        // The previous statement goes first, so one object holds at most one prepared statement on
        // the server, plus its companion for the plan setting.
        clearResult();
        deallocate();
        if (!connection_ || !driver() || !driver()->isOpen()) {
            setLastError(QSqlError(QStringLiteral("No hay conexión con el servidor"), QString(),
                                   QSqlError::ConnectionError));
            return false;
        }
        const QByteArray sql = withNumberedParameters(query);
        const QByteArray name = "zant_" + QByteArray::number(++lastStatement);
        const AnswerLimit limit(connection_);
        // Zero declared types leaves the server to infer each parameter's type from where it
        // stands. parameterType() asks for the outcome when it matters.
        PGresult* prepared = PQprepare(connection_, name.constData(), sql.constData(), 0, nullptr);
        const bool done = PQresultStatus(prepared) == PGRES_COMMAND_OK;
        if (!done)
            failed(QStringLiteral("No se pudo preparar la consulta"), prepared);
        // The error has been taken from the result by now. PQclear accepts null, which is what
        // libpq returns when it could not even send the command.
        PQclear(prepared);
        if (!done)
            return false;
        // The name is stored only after success, so after a failed prepare exec() refuses to run
        // and deallocate() has nothing to drop. The parameter types belonged to the previous
        // statement and are asked for again when needed.
        name_ = name;
        parameterTypes_.reset();
        return true;
    }

    bool exec() override
    {
        // Rows, active flag and position are reset before anything can fail, so a failed run
        // leaves no rows of the previous one to read.
        clearResult();
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        if (name_.isEmpty() || !driver() || !driver()->isOpen()) {
            setLastError(QSqlError(QStringLiteral("La consulta no está preparada"), QString(),
                                   QSqlError::StatementError));
            return false;
        }
        const QVariantList values = boundValues();
        const int count = static_cast<int>(values.size());
        // texts owns the bytes and pointers merely points into them, so both must live until the
        // send. They are sized in advance so that no element moves while it is being pointed at.
        std::vector<QByteArray> texts(static_cast<size_t>(count));
        std::vector<const char*> pointers(static_cast<size_t>(count), nullptr);
        std::vector<int> lengths(static_cast<size_t>(count), 0);
        std::vector<int> formats(static_cast<size_t>(count), 0);
        for (int i = 0; i < count; ++i) {
            const QVariant& v = values[i];
            // The pointer stays null, which libpq sends as SQL NULL, unlike an empty text, whose
            // pointer is set and whose length is 0.
            if (v.isNull())
                continue;
            QByteArray& text = texts[static_cast<size_t>(i)];
            switch (v.typeId()) {
            case QMetaType::Double:
            case QMetaType::Float:
                // A double bound to an integer parameter is rounded with halves away from zero:
                // 2.5 goes as 3 and -2.5 as -3. For other parameter types it goes with its
                // fraction.
                text = isWholeNumberType(parameterType(i)) ? QByteArray::number(static_cast<qint64>(std::round(v.toDouble())))
                                                 : textOfDouble(v.toDouble()).toUtf8();
                break;
            case QMetaType::QByteArray:
                text = v.toByteArray();
                // Format 1 marks the value as binary, so the bytes need no escaping and may
                // contain zeros; here the length counts. The other values go as text, which libpq
                // reads up to its terminating zero.
                formats[static_cast<size_t>(i)] = 1;
                break;
            case QMetaType::QDate:
                text = v.toDate().toString(Qt::ISODate).toUtf8();
                break;
            case QMetaType::QDateTime:
                text = v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
                break;
            case QMetaType::QTime:
                text = v.toTime().toString(Qt::ISODateWithMs).toUtf8();
                break;
            case QMetaType::Bool:
                // The server reads 1 and 0 as a boolean and also as a number, so the same value
                // fits a boolean or an integer parameter.
                text = v.toBool() ? "1" : "0";
                break;
            default:
                text = v.toString().toUtf8();
                break;
            }
            pointers[static_cast<size_t>(i)] = text.constData();
            lengths[static_cast<size_t>(i)] = static_cast<int>(text.size());
        }
        // Set after the values are ready, because parameterType() may have made a trip of its own
        // under its own limit. This one lasts to the end of the method.
        const AnswerLimit limit(connection_);
        // The generic plan is forced only when no transaction is open. Inside a block the local
        // setting would last until the block ends and would also govern the statements that
        // follow.
        result_ = planOnce_ && PQtransactionStatus(connection_) == PQTRANS_IDLE
                      ? executeWithGenericPlan(count, pointers.data(), lengths.data(), formats.data())
                      : PQexecPrepared(connection_, name_.constData(), count, pointers.data(), lengths.data(),
                                       formats.data(), 0);
        const ExecStatusType status = PQresultStatus(result_);
        // A null result reads as a fatal error, so a broken link ends here too. The error is
        // recorded before the result is freed.
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            failed(QStringLiteral("No se pudo ejecutar la consulta"), result_);
            clearResult();
            return false;
        }
        // A statement that returns rows, including one with RETURNING, counts as a select even if
        // the rows are none; fetch() and size() depend on this.
        setSelect(status == PGRES_TUPLES_OK);
        setActive(true);
        return true;
    }

    bool reset(const QString& query) override
    {
        return prepare(query) && exec();
    }

    QVariant data(int column) override
    {
        if (!result_ || at() < 0 || column < 0 || column >= PQnfields(result_))
            return {};
        const Oid oid = PQftype(result_, column);
        const QMetaType type = typeOf(oid);
        // A null keeps its column's type, so the caller receives a null number or a null date and
        // not an untyped value.
        if (PQgetisnull(result_, at(), column))
            return QVariant(type);
        const char* raw = PQgetvalue(result_, at(), column);
        // Numbers are read in place: a list reads thousands of them.
        const QByteArrayView number(raw, PQgetlength(result_, at(), column));
        switch (type.id()) {
        case QMetaType::Bool:
            return QVariant(raw[0] == 't');
        case QMetaType::Int:
            return QVariant(number.toInt());
        case QMetaType::LongLong:
            return QVariant(number.toLongLong());
        case QMetaType::Double: {
            if (number == "NaN")
                return QVariant(std::nan(""));
            if (number == "Infinity")
                return QVariant(HUGE_VAL);
            if (number == "-Infinity")
                return QVariant(-HUGE_VAL);
            return QVariant(number.toDouble());
        }
        case QMetaType::QDate:
            return QVariant(QDate::fromString(QString::fromLatin1(raw), Qt::ISODate));
        case QMetaType::QTime:
            // Twelve characters cover hours to milliseconds: 13:45:10.123456 is cut to
            // 13:45:10.123, as QTime holds nothing finer.
            return QVariant(QTime::fromString(QString::fromLatin1(raw).left(12), Qt::ISODateWithMs));
        case QMetaType::QDateTime: {
            QString text = QString::fromLatin1(raw);
            // The server puts a space between date and time where the ISO form has a T: 2024-03-05
            // 13:45:10 becomes 2024-03-05T13:45:10.
            text.replace(u' ', u'T');
            return QVariant(QDateTime::fromString(text, Qt::ISODateWithMs));
        }
        case QMetaType::QByteArray: {
            size_t length = 0;
            // The answer comes in text format, so bytes arrive escaped and have to be decoded.
            // libpq allocates the decoded buffer, the QByteArray copies it, and PQfreemem releases
            // it.
            unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(raw), &length);
            const QByteArray value(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
            PQfreemem(bytes);
            return QVariant(value);
        }
        default:
            return QVariant(QString::fromUtf8(raw, PQgetlength(result_, at(), column)));
        }
    }

    bool isNull(int column) override
    {
        return !result_ || at() < 0 || PQgetisnull(result_, at(), column);
    }

    // The whole answer is already in memory, so moving to a row only sets the position. A row out
    // of range returns false and leaves the position where it was.
    bool fetch(int row) override
    {
        if (!result_ || !isSelect() || row < 0 || row >= PQntuples(result_))
            return false;
        setAt(row);
        return true;
    }

    bool fetchFirst() override { return fetch(0); }
    // With no rows this asks for row -1, which fetch() refuses.
    bool fetchLast() override { return result_ && fetch(PQntuples(result_) - 1); }

    int size() override { return result_ && isSelect() ? PQntuples(result_) : -1; }

    // libpq gives the count as text. A command that reports no count gives an empty text, which
    // becomes 0, while -1 means there is no result.
    int numRowsAffected() override { return result_ ? QByteArray(PQcmdTuples(result_)).toInt() : -1; }

    QSqlRecord record() const override
    {
        QSqlRecord record;
        if (!result_ || !isSelect())
            return record;
        for (int i = 0; i < PQnfields(result_); ++i)
            record.append(QSqlField(QString::fromUtf8(PQfname(result_, i)), typeOf(PQftype(result_, i))));
        return record;
    }

    // Frees the rows and keeps the prepared statement, so exec() can run it again.
    void detachFromResultSet() override { clearResult(); }

public:
    // The mark belongs to the object and not to the statement text, so it survives a new
    // prepare().
    void planOnce() { planOnce_ = true; }

private:
    // Runs the statement under the plan the server made once for all values (a generic plan),
    // not one made for these values. Outside a transaction block the statements of a pipeline up
    // to its sync make one transaction of their own, so the setting, local to it, holds for this
    // run alone; all travel in one round trip. The setting is a statement of its own, prepared
    // with the first run and gone with this one. The answer is the statement's, or the first
    // failure's.
    PGresult* executeWithGenericPlan(int count, const char* const* values, const int* lengths, const int* formats)
    {
        // If libpq refuses the mode, the statement runs the ordinary way and only the choice of
        // plan is lost.
        if (!PQenterPipelineMode(connection_))
            return PQexecPrepared(connection_, name_.constData(), count, values, lengths, formats, 0);
        const QByteArray setting = settingName();
        // On the first run three commands precede the sync: prepare the setting, run it, run the
        // statement. Later runs send only the last two.
        const bool preparing = !settingPrepared_;
        const bool sent =
            (!preparing
             || PQsendPrepare(connection_, setting.constData(),
                              "SELECT set_config('plan_cache_mode', 'force_generic_plan', true)", 0, nullptr))
            && PQsendQueryPrepared(connection_, setting.constData(), 0, nullptr, nullptr, nullptr, 0)
            && PQsendQueryPrepared(connection_, name_.constData(), count, values, lengths, formats, 0)
            && PQpipelineSync(connection_);
        // Each statement's answer ends with a null, the pipeline with its sync; a link that broke
        // gives nulls from then on.
        const auto answerOf = [this] {
            PGresult* last = nullptr;
            while (PGresult* r = PQgetResult(connection_)) {
                PQclear(last);
                last = r;
                // No null follows a sync, so reading on after it would ask for an answer that is
                // not there.
                if (PQresultStatus(r) == PGRES_PIPELINE_SYNC)
                    break;
            }
            return last;
        };
        PGresult* answer = nullptr;
        if (sent) {
            std::vector<PGresult*> answers;
            // One answer for each command sent, in order. After a failure the server skips the
            // commands up to the sync, and each skipped one still yields an answer, so the count
            // holds.
            for (int i = preparing ? 3 : 2; i > 0; --i)
                answers.push_back(answerOf());
            if (preparing && PQresultStatus(answers.front()) == PGRES_COMMAND_OK)
                settingPrepared_ = true;
            // The first that failed, else the statement's.
            for (PGresult* r : answers) {
                const ExecStatusType status = PQresultStatus(r);
                // If preparing the setting fails, its error is kept and the two aborted answers
                // after it are freed. If the first two succeed, the last answer is kept, whether
                // good or bad. Exactly one result goes to the caller, who frees it.
                if (!answer && (r == answers.back() || (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)))
                    answer = r;
                else
                    PQclear(r);
            }
            // The sync has to be consumed before leaving, since pipeline mode cannot be left with
            // answers still waiting.
            if (PQresultStatus(answer) != PGRES_PIPELINE_SYNC)
                PQclear(answerOf());
        }
        PQexitPipelineMode(connection_);
        return answer;
    }

    QByteArray settingName() const { return name_ + "_generico"; }

    // The type the server gave a parameter, asked once per statement and only when a double is
    // bound: one bound where a whole number goes is rounded here, as the server rounds a number
    // written in the statement.
    Oid parameterType(int i)
    {
        // The list exists from the moment of asking, so if describing fails it stays empty and is
        // not asked for again. The type is then 0, which is no whole number type, and the double
        // goes with its fraction.
        if (!parameterTypes_) {
            parameterTypes_.emplace();
            const AnswerLimit limit(connection_);
            PGresult* described = PQdescribePrepared(connection_, name_.constData());
            if (PQresultStatus(described) == PGRES_COMMAND_OK) {
                for (int p = 0; p < PQnparams(described); ++p)
                    parameterTypes_->push_back(PQparamtype(described, p));
            }
            PQclear(described);
        }
        return i < static_cast<int>(parameterTypes_->size()) ? (*parameterTypes_)[static_cast<size_t>(i)] : 0;
    }

    // Safe to repeat, since the pointer is null afterwards; exec() and the destructor rely on
    // that.
    void clearResult()
    {
        if (result_)
            PQclear(result_);
        result_ = nullptr;
    }

    // Server statements last as long as their session, so a long-lived connection would gather
    // them if they were not dropped here. In a failed transaction the server refuses commands
    // until the rollback, so none is sent.
    void deallocate()
    {
        if (name_.isEmpty())
            return;
        // A statement of a connection that is closing goes with it.
        if (connection_ && driver() && driver()->isOpen() && PQstatus(connection_) == CONNECTION_OK
            && PQtransactionStatus(connection_) != PQTRANS_INERROR) {
            QByteArray statements = "DEALLOCATE " + name_;
            // Named only when it was really prepared, because dropping an unknown statement is an
            // error. Both go in one round trip.
            if (settingPrepared_)
                statements += "; DEALLOCATE " + settingName();
            PQclear(PQexec(connection_, statements.constData()));
        }
        name_.clear();
        settingPrepared_ = false;
    }

    void failed(const QString& what, const PGresult* result) { setLastError(serverError(what, connection_, result)); }

    // Borrowed from Qt's driver, which opens and closes it.
    PGconn* connection_ = nullptr;
    PGresult* result_ = nullptr;
    QByteArray name_;
    // Absent means not asked yet, while an empty list means asked with nothing to tell.
    std::optional<std::vector<Oid>> parameterTypes_;
    bool planOnce_ = false;
    bool settingPrepared_ = false; // settingName() on the server
};

} // namespace

// The QSqlQuery takes ownership of the result object, so the server statement is dropped when the
// last copy of the query goes.
QSqlQuery serverStatement(const QSqlDatabase& db)
{
    return QSqlQuery(new ServerStatementResult(db.driver()));
}

// A query of another driver fails the cast and is left as it is. The const_cast is allowed because
// the object was created non-const in serverStatement().
void planOnceForAllValues(QSqlQuery& query)
{
    // The query's result is the statement this file made; QSqlQuery hands it out const only.
    if (auto* statement = dynamic_cast<const ServerStatementResult*>(query.result()))
        const_cast<ServerStatementResult*>(statement)->planOnce();
}

// The limit covers the script as a whole and not each statement, since PQexec returns only when
// the last one has finished or one has failed.
QSqlError runServerScript(const QSqlDatabase& db, const QByteArray& script)
{
    PGconn* connection = db.isOpen() ? connectionOf(db.driver()) : nullptr;
    if (!connection)
        return QSqlError(QStringLiteral("No hay conexión con el servidor"), QString(), QSqlError::ConnectionError);
    // PQexec stops at the first statement that fails and gives its result.
    PGresult* result = nullptr;
    {
        const AnswerLimit limit(connection);
        result = PQexec(connection, script.constData());
    }
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    QSqlError error;
    // A script with nothing to run, such as an empty one, gives the empty-query status and counts
    // as success.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
        error = serverError(QStringLiteral("No se pudo ejecutar la consulta"), connection, result);
    PQclear(result);
    return error;
}

// Reads the state libpq already knows and sends nothing, so a break shows only after a call has
// run into it, as happens when AnswerWatch shuts the socket down. A closed database, or one that
// is not a server connection, also counts as lost.
bool serverLinkLost(const QSqlDatabase& db)
{
    PGconn* connection = db.isOpen() ? connectionOf(db.driver()) : nullptr;
    return !connection || PQstatus(connection) != CONNECTION_OK;
}

} // namespace zant::db
