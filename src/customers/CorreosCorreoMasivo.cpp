/*
 * Edits the mass mailing accounts in a grid, writing a row once it is left, confirmed with Enter,
 * or the dialog closes. Three lists run in step by row: the grid's model, the accounts in memory,
 * and a flag for rows with unsaved changes. A typed cell goes from the delegate to the model,
 * whose change signal copies it into the account and raises the flag; saving writes only flagged
 * rows and lowers it. Code that fills cells itself sets cargando_ first, so that its changes are
 * not taken for typing. Rows added or removed must change all three lists.
 */
#include "customers/CorreosCorreoMasivo.h"

#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include "core/Conexiones.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::customers;

// Null until the mass mailing window first opens the dialog; it creates the instance and keeps it
// here for reuse.
TFrmCorreosCorreoMasivo* FrmCorreosCorreoMasivo = nullptr;

namespace {

// The order is that of the header labels, the column widths and the cells built in cargar and
// AgregarCorreo, so a new column has to be added in all of them. The last name is the number of
// columns.
enum Columna { ColCorreo, ColRelays, ColPrueba, ColHost, ColUsuario, ColPassword, ColPuerto, ColumnasDeCorreo };

const char PreguntaBorrar[] = "Estas seguro de querer eliminar la cuenta de correo?";
// The length is fixed, so the cell tells that a password is stored but not how long it is.
const char Mascara[] = "••••••••";

// "Prueba" is chosen from "True" and "False"; the password is typed into a masked box that starts
// empty, so the stored one never reaches the screen.
class TDelegadoDeCuentas : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        if (indice.column() == ColPrueba) {
            auto* lista = new QComboBox(padre);
            lista->addItems({text::u8("True"), text::u8("False")});
            return lista;
        }
        if (indice.column() == ColPassword) {
            auto* caja = new QLineEdit(padre);
            caja->setObjectName(text::u8("EditPassword"));
            caja->setEchoMode(QLineEdit::Password);
            return caja;
        }
        return QStyledItemDelegate::createEditor(padre, opcion, indice);
    }
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override
    {
        // The editor's type separates the "Prueba" box from the rest. The cast for the password is
        // valid because createEditor makes a QLineEdit for that column.
        if (auto* lista = qobject_cast<QComboBox*>(editor))
            lista->setCurrentText(indice.data().toString());
        else if (indice.column() == ColPassword)
            static_cast<QLineEdit*>(editor)->clear();
        else
            QStyledItemDelegate::setEditorData(editor, indice);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override
    {
        // Picking the value the cell already had sends no change signal from the model, so the row
        // is not marked for saving.
        if (auto* lista = qobject_cast<QComboBox*>(editor)) {
            modelo->setData(indice, lista->currentText());
        } else if (indice.column() == ColPassword) {
            // The typed password travels under Qt::UserRole, apart from the text the cell
            // displays, and celdaCambiada picks it up from there.
            const QString tecleado = static_cast<QLineEdit*>(editor)->text();
            // Leaving the box empty keeps the password as it was.
            if (!tecleado.isEmpty())
                modelo->setData(indice, tecleado, Qt::UserRole);
        } else {
            QStyledItemDelegate::setModelData(editor, modelo, indice);
        }
    }
};

} // namespace

