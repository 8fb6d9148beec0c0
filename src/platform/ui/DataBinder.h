#pragma once

#include "platform/db/Dataset.h"

#include <QAbstractTableModel>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

class QTableView;

namespace zant::ui {

// The rows of a dataset for a grid, one column per field (all of them unless chosen), read-only
// unless made editable. An editable grid shows the row being edited with its edited values and,
// while a row is appended, one more row at the end; a typed cell puts the dataset in edit on that
// row. A value typed into a numeric field must be a number (an empty cell is NULL).
class DatasetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    DatasetTableModel(db::Dataset& dataset, const QStringList& fields, const QStringList& captions,
                      QObject* parent = nullptr);

    // `owner` shows the errors of a typed value.
    void setEditable(QWidget* owner, const QStringList& readOnlyFields = {});
    // These fields show as money, the system's one money format (text::FormatMoney: "$1,234.50"),
    // aligned right; a typed cell still edits the plain number.
    void setMoneyFields(const QStringList& fields);
    // The grid row of the dataset's current row (the appended one while inserting); -1: none.
    int currentGridRow() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void reset();
    void stateChanged();
    // The dataset's rows, with the one being appended.
    int liveRowCount() const;
    int editingRow() const;
    QVariant typed(int column, const QVariant& value) const;

    db::Dataset& dataset_;
    QStringList chosenFields_;
    QStringList captions_;
    QList<int> columns_; // dataset field index of each grid column
    QPointer<QWidget> owner_;
    bool editable_ = false;
    QStringList readOnly_;
    QStringList money_;
    int rows_ = 0;
    bool datasetGone_ = false;
};

// Binds controls to the fields of a dataset: each shows its field's value of the current row;
// a change by the user puts the dataset in edit, and the changed controls write their values
// when the row is posted. Supported controls: QLineEdit, QTextEdit, QPlainTextEdit, QCheckBox,
// QComboBox (item data when the items carry it, else the text), QSpinBox, QDoubleSpinBox,
// QDateEdit (its minimum date, shown as its special value text, stands for NULL). A grid
// follows the current row and moves it when the user selects another.
class DataBinder : public QObject
{
    Q_OBJECT

public:
    explicit DataBinder(db::Dataset& dataset, QObject* parent = nullptr);

    // Throws db::DbError for a control of another kind.
    void bind(QWidget* control, const QString& field);
    void bindGrid(QTableView* grid, const QStringList& fields = {}, const QStringList& captions = {});
    // A grid whose cells are typed into (the catalogues kept in a grid). Moving to another row
    // posts the edited one; a failed post shows its error and keeps the grid on the row.
    void bindEditableGrid(QTableView* grid, const QStringList& fields = {},
                          const QStringList& captions = {}, const QStringList& readOnlyFields = {});

    // Money columns of a bound grid (DatasetTableModel::setMoneyFields); the grid must be bound.
    static void setMoneyFields(QTableView* grid, const QStringList& fields);

    // Shows the current row in every bound control.
    void showCurrent();

private:
    struct Binding
    {
        QPointer<QWidget> control;
        QString field;
        bool changed = false;
    };

    void userChanged(QWidget* control);
    void writeChanged();
    void selectCurrentInGrids();
    DatasetTableModel* attachGrid(QTableView* grid, const QStringList& fields, const QStringList& captions);

    db::Dataset& dataset_;
    std::vector<Binding> bindings_;
    std::vector<QPointer<QTableView>> grids_;
    bool showing_ = false;
    bool datasetGone_ = false;
};

} // namespace zant::ui
