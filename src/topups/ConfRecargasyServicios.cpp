/*
 * Builds and runs the top-up settings screen, with tabs for account data, balances and payments,
 * movement history, queries of the service and connection values. The constructor makes the
 * widgets first and then loads them from the session and the main database; afterwards the button
 * handlers read the boxes, call the topups functions and refill the grid or list concerned. Two
 * lists tie widgets to data and must be rebuilt with them: IndiceProveedores gives the account of
 * each provider entry, MovimientosDelHistorial the movement of each history row. Rights are
 * applied in FormActivate, not in the handlers.
 */
#include "topups/ConfRecargasyServicios.h"

#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Shell.h"
#include "products/EntornoProductos.h"
#include "topups/AjustesRecargas.h"
#include "topups/CatalogoRecargas.h"
#include "topups/CuentasRecargas.h"
#include "topups/RecargasyServicios.h"
#include "topups/SplashRecargas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::topups;

namespace {

// With clave set the box comes from ui::passwordEdit, used here for the clerk codes; both kinds
// get the same focus highlighting.
QLineEdit* Caja(QWidget* padre, const char* nombre, bool clave = false)
{
    QLineEdit* c = clave ? ui::passwordEdit(padre, QString::fromLatin1(nombre)) : ui::lineEdit(padre, QString::fromLatin1(nombre));
    ResaltarAlEnfocar(c);
    return c;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto)
{
    return ui::pushButton(padre, QString::fromLatin1(nombre), texto);
}

// Cells cannot be edited and a click selects one whole row, which suits BtnReintentarClick: it
// acts on the grid's current row.
QTableWidget* Rejilla(QWidget* padre, const char* nombre, int columnas)
{
    auto* r = ui::withName(new QTableWidget(padre), QString::fromLatin1(nombre));
    r->setColumnCount(columnas);
    r->setEditTriggers(QAbstractItemView::NoEditTriggers);
    r->setSelectionBehavior(QAbstractItemView::SelectRows);
    r->setSelectionMode(QAbstractItemView::SingleSelection);
    r->verticalHeader()->hide();
    return r;
}

// The grid takes ownership of the new item and deletes the one it replaces. The cell must already
// exist, so callers add the row before filling it.
void Celda(QTableWidget* r, int fila, int columna, const QString& texto)
{
    r->setItem(fila, columna, new QTableWidgetItem(texto));
}

// The cards of the system's grids: a first row of titles, data below, and an empty last row.
void Anchos(QTableWidget* r, const QList<int>& anchos)
{
    // A list shorter than the grid leaves the remaining columns as they are, and a longer one is
    // cut at the last column.
    for (int i = 0; i < anchos.size() && i < r->columnCount(); ++i)
        r->setColumnWidth(i, anchos[i]);
    // A width of 0 means a hidden column, whose cells can still be read; another width shows it
    // again. {10, 130, 90, 0, 500} hides column 3 alone.
    for (int i = 0; i < anchos.size() && i < r->columnCount(); ++i)
        r->setColumnHidden(i, anchos[i] == 0);
}

} // namespace

