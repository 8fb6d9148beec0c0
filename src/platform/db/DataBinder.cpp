/*
 * Ties form controls and table views to a Dataset, so that they follow its current record and the
 * user's input reaches it. Values flow out when the dataset signals a reset, a scroll or a state
 * change: showCurrent fills the bound controls, while grids read their rows through a
 * DatasetTableModel. Values flow back in two steps: userChanged starts an edit and marks the
 * control, and writeChanged copies the marked controls when the dataset announces a post. Cell
 * edits in a grid skip the marking and go to the dataset through setData. The flag showing_ is
 * raised while the binder itself changes controls or selections, so that the resulting signals are
 * not taken for user input.
 */
#include "platform/db/DataBinder.h"

#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/ui/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>

namespace zant::db {

namespace {

// One item with data is enough to make the combo a code list. show and valueOf both ask this, so a
// combo is read back in the way it was filled.
bool comboHasData(const QComboBox* combo)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).isValid())
            return true;
    }
    return false;
}

// A date edit has no empty state, so its minimum date stands for null, but only when a special
// value text is set. Without that text the minimum date is an ordinary date.
bool dateIsNull(const QDateEdit* edit)
{
    return edit->date() == edit->minimumDate() && !edit->specialValueText().isEmpty();
}

void show(QWidget* control, const Field& field)
{
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setText(field.asString());
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
        text->setPlainText(field.asString());
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->setPlainText(field.asString());
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        check->setChecked(field.asBoolean());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Items are matched by their data, compared as text, so an item and a field of different
        // types can still match. The first match wins; a null field or an unknown code leaves
        // index -1, no selection.
        if (comboHasData(combo)) {
            int found = -1;
            for (int i = 0; i < combo->count() && found < 0 && !field.isNull(); ++i) {
                if (Field(combo->itemData(i)).asString() == field.asString())
                    found = i;
            }
            combo->setCurrentIndex(found);
        } else if (combo->isEditable()) {
            combo->setCurrentText(field.asString());
        } else {
            // findText gives -1 for a text that is not in the list, which clears the selection.
            combo->setCurrentIndex(combo->findText(field.asString()));
        }
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        // The spin box clamps to its own range, so what it shows can differ from the stored value;
        // writeChanged leaves such a control alone until the user changes it.
        spin->setValue(static_cast<int>(field.asInteger()));
    } else if (auto* decimal = qobject_cast<QDoubleSpinBox*>(control)) {
        decimal->setValue(field.asFloat());
    } else if (auto* date = qobject_cast<QDateEdit*>(control)) {
        date->setDate(field.isNull() ? date->minimumDate() : field.asDateTime().date());
    }
}

// The inverse of show, with the same order of cases. A combo with data yields the data of the
// chosen item, not its text, and null when nothing is chosen.
QVariant valueOf(QWidget* control)
{
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->text();
    if (auto* text = qobject_cast<QTextEdit*>(control))
        return text->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return dbBool(check->isChecked());
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (comboHasData(combo))
            return combo->currentIndex() < 0 ? QVariant() : combo->currentData();
        return combo->currentText();
    }
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return spin->value();
    if (auto* decimal = qobject_cast<QDoubleSpinBox*>(control))
        return decimal->value();
    if (auto* date = qobject_cast<QDateEdit*>(control))
        return dateIsNull(date) ? QVariant() : dbDate(date->date());
    return {};
}

} // namespace

DatasetTableModel::DatasetTableModel(Dataset& dataset, const QStringList& fields,
                                     const QStringList& captions, QObject* parent,
                                     const QStringList& editableFields)
    : QAbstractTableModel(parent)
    , dataset_(dataset)
    , chosenFields_(fields)
    , captions_(captions)
    , editableFields_(editableFields)
{
    // Qt calls slots in the order they were connected, so whatever must see the model up to date
    // has to connect to the dataset after this constructor has run.
    connect(&dataset_, &Dataset::rowsReset, this, &DatasetTableModel::reset);
    // Entering or leaving an append adds or takes away its row; an edit shows its values.
    connect(&dataset_, &Dataset::stateChanged, this, &DatasetTableModel::followState);
    reset();
}

