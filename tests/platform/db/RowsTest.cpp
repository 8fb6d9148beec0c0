// Rows written from one list of columns and values, on both engines: each value lands under its
// own column, and a list the table cannot take is refused before the engine sees a statement, so
// the document around it can still be written.

#include "platform/db/Rows.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "support/InstallationFixture.h"

#include <QDateTime>
#include <QSqlDatabase>

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::db;

namespace {

class Rows : public test::InstallationFixture
{
protected:
    // The table is made for each test, through the connection the helpers below also use. Id is an
    // integer primary key because the copying test leaves it out of its list and relies on the
    // table to number the new rows. The columns have no defaults, so one left out of a list reads
    // back as NULL.
    void SetUp() override
    {
        InstallationFixture::SetUp();
        cnn = installation().openMain();
        exec(cnn,
             QStringLiteral("CREATE TABLE Renglon (Id INTEGER PRIMARY KEY, Saldo INTEGER, Nombre "
                            "TEXT COLLATE NOCASE, "
                            "Cantidad REAL, Tipo TEXT COLLATE NOCASE, Fecha TEXT, Corte INTEGER)"));
    }

    // Reads one row back as text, its six columns joined by a bar, so that a test compares a whole
    // row at once and a value under the wrong column shows up. Id is not part of the text. NULL is
    // spelled out to tell it from an empty string, and a missing row gives a text that no expected
    // row equals.
    QString Fila(int id)
    {
        QSqlQuery q = exec(
            cnn,
            QStringLiteral(
                "SELECT Saldo, Nombre, Cantidad, Tipo, Fecha, Corte FROM Renglon WHERE Id = :id"),
            {{QStringLiteral("id"), id}});
        if (!q.next())
            return QStringLiteral("(no está)");
        QStringList valores;
        // The bound must match the number of columns in the SELECT above: a seventh column would
        // go unread until it is raised.
        for (int i = 0; i < 6; ++i)
            valores << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
        return valores.join(u'|');
    }

    int Renglones() { return scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Renglon")).toInt(); }

    QSqlDatabase cnn;
};

// Row 1 gives a value for each column and row 2 for three of them. Both have Saldo 7, so the
// updates and the copy below can pick the two together by that value or one by its Id.
TEST_F(Rows, EachValueLandsUnderItsColumn)
{
    const QDateTime fecha(QDate(2024, 3, 5), QTime(14, 30, 0));
    // Named in another order than the table's, and in another case: the value follows its name.
    InsertRow(cnn, QStringLiteral("Renglon"),
              {{"Tipo", "Venta"},
               {"cantidad", 2.5},
               {"Id", 1},
               {"Nombre", QStringLiteral("Café")},
               {"Fecha", dbDateTime(fecha)},
               {"Saldo", 7},
               {"Corte", QVariant()}});
    // The four columns not named here must come back as NULL.
    InsertRow(cnn, QStringLiteral("Renglon"),
              {{"Id", 2}, {"Saldo", 7}, {"Nombre", QStringLiteral("Té")}});
    EXPECT_EQ(Fila(1), QStringLiteral("7|Café|2.5|Venta|2024-03-05 14:30:00|NULL"));
    EXPECT_EQ(Fila(2), QStringLiteral("7|Té|NULL|NULL|NULL|NULL"));

    // The condition's parameter is bound apart from the written values, and the result is the
    // number of rows changed: both rows have Saldo 7, so 2.
    EXPECT_EQ(UpdateRow(cnn, QStringLiteral("Renglon"), {{"Corte", 3}, {"Tipo", "Cerrada"}},
                        QStringLiteral("Saldo = :saldo"), {{QStringLiteral("saldo"), 7}}),
              2);
    // The parameter's name is given with its colon here and without it in the other calls; both
    // forms must bind.
    EXPECT_EQ(UpdateRow(cnn, QStringLiteral("Renglon"), {{"Nombre", QStringLiteral("Té verde")}},
                        QStringLiteral("Id = :id"), {{QStringLiteral(":id"), 2}}),
              1);
    EXPECT_EQ(Fila(1), QStringLiteral("7|Café|2.5|Cerrada|2024-03-05 14:30:00|3"));
    EXPECT_EQ(Fila(2), QStringLiteral("7|Té verde|NULL|Cerrada|NULL|3"));
    // No row has Saldo 8. An update that matches nothing returns 0 and does not throw.
    EXPECT_EQ(UpdateRow(cnn, QStringLiteral("Renglon"), {{"Corte", 4}},
                        QStringLiteral("Saldo = :saldo"), {{QStringLiteral("saldo"), 8}}),
              0);

    // Copied: the columns of the same name, an expression and a parameter of the statement.
    EXPECT_EQ(InsertSelect(cnn, QStringLiteral("Renglon"),
                           {{"Saldo", ":nota"},
                            {"Nombre", "SUBSTR(Nombre, 1, 3)"},
                            {"Cantidad"},
                            {"Tipo", "'Copia'"}},
                           QStringLiteral("FROM Renglon WHERE Saldo = :saldo ORDER BY Id"),
                           {{QStringLiteral("nota"), 9}, {QStringLiteral("saldo"), 7}}),
              2);
    // The copies are found by Saldo 9, the value bound to :nota, because their Ids were given by
    // the table. Corte was left out of the copy's list, so it must be NULL here although both
    // source rows hold 3.
    QSqlQuery copias = exec(
        cnn, QStringLiteral(
                 "SELECT Nombre, Cantidad, Tipo, Corte FROM Renglon WHERE Saldo = 9 ORDER BY Id"));
    QStringList filas;
    while (copias.next()) {
        QStringList valores;
        for (int i = 0; i < 4; ++i)
            valores << (copias.isNull(i) ? QStringLiteral("NULL") : copias.value(i).toString());
        filas << valores.join(u'|');
    }
    // SUBSTR counts characters, not bytes: "Café" gives "Caf", and "Té verde" gives "Té " with its
    // blank, the accented letter counting as one.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("Caf|2.5|Copia|NULL"),
                                  QStringLiteral("Té |NULL|Copia|NULL")}));
}

