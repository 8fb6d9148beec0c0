/*
 * Presents the materials table as a catalogue with two tabs, a grid of all the records and a card
 * for one, both fed by the dataset QMateriales through binder_. The frame marco_ supplies the
 * shared actions and works with the methods implemented here to start an edit, save, cancel,
 * delete, search and enable controls. An edit goes from EmpezarEdicion to GuardarRegistro and
 * EdicionTerminada. The category box is filled separately from the dataset, so it has to be
 * reloaded when the categories change.
 */
#include "backoffice/inventory/CatMateriales.h"

#include "backoffice/inventory/BuscaMateriales.h"
#include "backoffice/inventory/BusquedaMateriales.h"
#include "backoffice/inventory/CategMateriales.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/GuardadoDeDocumento.h"
#include "core/ZANT_Configuracion.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"
#include "platform/ui/SlidingPanel.h"
#include "products/ConvencionesCatalogo.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;
using ui::SlidingPanel;

// The order of the steps matters: the controls exist before they are bound, the categories are
// listed and the bindings made before the dataset opens, and marco_ shows its state only once
// cajas_ and AcCategorias are ready. marco_ and binder_ are both built on QMateriales, so it has
// to be declared before them in the class.
TFrmCatMateriales::TFrmCatMateriales(QWidget* parent)
    : QWidget(parent)
    , QMateriales(core::Conexion(core::CnnPrincipal))
    , marco_(*this, *this, QMateriales)
    , binder_(QMateriales)
{
    setObjectName(QStringLiteral("FrmCatMateriales"));
    setWindowTitle(QStringLiteral("Catálogo de Materiales"));

    AcCategorias = ui::action(this, QStringLiteral("AcCategorias"), QStringLiteral("Categorías"));
    AcCategorias->setIcon(ui::themeIcon(QStringLiteral("folder")));
    PCDatos = new QTabWidget(this);
    PCDatos->setObjectName(QStringLiteral("PCDatos"));
    // Both tabs get a panel with the same QAction objects, so enabling or disabling an action
    // changes its button on both.
    const auto pestana = [this](const char* nombre, QWidget* contenido, const QString& titulo) {
        SlidingPanel* panel = ui::pageWithPanel(PCDatos, QLatin1String(nombre), contenido, titulo);
        for (QAction* a : {marco_.AcAgregar, marco_.AcModificar, marco_.AcBorrar, marco_.AcBuscar, marco_.AcAceptar,
                           marco_.AcCancelar, marco_.AcInicio, marco_.AcAnterior, marco_.AcSiguiente, marco_.AcFinal,
                           AcCategorias})
            panel->addActionButton(a);
        return panel;
    };

    GridMateriales = ui::tableView(nullptr, QStringLiteral("GridMateriales"));
    GridMateriales->horizontalHeader()->setStretchLastSection(true);
    PanelListado = pestana("PanelListado", GridMateriales, QStringLiteral("Listado General"));

    auto* ficha = new QWidget;
    auto* forma = new QFormLayout(ficha);
    // Creates a text box, stores it in the member passed by reference and adds it to cajas_, the
    // list MostrarEstado enables while editing. A box made without this helper has to be added to
    // cajas_ by hand, as the category box is.
    const auto caja = [&](QLineEdit*& destino, const char* nombre, const char* titulo) {
        destino = ui::lineEdit(ficha, QLatin1String(nombre));
        destino->setMaxLength(255);
        ResaltarAlEnfocar(destino);
        cajas_ << destino;
        forma->addRow(QString::fromUtf8(titulo), destino);
    };
    caja(TxtNombre, "TxtNombre", "Nombre:");
    TxtId = ui::lineEdit(ficha, QStringLiteral("TxtId"));
    TxtId->setReadOnly(true);
    // TxtId is kept out of cajas_, so it stays disabled during an edit too.
    TxtId->setEnabled(false);
    TxtId->setMaximumWidth(160);
    forma->addRow(QStringLiteral("Id:"), TxtId);
    CmbCategoria = ui::comboBox(ficha, QStringLiteral("CmbCategoria"));
    CmbCategoria->setMinimumWidth(260);
    cajas_ << CmbCategoria;
    forma->addRow(QStringLiteral("Categoría:"), CmbCategoria);
    caja(TxtCosto, "TxtCosto", "Costo:");
    TxtCosto->setMaximumWidth(160);
    products::FiltroNumerico(TxtCosto);
    caja(TxtCodigoDeBarras, "TxtCodigoDeBarras", "Código de Barras:");
    caja(TxtCampoExtra1, "TxtCampoExtra1", "Campo Extra 1:");
    caja(TxtCampoExtra2, "TxtCampoExtra2", "Campo Extra 2:");
    caja(TxtCampoExtra3, "TxtCampoExtra3", "Campo Extra 3:");
    caja(TxtCodigoInterno, "TxtCodigoInterno", "Código Interno:");
    PanelFicha = pestana("PanelFicha", ficha, QStringLiteral("Ficha Individual"));

    auto* columna = new QVBoxLayout(this);
    auto* cabeza = new QHBoxLayout;
    cabeza->addStretch();
    cabeza->addWidget(marco_.ImagenDeEstado(this));
    columna->addLayout(cabeza);
    columna->addWidget(PCDatos, 1);

    // Filled before the dataset opens, so the first record shown can already find its category in
    // the box.
    LlenarCategorias();
    QMateriales.setSql(QStringLiteral("SELECT * FROM tbl_app_materiales ORDER BY Id"));
    // Id is the key by which a changed row is found again when it is written.
    QMateriales.setUpdateTable(QStringLiteral("tbl_app_materiales"), {QStringLiteral("Id")});
    // The cost box holds text: it is read as a number here, and a text that is not one keeps the
    // material in edit with the conversion message.
    products::NumerarAlGuardar(QMateriales, products::TConsecutivo::ConsecutivoMateriales, [this](db::Dataset& d) {
        // An empty or blank box is saved as cost 0; any other text has to convert to a number.
        const QString costo = TxtCosto->text().trimmed();
        d.setFieldValue(QStringLiteral("Costo"), costo.isEmpty() ? 0.0 : text::StrToFloat(costo));
    });
    const std::pair<QWidget*, const char*> enlaces[] = {
        {TxtNombre, "Nombre"},
        {TxtId, "Id"},
        {CmbCategoria, "Categoria"},
        {TxtCosto, "Costo"},
        {TxtCodigoDeBarras, "CodigoDeBarras"},
        {TxtCampoExtra1, "CampoExtra1"},
        {TxtCampoExtra2, "CampoExtra2"},
        {TxtCampoExtra3, "CampoExtra3"},
        {TxtCodigoInterno, "CodigoInterno"}};
    for (const auto& [control, campo] : enlaces)
        binder_.bind(control, QLatin1String(campo));
    // The two lists run in parallel: the title at a position belongs to the field at the same
    // position, so a column must be added to both. The widths set further down go by these
    // positions as well.
    binder_.bindGrid(GridMateriales,
                     {QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Costo"),
                      QStringLiteral("CodigoInterno"), QStringLiteral("CodigoDeBarras"), QStringLiteral("CampoExtra1"),
                      QStringLiteral("CampoExtra2"), QStringLiteral("CampoExtra3")},
                     {QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Costo"),
                      QStringLiteral("Codigo Interno"), QStringLiteral("Codigo De Barras"),
                      QStringLiteral("Campo Extra 1"), QStringLiteral("Campo Extra 2"), QStringLiteral("Campo Extra 3")});
    QMateriales.open();
    ui::DataBinder::setMoneyFields(GridMateriales, {QStringLiteral("Costo")});
    GridMateriales->setColumnWidth(0, 70);
    GridMateriales->setColumnWidth(1, 300);
    // Columns 2 to 6 share one width; the last, 7, takes the remaining space because its section
    // stretches.
    for (int c = 2; c < 7; ++c)
        GridMateriales->setColumnWidth(c, 135);
    connect(AcCategorias, &QAction::triggered, this, ui::guarded(this, &TFrmCatMateriales::AbrirCategorias));
    // 1 is the position of the card, since the list page was created first and has position 0.
    marco_.Paginas(PCDatos, 1);
    marco_.Tecla(QKeySequence(Qt::Key_F4), marco_.AcBuscar, QStringLiteral("F4"));
    marco_.MostrarEstado();
    core::PantallaMaximizada(this);
    // Registers the window once it is fully built; the destructor takes it off again.
    core::MdiChildCreado(this);
}

