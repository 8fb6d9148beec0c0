/*
 * Checks the layer that runs SQL: binding of parameters, conversion of values to and from their
 * stored forms, error messages, cached statements, retries and reopening of a lost connection.
 * Tests that need a database share a fixture with an empty product table; the ones on pure
 * conversions and text run without it. Several of them compare the plain and the cached way of
 * running a statement, or state results that must be the same on SQLite and on the server.
 * Failures are expected as DbError, whose text and kind of violation are examined.
 */
#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Retry.h"
#include "platform/db/StatementCache.h"
#include "platform/db/Reconnect.h"
#include "support/InstallationFixture.h"
#include "support/ServerProxy.h"

#include <QScopeGuard>
#include <QThread>

#include <QSqlDatabase>

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::db;

namespace {

class Queries : public test::InstallationFixture {
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        cnn = installation().openMain();
        // Nombre ignores the case of ASCII letters in comparisons. Id is AUTOINCREMENT, so the
        // tests can count on 1, 2, 3 in the order they insert.
        exec(cnn, QStringLiteral("CREATE TABLE Producto (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                 "Nombre TEXT COLLATE NOCASE, Precio REAL, Activo INTEGER, Alta TEXT)"));
    }

    // Returns the names that meet a condition. The condition is pasted into the statement, so user
    // text must come through params. Ordering by Id gives insertion order, which lets the tests
    // compare exact lists.
    QStringList namesWhere(const QString& condition, const QVariantMap& params)
    {
        QSqlQuery q = exec(cnn, QStringLiteral("SELECT Nombre FROM Producto WHERE ") + condition
                                    + QStringLiteral(" ORDER BY Id"),
                           params);
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        return names;
    }

    QSqlDatabase cnn;
};

TEST_F(Queries, LikeContainsMatchesTheUsersPercentAndUnderscoreLiterally)
{
    // The names come in pairs that differ where a wildcard would match: without escaping, "10%"
    // would also find "Descuento 100 pesos", and "a_c" would also find "cajaXchica". The backslash
    // pair checks that the character which may serve as escape can itself be searched for.
    for (const char* name : {"Descuento 10%", "Descuento 100 pesos", "caja_chica", "cajaXchica",
                             "ruta\\larga", "ruta/larga", "Ñandú grande"})
        exec(cnn, QStringLiteral("INSERT INTO Producto (Nombre) VALUES (:n)"),
             {{QStringLiteral(":n"), QString::fromUtf8(name)}});
    // UPPER on both sides is what makes "ñandú" find "Ñandú", as SQLite's LIKE folds ASCII letters
    // alone. likeEscape must follow the pattern, because likeContains escapes the user's text on
    // the understanding that the clause is there.
    const QString contains = QStringLiteral("UPPER(Nombre) LIKE UPPER(:p)") + QLatin1String(likeEscape);
    const struct {
        const char* userText;
        QStringList expected;
    } cases[] = {
        {"10%", {QStringLiteral("Descuento 10%")}},
        {"a_c", {QStringLiteral("caja_chica")}},
        {"a\\l", {QStringLiteral("ruta\\larga")}},
        {"ñandú", {QStringLiteral("Ñandú grande")}},
        {"DESCUENTO", {QStringLiteral("Descuento 10%"), QStringLiteral("Descuento 100 pesos")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesWhere(contains, {{QStringLiteral(":p"), likeContains(QString::fromUtf8(c.userText))}}),
                  c.expected)
            << c.userText;
}

TEST_F(Queries, InListBindsOneParameterPerElement)
{
    for (const char* name : {"a", "b", "c", "d"})
        exec(cnn, QStringLiteral("INSERT INTO Producto (Nombre) VALUES (:n)"),
             {{QStringLiteral(":n"), QLatin1String(name)}});
    QVariantMap params;
    // bindList and inList must agree on prefix and count: three values under "id" fill :id0, :id1
    // and :id2. A different count would leave a parameter without a value or a value without a
    // parameter, and exec refuses both.
    bindList(params, QStringLiteral("id"), {1, 3, 4});
    EXPECT_EQ(inList(QStringLiteral("id"), 3), QStringLiteral(":id0, :id1, :id2"));
    EXPECT_EQ(namesWhere(QStringLiteral("Id IN (") + inList(QStringLiteral("id"), 3) + u')', params),
              (QStringList{"a", "c", "d"}));
    // An empty list must still give a statement that runs and matches no row, so callers need no
    // special case for it.
    EXPECT_EQ(namesWhere(QStringLiteral("Id IN (") + inList(QStringLiteral("id"), 0) + u')', {}),
              QStringList());
}

TEST_F(Queries, ValuesAreStoredInTheHouseForms)
{
    // One name is given without its colon and the others with it; both forms are accepted.
    exec(cnn,
         QStringLiteral("INSERT INTO Producto (Nombre, Precio, Activo, Alta) VALUES "
                        "(:n, :precio, :activo, :alta)"),
         {{QStringLiteral("n"), QStringLiteral("x")},
          {QStringLiteral(":precio"), dbMoney(10.123456)},
          {QStringLiteral(":activo"), true},
          {QStringLiteral(":alta"), QDateTime(QDate(2024, 2, 29), QTime(13, 5, 0))}});
    QSqlQuery q = exec(cnn, QStringLiteral("SELECT Precio, Activo, Alta, typeof(Activo) FROM Producto"));
    ASSERT_TRUE(q.next());
    // dbMoney rounds to four decimals: 10.123456 is stored as 10.1235.
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 10.1235);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("2024-02-29 13:05:00"));
    // The bool must reach the column as an integer, not as the text "true", or conditions such as
    // Activo = 1 would miss the row.
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("integer"));
    EXPECT_EQ(readDateTime(q.value(2)), QDateTime(QDate(2024, 2, 29), QTime(13, 5, 0)));

