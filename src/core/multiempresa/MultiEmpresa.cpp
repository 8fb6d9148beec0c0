/*
 * Lists the rows of Tbl_app_empresas and lets the user add a company, change its two switches or
 * remove its row. One dataset on the main connection feeds the grid and both switches, so the
 * current grid row decides which company the switches and the delete act on. Creating goes through
 * CrearEmpresa and deleting through a statement of its own, both outside the dataset, so each is
 * followed by LeerEmpresas to bring the grid up to date. The switches are written through the
 * dataset itself.
 */
#include "core/multiempresa/MultiEmpresa.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "core/RestauracionDeReportes.h"
#include "core/Sesion.h"
#include "core/multiempresa/CreacionDeEmpresa.h"
#include "platform/db/Query.h"
#include "platform/files/InstallRoot.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;

// Null until a window is assigned to it from outside this code; the destructor sets it back to
// null when the window it points to goes away.
TFrmMultiEmpresa* FrmMultiEmpresa = nullptr;

namespace {

// The Id of the main company's row. That row cannot be deleted here and its switches stay hidden.
constexpr int IdPrincipal = 1;

} // namespace

// The binder is built on QEmpresas, so the dataset must stay declared before it in the class. The
// signals are connected before the first read at the end, so that read already finds its handlers
// in place.
TFrmMultiEmpresa::TFrmMultiEmpresa(QWidget* parent)
    : QDialog(parent)
    , QEmpresas(core::Conexion(core::CnnPrincipal))
    , binder_(QEmpresas)
{
    setObjectName(QStringLiteral("FrmMultiEmpresa"));
    setWindowTitle(QStringLiteral("Configuración Multiempresa"));
    resize(640, 520);

    auto* etiqueta = ui::label(this, QStringLiteral("Nombre de la Empresa (Sin espacios, ni simbolos, sólo letras y números)"),
                               QStringLiteral("Label1"));
    TxtEmpresa = ui::lineEdit(this, QStringLiteral("TxtEmpresa"));
    // This caps the length and nothing more. The rule about letters and digits is not checked
    // while typing; CrearEmpresa refuses a bad name when the action runs.
    TxtEmpresa->setMaxLength(50);
    ChkHistorial = ui::checkBox(this, QStringLiteral("ChkHistorial"), QStringLiteral("Copiar Datos de Operación(Ventas, Compras, etc)"));
    ChkCatalogos = ui::checkBox(this, QStringLiteral("ChkCatalogos"), QStringLiteral("Copiar Catálogos(Productos, Clientes, Familias, etc)"));
    QAction* crear = ui::action(this, QStringLiteral("AcCrearEmpresa"), QStringLiteral("Crear Empresa"));
    crear->setIcon(ui::themeIcon(QStringLiteral("document-new")));
    QPushButton* botonCrear = ui::pushButton(this, QStringLiteral("BtnCrearEmpresa"), crear);
    auto* aviso = ui::label(this, QStringLiteral("Estos movimientos deben de hacerse sólo en la máquina \"servidor\""),
                            QStringLiteral("LblAviso"));
    aviso->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    aviso->setWordWrap(true);

    DBGrid1 = ui::tableView(this, QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    ChkSinc = ui::checkBox(this, QStringLiteral("ChkSinc"), QStringLiteral("Sincronizar productos y clientes con principal"));
    ChkSeparado = ui::checkBox(this, QStringLiteral("ChkSeparado"), QStringLiteral("Configuraciones por Separado"));
    QAction* borrar = ui::action(this, QStringLiteral("AcBorrarEmpresa"), QStringLiteral("Borrar"));
    borrar->setIcon(ui::themeIcon(QStringLiteral("edit-delete")));
    QPushButton* botonBorrar = ui::pushButton(this, QStringLiteral("BtnBorrarEmpresa"), borrar);
    // Push buttons in a QDialog are auto-default, so Enter in the name field could press one of
    // them. With this off, Enter neither creates nor deletes a company.
    for (QPushButton* boton : {botonCrear, botonBorrar})
        boton->setAutoDefault(false);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(etiqueta);
    auto* fila = new QHBoxLayout;
    fila->addWidget(TxtEmpresa, 1);
    fila->addWidget(botonCrear);
    columna->addLayout(fila);
    columna->addWidget(ChkHistorial);
    columna->addWidget(ChkCatalogos);
    columna->addWidget(aviso);
    columna->addWidget(DBGrid1, 1);
    auto* interruptores = new QHBoxLayout;
    interruptores->addWidget(ChkSinc);
    interruptores->addWidget(ChkSeparado);
    interruptores->addStretch();
    interruptores->addWidget(botonBorrar);
    columna->addLayout(interruptores);

    // The grid shows two of these columns. Id is read as the key for updates, the test for the
    // main company and the delete, and the last two columns feed the switches.
    QEmpresas.setSql(QStringLiteral("SELECT Id, Empresa, BaseDeDatos, Sincronizar, ConfiguracionSeparada "
                                    "FROM Tbl_app_empresas ORDER BY Id"));
    QEmpresas.setUpdateTable(QStringLiteral("Tbl_app_empresas"), {QStringLiteral("Id")});
    binder_.bindGrid(DBGrid1, {QStringLiteral("Empresa"), QStringLiteral("BaseDeDatos")},
                     {QStringLiteral("Empresa"), QStringLiteral("Base de Datos")});
    binder_.bind(ChkSinc, QStringLiteral("Sincronizar"));
    binder_.bind(ChkSeparado, QStringLiteral("ConfiguracionSeparada"));

    connect(crear, &QAction::triggered, this, ui::guarded(this, &TFrmMultiEmpresa::AcCrearEmpresaExecute));
    connect(borrar, &QAction::triggered, this, ui::guarded(this, &TFrmMultiEmpresa::AcBorrarEmpresaExecute));
    // The switches must follow both a move to another row and a new read of the rows, which can
    // change the current company without a move.
    connect(&QEmpresas, &db::Dataset::scrolled, this, [this] { DsEmpresasDataChange(); });
    connect(&QEmpresas, &db::Dataset::rowsReset, this, [this] { DsEmpresasDataChange(); });
    // A switch is saved the moment it is ticked or cleared, when the mouse is released over it.
    for (QCheckBox* interruptor : {ChkSinc, ChkSeparado})
        connect(interruptor, &QCheckBox::released, this, ui::guarded(this, &TFrmMultiEmpresa::ChkSincMouseUp));

    ui::guard(this, [this] { LeerEmpresas(); });
}

// The pointer is cleared only when it refers to this window, so destroying another instance leaves
// it valid.
TFrmMultiEmpresa::~TFrmMultiEmpresa()
{
    if (FrmMultiEmpresa == this)
        FrmMultiEmpresa = nullptr;
}

void TFrmMultiEmpresa::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The companies another workstation registered since.
    ui::guard(this, [this] { LeerEmpresas(); });
}

