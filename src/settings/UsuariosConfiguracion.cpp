/*
 * Runs the users section: a grid that edits the user rows, two check lists for the rights of the
 * current user, and the list of profiles. Moving to another user reloads the modules, picking a
 * module loads its options, and ticking a line stores that right at once. The lists show names
 * only; the Indice lists hold the matching ids row by row and must be filled in step with them. A
 * typed password stays in passwordTecleado_, shared by the cell's delegate, the save rule and the
 * handler that clears it. The rules themselves live in PermisosDeUsuarios, and this code adds the
 * questions, messages and reloads.
 */
#include "settings/UsuariosConfiguracion.h"

#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "platform/db/Query.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"
#include "products/ConvencionesCatalogo.h"
#include "settings/PermisosDeUsuarios.h"

#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace zant::settings {

namespace {

// The password cell: empty over the stored form, masked over a typed one; its editor starts empty
// and hands what is typed to the section, never to the cell.
class TDelegadoPassword : public QStyledItemDelegate
{
public:
    TDelegadoPassword(QString& tecleado, db::Dataset& usuarios, QObject* parent)
        : QStyledItemDelegate(parent)
        , tecleado_(tecleado)
        , usuarios_(usuarios)
    {
    }
    // Replaces the text the base class took from the cell, so the stored hash is not painted. Only
    // the current row while in edit shows a mask: four typed characters give four dots.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool pendiente = !tecleado_.isEmpty() && usuarios_.isEditing() && index.row() == usuarios_.currentRow();
        option->text = pendiente ? QString(tecleado_.size(), QChar(0x25CF)) : QString();
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* caja = new QLineEdit(parent);
        caja->setEchoMode(QLineEdit::Password);
        // Taken as it is typed: Enter posts the row before the editor would hand in its text.
        QObject::connect(caja, &QLineEdit::textEdited, caja, [&tecleado = tecleado_, &usuarios = usuarios_](const QString& texto) {
            // The first keystroke puts the row in edit, so that there is something to post when
            // only the password changes.
            if (!usuarios.isEditing())
                usuarios.edit();
            // Leaving the row posts the typed password to it, as any other typed cell.
            usuarios.markModified();
            tecleado = texto; // empty keeps the password
        });
        return caja;
    }
    // The base versions of these two would copy the cell's text into the editor and the editor's
    // text into the cell, putting a plain password where the hash belongs.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

private:
    // A reference to the section's own string, not a copy: when the section clears it, the mask
    // disappears here and the save rule finds nothing typed.
    QString& tecleado_;
    db::Dataset& usuarios_;
};

QListWidget* ConAltura(QListWidget* lista)
{
    lista->setMinimumHeight(160);
    return lista;
}

} // namespace

