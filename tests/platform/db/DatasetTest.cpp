/*
 * Drives a Dataset over a small Cliente table, first by itself and then through a DataBinder that
 * ties it to widgets and grids. The fixture opens the dataset on three rows; tests move, edit,
 * append, post and delete, then compare the dataset's fields with what stored() reads straight
 * from the table. An edit begins with edit(), append() or a user's change in a bound control, and
 * reaches the table with post() or by moving off the row. Many expectations rest on the seeded
 * order and on the keys 1, 2 and 3.
 */
#include "platform/ui/DataBinder.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "support/DialogScript.h"
#include "support/InstallationFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::db;

namespace {

// Keys as the user types them, so the control reports a change by the user.
void typeText(QWidget* control, const QString& text)
{
    for (const QChar c : text) {
        // The key code is 0 because the edit inserts the text the event carries. sendEvent()
        // returns after the control has handled the key, so callers can check the outcome at once.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(control, &press);
    }
}

// Gives each test a fresh table and an open, writable dataset on it.
class Datasets : public test::InstallationFixture {
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        cnn = installation().openMain();
        // The columns serve particular tests: Nombre is NOT NULL so that a post can fail, Credito
        // and Activo have defaults to read back, and Notas, Tipo and Dias start as NULL. With
        // AUTOINCREMENT the seeded rows get Ids 1 to 3 and the next insert gets 4.
        exec(cnn, QStringLiteral(
                      "CREATE TABLE Cliente (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "Nombre TEXT COLLATE NOCASE NOT NULL, Credito REAL DEFAULT 0, "
                      "Activo INTEGER DEFAULT 1, Alta TEXT, Notas TEXT, Tipo TEXT, Dias INTEGER)"));
        for (const char* name : {"Ana", "Beto", "Ñoño"})
            exec(cnn, QStringLiteral("INSERT INTO Cliente (Nombre, Credito, Alta) VALUES (:n, 100.5, '2024-03-01')"),
                 {{QStringLiteral(":n"), QString::fromUtf8(name)}});
        clientes = std::make_unique<Dataset>(cnn);
        // Mayusculas is computed and has no column in Cliente, so a post must leave it out of what
        // it writes.
        clientes->setSql(QStringLiteral("SELECT Id, Nombre, Credito, Activo, Alta, Notas, Tipo, Dias, "
                                        "UPPER(Nombre) AS Mayusculas FROM Cliente WHERE Id >= :desde "
                                        "ORDER BY Id"));
        // The parameter is named without its colon here, unlike the bindings given to exec() and
        // scalar(). The value 1 lets all the rows in.
        clientes->setParam(QStringLiteral("desde"), 1);
        // Naming the table and its key is what makes the dataset writable; a dataset without this
        // call refuses edits.
        clientes->setUpdateTable(QStringLiteral("Cliente"), {QStringLiteral("Id")});
        clientes->open();
    }

    // Reads one column past the dataset, straight from the table. The column name is pasted into
    // the SQL, so pass a plain literal; the id is bound. A NULL and a missing row both come back
    // as an empty string.
    QString stored(int id, const char* column)
    {
        return scalar(cnn, QStringLiteral("SELECT ") + QLatin1String(column)
                               + QStringLiteral(" FROM Cliente WHERE Id = :id"),
                      {{QStringLiteral(":id"), id}})
            .toString();
    }

    QSqlDatabase cnn;
    // Held by pointer so that a test can destroy the dataset while its controls live on. Being
    // declared after cnn, it is also destroyed before it.
    std::unique_ptr<Dataset> clientes;
};

