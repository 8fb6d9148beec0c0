#pragma once

#include "platform/db/Dataset.h"

#include <QAbstractTableModel>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

class QTableView;

namespace zant::db {

// The rows of a dataset for a grid, one column per field (all of them unless chosen). The row
// being edited shows its edit values, and a row being appended shows after the last one. Cells
// of the editable fields are edited in place: the dataset moves to the row (posting the one it
// leaves) and enters edit; the row is written when the dataset posts it.
class DatasetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    DatasetTableModel(Dataset& dataset, const QStringList& fields, const QStringList& captions,
                      QObject* parent = nullptr, const QStringList& editableFields = {});

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The grid row of the dataset's current row: the appended one while inserting.
    int currentGridRow() const;

private:
    void reset();
    void followState();
    QString fieldOf(int column) const;

    Dataset& dataset_;
    QStringList chosenFields_;
    QStringList captions_;
    QStringList editableFields_;
    QList<int> columns_; // dataset field index of each grid column
    bool appendedRowShown_ = false;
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
    explicit DataBinder(Dataset& dataset, QObject* parent = nullptr);

    // Throws DbError for a control of another kind.
    void bind(QWidget* control, const QString& field);
    // Read-only unless editable fields are named (see DatasetTableModel).
    void bindGrid(QTableView* grid, const QStringList& fields = {}, const QStringList& captions = {},
                  const QStringList& editableFields = {});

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

    Dataset& dataset_;
    std::vector<Binding> bindings_;
    std::vector<QPointer<QTableView>> grids_;
    bool showing_ = false;
};

} // namespace zant::db