// Builds the widgets, the dataset's save rule and the connections, but reads no users; the rows
// come with Abrir. binder_ works on QUsuarios, so the dataset has to be constructed first.
TFraUsuarios::TFraUsuarios(QWidget* parent)
    : QWidget(parent)
    , QUsuarios(core::Conexion(core::CnnPrincipal))
    , binder_(QUsuarios)
{
    setObjectName(text::u8("FraUsuarios"));
    GridUsuarios = new QTableView;
    GridUsuarios->setObjectName(text::u8("GridUsuarios"));
    GridUsuarios->verticalHeader()->hide();
    GridUsuarios->horizontalHeader()->setStretchLastSection(true);
    GridUsuarios->setMinimumHeight(180);
    BtnAgregarUsuario = ui::nonDefaultButton(nullptr, text::u8("BtnAgregarUsuario"), ui::themeIcon(text::u8("list-add")));
    BtnBorrarUsuario = ui::nonDefaultButton(nullptr, text::u8("BtnBorrarUsuario"), ui::themeIcon(text::u8("list-remove")));
    LblPresionaEnter = new QLabel(text::u8("Presiona enter para guardar el usuario"));
    LblPresionaEnter->setObjectName(text::u8("LblPresionaEnter"));
    LblPresionaEnter->hide();
    auto* barra = new QHBoxLayout;
    barra->addWidget(BtnAgregarUsuario);
    barra->addWidget(BtnBorrarUsuario);
    barra->addWidget(LblPresionaEnter);
    barra->addStretch();

    PnDerechos = new QWidget;
    PnDerechos->setObjectName(text::u8("PnDerechos"));
    ChkModulos = ConAltura(ui::named<QListWidget>(nullptr, text::u8("ChkModulos")));
    ChkOpciones = ConAltura(ui::named<QListWidget>(nullptr, text::u8("ChkOpciones")));
    LstPerfiles = ConAltura(ui::named<QListWidget>(nullptr, text::u8("LstPerfiles")));
    auto* guardarPerfil = ui::nonDefaultButton(nullptr, text::u8("BtnGuardarPerfil"), ui::themeIcon(text::u8("document-save")), text::u8("Guardar Perfil"));
    auto* aplicarPerfil = ui::nonDefaultButton(nullptr, text::u8("BtnAplicarPerfil"), ui::themeIcon(text::u8("dialog-ok-apply")), text::u8("Aplicar Perfil"));
    auto* borrarPerfil = ui::nonDefaultButton(nullptr, text::u8("BtnBorrarPerfil"), ui::themeIcon(text::u8("edit-delete")));
    auto* perfiles = new QGroupBox(text::u8("Perfiles"));
    auto* columnaPerfiles = new QVBoxLayout(perfiles);
    columnaPerfiles->addWidget(LstPerfiles, 1);
    auto* botonesPerfil = new QHBoxLayout;
    botonesPerfil->addWidget(guardarPerfil);
    botonesPerfil->addWidget(aplicarPerfil);
    botonesPerfil->addWidget(borrarPerfil);
    columnaPerfiles->addLayout(botonesPerfil);
    auto* modulos = new QGroupBox(text::u8("Módulos"));
    (new QVBoxLayout(modulos))->addWidget(ChkModulos);
    auto* opciones = new QGroupBox(text::u8("Opciones"));
    (new QVBoxLayout(opciones))->addWidget(ChkOpciones);
    auto* derechos = new QHBoxLayout(PnDerechos);
    derechos->setContentsMargins(0, 0, 0, 0);
    derechos->addWidget(modulos, 1);
    derechos->addWidget(opciones, 1);
    derechos->addWidget(perfiles, 1);

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(barra);
    columna->addWidget(GridUsuarios, 1);
    columna->addWidget(PnDerechos, 1);

    QUsuarios.setSql(text::u8("SELECT Id, Nombre, Usuario, Password, Activo, Fecha FROM tbl_app_usuarios ORDER BY Nombre"));
    QUsuarios.setUpdateTable(text::u8("tbl_app_usuarios"), {text::u8("Id")});
    // The lambda is asked at save time, so it gives what has been typed by then and not the empty
    // string of this moment.
    NumerarUsuarios(QUsuarios, [this] { return passwordTecleado_; });
    binder_.bindEditableGrid(GridUsuarios, {text::u8("Nombre"), text::u8("Usuario"), text::u8("Password")},
                             {text::u8("Nombre"), text::u8("Usuario"), text::u8("Password")});
    // Column 2 is Password in the column list bound above, so a change of that order must change
    // this number too. The view does not take ownership of a delegate; the grid owns it as its
    // QObject parent.
    GridUsuarios->setItemDelegateForColumn(2, new TDelegadoPassword(passwordTecleado_, QUsuarios, GridUsuarios));
    products::EnterGuardaRenglon(GridUsuarios, [this] { ui::guard(this, [this] { Guardar(); }); });
    connect(BtnAgregarUsuario, &QPushButton::clicked, this, ui::guarded(this, &TFraUsuarios::Agregar));
    connect(BtnBorrarUsuario, &QPushButton::clicked, this, ui::guarded(this, &TFraUsuarios::Borrar));
    // A typed password belongs to the row it was typed on: once that row is posted or its edit
    // dropped, the box starts empty again and no other row can take it.
    connect(&QUsuarios, &db::Dataset::stateChanged, this, [this] {
        if (!QUsuarios.isEditing() && !passwordTecleado_.isEmpty()) {
            passwordTecleado_.clear();
            GridUsuarios->viewport()->update();
        }
    });
    // Both signals can mean another current user: one when the cursor moves, the other when the
    // rows are read again. Without either, the ticks could belong to a different user than the
    // selected one.
    connect(&QUsuarios, &db::Dataset::scrolled, this, ui::guarded(this, &TFraUsuarios::CargarModulos));
    connect(&QUsuarios, &db::Dataset::rowsReset, this, ui::guarded(this, &TFraUsuarios::CargarModulos));
    connect(ChkModulos, &QListWidget::currentRowChanged, this, ui::guarded(this, &TFraUsuarios::CargarOpciones));
    // itemChanged is raised for ticks set by code as well as by the user; CambiarLinea sorts them
    // out. Both lists share that method, each with its own index.
    connect(ChkModulos, &QListWidget::itemChanged, this, ui::guarded(this, [this](QListWidgetItem* linea) {
                CambiarLinea(linea, IndiceModulos, ChkModulos);
            }));
    connect(ChkOpciones, &QListWidget::itemChanged, this, ui::guarded(this, [this](QListWidgetItem* linea) {
                CambiarLinea(linea, IndiceOpciones, ChkOpciones);
            }));
    connect(guardarPerfil, &QPushButton::clicked, this, ui::guarded(this, &TFraUsuarios::GuardarPerfilActual));
    connect(aplicarPerfil, &QPushButton::clicked, this, ui::guarded(this, &TFraUsuarios::AplicarPerfilElegido));
    connect(borrarPerfil, &QPushButton::clicked, this, ui::guarded(this, &TFraUsuarios::BorrarPerfilElegido));
}

