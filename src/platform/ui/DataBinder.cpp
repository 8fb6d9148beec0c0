/*
 * Keeps widgets and grids in step with the current row of a db::Dataset, in both directions.
 * Dataset signals drive the reading side: the controls are filled from the row's fields, then the
 * grids are moved to that row. On the writing side, a user change opens an edit and only marks its
 * binding; the marked values reach the dataset when it announces a post. The grid model keeps no
 * cell values, just the column mapping and the row count its views were told of, and takes the
 * rest from the dataset. While the binder itself fills widgets it raises showing_, so the signals
 * this causes are not mistaken for user input. The dataset is held by reference, and datasetGone_
 * bars access to it once it is destroyed.
 */
#include "platform/ui/DataBinder.h"

#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/text/Delphi.h"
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

namespace zant::ui {

namespace {

// One item with valid data puts the whole combo in data mode, for showing as well as for reading
// back. A combo without items counts as text mode.
bool comboHasData(const QComboBox* combo)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).isValid())
            return true;
    }
    return false;
}

// The minimum date means NULL only when a special value text is set; without one it is an ordinary
// date and is stored as such.
bool dateIsNull(const QDateEdit* edit)
{
    return edit->date() == edit->minimumDate() && !edit->specialValueText().isEmpty();
}

// Several of these setters emit the same change signals as the user's typing, so callers raise
// showing_ first.
void show(QWidget* control, const db::Field& field)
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
        if (comboHasData(combo)) {
            // Both sides go through the same conversion to text, so the item data and the field
            // need not share a type. A NULL field skips the loop and leaves -1, which clears the
            // selection; the first match wins when items repeat a value.
            int found = -1;
            for (int i = 0; i < combo->count() && found < 0 && !field.isNull(); ++i) {
                if (db::Field(combo->itemData(i)).asString() == field.asString())
                    found = i;
            }
            combo->setCurrentIndex(found);
        } else if (combo->isEditable()) {
            combo->setCurrentText(field.asString());
        } else {
            // findText answers -1 for a text that is not in the list, so the combo then shows no
            // selection rather than the previous row's item.
            combo->setCurrentIndex(combo->findText(field.asString()));
        }
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        spin->setValue(static_cast<int>(field.asInteger()));
    } else if (auto* decimal = qobject_cast<QDoubleSpinBox*>(control)) {
        decimal->setValue(field.asFloat());
    } else if (auto* date = qobject_cast<QDateEdit*>(control)) {
        // NULL becomes the minimum date, which dateIsNull turns back into NULL on the way out.
        date->setDate(field.isNull() ? date->minimumDate() : field.asDateTime().date());
    }
}

// The reverse of show: the combo and date cases must use the same tests as there, or a value would
// not come back as it was shown.
QVariant valueOf(QWidget* control)
{
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->text();
    if (auto* text = qobject_cast<QTextEdit*>(control))
        return text->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return db::dbBool(check->isChecked());
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // No selection gives an invalid QVariant, the counterpart of the -1 that show sets for
        // NULL.
        if (comboHasData(combo))
            return combo->currentIndex() < 0 ? QVariant() : combo->currentData();
        return combo->currentText();
    }
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return spin->value();
    if (auto* decimal = qobject_cast<QDoubleSpinBox*>(control))
        return decimal->value();
    if (auto* date = qobject_cast<QDateEdit*>(control))
        return dateIsNull(date) ? QVariant() : db::dbDate(date->date());
    return {};
}

} // namespace

DatasetTableModel::DatasetTableModel(db::Dataset& dataset, const QStringList& fields,
                                     const QStringList& captions, QObject* parent)
    : QAbstractTableModel(parent)
    , dataset_(dataset)
    , chosenFields_(fields)
    , captions_(captions)
{
    connect(&dataset_, &db::Dataset::rowsReset, this, &DatasetTableModel::reset);
    connect(&dataset_, &db::Dataset::stateChanged, this, &DatasetTableModel::stateChanged);
    // A screen's dataset member goes before its widgets do, and a grid closing with the window
    // still asks for its rows and headings: from then on the model is empty.
    connect(&dataset_, &QObject::destroyed, this, [this] {
        // The flag goes up before the reset, because views ask for rows and headings again in
        // response to it. By the time destroyed is emitted only the QObject part of the dataset is
        // left, so none of its own methods may be called.
        datasetGone_ = true;
        beginResetModel();
        columns_.clear();
        rows_ = 0;
        endResetModel();
    });
    // Throws db::DbError if the dataset is already open and lacks one of the chosen fields.
    reset();
}

