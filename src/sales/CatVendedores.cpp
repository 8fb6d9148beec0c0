#include "sales/CatVendedores.h"

#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/ZANT_Configuracion.h"
#include "customers/PanelDeslizable.h"
#include "products/ConvencionesCatalogo.h"
#include "sales/BuscaVendedores.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;
using customers::TPanelDeslizable;

TFrmCatVendedores::TFrmCatVendedores(QWidget* parent)
    : QWidget(parent)
    , QVendedores(core::Conexion(core::CnnPrincipal))
    , binder_(QVendedores)
{
    setObjectName(QStringLiteral("FrmCatVendedores"));
    setWindowTitle(QStringLiteral("Catálogo de Vendedores/Repartidores"));
    const auto accion = [this](const char* nombre, const QString& caption, const char* icono, auto slot) {
        auto* nueva = new QAction(caption, this);
        nueva->setObjectName(QLatin1String(nombre));
        nueva->setIcon(ui::themeIcon(QLatin1String(icono)));
        connect(nueva, &QAction::triggered, this, ui::guarded(this, [this, slot] {
                    // Every action closes the list's panel.
                    PanelListado->Cerrar();
                    std::invoke(slot, this);
                }));
        return nueva;
    };
    AcInicio = accion("AcInicio", QStringLiteral("Inicio"), "go-first", [](TFrmCatVendedores* v) {
        if (!v->Editando()) v->QVendedores.first();
    });
    AcAnterior = accion("AcAnterior", QStringLiteral("Anterior"), "go-previous", [](TFrmCatVendedores* v) {
        if (!v->Editando()) v->QVendedores.prior();
    });
    AcSiguiente = accion("AcSiguiente", QStringLiteral("Siguiente"), "go-next", [](TFrmCatVendedores* v) {
        if (!v->Editando()) v->QVendedores.next();
    });
    AcFinal = accion("AcFinal", QStringLiteral("Final"), "go-last", [](TFrmCatVendedores* v) {
        if (!v->Editando()) v->QVendedores.last();
    });
    AcAgregar = accion("AcAgregar", QStringLiteral("Agregar"), "list-add", &TFrmCatVendedores::AcAgregarExecute);
    AcModificar = accion("AcModificar", QStringLiteral("Modificar"), "document-edit", &TFrmCatVendedores::AcModificarExecute);
    AcAceptar = accion("AcAceptar", QStringLiteral("Aceptar"), "dialog-ok", &TFrmCatVendedores::AcAceptarExecute);
    AcCancelar = accion("AcCancelar", QStringLiteral("Cancelar"), "dialog-cancel", &TFrmCatVendedores::AcCancelarExecute);
    AcBorrar = accion("AcBorrar", QStringLiteral("Borrar"), "edit-delete", &TFrmCatVendedores::AcBorrarExecute);
    AcBuscar = accion("AcBuscar", QStringLiteral("Buscar"), "edit-find", &TFrmCatVendedores::AcBuscarExecute);
    AcBuscar->setToolTip(QStringLiteral("Buscar (F4)"));

    PCDatos = new QTabWidget(this);
    PCDatos->setObjectName(QStringLiteral("PCDatos"));
    const auto pestana = [this](TPanelDeslizable*& panel, const char* nombre, QWidget* contenido, const QString& titulo) {
        auto* hoja = new QWidget(PCDatos);
        auto* fila = new QHBoxLayout(hoja);
        fila->setContentsMargins(0, 0, 0, 0);
        panel = new TPanelDeslizable(QLatin1String(nombre), TPanelDeslizable::Asa::Derecha, hoja);
        for (QAction* a : {AcAgregar, AcModificar, AcBorrar, AcBuscar, AcAceptar, AcCancelar, AcInicio, AcAnterior,
                           AcSiguiente, AcFinal})
            panel->AgregarAccion(a);
        contenido->setParent(hoja);
        fila->addWidget(panel);
        fila->addWidget(contenido, 1);
        PCDatos->addTab(hoja, titulo);
    };

    GridVendedores = new QTableView;
    GridVendedores->setObjectName(QStringLiteral("GridVendedores"));
    GridVendedores->verticalHeader()->hide();
    GridVendedores->horizontalHeader()->setStretchLastSection(true);
    pestana(PanelListado, "PanelListado", GridVendedores, QStringLiteral("Listado General"));

    auto* ficha = new QWidget;
    auto* forma = new QFormLayout(ficha);
    const auto caja = [&](QLineEdit*& destino, const char* nombre, const QString& titulo) {
        destino = new QLineEdit(ficha);
        destino->setObjectName(QLatin1String(nombre));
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
    cajas_ << TxtSobrecomision;
    forma->addRow(QStringLiteral("Sobrecomisión:"), TxtSobrecomision);
    pestana(PanelFicha, "PanelFicha", ficha, QStringLiteral("Ficha Individual"));

    ImgEstado = new QLabel(this);
    ImgEstado->setObjectName(QStringLiteral("ImgEstado"));
    ImgEstado->setFixedSize(32, 32);
    auto* columna = new QVBoxLayout(this);
    auto* cabeza = new QHBoxLayout;
    cabeza->addStretch();
    cabeza->addWidget(ImgEstado);
    columna->addLayout(cabeza);
    columna->addWidget(PCDatos, 1);

    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    f4->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f4, &QShortcut::activated, AcBuscar, &QAction::trigger);

    QVendedores.setSql(QStringLiteral("SELECT * FROM tbl_app_vendedores ORDER BY Id"));
    QVendedores.setUpdateTable(QStringLiteral("tbl_app_vendedores"), {QStringLiteral("Id")});
    products::NumerarAlGuardar(QVendedores, products::TConsecutivo::ConsecutivoVendedores);
    const std::pair<QWidget*, const char*> enlaces[] = {
        {TxtNombre, "Nombre"},           {TxtDireccion, "Direccion"},     {TxtTelCasa, "TelCasa"},
        {TxtTelCelular, "TelCelular"},   {TxtTelAlterno1, "TelAlterno1"}, {TxtTelAlterno2, "TelAlterno2"},
        {TxtCorreo, "Correo"},           {TxtCampoExtra1, "CampoExtra1"}, {TxtCampoExtra2, "CampoExtra2"},
        {TxtSobrecomision, "Sobrecomision"}};
    for (const auto& [control, campo] : enlaces)
        binder_.bind(control, QLatin1String(campo));
    binder_.bindGrid(GridVendedores, {QStringLiteral("Nombre"), QStringLiteral("Sobrecomision")},
                     {QStringLiteral("Nombre"), QStringLiteral("Sobrecomisión")});
    GridVendedores->setColumnWidth(0, 360);
    QVendedores.open();
    ponerEstado();
    core::MdiChildCreado(this);
}