TFrmConfRecargasyServicios::TFrmConfRecargasyServicios(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmConfRecargasyServicios"));
    setWindowTitle(QStringLiteral("Configuración Recargas y Servicios"));
    PageControl1 = ui::withName(new QTabWidget(this), QStringLiteral("PageControl1"));
    // The five Crear functions make the widgets that the loading below touches, so they have to
    // run before it.
    TabGeneral = CrearGeneral();
    TabSaldos = CrearSaldos();
    TabHistorial = CrearHistorial();
    TabConsultas = CrearConsultas();
    TabExtras = CrearExtras();
    PageControl1->addTab(TabGeneral, QStringLiteral("General"));
    PageControl1->addTab(TabSaldos, QStringLiteral("Saldos y Pagos"));
    PageControl1->addTab(TabHistorial, QStringLiteral("Historial"));
    PageControl1->addTab(TabConsultas, QStringLiteral("Consultas RPM"));
    PageControl1->addTab(TabExtras, QStringLiteral("Configuraciones Extras"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(PageControl1);
    resize(1000, 620);

    // The history and the payments are read even when top-ups are off; FormActivate then only
    // disables their tabs.
    ui::guard(this, [this] {
        const QDate hoy = QDate::currentDate();
        FechaInicio->setDate(hoy);
        FechaFin->setDate(hoy);
        CmbFecha->setDate(hoy);
        LlenarProveedores();
        PageControl1->setCurrentWidget(TabGeneral);
        AbrirHistorial();
        AbrirPagos();
        GridSaldos->setRowCount(2);
        Anchos(GridSaldos, {10, 130, 90, 0, 1800});
        // setChecked emits toggled, and the slot would save the setting and show its note;
        // cargando_ holds it back so that ChkActivarClick runs once, below, and not twice.
        cargando_ = true;
        ChkActivar->setChecked(RecargasActivas());
        cargando_ = false;
        // Ticked, the switch's handling runs with its note, as a tick by hand does.
        if (ChkActivar->isChecked())
            ChkActivarClick();
        LlenarCajas();
    });
    core::MdiChildCreado(this);
}

// Reports the screen closed under BanderaConfRecOpen and then takes back the MdiChildCreado made
// at the end of the constructor.
TFrmConfRecargasyServicios::~TFrmConfRecargasyServicios()
{
    core::PantallaUnicaCerrada(QString::fromLatin1(BanderaConfRecOpen));
    core::MdiChildDestruido(this);
}

// The tab is made without a parent and gets one when the constructor adds it to PageControl1,
// which then owns it with its children.
QWidget* TFrmConfRecargasyServicios::CrearGeneral()
{
    auto* tab = ui::withName(new QWidget, QStringLiteral("TabGeneral"));
    ChkActivar = ui::checkBox(tab, QStringLiteral("ChkActivar"), QStringLiteral("Activar Recargas y Pagos de Servicios"));
    auto* datos = ui::groupBox(tab, QStringLiteral("GrpDatosAcceso"), QStringLiteral("Datos de Acceso"));
    auto* forma = new QFormLayout(datos);
    // The CV boxes belong to account 2, the TRM boxes further down to account 1.
    CVIdCliente = Caja(datos, "CVIdCliente");
    CVIdTienda = Caja(datos, "CVIdTienda");
    CVIdPuntoDeVenta = Caja(datos, "CVIdPuntoDeVenta");
    CVCodigoCajero = Caja(datos, "CVCodigoCajero", true);
    forma->addRow(QStringLiteral("Id de Cliente:"), CVIdCliente);
    forma->addRow(QStringLiteral("Id de Sucursal:"), CVIdTienda);
    forma->addRow(QStringLiteral("Id de Caja:"), CVIdPuntoDeVenta);
    forma->addRow(QStringLiteral("Codigo Cajero:"), CVCodigoCajero);
    BtnGuardarValidar = Boton(datos, "BtnGuardarValidar", QStringLiteral("Guardar y Validar"));
    BtnCambiarCodigo = Boton(datos, "BtnCambiarCodigo", text::u8("Cambiar Código de Cajero"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnGuardarValidar);
    botones->addWidget(BtnCambiarCodigo);
    forma->addRow(botones);
    // Account 1 keeps its boxes, hidden: only account 2 is offered.
    GrpCuenta1 = ui::groupBox(tab, QStringLiteral("GrpCuenta1"), QStringLiteral("Datos de Acceso"));
    auto* forma1 = new QFormLayout(GrpCuenta1);
    TRMIdCliente = Caja(GrpCuenta1, "TRMIdCliente");
    TRMIdTienda = Caja(GrpCuenta1, "TRMIdTienda");
    TRMIdPuntoDeVenta = Caja(GrpCuenta1, "TRMIdPuntoDeVenta");
    TRMCodigoCajero = Caja(GrpCuenta1, "TRMCodigoCajero", true);
    forma1->addRow(QStringLiteral("Id de Cliente:"), TRMIdCliente);
    forma1->addRow(QStringLiteral("Id de Sucursal:"), TRMIdTienda);
    forma1->addRow(QStringLiteral("Id de Caja:"), TRMIdPuntoDeVenta);
    forma1->addRow(QStringLiteral("Codigo Cajero:"), TRMCodigoCajero);
    // Though hidden, these boxes are still filled by LlenarCajas, but BtnGuardarValidarClick
    // stores only those of account 2.
    GrpCuenta1->hide();
    BtnCargar = Boton(tab, "BtnCargar", QStringLiteral("Cargar Proveedores y Productos"));
    auto* columna = new QVBoxLayout(tab);
    columna->addWidget(ChkActivar);
    columna->addWidget(datos);
    columna->addWidget(GrpCuenta1);
    columna->addWidget(BtnCargar, 0, Qt::AlignLeft);
    columna->addStretch();
    connect(ChkActivar, &QCheckBox::toggled, this, ui::guarded(this, [this] {
                if (!cargando_)
                    ChkActivarClick();
            }));
    connect(BtnGuardarValidar, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnGuardarValidarClick(); }));
    connect(BtnCambiarCodigo, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnCambiarCodigoClick(); }));
    connect(BtnCargar, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnCargarClick(); }));
    return tab;
}