void DatasetTableModel::setEditable(QWidget* owner, const QStringList& readOnlyFields)
{
    owner_ = owner;
    editable_ = true;
    readOnly_ = readOnlyFields;
    // From here on rowCount answers rows_ instead of the live count, so the views must start again
    // from a fresh figure, which includes the appended row if an insert is already under way.
    reset();
}

// The row whose values come from the edit in progress. With 5 stored records an insert is grid row
// 5, one past the last; while browsing there is none.
int DatasetTableModel::editingRow() const
{
    if (datasetGone_)
        return -1;
    switch (dataset_.state()) {
    case db::DatasetState::Insert:
        return dataset_.recordCount();
    case db::DatasetState::Edit:
        return dataset_.currentRow();
    default:
        return -1;
    }
}

// Unlike editingRow, this also gives a row while browsing, which is what the grid selection
// follows.
int DatasetTableModel::currentGridRow() const
{
    if (datasetGone_)
        return -1;
    return dataset_.state() == db::DatasetState::Insert ? dataset_.recordCount() : dataset_.currentRow();
}

void DatasetTableModel::stateChanged()
{
    if (!editable_)
        return;
    // Compares the live count with the one last announced. With 5 records, starting an insert
    // gives 6 against 5 and announces row 5 as inserted; cancelling it gives 5 against 6 and
    // announces row 5 as removed. rows_ changes between the begin and end calls because rowCount
    // returns it.
    const int rows = liveRowCount();
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    // The edited row switches between its stored and edited values when the state changes, so the
    // cells are read again even if the count stayed the same.
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

void DatasetTableModel::reset()
{
    // Worked out before the reset begins: a missing field must not leave the views mid-reset.
    QList<int> columns;
    if (dataset_.isActive()) {
        // Field positions are looked up again at each reset, since reopening the dataset may bring
        // its fields in another order.
        const QStringList fields = chosenFields_.isEmpty() ? dataset_.fieldNames() : chosenFields_;
        for (const QString& field : fields) {
            const int index = dataset_.fieldIndex(field);
            if (index < 0)
                throw db::DbError(QStringLiteral("No se encontró el campo %1.").arg(field));
            columns << index;
        }
    }
    beginResetModel();
    columns_ = std::move(columns);
    rows_ = liveRowCount();
    endResetModel();
}

int DatasetTableModel::liveRowCount() const
{
    if (datasetGone_)
        return 0;
    return dataset_.recordCount() + (editable_ && dataset_.state() == db::DatasetState::Insert ? 1 : 0);
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || datasetGone_)
        return 0;
    // An editable grid's rows as the views have been told of them: the appended row exists for
    // them once its insertion is announced, not as soon as the dataset starts the insert.
    return editable_ ? rows_ : liveRowCount();
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

void DatasetTableModel::setMoneyFields(const QStringList& fields)
{
    money_ = fields;
    // An empty table has no valid corner cells to announce.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || datasetGone_)
        return {};
    const int column = columns_.value(index.column(), -1);
    const bool money = column >= 0 && money_.contains(dataset_.fieldNames().at(column), Qt::CaseInsensitive);
    if (role == Qt::TextAlignmentRole && money)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // The edited row is read through fieldByName, which holds the values not posted yet. This also
    // covers the appended row, whose number equals recordCount and so has no stored record behind
    // it.
    const db::Field field = editable_ && index.row() == editingRow() && column >= 0
                                ? dataset_.fieldByName(dataset_.fieldNames().at(column))
                                : db::Field(dataset_.value(index.row(), column));
    bool number = false;
    const double value = field.value().toDouble(&number);
    // Only the display role is formatted; the editor receives the plain text. NULL and values that
    // are not numbers keep their ordinary text.
    if (role == Qt::DisplayRole && money && !field.isNull() && number)
        return text::FormatMoney(value);
    return field.asString();
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (datasetGone_)
        return flags;
    // setData asks for these flags too, so a read-only field also refuses writes made by code
    // through the model.
    const QString field = dataset_.fieldNames().value(columns_.value(index.column(), -1));
    if (editable_ && index.isValid() && !readOnly_.contains(field, Qt::CaseInsensitive))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// The typed text as the field's type wants it; a text that is not a number raises the conversion
// error, so the field keeps its value.
QVariant DatasetTableModel::typed(int column, const QVariant& value) const
{
    const QString text = value.toString();
    const QMetaType type = dataset_.fieldType(dataset_.fieldNames().at(column));
    // Blank text means NULL only for the numeric types; a field of another type stores the text as
    // typed, even when empty.
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return text.trimmed().isEmpty() ? QVariant() : QVariant(text::StrToInt64(text.trimmed()));
    case QMetaType::Double:
        return text.trimmed().isEmpty() ? QVariant() : QVariant(text::StrToFloat(text));
    default:
        return text;
    }
}

bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!editable_ || !index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int column = columns_.value(index.column(), -1);
    if (column < 0)
        return false;
    bool written = false;
    ui::guard(owner_, [&] {
        // Converted before anything else, so a text that is not a number fails without moving the
        // dataset or opening an edit.
        const QVariant stored = typed(column, value);
        // Typing in another row first moves the dataset there, which posts a pending edit. A row
        // past the stored records, or a move that did not arrive, ends the lambda with written
        // still false, so the value cannot land on the wrong row.
        if (index.row() != editingRow()) {
            if (index.row() >= dataset_.recordCount())
                return;
            dataset_.moveTo(index.row());
            if (dataset_.currentRow() != index.row())
                return;
            dataset_.edit();
        }
        dataset_.setFieldValue(dataset_.fieldNames().at(column), stored);
        written = true;
    });
    if (written)
        emit dataChanged(index, index);
    return written;
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Captions go by position and may be fewer than the columns: with 2 captions for 4 columns,
    // the last two show their field names. They need no dataset, so they are tested before
    // datasetGone_.
    if (section < captions_.size())
        return captions_[section];
    if (datasetGone_)
        return {};
    return dataset_.fieldNames().value(columns_.value(section, -1));
}