TFrmCatVendedores::~TFrmCatVendedores()
{
    core::MdiChildDestruido(this);
}

bool TFrmCatVendedores::Editando() const
{
    return QVendedores.isEditing();
}

void TFrmCatVendedores::ponerEstado()
{
    const bool editando = Editando();
    for (QWidget* control : cajas_)
        control->setEnabled(editando);
    for (QAction* a : {AcInicio, AcAnterior, AcSiguiente, AcFinal, AcBorrar, AcBuscar})
        a->setEnabled(!editando);
    AcAceptar->setEnabled(editando);
    AcCancelar->setEnabled(editando);
    if (!editando)
        ImgEstado->clear();
}

void TFrmCatVendedores::empezarEdicion(bool nuevo)
{
    tabActual_ = PCDatos->currentIndex();
    PCDatos->setCurrentIndex(1);
    if (Editando())
        return;
    if (!nuevo && QVendedores.currentRow() < 0)
        return;
    ImgEstado->setPixmap(ui::themeIcon(nuevo ? QStringLiteral("list-add") : QStringLiteral("document-edit")).pixmap(32, 32));
    if (nuevo)
        QVendedores.append();
    else
        QVendedores.edit();
    ponerEstado();
    TxtNombre->setFocus();
}

void TFrmCatVendedores::volverAlTab()
{
    PCDatos->setCurrentIndex(tabActual_);
}

void TFrmCatVendedores::AcAgregarExecute()
{
    empezarEdicion(true);
}

void TFrmCatVendedores::AcModificarExecute()
{
    empezarEdicion(false);
}

void TFrmCatVendedores::AcAceptarExecute()
{
    if (Editando()) {
        QVendedores.post();
        ponerEstado();
    }
    volverAlTab();
}

void TFrmCatVendedores::AcCancelarExecute()
{
    if (Editando()) {
        QVendedores.cancel();
        ponerEstado();
    }
    volverAlTab();
}

void TFrmCatVendedores::AcBorrarExecute()
{
    if (Editando() || QVendedores.currentRow() < 0)
        return;
    if (ui::MessageDlg(QString::fromUtf8(PreguntaBorrarVendedor), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        == ui::DialogResult::Yes)
        QVendedores.deleteRecord();
}

void TFrmCatVendedores::AcBuscarExecute()
{
    if (Editando())
        return;
    BuscarVendedor(VentanaCatVendedores, this);
}

bool TFrmCatVendedores::PosicionarEn(int id)
{
    if (Editando())
        return false;
    QVendedores.refresh();
    return QVendedores.locate(QStringLiteral("Id"), id);
}