QWidget* TFrmConfRecargasyServicios::CrearSaldos()
{
    auto* tab = ui::withName(new QWidget, QStringLiteral("TabSaldos"));
    // Column 0 is a narrow margin and column 3 holds the CarrierId, hidden by Anchos;
    // BtnObtenerSaldosClick fills 1 to 4.
    GridSaldos = Rejilla(tab, "GridSaldos", 5);
    GridSaldos->horizontalHeader()->hide();
    BtnObtenerSaldos = Boton(tab, "BtnObtenerSaldos", QStringLiteral("Obtener Saldos"));
    // A label has no clicked signal, so it is styled as a link and its mouse events pass through
    // eventFilter, which knows it by the name LblInstrucciones: renaming it here alone would leave
    // the link dead.
    auto* instrucciones = ui::label(tab, QStringLiteral("IMPORTANTE: Instrucciones para realizar los pagos, DA CLICK AQUI"),
                                    QStringLiteral("LblInstrucciones"));
    instrucciones->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    instrucciones->setCursor(Qt::PointingHandCursor);
    instrucciones->installEventFilter(this);
    auto* pago = ui::groupBox(tab, QStringLiteral("GrpPago"), QString());
    auto* forma = new QFormLayout(pago);
    TxtMonto = Caja(pago, "TxtMonto");
    CmbBancos = ui::comboBox(pago, QStringLiteral("CmbBancos"));
    TxtReferencia = Caja(pago, "TxtReferencia");
    CmbFecha = ui::dateEdit(pago, QStringLiteral("CmbFecha"));
    TxtCuenta = Caja(pago, "TxtCuenta");
    CmbMetodos = ui::comboBox(pago, QStringLiteral("CmbMetodos"));
    TxtProveedor = ui::comboBox(pago, QStringLiteral("TxtProveedor"));
    forma->addRow(QStringLiteral("Monto"), TxtMonto);
    forma->addRow(QStringLiteral("Banco"), CmbBancos);
    forma->addRow(QStringLiteral("Folio Referencia"), TxtReferencia);
    forma->addRow(QStringLiteral("Fecha"), CmbFecha);
    forma->addRow(text::u8("4 últimos numeros cuenta"), TxtCuenta);
    forma->addRow(text::u8("Método de Pago"), CmbMetodos);
    forma->addRow(QStringLiteral("Proveedor al que se le esta haciendo el pago"), TxtProveedor);
    BtnObtenerBancos = Boton(pago, "BtnObtenerBancos", text::u8("Obtener Bancos y Métodos de Pago Disponibles"));
    BtnEnviar = Boton(pago, "BtnEnviar", QStringLiteral("Enviar"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnObtenerBancos);
    botones->addWidget(BtnEnviar);
    forma->addRow(botones);
    // The eight titles follow the order of the columns selected in AbrirPagos, which fills the
    // grid by position.
    GridPagos = Rejilla(tab, "GridPagos", 8);
    GridPagos->setHorizontalHeaderLabels({QStringLiteral("Proveedor"), QStringLiteral("Monto"), QStringLiteral("Banco"),
                                          QStringLiteral("Folio"), QStringLiteral("Fecha"), QStringLiteral("Cuenta"),
                                          text::u8("Método"), QStringLiteral("Mensaje Status")});
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(BtnObtenerSaldos, 0, Qt::AlignLeft);
    izquierda->addWidget(GridSaldos, 1);
    izquierda->addWidget(instrucciones);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(izquierda, 1);
    arriba->addWidget(pago);
    auto* columna = new QVBoxLayout(tab);
    columna->addLayout(arriba, 1);
    columna->addWidget(GridPagos, 1);
    connect(BtnObtenerSaldos, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnObtenerSaldosClick(); }));
    connect(BtnObtenerBancos, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnObtenerBancosClick(); }));
    connect(BtnEnviar, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnEnviarClick(); }));
    return tab;
}

QWidget* TFrmConfRecargasyServicios::CrearHistorial()
{
    auto* tab = ui::withName(new QWidget, QStringLiteral("TabHistorial"));
    // Ten titles in the order of the list columnas in AbrirHistorial. BtnReintentarClick reads the
    // note from column 5, so moving that column means changing it there too.
    GridHistorial = Rejilla(tab, "GridHistorial", 10);
    GridHistorial->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Referencia"),
                                              QStringLiteral("Monto"), QStringLiteral("Usuario"), QStringLiteral("Nota"),
                                              QStringLiteral("Respuesta RPM"), text::u8("No. Autorización Proveedor"),
                                              text::u8("Fecha Transacción"), text::u8("Id de Transacción RPM")});
    GridHistorial->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    BtnActualizar = Boton(tab, "BtnActualizar", QStringLiteral("Actualizar"));
    BtnReintentar = Boton(tab, "BtnReintentar", QStringLiteral("Reintentar"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnActualizar);
    botones->addWidget(BtnReintentar);
    botones->addStretch();
    auto* columna = new QVBoxLayout(tab);
    columna->addLayout(botones);
    columna->addWidget(GridHistorial, 1);
    connect(BtnActualizar, &QPushButton::clicked, this, ui::guarded(this, [this] { AbrirHistorial(); }));
    connect(BtnReintentar, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnReintentarClick(); }));
    return tab;
}

QWidget* TFrmConfRecargasyServicios::CrearConsultas()
{
    auto* tab = ui::withName(new QWidget, QStringLiteral("TabConsultas"));
    FechaInicio = ui::dateEdit(tab, QStringLiteral("FechaInicio"));
    FechaFin = ui::dateEdit(tab, QStringLiteral("FechaFin"));
    CmbProveedores = ui::comboBox(tab, QStringLiteral("CmbProveedores"));
    CmbProveedores->setMinimumWidth(200);
    BtnObtener = Boton(tab, "BtnObtener", QStringLiteral("Obtener"));
    // One margin column and the 17 fields of a transaction. The header is hidden because the
    // titles go into row 0 as ordinary cells.
    GridConsultas = Rejilla(tab, "GridConsultas", 18);
    GridConsultas->horizontalHeader()->hide();
    auto* fila = new QHBoxLayout;
    fila->addWidget(ui::label(tab, QStringLiteral("De:")));
    fila->addWidget(FechaInicio);
    fila->addWidget(ui::label(tab, QStringLiteral("A:")));
    fila->addWidget(FechaFin);
    fila->addWidget(ui::label(tab, QStringLiteral("Proveedor:")));
    fila->addWidget(CmbProveedores);
    fila->addWidget(BtnObtener);
    fila->addStretch();
    auto* columna = new QVBoxLayout(tab);
    columna->addLayout(fila);
    columna->addWidget(GridConsultas, 1);
    connect(BtnObtener, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnObtenerClick(); }));
    return tab;
}

