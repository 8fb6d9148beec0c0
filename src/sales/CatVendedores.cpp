/*
 * Maintains the rows of tbl_app_vendedores through one dataset that feeds both a grid page and a
 * record page. marco_ holds the actions and the edit state, and this class supplies the steps for
 * this table: starting an edit, saving, cancelling, deleting and finding. The constructor builds
 * the controls first, then sets up, binds and opens the dataset, and only then has the frame show
 * its state. cajas_ collects the input controls so that they can be locked and unlocked together.
 */
#include "sales/CatVendedores.h"

#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/ZANT_Configuracion.h"
#include "platform/ui/SlidingPanel.h"
#include "products/ConvencionesCatalogo.h"
#include "sales/BuscaVendedores.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;
using ui::SlidingPanel;

// Members are initialised in the order of their declaration, so QVendedores already exists when
// marco_ and binder_ take a reference to it, and it is destroyed after them. Keep it declared
// first. The frame receives this object while its control pointers are still unset, so nothing may
// call back into them before the body has filled them.
TFrmCatVendedores::TFrmCatVendedores(QWidget* parent)
    : QWidget(parent)
    , QVendedores(core::Conexion(core::CnnPrincipal))
    , marco_(*this, *this, QVendedores)
    , binder_(QVendedores)
{
    setObjectName(QStringLiteral("FrmCatVendedores"));
    setWindowTitle(QStringLiteral("Catálogo de Vendedores/Repartidores"));

    PCDatos = new QTabWidget(this);
    PCDatos->setObjectName(QStringLiteral("PCDatos"));
    // Both pages get buttons for the same ten actions of the frame, so either page can drive the
    // catalogue.
    const auto pestana = [this](const char* nombre, QWidget* contenido, const QString& titulo) {
        SlidingPanel* panel = ui::pageWithPanel(PCDatos, QLatin1String(nombre), contenido, titulo);
        for (QAction* a : {marco_.AcAgregar, marco_.AcModificar, marco_.AcBorrar, marco_.AcBuscar, marco_.AcAceptar,
                           marco_.AcCancelar, marco_.AcInicio, marco_.AcAnterior, marco_.AcSiguiente, marco_.AcFinal})
            panel->addActionButton(a);
        return panel;
    };

    GridVendedores = ui::tableView(nullptr, QStringLiteral("GridVendedores"));
    GridVendedores->horizontalHeader()->setStretchLastSection(true);
    PanelListado = pestana("PanelListado", GridVendedores, QStringLiteral("Listado General"));

    auto* ficha = new QWidget;
    auto* forma = new QFormLayout(ficha);
    // destino is a reference to the member pointer, so the call fills the member itself. The box
    // also enters cajas_, without which MostrarEstado() would leave it enabled while browsing.
    const auto caja = [&](QLineEdit*& destino, const char* nombre, const QString& titulo) {
        destino = ui::lineEdit(ficha, QLatin1String(nombre));
        destino->setMaxLength(255);
        ResaltarAlEnfocar(destino);
        cajas_ << destino;
        forma->addRow(titulo, destino);
    };
    caja(TxtNombre, "TxtNombre", QStringLiteral("Nombre:"));
    caja(TxtDireccion, "TxtDireccion", QStringLiteral("Dirección:"));
    caja(TxtTelCasa, "TxtTelCasa", QStringLiteral("Teléfono Casa:"));
    caja(TxtTelCelular, "TxtTelCelular", QStringLiteral("Teléfono Celular:"));
    caja(TxtTelAlterno1, "TxtTelAlterno1", QStringLiteral("Teléfono Alterno:"));
    caja(TxtTelAlterno2, "TxtTelAlterno2", QStringLiteral("Teléfono Alterno:"));
    caja(TxtCorreo, "TxtCorreo", QStringLiteral("Correo Electrónico:"));
    caja(TxtCampoExtra1, "TxtCampoExtra1", QStringLiteral("Campo Extra:"));
    caja(TxtCampoExtra2, "TxtCampoExtra2", QStringLiteral("Campo Extra:"));
    TxtSobrecomision = new QDoubleSpinBox(ficha);
    TxtSobrecomision->setObjectName(QStringLiteral("TxtSobrecomision"));
    TxtSobrecomision->setRange(0, 100);
    TxtSobrecomision->setSuffix(QStringLiteral(" %"));
    TxtSobrecomision->setMaximumWidth(160);
    // Made without the helper above, so it has to be added to cajas_ here.
    cajas_ << TxtSobrecomision;
    forma->addRow(QStringLiteral("Sobrecomisión:"), TxtSobrecomision);
    PanelFicha = pestana("PanelFicha", ficha, QStringLiteral("Ficha Individual"));

    auto* columna = new QVBoxLayout(this);
    auto* cabeza = new QHBoxLayout;
    cabeza->addStretch();
    cabeza->addWidget(marco_.ImagenDeEstado(this));
    columna->addLayout(cabeza);
    columna->addWidget(PCDatos, 1);

    QVendedores.setSql(QStringLiteral("SELECT * FROM tbl_app_vendedores ORDER BY Id"));
    QVendedores.setUpdateTable(QStringLiteral("tbl_app_vendedores"), {QStringLiteral("Id")});
    products::NumerarAlGuardar(QVendedores, products::TConsecutivo::ConsecutivoVendedores);
    // Pairs each input with its column. A new field needs its control, its place in cajas_ and a
    // pair in this table.
    const std::pair<QWidget*, const char*> enlaces[] = {
        {TxtNombre, "Nombre"},           {TxtDireccion, "Direccion"},     {TxtTelCasa, "TelCasa"},
        {TxtTelCelular, "TelCelular"},   {TxtTelAlterno1, "TelAlterno1"}, {TxtTelAlterno2, "TelAlterno2"},
        {TxtCorreo, "Correo"},           {TxtCampoExtra1, "CampoExtra1"}, {TxtCampoExtra2, "CampoExtra2"},
        {TxtSobrecomision, "Sobrecomision"}};
    for (const auto& [control, campo] : enlaces)
        binder_.bind(control, QLatin1String(campo));
    binder_.bindGrid(GridVendedores, {QStringLiteral("Nombre"), QStringLiteral("Sobrecomision")},
                     {QStringLiteral("Nombre"), QStringLiteral("Sobrecomisión")});
    QVendedores.open();
    // After the open, which lays the columns out anew.
    GridVendedores->setColumnWidth(0, 360);
    // 1 is the index of the record page, as the list page was created first; changing the order of
    // the two pages means changing this number.
    marco_.Paginas(PCDatos, 1);
    // Needs cajas_ complete, since it leads to this class's MostrarEstado(), which enables or
    // disables those controls.
    marco_.MostrarEstado();
    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

TFrmCatVendedores::~TFrmCatVendedores()
{
    // Matches MdiChildCreado() in the constructor. It runs in the destructor's body, while the
    // dataset and the other members still exist.
    core::MdiChildDestruido(this);
}

bool TFrmCatVendedores::Editando() const
{
    return marco_.Editando();
}

bool TFrmCatVendedores::HayRegistro() const
{
    // A negative current row means that there is no record to act on.
    return QVendedores.currentRow() >= 0;
}

void TFrmCatVendedores::AntesDeUnaAccion()
{
    // Every action closes the list's panel.
    PanelListado->collapse();
}

void TFrmCatVendedores::MostrarEstado(core::TEstadoDeCatalogo estado)
{
    // The inputs are open in every state but browsing, so adding and modifying share the same
    // rule.
    for (QWidget* control : cajas_)
        control->setEnabled(estado != core::TEstadoDeCatalogo::Navegando);
}

void TFrmCatVendedores::EmpezarEdicion(core::TEstadoDeCatalogo estado)
{
    // Only Agregando starts a new row; any other state edits the current one, which must therefore
    // exist.
    if (estado == core::TEstadoDeCatalogo::Agregando)
        QVendedores.append();
    else
        QVendedores.edit();
    TxtNombre->setFocus();
}

bool TFrmCatVendedores::GuardarRegistro()
{
    // An exception from post() passes through to the caller, so true is returned only after it has
    // come back normally.
    QVendedores.post();
    return true;
}

void TFrmCatVendedores::EdicionTerminada(bool guardado)
{
    // After a save post() has already done the work. Otherwise cancel() gives up the appended row
    // or the changes begun in EmpezarEdicion().
    if (!guardado)
        QVendedores.cancel();
}

void TFrmCatVendedores::BorrarRegistro()
{
    // Any answer other than Yes leaves the record alone.
    if (ui::MessageDlg(QString::fromUtf8(PreguntaBorrarVendedor), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        == ui::DialogResult::Yes)
        QVendedores.deleteRecord();
}

void TFrmCatVendedores::BuscarRegistro()
{
    BuscarVendedor(VentanaCatVendedores, this);
}

bool TFrmCatVendedores::PosicionarEn(int id)
{
    // Refused during an edit, because reading the rows again would get in the way of the unsaved
    // record. The caller sees the same false as for an Id that is not in the list.
    if (Editando())
        return false;
    // Read again first, so that a salesperson stored since the last read can be found.
    QVendedores.refresh();
    return QVendedores.locate(QStringLiteral("Id"), id);
}
