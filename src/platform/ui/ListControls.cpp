/*
 * Builds and fills the widgets of list windows: button bars, a tool panel, grids and combo boxes.
 * The functions keep no state of their own; what must outlast a call lives in the widgets or in
 * connections made on them. Both filling functions replace the old contents and read the query by
 * position, so the order of the SELECT's columns matters.
 */
#include "platform/ui/ListControls.h"

#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>

namespace zant::ui {

SlidingPanel* toolPanel(QWidget* parent, const QList<QPushButton*>& buttons)
{
    SlidingPanel::Look look;
    look.grip = SlidingPanel::Grip::Lines;
    look.margins.reset();
    look.spacing.reset();
    look.gap.reset();
    look.expanded = false;
    look.toolsName = QStringLiteral("SvProdTools");
    look.handleName = QStringLiteral("LblSvProdTools");
    auto* panel = new SlidingPanel({}, SlidingPanel::Handle::Above, look, parent);
    for (QPushButton* button : buttons)
        panel->addTool(button);
    return panel;
}

QHBoxLayout* addDeleteBar(QWidget* parent, QPushButton*& add, QPushButton*& remove)
{
    // Created without a parent: the caller has to put it into a layout, which then takes it over.
    auto* bar = new QHBoxLayout;
    add = pushButton(parent, QStringLiteral("BtnAgregar"), QStringLiteral("Agregar"));
    remove = pushButton(parent, QStringLiteral("BtnBorrar"), QStringLiteral("Borrar"));
    bar->addWidget(add);
    bar->addWidget(remove);
    bar->addStretch(1);
    return bar;
}

void keepColumnWidths(QTableView* grid, const QMap<int, int>& widths)
{
    // Captures by copy, because the connections below run it after this call has returned.
    const auto apply = [grid, widths] {
        QHeaderView* header = grid->horizontalHeader();
        const int columns = grid->model() ? grid->model()->columnCount() : 0;
        for (int c = 0; c < columns; ++c) {
            // A column missing from the map keeps its present size. With a title that needs 80, a
            // width of 50 becomes 80 and 120 stays.
            const int width = widths.value(c, header->sectionSize(c));
            grid->setColumnWidth(c, std::max(width, header->sectionSizeHint(c)));
        }
    };
    apply();
    // Only the model set at this moment is watched, so the grid needs its model before the call.
    if (QAbstractItemModel* model = grid->model()) {
        QObject::connect(model, &QAbstractItemModel::modelReset, grid, apply);
        QObject::connect(model, &QAbstractItemModel::headerDataChanged, grid, apply);
    }
}

void fillIdList(QComboBox* list, const QSqlDatabase& cnn, const QString& sql, const QVariantMap& params)
{
    list->clear();
    QSqlQuery q = db::exec(cnn, sql, params);
    while (q.next())
        list->addItem(q.value(1).toString(), q.value(0));
    // Adding to an empty combo box selects its first item, so the choice is cleared last.
    list->setCurrentIndex(-1);
}

void fillReadOnlyGrid(QTableWidget* grid, QSqlQuery& rows, const QList<int>& money)
{
    grid->setRowCount(0);
    const int columns = grid->columnCount();
    while (rows.next()) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        for (int c = 0; c < columns; ++c) {
            const QVariant value = rows.value(c);
            // A NULL in a money column converts to 0 and is formatted as that amount.
            auto* cell = new QTableWidgetItem(money.contains(c) ? text::FormatMoney(value.toDouble()) : value.toString());
            if (money.contains(c))
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(row, c, cell);
        }
    }
}

} // namespace zant::ui