DataBinder::DataBinder(db::Dataset& dataset, QObject* parent)
    : QObject(parent)
    , dataset_(dataset)
{
    connect(&dataset_, &db::Dataset::rowsReset, this, &DataBinder::showCurrent);
    connect(&dataset_, &db::Dataset::scrolled, this, &DataBinder::showCurrent);
    connect(&dataset_, &db::Dataset::aboutToPost, this, &DataBinder::writeChanged);
    // Entering Edit is left out because it is usually the user's first keystroke that causes it:
    // refreshing then would put the old value back over the typed one and clear the marks. Other
    // states, such as after a post or a cancel, do refresh.
    connect(&dataset_, &db::Dataset::stateChanged, this, [this] {
        if (dataset_.state() != db::DatasetState::Edit)
            showCurrent();
    });
    // The controls and grids may outlive the dataset (a screen's members go before its widgets):
    // what they do then reaches nothing.
    connect(&dataset_, &QObject::destroyed, this, [this] { datasetGone_ = true; });
}

void DataBinder::bind(QWidget* control, const QString& field)
{
    auto changed = [this, control] { userChanged(control); };
    // textEdited fires for typing but not for setText. The signals used for the other kinds also
    // fire when code changes the value, so such a change made outside the binder's own showing
    // counts as the user's.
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
        throw db::DbError(QStringLiteral("No se puede enlazar el control %1 a un campo.")
                          .arg(control ? control->objectName() : QString()));
    bindings_.push_back({control, field, false});
    // With a closed dataset the control is left as it is until rowsReset or another signal fills
    // it.
    if (dataset_.isActive()) {
        // The earlier value is put back instead of false, so a nested call does not lower the flag
        // while an outer one is still filling widgets.
        const bool wasShowing = std::exchange(showing_, true);
        show(control, dataset_.fieldByName(field));
        showing_ = wasShowing;
    }
}