void TFraUsuarios::Abrir()
{
    // Opens only once; later calls keep the rows and the position as they are.
    if (!QUsuarios.isActive())
        QUsuarios.open();
    GridUsuarios->setColumnWidth(0, 280);
    GridUsuarios->setColumnWidth(1, 180);
}

void TFraUsuarios::AbrirSeccion()
{
    // Profiles are read again at every call, unlike the users, which Abrir reads only the first
    // time.
    CargarPerfiles();
}

// Shows either the rights or the Enter hint, never both. While a new user is being typed there is
// no saved row to attach rights to, so the panel stays hidden until Guardar succeeds.
void TFraUsuarios::MostrarDerechos(bool visibles)
{
    PnDerechos->setVisible(visibles);
    LblPresionaEnter->setVisible(!visibles);
}

void TFraUsuarios::Agregar()
{
    MostrarDerechos(false);
    QUsuarios.append();
    // Set after append, so the value goes into the new row. The Id is left out here because the
    // save rule supplies it.
    QUsuarios.setFieldValue(text::u8("Fecha"), QDateTime::currentDateTime().toString(text::u8("yyyy-MM-dd HH:mm:ss")));
    GridUsuarios->setFocus();
}

void TFraUsuarios::Guardar()
{
    // Makes Enter on a row that is not being edited do nothing.
    if (!QUsuarios.isEditing())
        return;
    QUsuarios.post(); // a failure leaves the row in edit, with the typed password kept
    // Reached only after a successful post. The modules are loaded again because a new user has a
    // stored Id only from now on.
    MostrarDerechos(true);
    CargarModulos();
}

// Posts a row still in edit and does nothing otherwise. A failed post is passed on to the caller.
void TFraUsuarios::GuardarPendiente()
{
    Guardar();
}

