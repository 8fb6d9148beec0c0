#include "sales/Cotizaciones.h"

#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/PeriodosDeHistorial.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "customers/EntregaDeClientes.h"
#include "customers/ListasDeClientes.h"
#include "customers/SeguimientoCot.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Controls.h"
#include "sales/DocumentosCotizacion.h"
#include "sales/GuardadoCotizacion.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

using namespace zant;
using namespace zant::sales;

TFrmCotizaciones* FrmCotizaciones = nullptr;

namespace {

const char MsgSinProductos[] = "No hay productos seleccionados en la pantalla de ventas, gracias";
const char MsgSelecciona[] = "Por favor selecciona una cotización de la lista, gracias";
const char MsgPendientes[] =
    "Hay productos pendientes en la pantalla de ventas, por favor retiralos antes de abrir una cotización, gracias";
const char MsgExiste[] = "Ya existe la cotización, deseas reemplazarla?";
const char MsgGuardada[] = "La cotización ha sido guardada, gracias";
const char SinCliente[] = "Sin Cliente";
// The list opens on the last 30 days; "Último Mes" then means 31.
constexpr int DiasAlAbrir = 30;

} // namespace

TFrmCotizaciones::TFrmCotizaciones(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCotizaciones"));
    setWindowTitle(QStringLiteral("Cotizaciones"));
    resize(760, 520);

    BtnImprimir = ui::pushButton(this, QStringLiteral("BtnImprimir"), text::u8("Imprimir Cotización Actual"));
    BtnGuardarCotizacion = ui::pushButton(this, QStringLiteral("BtnGuardarCotizacion"), text::u8("Guardar Cotización"));
    for (QPushButton* b : {BtnImprimir, BtnGuardarCotizacion})
        b->setMinimumHeight(40);

    auto* anteriores = new QGroupBox(QStringLiteral("Cotizaciones Anteriores"), this);
    anteriores->setObjectName(QStringLiteral("GbAnteriores"));
    CmbDias = core::ListaDePeriodos(anteriores, QStringLiteral("CmbDias"), false);
    Lstcot = ui::named<QListWidget>(anteriores, QStringLiteral("Lstcot"));
    Lstcot->installEventFilter(this);
    BtnAbrir = ui::pushButton(anteriores, QStringLiteral("BtnAbrir"), text::u8("Abrir Cotización"));
    BtnBorrar = ui::pushButton(anteriores, QStringLiteral("BtnBorrar"), text::u8("Borrar Cotización"));
    BtnSeguimiento = ui::pushButton(anteriores, QStringLiteral("BtnSeguimiento"), text::u8("Seguimiento de Cotizaciones"));
    auto* mostrar = new QHBoxLayout;
    mostrar->addWidget(ui::label(anteriores, QStringLiteral("Mostrar:")));
    mostrar->addWidget(CmbDias);
    mostrar->addStretch();
    auto* botonesLista = new QHBoxLayout;
    botonesLista->addWidget(BtnAbrir);
    botonesLista->addWidget(BtnBorrar);
    botonesLista->addStretch();
    botonesLista->addWidget(BtnSeguimiento);
    auto* columnaLista = new QVBoxLayout(anteriores);
    columnaLista->addLayout(mostrar);
    columnaLista->addWidget(Lstcot, 1);
    columnaLista->addLayout(botonesLista);

    PnGuardar = ui::named<QFrame>(this, QStringLiteral("PnGuardar"));
    PnGuardar->setFrameShape(QFrame::StyledPanel);
    txtnombre = ui::lineEdit(PnGuardar, QStringLiteral("txtnombre"));
    txtnombre->setMaxLength(255);
    ResaltarAlEnfocar(txtnombre);
    lblcliente = ui::label(PnGuardar, text::u8(SinCliente), QStringLiteral("lblcliente"));
    BtnBuscar = ui::pushButton(PnGuardar, QStringLiteral("BtnBuscar"), QStringLiteral("Buscar"));
    CmbVendedores = ui::comboBox(PnGuardar, QStringLiteral("CmbVendedores"));
    BtnCancelar = ui::pushButton(PnGuardar, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    BtnGuardar = ui::pushButton(PnGuardar, QStringLiteral("BtnGuardar"), QStringLiteral("Guardar"));
    auto* panel = new QGridLayout(PnGuardar);
    panel->addWidget(ui::label(PnGuardar, text::u8("Nombre de Cotización:")), 0, 0);
    panel->addWidget(txtnombre, 0, 1, 1, 2);
    panel->addWidget(ui::label(PnGuardar, QStringLiteral("Cliente")), 1, 0);
    panel->addWidget(lblcliente, 1, 1);
    panel->addWidget(BtnBuscar, 1, 2);
    panel->addWidget(ui::label(PnGuardar, QStringLiteral("Vendedor")), 2, 0);
    panel->addWidget(CmbVendedores, 2, 1, 1, 2);
    auto* botonesPanel = new QHBoxLayout;
    botonesPanel->addStretch();
    botonesPanel->addWidget(BtnCancelar);
    botonesPanel->addWidget(BtnGuardar);
    panel->addLayout(botonesPanel, 3, 0, 1, 3);
    panel->setColumnStretch(1, 1);
    PnGuardar->hide();

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(BtnImprimir);
    arriba->addWidget(BtnGuardarCotizacion);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(arriba);
    columna->addWidget(PnGuardar);
    columna->addWidget(anteriores, 1);

    for (QPushButton* b : {BtnImprimir, BtnSeguimiento})
        b->installEventFilter(this);
    connect(CmbDias, &QComboBox::activated, this, ui::guarded(this, &TFrmCotizaciones::CmbDiasChange));
    connect(BtnImprimir, &QPushButton::clicked, this, ui::guarded(this, &TFrmCotizaciones::BtnImprimirClick));
    connect(BtnGuardarCotizacion, &QPushButton::clicked, this,
            ui::guarded(this, &TFrmCotizaciones::BtnGuardarCotizacionClick));
    connect(BtnCancelar, &QPushButton::clicked, PnGuardar, &QWidget::hide);
    connect(BtnBuscar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCotizaciones::BtnBuscarClick));
    connect(BtnGuardar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCotizaciones::BtnGuardarClick));
    connect(BtnAbrir, &QPushButton::clicked, this, ui::guarded(this, &TFrmCotizaciones::BtnAbrirClick));
    connect(Lstcot, &QListWidget::itemDoubleClicked, this, ui::guarded(this, &TFrmCotizaciones::BtnAbrirClick));
    connect(BtnBorrar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCotizaciones::BtnBorrarClick));
    connect(BtnSeguimiento, &QPushButton::clicked, this, ui::guarded(this, &TFrmCotizaciones::BtnSeguimientoClick));
}