QWidget* TFrmConfRecargasyServicios::CrearExtras()
{
    auto* tab = ui::withName(new QWidget, QStringLiteral("TabExtras"));
    auto* nota = ui::label(tab, QStringLiteral("NOTA IMPORTANTE: "), QStringLiteral("LblNota"));
    nota->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    auto* texto = ui::paragraph(tab,
                                text::u8("Las configuraciones de esta sección, no deben de modificarse a menos que el "
                                         "personal de ZANT México o RPM lo indique."),
                                QStringLiteral("LblNotaTexto"));
    BtnMostrar = Boton(tab, "BtnMostrar", QStringLiteral("Mostrar Configuraciones..."));
    PanelExtras = ui::withName(new QWidget(tab), QStringLiteral("PanelExtras"));
    auto* forma = new QFormLayout(PanelExtras);
    TxtUrl1 = Caja(PanelExtras, "TxtUrl1");
    TxtTimeOut1 = Caja(PanelExtras, "TxtTimeOut1");
    TxtWSDL1 = Caja(PanelExtras, "TxtWSDL1");
    TxtUrl2 = Caja(PanelExtras, "TxtUrl2");
    TxtTimeOut2 = Caja(PanelExtras, "TxtTimeOut2");
    TxtWSDL2 = Caja(PanelExtras, "TxtWSDL2");
    // Account 1's values get no row in the form and stay hidden even when PanelExtras is shown,
    // since a child hidden by hand does not appear with its parent. They are still loaded by
    // LlenarCajas and written back by BtnGuardarExtrasClick.
    for (QLineEdit* c : {TxtUrl1, TxtTimeOut1, TxtWSDL1})
        c->hide();
    forma->addRow(QStringLiteral("Url:"), TxtUrl2);
    forma->addRow(QStringLiteral("TimeOut:"), TxtTimeOut2);
    forma->addRow(QStringLiteral("WSDL:"), TxtWSDL2);
    auto* guardar = Boton(PanelExtras, "BtnGuardarExtras", QStringLiteral("Guardar"));
    auto* cancelar = Boton(PanelExtras, "BtnCancelarExtras", QStringLiteral("Cancelar"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(guardar);
    botones->addWidget(cancelar);
    botones->addStretch();
    forma->addRow(botones);
    // Stays hidden until BtnMostrar is clicked; Cancelar hides it again, while Guardar leaves it
    // open.
    PanelExtras->hide();
    auto* columna = new QVBoxLayout(tab);
    columna->addWidget(nota);
    columna->addWidget(texto);
    columna->addWidget(BtnMostrar, 0, Qt::AlignLeft);
    columna->addWidget(PanelExtras);
    columna->addStretch();
    connect(BtnMostrar, &QPushButton::clicked, PanelExtras, &QWidget::show);
    connect(guardar, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnGuardarExtrasClick(); }));
    connect(cancelar, &QPushButton::clicked, this, ui::guarded(this, [this] { BtnCancelarExtrasClick(); }));
    return tab;
}

// Show is handled as well as WindowActivate, so the rights are applied also when the screen
// appears without becoming the active window; the event then goes on to QWidget.
bool TFrmConfRecargasyServicios::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate || evento->type() == QEvent::Show)
        ui::guard(this, [this] { FormActivate(); });
    return QWidget::event(evento);
}