void DatasetTableModel::followState()
{
    // appendedRowShown_ holds what the views were last told. Going from Insert to Browse changes
    // the row count and needs a full reset; going from Edit to Browse keeps it, so repainting the
    // cells is enough and the selection survives.
    if ((dataset_.state() == DatasetState::Insert) != appendedRowShown_) {
        reset();
        return;
    }
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Turns the chosen field names into dataset column numbers, which the other methods look up by
// grid column. No chosen fields means all of the dataset's fields; an inactive dataset gives no
// columns. Throws DbError for an unknown name, with the old columns still in place.
void DatasetTableModel::reset()
{
    // Worked out before the reset begins: a missing field must not leave the views mid-reset.
    QList<int> columns;
    if (dataset_.isActive()) {
        const QStringList fields = chosenFields_.isEmpty() ? dataset_.fieldNames() : chosenFields_;
        for (const QString& field : fields) {
            const int index = dataset_.fieldIndex(field);
            if (index < 0)
                throw DbError(QStringLiteral("No se encontró el campo %1.").arg(field));
            columns << index;
        }
    }
    beginResetModel();
    columns_ = std::move(columns);
    appendedRowShown_ = dataset_.state() == DatasetState::Insert;
    endResetModel();
}

// The appended row sits after the stored ones: with 3 records an insert is grid row 3 and rowCount
// gives 4, while outside an insert the grid row is the dataset's own current row.
int DatasetTableModel::currentGridRow() const
{
    return dataset_.state() == DatasetState::Insert ? dataset_.recordCount() : dataset_.currentRow();
}

// An unknown column becomes -1, for which value() returns an empty name instead of failing.
QString DatasetTableModel::fieldOf(int column) const
{
    return dataset_.fieldNames().value(columns_.value(column, -1));
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent has none.
    if (parent.isValid())
        return 0;
    return dataset_.recordCount() + (dataset_.state() == DatasetState::Insert ? 1 : 0);
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // The row being edited is read through the current record's fields, not by row number. For an
    // appended row the number equals recordCount, so there is no stored row to read.
    if (dataset_.isEditing() && index.row() == currentGridRow())
        return dataset_.fieldByName(fieldOf(index.column())).asString();
    return Field(dataset_.value(index.row(), columns_.value(index.column(), -1))).asString();
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Captions go by position; columns beyond the end of the list fall back to their field name.
    if (section < captions_.size())
        return captions_[section];
    return dataset_.fieldNames().value(columns_.value(section, -1));
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && editableFields_.contains(fieldOf(index.column()), Qt::CaseInsensitive))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Writes a cell into the dataset, first moving to its row and starting an edit where needed. The
// value goes into the open edit; nothing is posted here for this cell.
bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString field = fieldOf(index.column());
    bool written = false;
    ui::guard(nullptr, [&] {
        if (index.row() != currentGridRow())
            dataset_.moveTo(index.row());
        if (!dataset_.isEditing())
            dataset_.edit();
        dataset_.setFieldValue(field, value);
        // Reached only when the move, the edit and the assignment have all returned without
        // throwing, so a refused change is reported to the view as false.
        written = true;
    });
    if (written)
        emit dataChanged(index, index);
    return written;
}

DataBinder::DataBinder(Dataset& dataset, QObject* parent)
    : QObject(parent)
    , dataset_(dataset)
{
    connect(&dataset_, &Dataset::rowsReset, this, &DataBinder::showCurrent);
    connect(&dataset_, &Dataset::scrolled, this, &DataBinder::showCurrent);
    connect(&dataset_, &Dataset::aboutToPost, this, &DataBinder::writeChanged);
    // Entering Edit must not refresh the controls: userChanged calls edit() after the user has
    // typed, and showCurrent would put the old value back over the new text and drop the marks.
    connect(&dataset_, &Dataset::stateChanged, this, [this] {
        if (dataset_.state() != DatasetState::Edit)
            showCurrent();
    });
}

// Connects the control's change signal to userChanged, then shows the field if the dataset is
// active. Apart from textEdited, these signals also fire when code sets the value, which is why
// showing_ is needed. A null or unsupported control throws DbError before any binding is stored.
void DataBinder::bind(QWidget* control, const QString& field)
{
    auto changed = [this, control] { userChanged(control); };
    if (auto* line = qobject_cast<QLineEdit*>(control))
        connect(line, &QLineEdit::textEdited, this, changed);
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        connect(text, &QTextEdit::textChanged, this, changed);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        connect(plain, &QPlainTextEdit::textChanged, this, changed);
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        connect(check, &QCheckBox::toggled, this, changed);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        connect(combo, &QComboBox::currentTextChanged, this, changed);
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        connect(spin, &QSpinBox::valueChanged, this, changed);
    else if (auto* decimal = qobject_cast<QDoubleSpinBox*>(control))
        connect(decimal, &QDoubleSpinBox::valueChanged, this, changed);
    else if (auto* date = qobject_cast<QDateEdit*>(control))
        connect(date, &QDateEdit::dateChanged, this, changed);
    else
        throw DbError(QStringLiteral("No se puede enlazar el control %1 a un campo.")
                          .arg(control ? control->objectName() : QString()));
    bindings_.push_back({control, field, false});
    if (dataset_.isActive()) {
        const bool wasShowing = std::exchange(showing_, true);
        show(control, dataset_.fieldByName(field));
        showing_ = wasShowing;
    }
}