void TFrmCotizaciones::Mostrar(IVentaAbierta& padre)
{
    Padre = &padre;
    if (const auto& cliente = Venta().Cliente()) {
        Cliente = cliente->Id;
        lblcliente->setText(cliente->Nombre);
    }
    ui::guard(this, [this] { FormActivate(); });
    ui::showModal(this);
    Padre = nullptr;
}

void TFrmCotizaciones::FormActivate()
{
    BtnSeguimiento->setEnabled(core::Activado(core::ModSeguimientoDeCotizaciones));
    PnGuardar->hide();
    {
        const QSignalBlocker quieto(CmbDias);
        CmbDias->setCurrentIndex(0);
    }
    CargarLista(DiasAlAbrir);
    Lstcot->setFocus();
}

void TFrmCotizaciones::CargarLista(std::optional<int> dias)
{
    Lstcot->clear();
    IndiceCotizaciones.clear();
    for (const TEntradaDeCotizacion& entrada : ListaDeCotizaciones(dias, QDateTime::currentDateTime())) {
        Lstcot->addItem(entrada.Texto);
        IndiceCotizaciones.append(entrada.Id);
    }
}

void TFrmCotizaciones::CmbDiasChange()
{
    CargarLista(core::DiasDelPeriodo(CmbDias));
}

int TFrmCotizaciones::IdSeleccionado() const
{
    const int fila = Lstcot->currentRow();
    if (fila < 0 || fila >= IndiceCotizaciones.size() || !Lstcot->currentItem()->isSelected())
        return 0;
    return IndiceCotizaciones.at(fila);
}

void TFrmCotizaciones::ClienteElegido(int id, const QString& nombre)
{
    Cliente = id;
    lblcliente->setText(nombre);
}

void TFrmCotizaciones::BtnGuardarCotizacionClick()
{
    if (!Padre)
        return;
    if (Venta().Totales().Total <= 0) {
        ui::ShowMessage(text::u8(MsgSinProductos));
        return;
    }
    txtnombre->clear();
    if (const auto& cliente = Venta().Cliente())
        txtnombre->setText(NombrePropuesto(cliente->Nombre, QDateTime::currentDateTime()));
    else {
        lblcliente->setText(text::u8(SinCliente));
        Cliente = 0;
    }
    customers::LlenarVendedores(CmbVendedores, IndiceVendedores);
    PnGuardar->show();
    txtnombre->setFocus();
}

void TFrmCotizaciones::BtnBuscarClick()
{
    customers::BuscarCliente(customers::VentanaCotizaciones, this);
    // The sales screen takes the quotation's customer, so the sale and its quotation agree.
    if (Padre)
        Padre->CargarCliente(Cliente);
}