void TFrmMultiEmpresa::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// The first call opens the dataset and later ones refresh it. If the open in the constructor
// failed, the dataset is still inactive and the next show tries to open it again. The switches are
// updated explicitly at the end, without relying on a signal from the dataset.
void TFrmMultiEmpresa::LeerEmpresas()
{
    if (QEmpresas.isActive())
        QEmpresas.refresh();
    else
        QEmpresas.open();
    DsEmpresasDataChange();
}

// Shows the switches just for a company other than the main one: a current row with Id 1 hides
// them, Id 2 shows them, and an empty or closed list hides them. The Id is read last, once it is
// known that there is a row to read.
void TFrmMultiEmpresa::DsEmpresasDataChange()
{
    const bool hayOtra = QEmpresas.isActive() && QEmpresas.currentRow() >= 0 &&
                         QEmpresas.fieldByName(QStringLiteral("Id")).asInteger() != IdPrincipal;
    ChkSinc->setVisible(hayOtra);
    ChkSeparado->setVisible(hayOtra);
}

// Serves both switches, since posting saves the whole edited row. When the release changed
// nothing, the dataset is not in edit and nothing is written.
void TFrmMultiEmpresa::ChkSincMouseUp()
{
    if (QEmpresas.isEditing())
        QEmpresas.post();
}

// CrearEmpresa comes first because it throws on a refused name or a failed step; the typed name
// then stays in the box for correction and no success message appears. The name is trimmed once,
// so " Norte2 " becomes "Norte2" for both the databases and the folder. By the time the templates
// are copied the company is already registered, so a failure there adds a second message instead
// of undoing the creation.
void TFrmMultiEmpresa::AcCrearEmpresaExecute()
{
    const QString nombre = TxtEmpresa->text().trimmed();
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    core::TOpcionesDeEmpresa opciones;
    opciones.CopiarHistorial = ChkHistorial->isChecked();
    opciones.CopiarCatalogos = ChkCatalogos->isChecked();
    core::CrearEmpresa(cnn, core::Sesion().RutaServer, nombre, opciones);
    LeerEmpresas();
    TxtEmpresa->clear();
    // The company's report templates, where its login looks for them.
    const bool conPlantillas =
        core::PrepararCarpetaDeEmpresa(files::installRoot(), nombre, core::CarpetaDePlantillasOriginales());
    ui::ShowMessage(QStringLiteral("La empresa se creo correctamente, gracias!"));
    if (!conPlantillas)
        ui::ShowMessage(QStringLiteral("No se pudieron copiar los reportes de la empresa a su carpeta; puedes "
                                       "restaurarlos desde cada reporte, gracias."));
}

void TFrmMultiEmpresa::AcBorrarEmpresaExecute()
{
    if (!QEmpresas.isActive() || QEmpresas.currentRow() < 0)
        return;
    // Taken before the question is asked, so the delete removes the company that was current then,
    // whatever row the dataset is on afterwards.
    const qint64 id = QEmpresas.fieldByName(QStringLiteral("Id")).asInteger();
    if (id == IdPrincipal) {
        ui::ShowMessage(QStringLiteral("La empresa principal no se puede borrar, gracias!"));
        return;
    }
    if (ui::MessageDlg(QStringLiteral("Estas seguro de querer eliminar la empresa? Toda la información se perdera!!!"),
                       ui::MessageKind::Confirmation, ui::Buttons::YesNo) != ui::DialogResult::Yes)
        return;
    // Drops an unsaved switch change, so that the row about to be deleted is not left in edit when
    // the list is read again.
    if (QEmpresas.isEditing())
        QEmpresas.cancel();
    // Only the registration goes: the company's files stay in the folder.
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        db::exec(cnn, QStringLiteral("DELETE FROM Tbl_app_empresas WHERE Id = :id"),
                 {{QStringLiteral("id"), id}});
    });
    // The row was deleted by a separate statement, so the dataset still holds it until this read.
    LeerEmpresas();
}
