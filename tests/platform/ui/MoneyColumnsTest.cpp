/*
 * Checks how a bound grid displays a column marked as money while its edit value stays a plain
 * number. The fixture opens a database, fills a small table and opens a dataset over it; a test
 * then binds a grid to that dataset, marks a column and reads the grid's model role by role.
 * Binding has to come before marking, and the last test checks that marking an unbound grid is
 * refused.
 */
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/ui/DataBinder.h"
#include "support/InstallationFixture.h"

#include <QTableView>

#include <gtest/gtest.h>

using namespace zant;

namespace {

class MoneyColumns : public test::InstallationFixture
{
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        cnn = installation().openMain();
        db::exec(cnn, QStringLiteral("CREATE TABLE Precios (Id INTEGER PRIMARY KEY, Precio REAL, Piezas REAL)"));
        // Row 1 holds 24.5 in both Precio and Piezas, so a marked and an unmarked column can be
        // compared on the same value. 0.125 is exact in binary, a true tie between 0.12 and 0.13.
        db::exec(cnn, QStringLiteral("INSERT INTO Precios (Id, Precio, Piezas) VALUES "
                                     "(1, 24.5, 24.5), (2, 1234.5, 2), (3, -3, 1), (4, NULL, 0), (5, 0.125, 0)"));
        precios = std::make_unique<db::Dataset>(cnn);
        precios->setSql(QStringLiteral("SELECT Id, Precio, Piezas FROM Precios ORDER BY Id"));
        precios->setUpdateTable(QStringLiteral("Precios"), {QStringLiteral("Id")});
        precios->open();
    }

    // Declared before precios, so the dataset is destroyed while this connection object still
    // exists.
    QSqlDatabase cnn;
    std::unique_ptr<db::Dataset> precios;
};

TEST_F(MoneyColumns, ShowTheSystemsMoneyFormatAndEditThePlainNumber)
{
    QTableView grid;
    ui::DataBinder binder(*precios);
    binder.bindEditableGrid(&grid);
    // Named as the query names them, whatever the case.
    ui::DataBinder::setMoneyFields(&grid, {QStringLiteral("precio")});
    const QAbstractItemModel& model = *grid.model();

    const struct
    {
        int row;
        const char* shown;
        const char* edited;
    } cases[] = {
        {0, "$24.50", "24.5"}, {1, "$1,234.50", "1234.5"}, {2, "-$3.00", "-3"},
        {3, "", ""}, // no price is not $0.00
        {4, "$0.13", "0.125"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Column 1 is Precio: the model's columns follow the SELECT list.
        const QModelIndex precio = model.index(c.row, 1);
        EXPECT_EQ(model.data(precio, Qt::DisplayRole).toString(), QLatin1String(c.shown));
        EXPECT_EQ(model.data(precio, Qt::EditRole).toString(), QLatin1String(c.edited));
        EXPECT_EQ(model.data(precio, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    }
    // The other columns stay as they were.
    EXPECT_EQ(model.data(model.index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("24.5"));
    // An invalid variant means the model sets no alignment of its own here.
    EXPECT_FALSE(model.data(model.index(0, 2), Qt::TextAlignmentRole).isValid());

    // The row being edited shows its typed value as money too.
    ASSERT_TRUE(grid.model()->setData(model.index(0, 1), QStringLiteral("26"), Qt::EditRole));
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("$26.00"));
    EXPECT_EQ(model.data(model.index(0, 1), Qt::EditRole).toString(), QStringLiteral("26"));
}

TEST_F(MoneyColumns, AGridThatIsNotBoundIsRefused)
{
    QTableView grid;
    EXPECT_THROW(ui::DataBinder::setMoneyFields(&grid, {QStringLiteral("Precio")}), std::exception);
}

} // namespace