TFrmCorreosCorreoMasivo::TFrmCorreosCorreoMasivo(QWidget* parent)
    : QDialog(parent)
    , modelo_(new QStandardItemModel(0, ColumnasDeCorreo, this))
{
    setObjectName(text::u8("FrmCorreosCorreoMasivo"));
    setWindowTitle(text::u8("Correos para correo masivo"));
    resize(980, 420);
    modelo_->setHorizontalHeaderLabels(
        {text::u8("Correo"), text::u8("Relays"), text::u8("Prueba"), text::u8("Host"), text::u8("Usuario"), text::u8("Password"), text::u8("Puerto")});
    Grid = ui::tableView(this, text::u8("Grid"));
    Grid->setModel(modelo_);
    auto* delegado = new TDelegadoDeCuentas(Grid);
    Grid->setItemDelegate(delegado);
    // Enter typed in a cell's box closes it and stores the row, as Enter in the grid does.
    connect(delegado, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint pista) {
                // Qt gives this hint when Enter closes the box, after the text has been committed,
                // so the account already holds the new value. Escape and Tab close it with other
                // hints and save nothing here.
                if (pista == QAbstractItemDelegate::SubmitModelCache)
                    guardarRenglon(Grid->currentIndex().row());
            });
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    const int anchos[ColumnasDeCorreo] = {220, 60, 70, 200, 180, 100, 60};
    for (int c = 0; c < ColumnasDeCorreo; ++c)
        Grid->setColumnWidth(c, anchos[c]);
    Grid->horizontalHeader()->setStretchLastSection(true);
    // The filter sees Enter only while the grid itself has the focus; an open cell box receives
    // its own keys, hence the connection above.
    Grid->installEventFilter(this);
    BtnAgregar = ui::pushButton(this, text::u8("BtnAgregar"), text::u8("Agregar Correo"));
    BtnAgregar->setIcon(ui::themeIcon(text::u8("list-add")));
    BtnBorrar = ui::pushButton(this, text::u8("BtnBorrar"), text::u8("Borrar Correo"));
    BtnBorrar->setIcon(ui::themeIcon(text::u8("list-remove")));
    // Push buttons in a QDialog are auto-default, so otherwise Enter could press one of them.
    for (QPushButton* b : {BtnAgregar, BtnBorrar})
        b->setAutoDefault(false);
    auto* barra = new QHBoxLayout;
    barra->addWidget(BtnAgregar);
    barra->addWidget(BtnBorrar);
    barra->addStretch();
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(barra);
    columna->addWidget(Grid, 1);

    connect(BtnAgregar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCorreosCorreoMasivo::AgregarCorreo));
    connect(BtnBorrar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCorreosCorreoMasivo::BorrarCorreo));
    connect(modelo_, &QStandardItemModel::itemChanged, this,
            [this](QStandardItem* item) { celdaCambiada(item->row(), item->column()); });
    // Leaving a row stores it, as a dataset posts the row it leaves.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex& anterior) {
                // There is no previous row the first time a cell becomes current.
                if (anterior.isValid())
                    guardarRenglon(anterior.row());
            });
}

// Every showing reads the table again, because the same dialog object is reused. Edits that could
// not be stored before the last closing are replaced by what the table holds.
void TFrmCorreosCorreoMasivo::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui::guard(this, [this] { cargar(); });
}

// QDialog passes through here when it is accepted, rejected or closed, so saving here covers them
// all.
void TFrmCorreosCorreoMasivo::done(int resultado)
{
    if (Grid->currentIndex().isValid()) {
        Grid->setCurrentIndex({}); // the open editor hands its text in
        // All rows are gone through, not just the current one, because a row refused earlier is
        // still flagged and gets another try. Rows without changes are skipped by guardarRenglon.
        for (int r = 0; r < cuentas_.size(); ++r)
            guardarRenglon(r);
    }
    QDialog::done(resultado);
}

void TFrmCorreosCorreoMasivo::cargar()
{
    cargando_ = true;
    cuentas_ = LeerCuentasCorreoMasivo(core::Conexion(core::CnnPrincipal));
    // The flags are reset before the old rows are removed. Removing them can move the current cell
    // and call guardarRenglon, which then finds nothing to write.
    enEdicion_ = QList<bool>(cuentas_.size(), false);
    modelo_->removeRows(0, modelo_->rowCount());
    for (const TCuentaCorreoMasivo& c : cuentas_) {
        QList<QStandardItem*> celdas;
        for (const QString& texto : {c.Correo, QString::number(c.Relays), c.Prueba ? text::u8("True") : text::u8("False"), c.Host,
                                     c.Usuario, c.Password.isEmpty() ? QString() : text::u8(Mascara), c.Puerto})
            celdas << new QStandardItem(texto);
        modelo_->appendRow(celdas);
    }
    cargando_ = false;
}