TEST_F(Datasets, NavigatesWithDelphiEofAndBof)
{
    Dataset& ds = *clientes;
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    QStringList seen;
    // eof() turns true when next() runs past the last row, not on reaching it; otherwise the loop
    // would miss Ñoño. Field names are matched without regard to case.
    for (ds.first(); !ds.eof(); ds.next())
        seen << ds.fieldByName(QStringLiteral("nombre")).asString();
    EXPECT_EQ(seen, (QStringList{"Ana", "Beto", "Ñoño"}));
    // Running off the end leaves the current row at 2, so the prior() below lands on row 1, Beto.
    EXPECT_EQ(ds.currentRow(), 2);
    ds.prior();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Nombre")).asString(), QStringLiteral("Beto"));
    ds.prior();
    // The first of these two calls reaches row 0; this one has nowhere to go, so bof() is set and
    // the row stays.
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.currentRow(), 0);
    ds.last();
    // last() sets eof() at once, although the current row is a real one and can be read.
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Id")).asInteger(), 3);

    EXPECT_TRUE(ds.locate(QStringLiteral("Nombre"), QStringLiteral("beto"), Qt::CaseInsensitive));
    EXPECT_EQ(ds.currentRow(), 1);
    // Without the option the match is exact, even though the column itself is declared NOCASE.
    EXPECT_FALSE(ds.locate(QStringLiteral("Nombre"), QStringLiteral("beto")));
    EXPECT_TRUE(ds.locate(QStringLiteral("Id"), 3));
    // SQLite's built-in UPPER changes ASCII letters alone and would give ÑOñO, so this needs a
    // version that knows the other letters.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Mayusculas")).asString(), QStringLiteral("ÑOÑO"));
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("Credito")).asFloat(), 100.5);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Credito")).asString(), QStringLiteral("100.5"));
    // A stored date without a time reads as midnight of that day.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Alta")).asDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("Notas")).isNull());
    EXPECT_THROW(ds.fieldByName(QStringLiteral("NoHay")), DbError);

    Dataset empty(cnn);
    empty.setSql(QStringLiteral("SELECT Id FROM Cliente WHERE Id < 0"));
    empty.open();
    EXPECT_TRUE(empty.eof() && empty.bof());
    EXPECT_EQ(empty.recordCount(), 0);
    // With no row to read, a known field is null; an unknown name throws instead, as checked
    // above.
    EXPECT_TRUE(empty.fieldByName(QStringLiteral("Id")).isNull());
}

TEST_F(Datasets, EditAndAppendWriteThroughTheKey)
{
    Dataset& ds = *clientes;
    QStringList events;
    ds.beforePost = [&](Dataset& d) { events << QStringLiteral("beforePost:") + d.fieldByName(QStringLiteral("Nombre")).asString(); };
    ds.afterPost = [&](Dataset&) { events << QStringLiteral("afterPost"); };
    ds.afterScroll = [&](Dataset&) { events << QStringLiteral("afterScroll"); };

    ds.locate(QStringLiteral("Nombre"), QStringLiteral("Beto"));
    ds.edit();
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    ds.setFieldValue(QStringLiteral("Credito"), 250.25);
    // Setting the computed column is accepted, and the post still succeeds without trying to store
    // it.
    ds.setFieldValue(QStringLiteral("Mayusculas"), QStringLiteral("no es de la tabla"));
    ds.post();
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(stored(2, "Credito"), QStringLiteral("250.25"));

    ds.append();
    ds.setFieldValue(QStringLiteral("Nombre"), QStringLiteral("Carla"));
    ds.setFieldValue(QStringLiteral("Alta"), QDate(2025, 1, 2));
    ds.post();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Id")).asInteger(), 4) << "the AutoNumber key is read back";
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Activo")).asInteger(), 1) << "the default is shown";
    EXPECT_EQ(stored(4, "Alta"), QStringLiteral("2025-01-02"));
    // The one afterScroll comes from locate(); neither append() nor the posts add another.
    // beforePost runs while the new values are already readable, hence Carla in its entry.
    EXPECT_EQ(events, (QStringList{"afterScroll", "beforePost:Beto", "afterPost", "beforePost:Carla",
                                   "afterPost"}));

    // Moving off an edited row posts it.
    ds.first();
    ds.edit();
    ds.setFieldValue(QStringLiteral("Notas"), QStringLiteral("al pasar"));
    ds.next();
    EXPECT_EQ(stored(1, "Notas"), QStringLiteral("al pasar"));

    ds.edit();
    ds.setFieldValue(QStringLiteral("Notas"), QStringLiteral("descartado"));
    ds.cancel();
    // next() had moved to Beto, whose Notas was NULL, and cancel() brings that back.
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("Notas")).isNull());

    ds.deleteRecord();
    EXPECT_EQ(ds.recordCount(), 3);
    // Nombre cannot be NULL, so an empty result here means the row is gone.
    EXPECT_EQ(stored(2, "Nombre"), QString());
    // The row after the deleted one takes its place as the current row.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Nombre")).asString(), QStringLiteral("Ñoño"));

    ds.refresh();
    // Running the statement again keeps the position; going back to the start would show Ana.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Nombre")).asString(), QStringLiteral("Ñoño"));
}