void DataBinder::bindGrid(QTableView* grid, const QStringList& fields, const QStringList& captions)
{
    attachGrid(grid, fields, captions);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void DataBinder::bindEditableGrid(QTableView* grid, const QStringList& fields, const QStringList& captions,
                                  const QStringList& readOnlyFields)
{
    DatasetTableModel* model = attachGrid(grid, fields, captions);
    // This resets the model, which drops the selection attachGrid has just made; hence the second
    // selection at the end.
    model->setEditable(grid, readOnlyFields);
    // The appended row exists only once the model has added it.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { selectCurrentInGrids(); });
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    selectCurrentInGrids();
}

DatasetTableModel* DataBinder::attachGrid(QTableView* grid, const QStringList& fields, const QStringList& captions)
{
    // The grid is the model's parent, so the model is deleted with it.
    auto* model = new DatasetTableModel(dataset_, fields, captions, grid);
    grid->setModel(model);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection model exists only after setModel, and another setModel on this grid would
    // replace it and lose the connection.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, grid, model](const QModelIndex& current) {
                // Passes over selections made by the binder itself, the row the dataset is already
                // on, and the appended row, which has no stored record to move to.
                if (showing_ || datasetGone_ || !current.isValid() || current.row() == model->currentGridRow()
                    || current.row() >= dataset_.recordCount())
                    return;
                // A row that cannot be posted keeps the grid on it.
                ui::guard(grid->window(), [&] { dataset_.moveTo(current.row()); });
                // Compares where the dataset really is, so a refused move puts the selection back
                // on its row in all the bound grids.
                if (dataset_.currentRow() != current.row())
                    selectCurrentInGrids();
            });
    grids_.emplace_back(grid);
    selectCurrentInGrids();
    return model;
}

void DataBinder::setMoneyFields(QTableView* grid, const QStringList& fields)
{
    // The cast also gives null for a grid without a model, so an unbound grid ends in the
    // exception.
    auto* model = qobject_cast<DatasetTableModel*>(grid->model());
    if (!model)
        throw db::DbError(QStringLiteral("La rejilla %1 no está enlazada.").arg(grid->objectName()));
    model->setMoneyFields(fields);
}

// Clearing the marks means that values typed but not yet written are dropped: the fields win over
// the controls.
void DataBinder::showCurrent()
{
    if (datasetGone_)
        return;
    const bool wasShowing = std::exchange(showing_, true);
    for (Binding& binding : bindings_) {
        binding.changed = false;
        if (binding.control)
            show(binding.control, dataset_.isActive() ? dataset_.fieldByName(binding.field) : db::Field());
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
        // The cast relies on a bound grid keeping the model attachGrid gave it.
        auto* model = static_cast<DatasetTableModel*>(grid->model());
        const int column = grid->currentIndex().isValid() ? grid->currentIndex().column() : 0;
        // On an insert this may run before the model has announced the new row: with 5 records it
        // asks for row 5 of a model that still has 5 rows, gets an invalid index and clears the
        // selection. In an editable grid, rowsInserted then brings it back here to select row 5.
        const QModelIndex index = model->index(model->currentGridRow(), column);
        // NoUpdate adds no flag, so a grid that selects by cell gets just the one cell, in the
        // column the user was in.
        const auto rows = grid->selectionBehavior() == QAbstractItemView::SelectRows
            ? QItemSelectionModel::Rows
            : QItemSelectionModel::NoUpdate;
        if (index.isValid())
            grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | rows);
        else
            grid->selectionModel()->clear();
    }
    showing_ = wasShowing;
}

void DataBinder::userChanged(QWidget* control)
{
    if (showing_ || datasetGone_ || !dataset_.isActive())
        return;
    // An edit or insert already open only needs the mark below.
    if (dataset_.state() == db::DatasetState::Browse) {
        bool editing = false;
        ui::guard(control->window(), [&] {
            dataset_.edit();
            editing = true;
        });
        // The edit was refused, so the control goes back to the field's value instead of showing a
        // text that would not be stored.
        if (!editing) {
            showCurrent();
            return;
        }
    }
    // Marked after edit(), since a showCurrent run in the meantime would clear the marks. A
    // control bound to several fields marks them all.
    for (Binding& binding : bindings_) {
        if (binding.control == control)
            binding.changed = true;
    }
}

void DataBinder::writeChanged()
{
    // Unmarked controls are not written back, because what they show may be less exact than the
    // field: 2.3456 in a spin box with two decimals reads back as 2.35. The marks stay until
    // showCurrent, so a post tried again before that writes the same controls again.
    for (const Binding& binding : bindings_) {
        if (!binding.control)
            continue;
        // A check box always shows a state: a row that holds none yet (a new one) takes the
        // state shown, not the column's default.
        const bool casillaSinValor =
            qobject_cast<QCheckBox*>(binding.control) && dataset_.fieldByName(binding.field).isNull();
        if (binding.changed || casillaSinValor)
            dataset_.setFieldValue(binding.field, valueOf(binding.control));
    }
}

} // namespace zant::ui