// The address comes from DireccionDeAyuda at the moment of the click, and a release over the link
// stops here; other events go on to QWidget.
bool TFrmConfRecargasyServicios::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonRelease && objeto->objectName() == QLatin1String("LblInstrucciones")) {
        ui::openExternalUrl(QUrl(DireccionDeAyuda(ClaveUrlPagosRecargas)));
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

// Called on activation and also by ChkActivarClick, so switching top-ups on or off changes the
// tabs at once.
void TFrmConfRecargasyServicios::FormActivate()
{
    // Rights are read fresh at every activation.
    const bool activas = RecargasActivas();
    // General does not depend on activas: it holds ChkActivar, and if it were disabled while
    // top-ups are off they could not be switched on again from here.
    PageControl1->setTabEnabled(PageControl1->indexOf(TabGeneral), core::Activado(core::ModRecargasGeneral));
    ChkActivar->setEnabled(core::Activado(core::ModRecargasActivar));
    BtnGuardarValidar->setEnabled(core::Activado(core::ModRecargasGuardarYValidar));
    BtnCambiarCodigo->setEnabled(core::Activado(core::ModRecargasCambiarCodigo));
    BtnCargar->setEnabled(core::Activado(core::ModRecargasCargarProductos));
    // The other four tabs need both the switch and the right: with top-ups off they are disabled
    // whatever the user may do.
    PageControl1->setTabEnabled(PageControl1->indexOf(TabSaldos), activas && core::Activado(core::ModRecargasSaldosYPagos));
    BtnObtenerSaldos->setEnabled(core::Activado(core::ModRecargasObtenerSaldos));
    BtnEnviar->setEnabled(core::Activado(core::ModRecargasEnviarPago));
    PageControl1->setTabEnabled(PageControl1->indexOf(TabHistorial), activas && core::Activado(core::ModRecargasHistorial));
    BtnReintentar->setEnabled(core::Activado(core::ModRecargasReintentar));
    PageControl1->setTabEnabled(PageControl1->indexOf(TabConsultas), activas && core::Activado(core::ModRecargasConsultas));
    PageControl1->setTabEnabled(PageControl1->indexOf(TabExtras),
                                activas && core::Activado(core::ModRecargasConfiguracionesExtras));
}

// Both boxes and IndiceProveedores are filled from the same rows in the same order, so one index
// serves all three; sorting a box or adding an entry to one alone would send a payment or a query
// to the wrong account.
void TFrmConfRecargasyServicios::LlenarProveedores()
{
    CmbProveedores->clear();
    TxtProveedor->clear();
    IndiceProveedores.clear();
    QSqlQuery q = db::exec(products::ConexionPrincipal(), text::u8("SELECT Nombre, Service FROM Tbl_Rec_Carriers ORDER BY Id"));
    while (q.next()) {
        CmbProveedores->addItem(q.value(0).toString());
        TxtProveedor->addItem(q.value(0).toString());
        IndiceProveedores.append(q.value(1).toInt());
    }
    // The first item added to a box becomes its current one, so the choice is cleared here:
    // BtnEnviarClick refuses to send without a provider, and BtnObtenerClick takes account 2 when
    // none is chosen.
    CmbProveedores->setCurrentIndex(-1);
    TxtProveedor->setCurrentIndex(-1);
}

// Refills the boxes from the session, not the database, dropping what was typed and not saved;
// that is how Cancelar restores them. The clerk codes pass through ClaveDeCajero, since the
// session holds them encrypted.
void TFrmConfRecargasyServicios::LlenarCajas()
{
    const TSesion& s = core::Sesion();
    TRMIdCliente->setText(s.Rec_ClienteIdServ1);
    TRMIdTienda->setText(s.Rec_TiendaIdServ1);
    TRMIdPuntoDeVenta->setText(s.Rec_PDVIdServ1);
    TRMCodigoCajero->setText(ClaveDeCajero(1));
    CVIdCliente->setText(s.Rec_ClienteIdServ2);
    CVIdTienda->setText(s.Rec_TiendaIdServ2);
    CVIdPuntoDeVenta->setText(s.Rec_PDVIdServ2);
    CVCodigoCajero->setText(ClaveDeCajero(2));
    TxtUrl1->setText(s.Rec_UrlServ1);
    TxtUrl2->setText(s.Rec_UrlServ2);
    TxtTimeOut1->setText(s.Rec_TimeOutServ1);
    TxtTimeOut2->setText(s.Rec_TimeOutServ2);
    TxtWSDL1->setText(s.Rec_WSDLServ1);
    TxtWSDL2->setText(s.Rec_WSDLServ2);
}

void TFrmConfRecargasyServicios::ChkActivarClick()
{
    const bool activar = ChkActivar->isChecked();
    // Saved before FormActivate, which reads the switch back from the session through
    // RecargasActivas: in the other order the tabs would show the former state.
    GuardarAjusteRecargas(AjusteConfRecargas, activar ? QStringLiteral("1") : QStringLiteral("0"));
    FormActivate();
    if (activar)
        ui::ShowMessage(text::u8("NOTA IMPORTANTE: El servicio de pago de recargas electrónicas y servicios, son "
                                 "responsabilidad total de Tiempo Real Movil, y ZANT México NO tiene injerencia o "
                                 "responsabilidad alguna en cualquiera de las transacciones realizadas por medio de la "
                                 "función de Recargas y Servicios, ya que sólo somos el proveedor del medio de captura, "
                                 "envío y recepción de transacciones."));
}

void TFrmConfRecargasyServicios::BtnGuardarValidarClick()
{
    const QString cliente = CVIdCliente->text().trimmed();
    bool valido = true;
    // A blank client Id skips the check and leaves valido true, so an account can be given up
    // without valid credentials; the closing message then says the service is no longer used.
    if (!cliente.isEmpty())
        valido = ValidaCredenciales(IdDeLaCuenta(CVIdCliente->text(), "Id de Cliente"),
                                    IdDeLaCuenta(CVIdTienda->text(), "Id de Sucursal"),
                                    IdDeLaCuenta(CVIdPuntoDeVenta->text(), "Id de Caja"), CVCodigoCajero->text(), 2);
    // Nothing has been stored by now, so a refused check leaves the saved credentials as they
    // were.
    if (!valido) {
        ui::ShowMessage(text::u8("Credenciales NO Válidas! No se guardó la información."));
        return;
    }
    GuardarAjusteRecargas(AjusteClienteIdServ2, CVIdCliente->text());
    GuardarAjusteRecargas(AjusteTiendaIdServ2, CVIdTienda->text());
    GuardarAjusteRecargas(AjustePDVIdServ2, CVIdPuntoDeVenta->text());
    // Passed in clear: GuardarAjusteRecargas encrypts it, and encrypting it here too would make
    // ClaveDeCajero return a text that is still encrypted.
    GuardarAjusteRecargas(AjusteCajeroCodigoServ2, CVCodigoCajero->text());
    ui::ShowMessage(cliente.isEmpty()
                        ? text::u8("Las credenciales han sido eliminadas y ya no se usará el servicio, gracias!")
                        : text::u8("Credenciales Válidas y Guardadas"));
}

void TFrmConfRecargasyServicios::BtnCambiarCodigoClick()
{
    QString anterior, nueva, otra;
    const QString titulo = text::u8("Cambio de contraseña");
    // Cancelling or leaving any of the three questions empty ends the change without a message,
    // before anything is sent.
    if (!ui::InputQuery(titulo, text::u8("Contraseña Anterior:"), anterior, ui::InputEcho::Masked) || anterior.isEmpty())
        return;
    if (!ui::InputQuery(titulo, text::u8("Contraseña Nueva:"), nueva, ui::InputEcho::Masked) || nueva.isEmpty())
        return;
    if (!ui::InputQuery(titulo, text::u8("Captura de nuevo la contraseña nueva:"), otra, ui::InputEcho::Masked)
        || otra.isEmpty())
        return;
    if (nueva != otra) {
        ui::ShowMessage(text::u8("Las contraseñas no coinciden, intenta de nuevo por favor"));
        return;
    }
    // The Ids come from the saved settings, not from the boxes, which may hold unsaved text.
    const TSesion& s = core::Sesion();
    bool largo = false;
    // Read as 64 bits, so a client Id such as 3000000000, beyond the range of a 32-bit int, still
    // parses.
    const qint64 cliente = s.Rec_ClienteIdServ2.trimmed().toLongLong(&largo);
    if (!largo)
        IdDeLaCuenta(s.Rec_ClienteIdServ2, "Id de Cliente");
    if (CambiaCodigo(cliente, IdDeLaCuenta(s.Rec_TiendaIdServ2, "Id de Sucursal"), anterior, nueva, 2)) {
        // The box must hold the new code before BtnGuardarValidarClick runs, because that reads
        // the boxes: it puts the new code through ValidaCredenciales and then stores it encrypted.
        CVCodigoCajero->setText(nueva);
        ui::ShowMessage(text::u8("El código ha sido cambiado correctamente"));
        BtnGuardarValidarClick();
    } else {
        ui::ShowMessage(text::u8("El código NO se guardo correctamente, por favor inténtalo de nuevo, gracias!"));
    }
}

void TFrmConfRecargasyServicios::BtnCargarClick()
{
    // AlArrancar stays false, so the shorter stage texts are used and Terminar closes the window
    // after the refresh.
    TAvanceCatalogo avance;
    avance.Etapa = [](const QString& texto) { MostrarProgresoRecargas(texto); };
    // The progress window may not exist at this moment, so the dots are read and written only
    // while FrmSplashRecargas is set.
    avance.LeerPuntos = [] { return FrmSplashRecargas ? FrmSplashRecargas->Puntos() : QString(); };
    avance.PonerPuntos = [](const QString& texto) {
        if (FrmSplashRecargas)
            FrmSplashRecargas->PonerPuntos(texto);
    };
    avance.Terminar = [] { CerrarProgresoRecargas(); };
    // The result is not needed: after two failures a message has already been shown, and the lists
    // are refilled either way because the refresh may have deleted rows. FrmRecargasyServicios, if
    // it exists, reloads its carriers too, or it would go on offering those that are gone.
    CargarProductosyProveedoresConReintento(products::ConexionPrincipal(), avance);
    if (FrmRecargasyServicios)
        FrmRecargasyServicios->LlenarCarriers();
    LlenarProveedores();
}

void TFrmConfRecargasyServicios::BtnObtenerSaldosClick()
{
    GridSaldos->clearContents();
    GridSaldos->setRowCount(2);
    Anchos(GridSaldos, {10, 130, 90, 0, 500});
    const TSesion& s = core::Sesion();
    // A failure in either account ends the loop with one message; the rows written until then stay
    // in the grid.
    try {
        int fila = 0;
        for (int cuenta : {1, 2}) {
            if ((cuenta == 1 ? s.Rec_ClienteIdServ1 : s.Rec_ClienteIdServ2).isEmpty())
                continue;
            for (const TSaldoRecargas& saldo : ObtenerSaldos(products::ConexionPrincipal(), cuenta)) {
                Celda(GridSaldos, fila, 1, saldo.Proveedor);
                Celda(GridSaldos, fila, 2, saldo.Saldo);
                Celda(GridSaldos, fila, 3, saldo.CarrierId);
                Celda(GridSaldos, fila, 4, saldo.Proveedores);
                // Keeps one empty row below the data: after the first balance fila is 1 and the
                // grid has 2 rows, so the next row exists before it is written.
                GridSaldos->setRowCount(++fila + 1);
            }
        }
    } catch (const std::exception&) {
        ui::ShowMessage(text::u8(MensajeErrorSaldos));
    }
}

void TFrmConfRecargasyServicios::BtnObtenerBancosClick()
{
    // Asked for before the boxes are cleared, so if the call throws they keep their former
    // entries.
    const TBancosYMetodos lista = ObtenerBancosymetodospago();
    CmbBancos->clear();
    CmbMetodos->clear();
    CmbBancos->addItems(lista.Bancos);
    CmbMetodos->addItems(lista.Metodos);
    CmbBancos->setCurrentIndex(-1);
    CmbMetodos->setCurrentIndex(-1);
    // Each name is followed by a comma and a space: banks A and B with method C give "A, B,  -- C,
    // ".
    QString mensaje;
    for (const QString& b : lista.Bancos)
        mensaje += b + text::u8(", ");
    mensaje += text::u8(" -- ");
    for (const QString& m : lista.Metodos)
        mensaje += m + text::u8(", ");
    if (lista.Bancos.isEmpty() && lista.Metodos.isEmpty())
        mensaje.clear();
    ui::ShowMessage(mensaje);
}

void TFrmConfRecargasyServicios::BtnEnviarClick()
{
    // The three choices must be made, since their texts go into the payment and the provider's
    // index also decides the account.
    if (CmbBancos->currentIndex() < 0 || CmbMetodos->currentIndex() < 0 || TxtProveedor->currentIndex() < 0) {
        ui::ShowMessage(text::u8("Por favor seleccionar un proveedor del listado superior con los saldos, además el banco y "
                                 "método de pago, si el listado de estos últimos está en blanco, da click en el botón "
                                 "Obtener Bancos y Métodos de pago, gracias!"));
        return;
    }
    TPagoRecargas pago;
    // Text that is no number stops here, before anything is sent.
    pago.Monto = text::StrToFloat(TxtMonto->text().trimmed());
    pago.Banco = CmbBancos->currentText();
    pago.Folio = TxtReferencia->text();
    pago.Fecha = CmbFecha->date();
    pago.Cuenta = TxtCuenta->text();
    pago.MetodoPago = CmbMetodos->currentText();
    pago.Proveedor = TxtProveedor->currentText();
    // The account comes from the row of the chosen provider; 2 is used when the index has no
    // entry.
    pago.Servicio = IndiceProveedores.value(TxtProveedor->currentIndex(), 2);
    // The payment list is read again after a failure as well, so it shows the table as the attempt
    // left it; the error is then passed on, and the boxes keep their text for another try.
    try {
        EnviarPago(products::ConexionPrincipal(), pago);
    } catch (...) {
        AbrirPagos();
        throw;
    }
    AbrirPagos();
    // Reached only when the sending did not throw. The cleared choices keep a second click from
    // sending the same payment again, since the test at the top refuses an index of -1.
    for (QLineEdit* c : {TxtMonto, TxtReferencia, TxtCuenta})
        c->clear();
    for (QComboBox* c : {CmbBancos, CmbMetodos, TxtProveedor})
        c->setCurrentIndex(-1);
}

void TFrmConfRecargasyServicios::AbrirPagos()
{
    GridPagos->setRowCount(0);
    QSqlQuery q = db::exec(products::ConexionPrincipal(), text::u8("SELECT ProveedorDesc, Monto, Banco, Folio, Fecha, Cuenta, MetodoPago, "
                                           "\"Mensaje Status\" FROM Tbl_Rec_HistorialPagos ORDER BY Fecha DESC"));
    while (q.next()) {
        const int fila = GridPagos->rowCount();
        GridPagos->insertRow(fila);
        // The grid's column number is also the SELECT's; only column 1, the amount, is formatted
        // as money.
        for (int c = 0; c < 8; ++c)
            Celda(GridPagos, fila, c, c == 1 ? text::FormatMoney(q.value(c).toDouble()) : q.value(c).toString());
    }
}

void TFrmConfRecargasyServicios::AbrirHistorial()
{
    // Taken before the grid is emptied, which loses the current row. The selection comes back by
    // position, and only if that row still exists.
    const int anterior = GridHistorial->currentRow();
    GridHistorial->setRowCount(0);
    MovimientosDelHistorial.clear();
    QSqlQuery q = db::exec(products::ConexionPrincipal(), ConsultaHistorial());
    const QSqlRecord r = q.record();
    // Maps grid columns to query columns by name, so ConsultaHistorial may change their order;
    // only the Id is taken by position and must stay first. A name the query does not have gives
    // -1 and an empty cell.
    const QList<int> columnas{0, r.indexOf(QStringLiteral("Nombre")), r.indexOf(QStringLiteral("ReferenciaCover")),
                              r.indexOf(QStringLiteral("Monto")), r.indexOf(QStringLiteral("NomUsuario")),
                              r.indexOf(QStringLiteral("Nota")), r.indexOf(QStringLiteral("ResponseMessage")),
                              r.indexOf(QStringLiteral("ProviderAuthorization")), r.indexOf(QStringLiteral("TransactionDate")),
                              r.indexOf(QStringLiteral("TransactionId"))};
    while (q.next()) {
        const int fila = GridHistorial->rowCount();
        GridHistorial->insertRow(fila);
        // Added together with the grid's row, so that list index and row number stay equal.
        MovimientosDelHistorial.append(q.value(0).toInt());
        for (int c = 0; c < columnas.size(); ++c)
            Celda(GridHistorial, fila, c, c == 3 ? text::FormatMoney(q.value(columnas[c]).toDouble()) : q.value(columnas[c]).toString());
    }
    if (anterior >= 0 && anterior < GridHistorial->rowCount())
        GridHistorial->selectRow(anterior);
}

void TFrmConfRecargasyServicios::BtnReintentarClick()
{
    const int fila = GridHistorial->currentRow();
    // With no row selected currentRow is -1, and the click does nothing.
    if (fila < 0 || fila >= MovimientosDelHistorial.size())
        return;
    const int movimiento = MovimientosDelHistorial.at(fila);
    // The note is read back from the grid's text, where an empty or non-numeric cell gives 0. A
    // movement without a note above 0 counts as not paid and is not retried.
    const int nota = GridHistorial->item(fila, 5) ? GridHistorial->item(fila, 5)->text().toInt() : 0;
    if (nota <= 0) {
        ui::ShowMessage(text::u8("El movimiento no puede reintentarse por que no fue pagado, gracias!"));
        return;
    }
    // The movement is checked first and applied only when the check returns false, so one that the
    // check accepts is not applied again.
    ConTransmision([&](TTransmisionRecargas& t) {
        if (!t.ChecaRecargasServicios(movimiento))
            t.AplicaRecargasServicios(movimiento);
    });
    AbrirHistorial();
    GridHistorial->selectRow(fila);
}

void TFrmConfRecargasyServicios::BtnObtenerClick()
{
    GridConsultas->clearContents();
    // Two rows to begin with, one for the titles and one for the first transaction; this also
    // drops the rows of a longer earlier query.
    GridConsultas->setRowCount(2);
    Anchos(GridConsultas, {10, 80, 80, 80, 100, 100, 100, 80, 130, 80, 200, 80, 100, 100, 100, 0, 0});
    const QStringList titulos{text::u8("Id Transacción"), QStringLiteral("Id Cliente"), QStringLiteral("Id Caja"),
                              QStringLiteral("Fecha"), QStringLiteral("Producto"), QStringLiteral("Proveedor"),
                              QStringLiteral("Monto"), text::u8("Autorización"), text::u8("Código Respuesta"),
                              QStringLiteral("Mensaje Respuesta"), QStringLiteral("Id Movimiento"), QStringLiteral("Referencia 1"),
                              QStringLiteral("Referencia 2"), QStringLiteral("Referencia 3"), QStringLiteral("Nombre Sucursal"),
                              QStringLiteral("Nombre Cajero"), QStringLiteral("Apellido Cajero")};
    // Column 0 is the margin, so title and value number c both go to column c + 1; titulos and
    // valores must keep the same order and length.
    for (int c = 0; c < titulos.size(); ++c)
        Celda(GridConsultas, 0, c + 1, titulos[c]);
    // Only the account of the chosen provider is passed on, not the provider. With none chosen the
    // index is -1, outside the list, and the query goes to account 2.
    const int cuenta = IndiceProveedores.value(CmbProveedores->currentIndex(), 2);
    int fila = 1;
    for (const TTransactionsSales& t : ConsultarMovimientos(FechaInicio->date(), FechaFin->date(), cuenta)) {
        const QStringList valores{QString::number(t.TransactionId), QString::number(t.ClientId), QString::number(t.PosId),
                                  t.TransactionDate, t.ProductName, t.CarrierName, text::FloatToStr(t.Amount),
                                  t.Authorization, t.ResponseCode, t.InternalResponseMessage,
                                  QString::number(t.POSTransactionId), t.Reference1, t.Reference2, t.Reference3,
                                  t.StoreName, t.CashierFirsName, t.CashierLastName};
        for (int c = 0; c < valores.size(); ++c)
            Celda(GridConsultas, fila, c + 1, valores[c]);
        // After the first transaction fila is 2 and the grid has 3 rows: titles, data and the
        // blank row for the next one.
        GridConsultas->setRowCount(++fila + 1);
    }
}

void TFrmConfRecargasyServicios::BtnGuardarExtrasClick()
{
    // The hidden values of account 1 are written too; their boxes hold what LlenarCajas loaded, so
    // they are stored unchanged.
    GuardarAjusteRecargas(AjusteUrlServ1, TxtUrl1->text());
    GuardarAjusteRecargas(AjusteUrlServ2, TxtUrl2->text());
    GuardarAjusteRecargas(AjusteTimeOutServ1, TxtTimeOut1->text());
    GuardarAjusteRecargas(AjusteTimeOutServ2, TxtTimeOut2->text());
    GuardarAjusteRecargas(AjusteWSDLServ1, TxtWSDL1->text());
    GuardarAjusteRecargas(AjusteWSDLServ2, TxtWSDL2->text());
    ui::ShowMessage(QStringLiteral("Datos Guardados correctamente!"));
}

void TFrmConfRecargasyServicios::BtnCancelarExtrasClick()
{
    // Puts back the boxes of the General tab as well, not just those of this one.
    LlenarCajas();
    PanelExtras->hide();
    ui::ShowMessage(QStringLiteral("Datos Restaurados!"));
}