// Grid headings and field lists come from these names: the server's folding to lower case must
// not show through.
TEST_F(Datasets, FieldNamesAreSpelledAsTheStatementWritesThem)
{
    EXPECT_EQ(clientes->fieldNames(), (QStringList{"Id", "Nombre", "Credito", "Activo", "Alta", "Notas", "Tipo",
                                                   "Dias", "Mayusculas"}));
    Dataset ds(cnn);
    // Covers an alias, a quoted alias with spaces, and a qualified column, whose name must lose
    // its "c." prefix.
    ds.setSql(QStringLiteral("SELECT c.Id AS Clave, c.Nombre AS \"Nombre del Cliente\", c.Credito FROM Cliente c"));
    ds.open();
    EXPECT_EQ(ds.fieldNames(), (QStringList{"Clave", "Nombre del Cliente", "Credito"}));
}

TEST_F(Datasets, AFailedPostStaysInEditWithTheValues)
{
    Dataset& ds = *clientes;
    ds.append();
    ds.setFieldValue(QStringLiteral("Credito"), 5.0);
    try {
        ds.post();
        FAIL() << "a row without Nombre was written";
    } catch (const DbError& e) {
        EXPECT_EQ(e.violation(), Violation::NotNull) << e.what();
    }
    // A refused insert keeps its state and values, so the user can correct the row and post again
    // without retyping it.
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("Credito")).asFloat(), 5.0);
    EXPECT_THROW(ds.next(), DbError) << "moving off posts, and the post fails again";
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    ds.setFieldValue(QStringLiteral("Nombre"), QStringLiteral("Dora"));
    ds.post();
    EXPECT_EQ(ds.recordCount(), 4);

    // A row that another workstation removed meanwhile is not reported as saved.
    ds.first();
    // Deleted behind the dataset's back, so its copy of the row can still be edited. An UPDATE
    // that matches no row is no error in SQL; the post has to notice it and throw.
    exec(cnn, QStringLiteral("DELETE FROM Cliente WHERE Id = 1"));
    ds.edit();
    ds.setFieldValue(QStringLiteral("Notas"), QStringLiteral("x"));
    EXPECT_THROW(ds.post(), DbError);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
}

TEST_F(Datasets, ReadOnlyDatasetRefusesEdits)
{
    // No update table is named, so there is nowhere to write: both edit() and a direct field
    // change are refused.
    Dataset ds(cnn);
    ds.setSql(QStringLiteral("SELECT Nombre FROM Cliente"));
    ds.open();
    EXPECT_THROW(ds.edit(), DbError);
    EXPECT_THROW(ds.setFieldValue(QStringLiteral("Nombre"), QStringLiteral("x")), DbError);
}