// Copies one changed cell into its account and flags the row. The early returns leave the flag
// alone, so changes made by the code itself cause no write.
void TFrmCorreosCorreoMasivo::celdaCambiada(int renglon, int columna)
{
    if (cargando_ || renglon < 0 || renglon >= cuentas_.size())
        return;
    QStandardItem* item = modelo_->item(renglon, columna);
    TCuentaCorreoMasivo& c = cuentas_[renglon];
    const QString texto = item->text();
    switch (columna) {
    case ColCorreo: c.Correo = texto; break;
    // Text that is not a number counts as 0: "25 " gives 25 and "abc" gives 0, while the cell goes
    // on showing what was typed.
    case ColRelays: c.Relays = text::StrToIntDef(texto.trimmed(), 0); break;
    case ColPrueba: c.Prueba = texto == QLatin1String("True"); break;
    case ColHost: c.Host = texto; break;
    case ColUsuario: c.Usuario = texto; break;
    case ColPassword: {
        const QString nueva = item->data(Qt::UserRole).toString();
        // A change in this cell without a typed password leaves the account and its flag
        // untouched.
        if (nueva.isEmpty())
            return;
        c.Password = nueva;
        // Both calls below signal a change of this same cell, and cargando_ makes those nested
        // calls return at once. Clearing the role removes the typed password from the model,
        // leaving only the mask.
        cargando_ = true;
        item->setData(QVariant(), Qt::UserRole);
        item->setText(text::u8(Mascara));
        cargando_ = false;
        break;
    }
    case ColPuerto: c.Puerto = texto; break;
    default: return;
    }
    enEdicion_[renglon] = true;
}

// Accepts any row number, including the -1 of an invalid index, and does nothing for a row without
// changes, so callers need not check first.
void TFrmCorreosCorreoMasivo::guardarRenglon(int renglon)
{
    if (renglon < 0 || renglon >= cuentas_.size() || !enEdicion_[renglon])
        return;
    // A row the database refuses stays in edit, as typed.
    try {
        // The returned Id is kept because BorrarCorreo tells a stored account from a new one by
        // it. The flag is lowered only afterwards, so an exception leaves the row flagged for the
        // next try.
        cuentas_[renglon].Id = GuardadoCuentasCorreoMasivo().Guardar(cuentas_[renglon]);
        enEdicion_[renglon] = false;
    } catch (const std::exception&) {
    }
}

void TFrmCorreosCorreoMasivo::AgregarCorreo()
{
    // Stored once something is typed into it; an untouched new row is never written.
    cuentas_.append(TCuentaCorreoMasivo{});
    // The account and its flag are added before the model's row, so both already exist when the
    // new cell becomes current.
    enEdicion_.append(false);
    cargando_ = true;
    QList<QStandardItem*> celdas;
    for (const QString& texto : {QString(), text::u8("0"), text::u8("False"), QString(), QString(), QString(), QString()})
        celdas << new QStandardItem(texto);
    modelo_->appendRow(celdas);
    cargando_ = false;
    Grid->setFocus();
    // Moving to the new row also leaves the previous one, which stores that row's pending changes.
    Grid->setCurrentIndex(modelo_->index(modelo_->rowCount() - 1, ColCorreo));
}

void TFrmCorreosCorreoMasivo::BorrarCorreo()
{
    const int renglon = Grid->currentIndex().row();
    if (renglon < 0 || renglon >= cuentas_.size())
        return;
    if (ui::MessageDlg(text::u8(PreguntaBorrar), ui::MessageKind::Confirmation, ui::Buttons::YesNo) != ui::DialogResult::Yes)
        return;
    // An account with Id 0 was never stored and only has to leave the grid. The database comes
    // first, so if the deletion throws, the row stays in all three lists.
    if (cuentas_[renglon].Id > 0)
        GuardadoCuentasCorreoMasivo().Borrar(cuentas_[renglon].Id);
    cargando_ = true;
    // The account leaves memory before its row leaves the grid, because removing the current row
    // signals that it was left. Deleting row 1 of 0 to 2 reports row 1, which by then is the
    // former row 2 and is written only if flagged; in the opposite order the deleted account could
    // be stored again.
    cuentas_.removeAt(renglon);
    enEdicion_.removeAt(renglon);
    modelo_->removeRow(renglon);
    cargando_ = false;
}

bool TFrmCorreosCorreoMasivo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Grid && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            guardarRenglon(Grid->currentIndex().row());
            // The key is consumed here, so Enter saves the row and goes no further to the table or
            // the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