    EXPECT_EQ(dbDate(QDate(2024, 1, 2)).toString(), QStringLiteral("2024-01-02"));
    // An invalid QDate becomes NULL instead of an empty text.
    EXPECT_TRUE(dbDate(QDate()).isNull());
    // Both ends of the day are included. As dates are stored as text with fixed widths, comparing
    // them as text against these two limits also orders them by time.
    EXPECT_EQ(periodStart(QDate(2024, 1, 2)), QStringLiteral("2024-01-02 00:00:00"));
    EXPECT_EQ(periodEnd(QDate(2024, 1, 2)), QStringLiteral("2024-01-02 23:59:59"));
}

TEST(DbValues, ReadsYesNoAndDatesAsTheyComeIn)
{
    // Access stores Yes as -1, so both -1 and 1 count as true, also when they come as text. A null
    // reads as false.
    EXPECT_TRUE(readBool(-1));
    EXPECT_TRUE(readBool(1));
    EXPECT_TRUE(readBool(QStringLiteral("-1")));
    EXPECT_FALSE(readBool(0));
    EXPECT_FALSE(readBool(QVariant()));
    EXPECT_EQ(readDate(QStringLiteral("2024-05-06")), QDate(2024, 5, 6));
    EXPECT_EQ(readDateTime(QStringLiteral("2024-05-06T07:08:09")),
              QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(readDateTime(QStringLiteral("2024-05-06 07:08")), QDateTime(QDate(2024, 5, 6), QTime(7, 8)));
    // A day-first date is refused rather than guessed, since 06/05 could be read as either month.
    EXPECT_FALSE(readDateTime(QStringLiteral("06/05/2024")).isValid());
    EXPECT_FALSE(readDateTime(QStringLiteral("")).isValid());
    // The stored forms, and days or hours that do not exist in them.
    EXPECT_EQ(readDateTime(QStringLiteral(" 2024-05-06 07:08:09 ")), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(readDateTime(QStringLiteral("2024-12-31")), QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    // These have nearly the right shape, so checking the separators would not be enough: 2023 has
    // no February 29, the hours end at 23, the minutes at 59, and the last one has a letter where
    // a digit belongs.
    for (const char* missing : {"2023-02-29", "2024-13-01", "2024-05-06 24:00:00", "2024-05-06 07:60:00", "2024-05-0x"})
        EXPECT_FALSE(readDateTime(QString::fromLatin1(missing)).isValid()) << missing;
}

// The day and clock of a value as it writes them, read the way readDateTime reads them.
TEST(DbValues, ReadsTheDayAndClockAsWritten)
{
    // An invalid QDate in the second field marks a value that must be refused; its time is then
    // not compared. The list mixes texts with QDateTime and QDate values, as a variant may hold
    // any of the three.
    const struct
    {
        QVariant value;
        QDate date;
        QTime time;
    } cases[] = {
        {QStringLiteral("2024-05-06 07:08:09"), QDate(2024, 5, 6), QTime(7, 8, 9)},
        {QStringLiteral(" 2024-05-06 "), QDate(2024, 5, 6), QTime(0, 0)},
        {QStringLiteral("2024-05-06T07:08:09"), QDate(2024, 5, 6), QTime(7, 8, 9)},
        {QStringLiteral("2024-05-06 07:08"), QDate(2024, 5, 6), QTime(7, 8)},
        {QDateTime(QDate(2024, 5, 6), QTime(7, 8)), QDate(2024, 5, 6), QTime(7, 8)},
        {QDate(2024, 5, 6), QDate(2024, 5, 6), QTime(0, 0)},
        {QStringLiteral("06/05/2024"), QDate(), QTime()},
        {QStringLiteral("2023-02-29"), QDate(), QTime()},
        {QStringLiteral("2024-05-06 24:00:00"), QDate(), QTime()},
        {QString(), QDate(), QTime()},
        {QVariant(), QDate(), QTime()},
    };
    for (const auto& c : cases) {
        const DateAndTime read = readDateAndTime(c.value);
        EXPECT_EQ(read.date, c.date) << c.value.toString().toStdString();
        if (c.date.isValid()) {
            EXPECT_EQ(read.time, c.time) << c.value.toString().toStdString();
            // Ties the readers together: the day and clock read apart must build the same moment
            // that readDateTime gives, so a form accepted by one and refused by the other shows up
            // here.
            EXPECT_EQ(readDateTime(c.value), QDateTime(c.date, c.time)) << c.value.toString().toStdString();
        } else {
            EXPECT_FALSE(readDateTime(c.value).isValid()) << c.value.toString().toStdString();
        }
        EXPECT_EQ(readDate(c.value), c.date) << c.value.toString().toStdString();
    }
}

TEST_F(Queries, FailuresCarryTheEngineMessageAndTheStatement)
{
    try {
        // The error must hold both what the engine said and the statement that was run, since the
        // message is what reaches whoever has to find the cause.
        exec(cnn, QStringLiteral("INSERT INTO NoHay (A) VALUES (:a)"), {{QStringLiteral(":a"), 1}});
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no such table: NoHay"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("INSERT INTO NoHay (A) VALUES (:a)")));
    }
    try {
        // The statement asks for :nombre and the map gives :nombe. The wrong name must appear in
        // the message, so the typing mistake can be found.
        exec(cnn, QStringLiteral("UPDATE Producto SET Nombre = :nombre"), {{QStringLiteral(":nombe"), 1}});
        FAIL() << "a misspelt parameter was taken as NULL";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral(":nombe"))) << e.what();
    }
}

// The same refusal on both engines, for a plain and for a cached statement: SQLite alone would
// refuse a value left out, the server would take it as NULL, a cached statement as its last value.
TEST_F(Queries, AParameterLeftOutOrNotInTheStatementIsRefused)
{
    exec(cnn, QStringLiteral("INSERT INTO Producto (Id, Nombre) VALUES (1, 'uno')"));
    const QString rename = QStringLiteral("UPDATE Producto SET Nombre = :nombre WHERE Id = :id");
    // The ":b" inside the quotes is text, not a parameter. A search for colons that ignored
    // quoting would ask for a value for it and refuse a correct statement.
    const QString quoted = QStringLiteral("UPDATE Producto SET Nombre = 'a:b' || :nombre WHERE Id = :id");
    const struct {
        const char* what;
        QString sql;
        QVariantMap params;
        QString refusal; // empty: it runs
    } cases[] = {
        {"all given", rename, {{QStringLiteral("nombre"), "dos"}, {QStringLiteral(":id"), 1}}, {}},
        {"one left out", rename, {{QStringLiteral("nombre"), "tres"}},
         QStringLiteral("Falta el valor del parámetro :id de la consulta")},
        {"one misspelt", rename,
         {{QStringLiteral("nombre"), "tres"}, {QStringLiteral("id"), 1}, {QStringLiteral("nombe"), "x"}},
         QStringLiteral("La consulta no tiene el parámetro :nombe")},
        {"a colon in a literal", quoted, {{QStringLiteral("nombre"), "x"}, {QStringLiteral("id"), 1}}, {}},
    };
    for (const auto& c : cases) {
        // Each case runs plain and then cached. The order of the cases matters: "all given" has
        // already run this statement from the cache with :id = 1, so in "one left out" a kept
        // value would be there to be used by mistake.
        for (const bool fromCache : {false, true}) {
            // The name is read before and after the attempt, so a refused statement is also shown
            // to have changed nothing, whatever the earlier cases left in the row.
            const QString before = scalar(cnn, QStringLiteral("SELECT Nombre FROM Producto WHERE Id = 1")).toString();
            QString refusal;
            try {
                if (fromCache)
                    execCached(cnn, c.sql, c.params);
                else
                    exec(cnn, c.sql, c.params);
            } catch (const DbError& e) {
                refusal = e.message();
            }
            const QString after = scalar(cnn, QStringLiteral("SELECT Nombre FROM Producto WHERE Id = 1")).toString();
            if (c.refusal.isEmpty()) {
                EXPECT_EQ(refusal.toStdString(), "") << c.what << (fromCache ? " (cached)" : "");
            } else {
                // The reason comes first, followed by a line break and the statement exactly as
                // the caller wrote it.
                EXPECT_TRUE(refusal.startsWith(c.refusal + u'\n' + c.sql)) << c.what << ": " << refusal.toStdString();
                EXPECT_EQ(after, before) << c.what << (fromCache ? " (cached)" : "");
            }
        }
    }
    // The last case joins 'a:b' and the bound "x", which proves that the literal came through
    // unchanged.
    EXPECT_EQ(scalar(cnn, QStringLiteral("SELECT Nombre FROM Producto WHERE Id = 1")).toString(), QStringLiteral("a:bx"));
}

// The user reads the same words whichever engine refused the row, and the callers can tell the
// broken rule apart without reading either engine's text.
TEST_F(Queries, ABrokenRuleOfTheTableGivesTheSameMessageOnBothEngines)
{
    // Codigo carries two rules, NOT NULL and UNIQUE, and its NOCASE makes 'ABC' collide with the
    // stored 'abc'. Nota has none, so a row can be inserted naming it and leaving Codigo out.
    exec(cnn, QStringLiteral("CREATE TABLE Clave (Id INTEGER PRIMARY KEY, Codigo TEXT COLLATE NOCASE NOT NULL UNIQUE, "
                             "Nota TEXT)"));
    exec(cnn, QStringLiteral("INSERT INTO Clave (Id, Codigo) VALUES (1, 'abc')"));
    const QString repeated = QStringLiteral("ya existe un registro con ese mismo valor en un dato que no se puede repetir");
    const QString missing = QStringLiteral("falta un dato obligatorio");
    const struct {
        const char* what;
        QString sql;
        QVariantMap params;
        Violation violation;
        QString text;
    } cases[] = {
        {"a key taken", QStringLiteral("INSERT INTO Clave (Id, Codigo) VALUES (:id, 'xyz')"), {{QStringLiteral("id"), 1}},
         Violation::Unique, repeated},
        {"a unique text in other case", QStringLiteral("INSERT INTO Clave (Id, Codigo) VALUES (2, :codigo)"),
         {{QStringLiteral("codigo"), QStringLiteral("ABC")}}, Violation::Unique, repeated},
        {"a required column left out", QStringLiteral("INSERT INTO Clave (Id, Nota) VALUES (3, :nota)"),
         {{QStringLiteral("nota"), QStringLiteral("n")}}, Violation::NotNull, missing},
        {"a required column emptied", QStringLiteral("UPDATE Clave SET Codigo = :codigo WHERE Id = 1"),
         {{QStringLiteral("codigo"), QVariant()}}, Violation::NotNull, missing},
        {"another failure", QStringLiteral("INSERT INTO NoHay (A) VALUES (:a)"), {{QStringLiteral("a"), 1}},
         Violation::None, {}},
    };
    for (const auto& c : cases) {
        try {
            exec(cnn, c.sql, c.params);
            if (c.violation != Violation::None)
                ADD_FAILURE() << c.what << ": the row was taken";
        } catch (const DbError& e) {
            // The kind of violation is compared for failures of other sorts too: a table that does
            // not exist must give None, so that callers do not take it for a repeated key.
            EXPECT_EQ(e.violation(), c.violation) << c.what;
            if (c.violation != Violation::None) {
                // The full message is compared, so none of the engine's own words can slip in. For
                // None the text is left open, because there the engine's message is passed on.
                EXPECT_EQ(e.message(), QStringLiteral("No se pudo ejecutar la consulta: ") + c.text + u'\n' + c.sql)
                    << c.what;
            }
        }
    }
    // Neither the refused inserts nor the update to NULL touched the first row.
    EXPECT_EQ(scalar(cnn, QStringLiteral("SELECT Codigo FROM Clave WHERE Id = 1")).toString(), QStringLiteral("abc"));
}

// Every kind of value a statement is given comes back as it went, on both engines (on the server
// the values travel apart from the statement): numbers, text with quotes and question marks, bytes
// with a zero among them, NULL of a typed column; a question mark written in the statement stays
// text; a whole-number column given a double keeps the rounded number.
TEST_F(Queries, ValuesComeBackAsTheyWereGiven)
{
    exec(cnn, QStringLiteral("CREATE TABLE Valores (Id INTEGER PRIMARY KEY, Cantidad INTEGER, Importe REAL, Texto TEXT, Bytes BLOB)"));
    // The length is given because without it QByteArray would stop at the zero after "a". The
    // seven bytes are the six written ones and the literal's closing zero, so a zero at the end is
    // tried as well.
    const QByteArray bytes("a\0\xff\x01'?", 7);
    // The quotes, the question mark and ":n" are inside a value, where they must not be taken for
    // the end of a text or for parameters.
    const QString texto = QStringLiteral("Ñoño's \"dicho\" ¿sí? :n");
    exec(cnn,
         QStringLiteral("INSERT INTO Valores (Id, Cantidad, Importe, Texto, Bytes) VALUES (:id, :cantidad, :importe, :texto, :bytes)"),
         {{QStringLiteral("id"), 1}, {QStringLiteral("cantidad"), 2000000000LL}, {QStringLiteral("importe"), 0.1 + 0.2},
          {QStringLiteral("texto"), texto}, {QStringLiteral("bytes"), bytes}});
    exec(cnn, QStringLiteral("INSERT INTO Valores (Id, Cantidad, Importe, Texto, Bytes) VALUES (:id, :cantidad, NULL, NULL, NULL)"),
         {{QStringLiteral("id"), 2}, {QStringLiteral("cantidad"), 7.0}});
    QSqlQuery q = exec(cnn, QStringLiteral("SELECT Cantidad, Importe, Texto, Bytes, '¿?' AS Signos FROM Valores WHERE Id = :id"),
                       {{QStringLiteral("id"), 1}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 2000000000LL);
    EXPECT_EQ(q.value(1).toDouble(), 0.1 + 0.2) << "every bit of the double";
    EXPECT_EQ(q.value(2).toString(), texto);
    EXPECT_EQ(q.value(3).toByteArray(), bytes);
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("¿?"));
    q = exec(cnn, QStringLiteral("SELECT Cantidad, Importe, Texto FROM Valores WHERE Id = :id"), {{QStringLiteral("id"), 2}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
    // A NULL in a row that exists is a valid variant that is null. ScalarOfNoRowIsInvalid checks
    // the other case, where there was no row and the variant is not valid either.
    EXPECT_TRUE(q.value(1).isValid());
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_TRUE(q.isNull(2));
    // The name is compared in lower case because engines may report the case of a column
    // differently.
    EXPECT_EQ(q.record().fieldName(2).toLower(), QStringLiteral("texto"));
}

TEST_F(Queries, ScalarOfNoRowIsInvalid)
{
    // The table is empty here. An invalid variant lets the caller tell "no row" from a row that
    // holds NULL, which isNull() alone cannot do.
    EXPECT_FALSE(scalar(cnn, QStringLiteral("SELECT Id FROM Producto")).isValid());
}

TEST(EngineSql, LeftAndRightCallsBecomeQuotedNamesOnly)
{
    // Since LEFT and RIGHT are also join words, a call is recognized by the parenthesis that
    // follows, with or without a space, and becomes a quoted name in lower case. The join, the
    // text in quotes, the comment and the longer word "leftover" must come out unchanged.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT LEFT(a, 2), Right (b,1) FROM t", "SELECT \"left\"(a, 2), \"right\" (b,1) FROM t"},
        {"SELECT * FROM a LEFT JOIN b ON 1", "SELECT * FROM a LEFT JOIN b ON 1"},
        {"SELECT 'left(x)' -- right(y)\n, leftover(1)", "SELECT 'left(x)' -- right(y)\n, leftover(1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engineSql(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
}

TEST(Retry, TriesUntilSuccessAndStopsAtTheLimit)
{
    // The fields are the limit, the call that succeeds, the result and the number of calls made.
    // {10, 3, true, 3} stops at the third call without using the other seven, and {0, 1, false, 0}
    // shows that a limit of zero gives failure without calling at all.
    const struct {
        int tries;
        int succeedOn; // 0: never
        bool result;
        int calls;
    } cases[] = {{10, 1, true, 1}, {10, 3, true, 3}, {10, 0, false, 10}, {1, 0, false, 1}, {0, 1, false, 0}};
    for (const auto& c : cases) {
        int calls = 0;
        EXPECT_EQ(retry(c.tries, 1, [&] { return ++calls == c.succeedOn; }), c.result);
        EXPECT_EQ(calls, c.calls) << c.tries << "/" << c.succeedOn;
    }
}

} // namespace

namespace {

// A read through a named connection that finds it lost (the server restarted or the link was
// reset or went silent, through the proxy; on files the connection closed) opens it again and
// runs once more, through plain and cached statements alike; a write outside a transaction is
// never run twice, it fails as it came; the connection is open again for the next statement.
TEST_F(Queries, AReadOnALostConnectionOpensItAgainAndRunsOnce)
{
    exec(cnn, QStringLiteral("INSERT INTO Producto (Nombre) VALUES ('Clavo')"));
    // The proxy stands in front of the main connection when the tests run against a server. On
    // files it is not active, and lose closes the connection instead.
    test::ServerProxy proxy({QString::fromLatin1(test::TestInstallation::mainConnection)});
    // Replaces the wait before reopening with a fixed 300 ms, whatever argument it gets. The 700
    // ms refusal in the first case lasts longer than two such waits, so reopening has to cope with
    // being refused.
    setDefaultReopenPause([](int) { QThread::msleep(300); });
    // The pause is shared by the whole program, so it is put back even if the test leaves early;
    // otherwise later tests would run with this one.
    const auto pause = qScopeGuard([] { setDefaultReopenPause({}); });
    struct Case
    {
        const char* name;
        test::ServerProxy::Fault fault;
        int refuseMs;
    };
    // "restart" and "reset" use the same fault and differ in the time new connections are refused
    // afterwards. "silent" breaks nothing visibly: the link stays but no longer answers.
    const Case cases[] = {
        {"restart", test::ServerProxy::Fault::Reset, 700},
        {"reset", test::ServerProxy::Fault::Reset, 0},
        {"silent", test::ServerProxy::Fault::Silence, 0},
    };
    // Loses the connection once. It is called before each statement under test because the one
    // before has opened the connection again, and a connection in good order would prove nothing.
    const auto lose = [&](const Case& c) {
        if (proxy.active())
            proxy.strike(c.fault, test::ServerProxy::When::Now, c.refuseMs);
        else
            cnn.close();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lose(c);
        EXPECT_EQ(scalar(cnn, QStringLiteral("SELECT Nombre FROM Producto WHERE Id = 1")).toString(), QStringLiteral("Clavo"));
        lose(c);
        EXPECT_EQ(scalarCached(cnn, QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Nombre = :n"), {{"n", "Clavo"}}).toInt(), 1);
        lose(c);
        // The insert must fail and not be repeated: when the link breaks, the client cannot know
        // whether the server had already done the write, and a second run could store it twice.
        EXPECT_THROW(exec(cnn, QStringLiteral("INSERT INTO Producto (Nombre) VALUES ('Tornillo')")), DbError);
        // Waits until new connections are taken again, for at most 50 turns of 100 ms (5 seconds),
        // so the read below does not fail for the refusal itself.
        for (int i = 0; i < 50 && proxy.refusing(); ++i)
            QThread::msleep(100);
        // Also shows that the connection works again after the failed write. The count stays at 1
        // (Clavo) in the three turns; a repeated insert would have added Tornillo.
        EXPECT_EQ(scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Producto")).toInt(), 1) << "the write ran no second time";
    }
}

} // namespace