TFrmCatMateriales::~TFrmCatMateriales()
{
    core::MdiChildDestruido(this);
}

// Clearing the box loses its selection, so it is restored afterwards: from the current record when
// the dataset is open, otherwise from the Id remembered here. A remembered category that no longer
// exists gives index -1, which leaves the box without a selection.
void TFrmCatMateriales::LlenarCategorias()
{
    const QVariant actual = CmbCategoria->currentData();
    CmbCategoria->clear();
    for (const auto& [id, nombre] : backoffice::CategoriasDeMateriales(QMateriales.database()))
        CmbCategoria->addItem(nombre, id);
    if (QMateriales.isActive())
        binder_.showCurrent();
    else if (actual.isValid())
        CmbCategoria->setCurrentIndex(CmbCategoria->findData(actual));
}

// Waits for the modal category window to close and then reloads the box. This is skipped during an
// edit, because LlenarCategorias shows the stored record again and would overwrite what the user
// has typed.
void TFrmCatMateriales::AbrirCategorias()
{
    if (!FrmCategMateriales)
        return;
    ui::showModal(FrmCategMateriales);
    if (!marco_.Editando())
        LlenarCategorias();
}

bool TFrmCatMateriales::Editando() const
{
    return marco_.Editando();
}

int TFrmCatMateriales::TabActual() const
{
    return PCDatos->currentIndex();
}