void TFraUsuarios::Borrar()
{
    // Nothing to delete when the dataset is closed, has no current row, or stands on a new row
    // that was never stored.
    if (!QUsuarios.isActive() || QUsuarios.currentRow() < 0 || QUsuarios.state() == db::DatasetState::Insert)
        return;
    // Checked before the question, so nobody is asked to confirm a deletion that BorrarUsuario
    // would refuse anyway.
    if (QUsuarios.fieldByName(text::u8("Id")).asInteger() == 1) {
        ui::ShowMessage(QString::fromUtf8(MensajeNoBorrarUsuario));
        return;
    }
    if (ui::MessageDlg(QString::fromUtf8(PreguntaBorrarUsuario), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    BorrarUsuario(QUsuarios);
}

// Answers 0 for "no user". The callers rely on that: the lists then show no ticks, and changes and
// profiles are not carried out.
int TFraUsuarios::UsuarioActual() const
{
    if (!QUsuarios.isActive() || QUsuarios.currentRow() < 0)
        return 0;
    return static_cast<int>(QUsuarios.fieldByName(text::u8("Id")).asInteger());
}

void TFraUsuarios::CargarModulos()
{
    llenando_ = true;
    // Lists and indexes are emptied together, so no old row can be matched with an id. The options
    // stay empty until a module is picked.
    ChkModulos->clear();
    ChkOpciones->clear();
    IndiceModulos.clear();
    IndiceOpciones.clear();
    const int usuario = UsuarioActual();
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // Padre 0 marks the top-level modules; the options of a module are the rows whose Padre is its
    // Id.
    auto q = db::exec(cnn, text::u8("SELECT Id, Nombre FROM tbl_app_modulos WHERE Padre = 0 ORDER BY Nombre"));
    while (q.next()) {
        auto* linea = new QListWidgetItem(q.value(1).toString(), ChkModulos);
        linea->setFlags(linea->flags() | Qt::ItemIsUserCheckable);
        linea->setCheckState(usuario && TienePermiso(cnn, usuario, q.value(0).toInt()) ? Qt::Checked : Qt::Unchecked);
        // Added only after the tick is set. Until then the new line lies past the end of the
        // index, and CambiarLinea ignores it: with two modules loaded, the third line is row 2 and
        // the index size is also 2.
        IndiceModulos << q.value(0).toInt();
    }
    llenando_ = false;
}

void TFraUsuarios::CargarOpciones()
{
    // The items join the list before they get their tick, so setCheckState raises itemChanged.
    // While this flag is set, CambiarLinea does not store those ticks as changes.
    llenando_ = true;
    ChkOpciones->clear();
    IndiceOpciones.clear();
    const int fila = ChkModulos->currentRow();
    const int usuario = UsuarioActual();
    // Without a selected module, for instance right after CargarModulos, the list is left empty.
    if (fila >= 0 && fila < IndiceModulos.size()) {
        const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
        auto q = db::exec(cnn, text::u8("SELECT Id, Nombre FROM tbl_app_modulos WHERE Padre = :padre ORDER BY Nombre"),
                          {{text::u8("padre"), IndiceModulos.at(fila)}});
        while (q.next()) {
            auto* linea = new QListWidgetItem(q.value(1).toString(), ChkOpciones);
            linea->setFlags(linea->flags() | Qt::ItemIsUserCheckable);
            linea->setCheckState(usuario && TienePermiso(cnn, usuario, q.value(0).toInt()) ? Qt::Checked : Qt::Unchecked);
            IndiceOpciones << q.value(0).toInt();
        }
    }
    llenando_ = false;
}

// Stores one tick as a right of the current user. It is called for every change of a line,
// including those made by code, and returns without writing unless the line has an id and a user
// is selected.
void TFraUsuarios::CambiarLinea(QListWidgetItem* linea, const QList<int>& indice, QListWidget* lista)
{
    const int fila = lista->row(linea);
    const int usuario = UsuarioActual();
    if (llenando_ || fila < 0 || fila >= indice.size() || usuario == 0)
        return;
    const bool concedido = linea->checkState() == Qt::Checked;
    try {
        CambiarPermiso(core::Conexion(core::CnnPrincipal), usuario, indice.at(fila), concedido);
    } catch (...) {
        // The tick goes back to what the database still holds. Without the flag, setting it would
        // raise itemChanged again and store the opposite change.
        llenando_ = true;
        linea->setCheckState(concedido ? Qt::Unchecked : Qt::Checked);
        llenando_ = false;
        throw;
    }
    // Reached only once the change is stored; a failure has already left through the rethrow.
    core::AplicarPermisos();
}

// Names and ids are filled in the same loop, so the selected row number finds the profile's id.
void TFraUsuarios::CargarPerfiles()
{
    LstPerfiles->clear();
    IndicePerfiles.clear();
    auto q = db::exec(core::Conexion(core::CnnPrincipal), text::u8("SELECT Id, Nombre FROM Tbl_App_PerfilesUsuarios ORDER BY Nombre"));
    while (q.next()) {
        LstPerfiles->addItem(q.value(1).toString());
        IndicePerfiles << q.value(0).toInt();
    }
}

void TFraUsuarios::GuardarPerfilActual()
{
    const int usuario = UsuarioActual();
    if (usuario == 0)
        return;
    const QString nombre = ui::InputBox(text::u8("ZANT Caja"), text::u8("Por favor captura el nombre del perfil, gracias!"), QString());
    try {
        GuardarPerfil(core::Conexion(core::CnnPrincipal), usuario, nombre);
    } catch (...) {
        // The list is read again on a refusal too, so the profile that already has the name is
        // visible when the error is shown.
        CargarPerfiles();
        throw;
    }
    CargarPerfiles();
}

void TFraUsuarios::AplicarPerfilElegido()
{
    const int fila = LstPerfiles->currentRow();
    // currentRow is -1 when nothing is selected, so this covers an empty list as well.
    if (fila < 0 || fila >= IndicePerfiles.size()) {
        ui::ShowMessage(text::u8("Por favor selecciona un perfil, gracias!"));
        return;
    }
    const int usuario = UsuarioActual();
    if (usuario == 0)
        return;
    if (ui::MessageDlg(text::u8("Estas seguro de aplicar el perfil de usuario: ") + LstPerfiles->item(fila)->text()
                           + text::u8(" al usuario: ") + QUsuarios.fieldByName(text::u8("Nombre")).asString() + text::u8("?"),
                       ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    AplicarPerfil(core::Conexion(core::CnnPrincipal), IndicePerfiles.at(fila), usuario);
    // The rights were replaced in the table behind the lists, so the ticks are read again.
    CargarModulos();
}

void TFraUsuarios::BorrarPerfilElegido()
{
    const int fila = LstPerfiles->currentRow();
    if (fila < 0 || fila >= IndicePerfiles.size()) {
        ui::ShowMessage(text::u8("Por favor selecciona un perfil para borrar, gracias!"));
        return;
    }
    if (ui::MessageDlg(text::u8("Estas seguro de querer borrar el perfil llamado: ") + LstPerfiles->item(fila)->text() + text::u8("?"),
                       ui::MessageKind::Warning, ui::Buttons::YesNo)
        == ui::DialogResult::Yes)
        BorrarPerfil(core::Conexion(core::CnnPrincipal), IndicePerfiles.at(fila));
    // Outside the condition: the list is read again even when the answer was No.
    CargarPerfiles();
}

} // namespace zant::settings