// Refused inside an open document: the engine never sees the statement (on the server a failed
// one would spoil the whole transaction), and the document's other rows still land.
TEST_F(Rows, AListTheTableCannotTakeIsRefusedBeforeItRuns)
{
    const QString tabla = QStringLiteral("Renglon");
    // Each case is a write that must throw and the whole message it must give. The functions
    // capture by reference and run only in the loop below, while the connection and the table's
    // name are still alive.
    const struct
    {
        const char* que;
        std::function<void()> escribir;
        // Held as UTF-8 bytes because of the accents, hence the fromUtf8 where it is compared.
        const char* mensaje;
    } casos[] = {
        {"a column the table lacks",
         [&] {
             InsertRow(cnn, tabla, {{"Id", 5}, {"Saldo", 1}, {"Precio", 10}});
         },
         "La tabla Renglon no tiene la columna Precio."},
        {"a column the table lacks, in an update",
         [&] {
             UpdateRow(cnn, tabla, {{"Existencia", 0}}, QStringLiteral("Id = :id"),
                       {{QStringLiteral("id"), 1}});
         },
         "La tabla Renglon no tiene la columna Existencia."},
        {"a column the table lacks, in a copy",
         [&] {
             InsertSelect(cnn, tabla, {{"Saldo"}, {"Costo"}}, QStringLiteral("FROM Renglon"));
         },
         "La tabla Renglon no tiene la columna Costo."},
        {"a column named twice",
         [&] {
             InsertRow(cnn, tabla, {{"Id", 5}, {"Saldo", 1}, {"SALDO", 2}});
         },
         "La columna SALDO de la tabla Renglon se escribe dos veces."},
        {"a name that would change the statement",
         [&] {
             InsertRow(cnn, tabla, {{"Id", 5}, {"Nombre) VALUES (1); DELETE FROM Renglon; --", 1}});
         },
         "El nombre de columna \"Nombre) VALUES (1); DELETE FROM Renglon; --\" de la tabla Renglon "
         "no es válido."},
        {"a table that is not there",
         [&] {
             InsertRow(cnn, QStringLiteral("Renglones"), {{"Id", 5}});
         },
         "No existe la tabla Renglones."},
        {"nothing to write", [&] { InsertRow(cnn, tabla, {}); },
         "No hay columnas que escribir en la tabla Renglon."},
        {"a condition's parameter named like a column",
         [&] {
             UpdateRow(cnn, tabla, {{"Saldo", 2}}, QStringLiteral("Saldo = :saldo"),
                       {{QStringLiteral("saldo"), 1}});
         },
         "El parámetro saldo de la condición se llama como una columna que se escribe en la tabla "
         "Renglon."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        // The case before has committed rows 1 and 2, whose Ids would collide with the ones
        // inserted here.
        exec(cnn, QStringLiteral("DELETE FROM Renglon"));
        TransactionGuard documento(cnn);
        InsertRow(cnn, tabla, {{"Id", 1}, {"Saldo", 1}});
        try {
            caso.escribir();
            // Reached only if the write went through. It records the failure without throwing, so
            // the remaining checks and cases still run.
            ADD_FAILURE() << "not refused";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(caso.mensaje));
        }
        // This insert is the proof that the refusal left the open transaction usable.
        InsertRow(cnn, tabla, {{"Id", 2}, {"Saldo", 1}});
        ASSERT_NO_THROW(documento.commit());
        // Rows 1 and 2 only: a refused insert that had run would have added Id 5, and a refused
        // copy another row.
        EXPECT_EQ(Renglones(), 2);
        // Row 1 is the one the refused updates aim at, by Id 1 or by Saldo 1, so its unchanged
        // values show that none of them ran.
        EXPECT_EQ(Fila(1), QStringLiteral("1|NULL|NULL|NULL|NULL|NULL"));
    }
}