void TFrmCotizaciones::BtnGuardarClick()
{
    if (!Padre)
        return;
    const QString nombre = txtnombre->text().trimmed();
    if (nombre.isEmpty()) {
        ui::ShowMessage(text::u8("Por favor introduce un nombre, gracias"));
        txtnombre->setFocus();
        return;
    }
    const bool existe = GuardadoCotizacion::Existente(nombre).has_value();
    if (existe && ui::MessageDlg(text::u8(MsgExiste), ui::MessageKind::Confirmation, ui::Buttons::YesNo) != ui::DialogResult::Yes)
        return;
    const TVenta venta = Padre->VentaMostrada();
    TCotizacion cotizacion;
    cotizacion.Nombre = nombre;
    cotizacion.Cliente = Cliente;
    const int vendedor = CmbVendedores->currentIndex();
    cotizacion.Vendedor = vendedor >= 0 && vendedor < IndiceVendedores.size() ? IndiceVendedores.at(vendedor) : 0;
    cotizacion.Total = venta.Total;
    cotizacion.Efectivo = venta.DescuentoGeneralCantidad > 0 ? -text::roundHalfAway2(venta.DescuentoGeneralCantidad) : 0.0;
    cotizacion.Lineas = venta.Lineas;
    const int id = GuardadoCotizacion().Guardar(cotizacion, existe);
    PnGuardar->hide();
    CargarLista(DiasAlAbrir);
    // The quotation is stored whatever becomes of its print.
    std::exception_ptr fallo;
    try {
        Imprimir(id);
    } catch (...) {
        fallo = std::current_exception();
    }
    ui::ShowMessage(text::u8(MsgGuardada));
    if (fallo)
        std::rethrow_exception(fallo);
}

void TFrmCotizaciones::BtnImprimirClick()
{
    Imprimir(0);
}

void TFrmCotizaciones::Imprimir(int guardada)
{
    if (!Padre)
        return;
    if (Venta().Totales().Total <= 0) {
        ui::ShowMessage(text::u8(MsgSinProductos));
        return;
    }
    const TVentaEnCurso& venta = Venta();
    const TVenta mostrada = Padre->VentaMostrada();
    TDatosDeCotizacion datos;
    datos.Numero = guardada != 0 ? guardada : venta.Cotizacion();
    datos.Fecha = venta.Cotizacion() != 0 ? venta.FechaDeCotizacion() : QDateTime::currentDateTime();
    datos.Cliente = Cliente;
    datos.Vendedor = CmbVendedores->currentText();
    datos.Efectivo = mostrada.DescuentoGeneralCantidad > 0 ? -text::roundHalfAway2(mostrada.DescuentoGeneralCantidad) : 0.0;
    datos.Usuario = core::Sesion().NombreUsuario;
    // Whatever the print mode, and whether it prints or fails, the sale is done with.
    IVentaAbierta* padre = Padre;
    const auto terminar = qScopeGuard([this, padre] {
        padre->TerminarVenta();
        accept();
    });
    TDocumentosCotizacion(core::Sesion()).Imprimir(venta, datos);
}

void TFrmCotizaciones::BtnAbrirClick()
{
    if (!Padre)
        return;
    const int id = IdSeleccionado();
    if (id == 0) {
        ui::ShowMessage(text::u8(MsgSelecciona));
        return;
    }
    if (Venta().Totales().Total != 0) {
        ui::ShowMessage(text::u8(MsgPendientes));
        return;
    }
    const std::optional<TCotizacionGuardada> cotizacion = LeerCotizacion(id);
    if (!cotizacion) {
        CargarLista(core::DiasDelPeriodo(CmbDias));
        return;
    }
    Padre->CargarCotizacion(cotizacion->Id, cotizacion->Fecha, cotizacion->Lineas, cotizacion->Cliente);
    accept();
}

void TFrmCotizaciones::BtnBorrarClick()
{
    const int id = IdSeleccionado();
    if (id == 0) {
        ui::ShowMessage(text::u8(MsgSelecciona));
        CargarLista(core::DiasDelPeriodo(CmbDias));
        return;
    }
    const QString texto = Lstcot->currentItem()->text();
    if (ui::MessageDlg(text::u8("Estas seguro(a) de querer borrar la cotización: ") + texto + text::u8("?"),
                       ui::MessageKind::Confirmation, ui::Buttons::YesNo) != ui::DialogResult::Yes)
        return;
    GuardadoCotizacion::Borrar(id);
    CargarLista(core::DiasDelPeriodo(CmbDias));
}

void TFrmCotizaciones::BtnSeguimientoClick()
{
    if (!core::Activado(core::ModSeguimientoDeCotizaciones))
        return;
    accept();
    core::AbrirPantallaDeClase(QString::fromLatin1(customers::PantallaSeguimientoCot));
}

void TFrmCotizaciones::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F4 && PnGuardar->isVisible()) {
        ui::guard(this, [this] { BtnBuscarClick(); });
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TFrmCotizaciones::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla == Qt::Key_F4 && PnGuardar->isVisible()) {
        ui::guard(this, [this] { BtnBuscarClick(); });
        return true;
    }
    if (objeto == Lstcot && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
        ui::guard(this, [this] { BtnAbrirClick(); });
        return true;
    }
    if (objeto == Lstcot && tecla == Qt::Key_Delete) {
        ui::guard(this, [this] { BtnBorrarClick(); });
        return true;
    }
    if ((objeto == BtnImprimir || objeto == BtnSeguimiento) && tecla == Qt::Key_Left) {
        Lstcot->setFocus();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