TEST_F(Datasets, BinderShowsTheRowAndWritesWhatTheUserChanged)
{
    QWidget window;
    auto* nombre = new QLineEdit(&window);
    auto* activo = new QCheckBox(&window);
    auto* credito = new QDoubleSpinBox(&window);
    // The default maximum of a QDoubleSpinBox is 99.99, which would cut the seeded 100.5 down.
    credito->setRange(0, 100000);
    auto* dias = new QSpinBox(&window);
    auto* alta = new QDateEdit(&window);
    // The control has no empty state, so its minimum date stands for NULL; Qt shows the special
    // text, here a blank, at that date.
    alta->setMinimumDate(QDate(1900, 1, 1));
    alta->setSpecialValueText(QStringLiteral(" "));
    auto* notas = new QPlainTextEdit(&window);
    auto* tipo = new QComboBox(&window);
    tipo->addItem(QStringLiteral("Mayoreo"), QStringLiteral("M"));
    tipo->addItem(QStringLiteral("Menudeo"), QStringLiteral("N"));
    auto* grid = new QTableView(&window);

    Dataset& ds = *clientes;
    ui::DataBinder binder(ds);
    binder.bind(nombre, QStringLiteral("Nombre"));
    binder.bind(activo, QStringLiteral("Activo"));
    binder.bind(credito, QStringLiteral("Credito"));
    binder.bind(dias, QStringLiteral("Dias"));
    binder.bind(alta, QStringLiteral("Alta"));
    binder.bind(notas, QStringLiteral("Notas"));
    binder.bind(tipo, QStringLiteral("Tipo"));
    // One heading for two columns: the second falls back to its field name.
    binder.bindGrid(grid, {QStringLiteral("Id"), QStringLiteral("Nombre")}, {QStringLiteral("Clave")});
    window.show();

    EXPECT_EQ(nombre->text(), QStringLiteral("Ana"));
    EXPECT_TRUE(activo->isChecked());
    EXPECT_DOUBLE_EQ(credito->value(), 100.5);
    EXPECT_EQ(alta->date(), QDate(2024, 3, 1));
    // A combo box selects its first item when one is added, so a NULL Tipo has to clear the
    // selection, or the row would seem to be Mayoreo.
    EXPECT_EQ(tipo->currentIndex(), -1);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Clave"));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
    EXPECT_EQ(grid->model()->index(2, 1).data().toString(), QStringLiteral("Ñoño"));

    ds.next();
    EXPECT_EQ(nombre->text(), QStringLiteral("Beto"));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(ds.state(), DatasetState::Browse) << "showing a row is no edit";

    nombre->setFocus();
    // Selected text is replaced by the first key; without this the keys would be added to Beto.
    nombre->selectAll();
    typeText(nombre, QStringLiteral("Roberto"));
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    activo->click();
    // The item's data is what gets stored, so choosing Menudeo writes N.
    tipo->setCurrentIndex(1);
    ds.post();
    EXPECT_EQ(stored(2, "Nombre"), QStringLiteral("Roberto"));
    EXPECT_EQ(stored(2, "Activo"), QStringLiteral("0"));
    EXPECT_EQ(stored(2, "Tipo"), QStringLiteral("N"));
    EXPECT_EQ(stored(2, "Credito"), QStringLiteral("100.5")) << "untouched controls write nothing";
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("Roberto"));

    // Selecting a row of the grid moves the dataset.
    grid->selectionModel()->setCurrentIndex(grid->model()->index(2, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(ds.currentRow(), 2);
    EXPECT_EQ(nombre->text(), QStringLiteral("Ñoño"));

    ds.append();
    EXPECT_EQ(nombre->text(), QString());
    // Alta is NULL in the new row, so the control goes to the date that stands for it.
    EXPECT_EQ(alta->date(), alta->minimumDate());
    typeText(nombre, QStringLiteral("Elsa"));
    notas->setPlainText(QStringLiteral("nueva"));
    ds.post();
    EXPECT_EQ(stored(4, "Notas"), QStringLiteral("nueva"));
    EXPECT_EQ(stored(4, "Alta"), QString()) << "the empty date stays NULL";
    EXPECT_EQ(grid->model()->rowCount(), 4);
}

// A screen's dataset member goes before its widgets: the window then closes with its grid still
// asking for rows and headings, and a control may still be typed into. None of it reaches the
// dataset that is gone.
TEST_F(Datasets, ControlsAndGridsThatOutliveTheDatasetReachNothing)
{
    QWidget window;
    auto* nombre = new QLineEdit(&window);
    auto* grid = new QTableView(&window);
    ui::DataBinder binder(*clientes);
    binder.bind(nombre, QStringLiteral("Nombre"));
    binder.bindEditableGrid(grid, {QStringLiteral("Id"), QStringLiteral("Nombre")});
    window.show();
    ASSERT_EQ(grid->model()->rowCount(), 3);

    // The binder and both widgets are still alive here, with the grid's model still installed;
    // each must answer as if empty rather than follow a reference to the destroyed dataset.
    clientes.reset();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->model()->columnCount(), 0);
    EXPECT_FALSE(grid->model()->headerData(1, Qt::Horizontal).isValid());
    typeText(nombre, QStringLiteral("x"));
    window.close();
}

TEST_F(Datasets, BinderRefusesAnEditThatCannotStartWithAMessage)
{
    // Opened without an update table, so the first key cannot start an edit.
    Dataset ds(cnn);
    ds.setSql(QStringLiteral("SELECT Nombre FROM Cliente ORDER BY Id"));
    ds.open();
    QWidget window;
    auto* nombre = new QLineEdit(&window);
    ui::DataBinder binder(ds);
    binder.bind(nombre, QStringLiteral("Nombre"));
    window.show();
    test::DialogScript script;
    // The expectation is set before typing because the message comes up while the key is still
    // being handled.
    script.expectMessage(QStringLiteral("El conjunto de datos es de sólo lectura."));
    typeText(nombre, QStringLiteral("x"));
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    // The refused letter is taken back, so the control shows the row's value again.
    EXPECT_EQ(nombre->text(), QStringLiteral("Ana"));
}

} // namespace