// The columns are read once per connection; a table that gained a column since takes it.
TEST_F(Rows, AColumnAddedSinceTheTableWasReadIsTaken)
{
    // This first insert has the table's columns read before the ALTER. Without it the second
    // insert would be the first to read them and would prove nothing.
    InsertRow(cnn, QStringLiteral("Renglon"), {{"Id", 1}, {"Saldo", 1}});
    exec(cnn, QStringLiteral("ALTER TABLE Renglon ADD COLUMN Monedero REAL"));
    InsertRow(cnn, QStringLiteral("Renglon"), {{"Id", 2}, {"Saldo", 1}, {"Monedero", 4.5}});
    EXPECT_DOUBLE_EQ(
        scalar(cnn, QStringLiteral("SELECT Monedero FROM Renglon WHERE Id = 2")).toDouble(), 4.5);
}

// A column of the previous version's whose name has a blank in it is written, changed and copied
// under its quoted name; a name that only looks like one is still refused.
TEST_F(Rows, AColumnWithABlankInItsNameIsQuoted)
{
    exec(cnn, QStringLiteral("CREATE TABLE Pago (Id INTEGER PRIMARY KEY, Status TEXT COLLATE NOCASE, "
                             "\"Mensaje Status\" TEXT COLLATE NOCASE)"));
    const QString tabla = QStringLiteral("Pago");
    // Reads the column through a statement quoted by hand, so that the check does not depend on
    // the quoting under test.
    const auto mensaje = [&](int id) {
        return scalar(cnn, QStringLiteral("SELECT \"Mensaje Status\" FROM Pago WHERE Id = :id"),
                      {{QStringLiteral("id"), id}})
            .toString();
    };
    InsertRow(cnn, tabla, {{"Id", 1}, {"Status", "Ok"}, {"Mensaje Status", QStringLiteral("Aplicado")}});
    EXPECT_EQ(mensaje(1), QStringLiteral("Aplicado"));
    EXPECT_EQ(UpdateRow(cnn, tabla, {{"Mensaje Status", QStringLiteral("Revisado")}}, QStringLiteral("Id = :id"),
                        {{QStringLiteral("id"), 1}}),
              1);
    EXPECT_EQ(mensaje(1), QStringLiteral("Revisado"));
    // Id takes an expression, so row 1 is copied as row 2 without repeating its key. The column
    // with the blank has none and is copied from itself, which needs its quoted name both as
    // target and as source.
    EXPECT_EQ(InsertSelect(cnn, tabla, {{"Id", "Id + 1"}, {"Mensaje Status"}}, QStringLiteral("FROM Pago")), 1);
    EXPECT_EQ(mensaje(2), QStringLiteral("Revisado"));
    // Only a name that needs quotes gets them; a plain one comes back as it was.
    EXPECT_EQ(ColumnInStatement(QStringLiteral("Mensaje Status")), QStringLiteral("\"Mensaje Status\""));
    EXPECT_EQ(ColumnInStatement(QStringLiteral("Status")), QStringLiteral("Status"));

    // One blank between words is accepted, as above. Refused are two blanks together, a blank at
    // either end, a quote inside, a digit at the start and punctuation after the name.
    for (const char* nombre : {"Mensaje  Status", " Mensaje Status", "Mensaje Status ", "Mensaje\" Status",
                               "1 Mensaje", "Mensaje Status; --"}) {
        SCOPED_TRACE(nombre);
        EXPECT_THROW(InsertRow(cnn, tabla, {{"Id", 3}, {QString::fromUtf8(nombre), "x"}}), DbError);
        // The same names must be refused when the function is called on its own, not only by way
        // of an insert.
        EXPECT_THROW(ColumnInStatement(QString::fromUtf8(nombre)), DbError);
    }
}

} // namespace