void DataBinder::bindGrid(QTableView* grid, const QStringList& fields, const QStringList& captions,
                          const QStringList& editableFields)
{
    // The grid is the model's parent, so the model is deleted along with it.
    auto* model = new DatasetTableModel(dataset_, fields, captions, grid, editableFields);
    grid->setModel(model);
    grid->setSelectionBehavior(editableFields.isEmpty() ? QAbstractItemView::SelectRows
                                                        : QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(editableFields.isEmpty()
                              ? QAbstractItemView::NoEditTriggers
                              : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::AnyKeyPressed);
    // setModel gives the grid a new selection model, so this connection has to come after it and
    // would not follow a later change of model.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, grid, model](const QModelIndex& current) {
                // Ignores selections made by the binder itself, the row already current, and the
                // appended row, which has no record to move to: with 3 records, row 3 is skipped.
                if (showing_ || !current.isValid() || current.row() == model->currentGridRow()
                    || current.row() >= dataset_.recordCount())
                    return;
                // A row that cannot be posted keeps the grid on it.
                ui::guard(grid->window(), [&] { dataset_.moveTo(current.row()); });
                if (dataset_.currentRow() != current.row())
                    selectCurrentInGrids();
            });
    // After the model has followed the dataset, so that its reset does not take the selection.
    connect(&dataset_, &Dataset::rowsReset, grid, [this] { selectCurrentInGrids(); });
    connect(&dataset_, &Dataset::stateChanged, grid, [this] { selectCurrentInGrids(); });
    grids_.emplace_back(grid);
    selectCurrentInGrids();
}

// Refills the controls and clears their marks, so input not yet written to the dataset is dropped.
// An inactive dataset shows empty fields.
void DataBinder::showCurrent()
{
    // The previous value is restored at the end rather than false, because calls nest:
    // selectCurrentInGrids runs inside showCurrent and must not lower the flag for it.
    const bool wasShowing = std::exchange(showing_, true);
    for (Binding& binding : bindings_) {
        binding.changed = false;
        if (binding.control)
            show(binding.control, dataset_.isActive() ? dataset_.fieldByName(binding.field) : Field());
    }
    selectCurrentInGrids();
    showing_ = wasShowing;
}

void DataBinder::selectCurrentInGrids()
{
    const bool wasShowing = std::exchange(showing_, true);
    for (const QPointer<QTableView>& grid : grids_) {
        if (!grid || !grid->model())
            continue;
        auto* model = qobject_cast<DatasetTableModel*>(grid->model());
        const int row = model ? model->currentGridRow() : dataset_.currentRow();
        // An editable grid keeps the column the user is in.
        const int column = qMax(0, grid->currentIndex().column());
        const QModelIndex index = grid->model()->index(row, column);
        // The index is invalid when the row is outside the model, as with no rows at all; the
        // selection is then cleared.
        if (index.isValid())
            grid->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect
                           | (grid->selectionBehavior() == QAbstractItemView::SelectRows
                                  ? QItemSelectionModel::Rows
                                  : QItemSelectionModel::NoUpdate));
        else
            grid->selectionModel()->clear();
    }
    showing_ = wasShowing;
}

void DataBinder::userChanged(QWidget* control)
{
    if (showing_ || !dataset_.isActive())
        return;
    if (dataset_.state() == DatasetState::Browse) {
        bool editing = false;
        ui::guard(control->window(), [&] {
            dataset_.edit();
            editing = true;
        });
        // The edit was refused, so the control goes back to the dataset's value instead of keeping
        // text that would never be written.
        if (!editing) {
            showCurrent();
            return;
        }
    }
    for (Binding& binding : bindings_) {
        if (binding.control == control)
            binding.changed = true;
    }
}

// Writes only marked controls, since a control may not show its field exactly: a stored 250 in a
// spin box limited to 99 shows 99, and writing it back unasked would change the record.
void DataBinder::writeChanged()
{
    for (const Binding& binding : bindings_) {
        if (binding.changed && binding.control)
            dataset_.setFieldValue(binding.field, valueOf(binding.control));
    }
}

} // namespace zant::db
