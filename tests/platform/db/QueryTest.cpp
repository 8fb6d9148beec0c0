#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Retry.h"
#include "support/InstallationFixture.h"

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
        exec(cnn, QStringLiteral("CREATE TABLE Producto (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                 "Nombre TEXT COLLATE NOCASE, Precio REAL, Activo INTEGER, Alta TEXT)"));
    }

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
    for (const char* name : {"Descuento 10%", "Descuento 100 pesos", "caja_chica", "cajaXchica",
                             "ruta\\larga", "ruta/larga", "Ñandú grande"})
        exec(cnn, QStringLiteral("INSERT INTO Producto (Nombre) VALUES (:n)"),
             {{QStringLiteral(":n"), QString::fromUtf8(name)}});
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
    bindList(params, QStringLiteral("id"), {1, 3, 4});
    EXPECT_EQ(inList(QStringLiteral("id"), 3), QStringLiteral(":id0, :id1, :id2"));
    EXPECT_EQ(namesWhere(QStringLiteral("Id IN (") + inList(QStringLiteral("id"), 3) + u')', params),
              (QStringList{"a", "c", "d"}));
    EXPECT_EQ(namesWhere(QStringLiteral("Id IN (") + inList(QStringLiteral("id"), 0) + u')', {}),
              QStringList());
}

TEST_F(Queries, ValuesAreStoredInTheHouseForms)
{
    exec(cnn,
         QStringLiteral("INSERT INTO Producto (Nombre, Precio, Activo, Alta) VALUES "
                        "(:n, :precio, :activo, :alta)"),
         {{QStringLiteral("n"), QStringLiteral("x")},
          {QStringLiteral(":precio"), dbMoney(10.123456)},
          {QStringLiteral(":activo"), true},
          {QStringLiteral(":alta"), QDateTime(QDate(2024, 2, 29), QTime(13, 5, 0))}});
    QSqlQuery q = exec(cnn, QStringLiteral("SELECT Precio, Activo, Alta, typeof(Activo) FROM Producto"));
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 10.1235);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("2024-02-29 13:05:00"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("integer"));
    EXPECT_EQ(readDateTime(q.value(2)), QDateTime(QDate(2024, 2, 29), QTime(13, 5, 0)));

    EXPECT_EQ(dbDate(QDate(2024, 1, 2)).toString(), QStringLiteral("2024-01-02"));
    EXPECT_TRUE(dbDate(QDate()).isNull());
    EXPECT_EQ(periodStart(QDate(2024, 1, 2)), QStringLiteral("2024-01-02 00:00:00"));
    EXPECT_EQ(periodEnd(QDate(2024, 1, 2)), QStringLiteral("2024-01-02 23:59:59"));
}

TEST(DbValues, ReadsYesNoAndDatesAsTheyComeIn)
{
    EXPECT_TRUE(readBool(-1));
    EXPECT_TRUE(readBool(1));
    EXPECT_TRUE(readBool(QStringLiteral("-1")));
    EXPECT_FALSE(readBool(0));
    EXPECT_FALSE(readBool(QVariant()));
    EXPECT_EQ(readDate(QStringLiteral("2024-05-06")), QDate(2024, 5, 6));
    EXPECT_EQ(readDateTime(QStringLiteral("2024-05-06T07:08:09")),
              QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(readDateTime(QStringLiteral("2024-05-06 07:08")), QDateTime(QDate(2024, 5, 6), QTime(7, 8)));
    EXPECT_FALSE(readDateTime(QStringLiteral("06/05/2024")).isValid());
    EXPECT_FALSE(readDateTime(QStringLiteral("")).isValid());
}

TEST_F(Queries, FailuresCarryTheEngineMessageAndTheStatement)
{
    try {
        exec(cnn, QStringLiteral("INSERT INTO NoHay (A) VALUES (:a)"), {{QStringLiteral(":a"), 1}});
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no such table: NoHay"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("INSERT INTO NoHay (A) VALUES (:a)")));
    }
    try {
        exec(cnn, QStringLiteral("UPDATE Producto SET Nombre = :nombre"), {{QStringLiteral(":nombe"), 1}});
        FAIL() << "a misspelt parameter was taken as NULL";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral(":nombe"))) << e.what();
    }
}

TEST_F(Queries, ScalarOfNoRowIsInvalid)
{
    EXPECT_FALSE(scalar(cnn, QStringLiteral("SELECT Id FROM Producto")).isValid());
}

TEST(EngineSql, LeftAndRightCallsBecomeQuotedNamesOnly)
{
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