// The dataset's current row is negative when there is none, as in an empty table.
bool TFrmCatMateriales::HayRegistro() const
{
    return QMateriales.currentRow() >= 0;
}

void TFrmCatMateriales::AntesDeUnaAccion()
{
    PanelListado->collapse();
}

void TFrmCatMateriales::MostrarEstado(core::TEstadoDeCatalogo estado)
{
    for (QWidget* control : cajas_)
        control->setEnabled(estado != core::TEstadoDeCatalogo::Navegando);
    // The opposite of the boxes: categories can be opened only while browsing, so the list does
    // not change under a card being edited.
    AcCategorias->setEnabled(estado == core::TEstadoDeCatalogo::Navegando);
}

void TFrmCatMateriales::EmpezarEdicion(core::TEstadoDeCatalogo estado)
{
    if (estado == core::TEstadoDeCatalogo::Agregando) {
        QMateriales.append();
        // A new material starts with no category chosen, instead of keeping the one of the record
        // shown before.
        CmbCategoria->setCurrentIndex(-1);
    } else {
        QMateriales.edit();
    }
    TxtNombre->setFocus();
}

// Posting runs the hook registered in the constructor, which reads the cost. A failure there
// leaves by exception, so true is returned only when the record was posted.
bool TFrmCatMateriales::GuardarRegistro()
{
    QMateriales.post();
    return true;
}

void TFrmCatMateriales::EdicionTerminada(bool guardado)
{
    // After a save the post has already ended the edit; only an abandoned one still has a pending
    // row to discard.
    if (!guardado)
        QMateriales.cancel();
}

// The delete runs through the dataset but inside the transaction that GuardarRegistro opened, so
// the row and the transaction are settled together. Any answer other than Yes leaves the record
// alone.
void TFrmCatMateriales::BorrarRegistro()
{
    if (ui::MessageDlg(QString::fromUtf8(PreguntaBorrarMaterial), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        == ui::DialogResult::Yes)
        core::GuardarRegistro(QMateriales.database(), [this](core::TDocumentoAbierto& documento) {
            QMateriales.deleteAndCommit(documento.Transaccion());
        });
}

void TFrmCatMateriales::BuscarRegistro()
{
    AbrirBuscaMateriales(VentanaCatMateriales, this, nullptr);
}

// Refused during an edit, since refreshing would put the pending changes at risk. The refresh
// comes before the search so that a material added after the list was read can be found; false
// also means that no row has that Id.
bool TFrmCatMateriales::PosicionarEn(int id)
{
    if (Editando())
        return false;
    QMateriales.refresh();
    return QMateriales.locate(QStringLiteral("Id"), id);
}
