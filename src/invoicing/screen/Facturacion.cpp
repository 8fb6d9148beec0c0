/*
 * Runs the window where sales notes without an invoice are gathered and invoiced, with side tabs
 * for payments and Carta Porte. A query fills the left list, the ticked rows move to the list to
 * invoice, and Peticion() turns that list and the option boxes into one request for the issuing
 * classes. Visible lists and their ids run in parallel (ChkNotas with IndiceNotas, LstNotas with
 * IndiceNotas2, LstFacturas with IndiceFacturas), so both halves must change together. Activating
 * the window or changing tab leads to FormActivate, which stores what was left pending and then
 * reloads the tab in view. Facturando keeps such a reload out of a run, and Cargando keeps the
 * window from closing during a load.
 */
#include "invoicing/screen/Facturacion.h"

#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/EstacionDeTrabajo.h"
#include "core/Modulos.h"
#include "core/PeriodosDeHistorial.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "core/ZANT_Usuario.h"
#include "customers/Clientes.h"
#include "customers/EntregaDeClientes.h"
#include "invoicing/remote/FacturacionRemota.h"
#include "invoicing/screen/ComplementoINE.h"
#include "invoicing/screen/EmisionCFDI32.h"
#include "invoicing/screen/FacturacionAutomatica.h"
#include "invoicing/screen/PrevisualizacionFactura.h"
#include "invoicing/screen/TabCartaPorte.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "invoicing/stamping/Timbrado.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

using namespace zant;
using namespace zant::invoicing;

namespace {

// The customer screen's uses, then the ones only an invoice offers; "S01" ends in two blanks here.
QStringList UsosCFDI()
{
    // The position and the exact text of these entries both matter: MostrarCliente picks index 2
    // for a customer with no stored use and finds the others by exact match. Trimming the blanks
    // or putting an entry near the front would change what gets selected.
    return customers::UsosCFDI().mid(0, 21)
        + QStringList{QStringLiteral("S01 Sin efectos fiscales.  "), QStringLiteral("CP01 Pagos"), QStringLiteral("CN01 Nómina")};
}

// A thin bar without its percentage, shown only while a long task runs.
QProgressBar* AvanceDiscreto(QProgressBar* b)
{
    // Returns the bar it was given, so that creating, styling and storing it fit in one
    // assignment.
    b->setTextVisible(false);
    b->setMaximumHeight(8);
    b->hide();
    return b;
}

// A retention rate as stored (settings 211 and 212).
QString AjusteNumerado(int id)
{
    // Read from the database on each call, so GuardarRetencion compares a box with what is stored
    // now and not with a copy from when the window opened.
    return db::scalar(core::Conexion(core::CnnPrincipal), QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :id"),
                      {{QStringLiteral("id"), id}})
        .toString();
}

// The limit keeps the current time of day instead of starting at midnight: called at 15:00 with
// 31, it hands over 15:00 of the day 31 days back. It goes to the queries as text.
QString DesdeDias(int dias)
{
    return db::dbDateTime(QDateTime::currentDateTime().addDays(-dias)).toString();
}

} // namespace

// The order counts. The tabs are built first because the creation part below writes to widgets
// they make (Sano, CmbMeses, Panel6, both splitters, the rate boxes), and the signals that lead to
// FormActivate are connected last, when everything it reads exists.
TFrmFacturacion::TFrmFacturacion(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFacturacion"));
    setWindowTitle(QStringLiteral("Facturación"));
    // Its size when restored; the layout gives its minimum, so that it fits a maximised 1366x768.
    resize(800, 700);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setTabPosition(QTabWidget::West);
    QWidget* notas = CrearTabNotas();
    OcultarHerramientasAlEntrarEnNotas(notas);
    PageControl1->addTab(notas, QStringLiteral("Notas"));
    PageControl1->addTab(CrearTabPagos(), QStringLiteral("Pagos"));
    auto* egreso = new QWidget;
    egreso->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(egreso, QStringLiteral("Egreso"));
    cartaPorte_ = new TTabCartaPorte;
    PageControl1->addTab(cartaPorte_, QStringLiteral("    Carta Porte    "));
    // The notes ticked in Carta Porte join the same list the Notas tab fills, so both tabs feed
    // one request. A note already in the list gets a message and is passed over, and the loop goes
    // on with the rest. The customer fields are left as they are.
    connect(cartaPorte_, &TTabCartaPorte::AgregarANotasAFacturar, this, ui::guarded(this, [this] {
                for (const auto& [texto, nota] : cartaPorte_->TomarMarcadas()) {
                    if (IndiceNotas2.contains(nota)) {
                        ui::ShowMessage(QString::fromUtf8(MensajeNotaRepetida));
                        continue;
                    }
                    LstNotas->addItem(texto);
                    IndiceNotas2 << nota;
                }
            }));
    connect(cartaPorte_, &TTabCartaPorte::LimpiarNotasAFacturar, this, [this] { LimpiarNotasAFacturar(); });
    connect(cartaPorte_, &TTabCartaPorte::BuscarCliente, this,
            [this] { customers::BuscarCliente(customers::VentanaFacturacion, this, 2); });
    connect(cartaPorte_, &TTabCartaPorte::GenerarCartaPorte, this,
            ui::guarded(this, [this] { AcGenerarFacturaCartaPorteExecute(); }));
    raiz->addWidget(PageControl1, 1);

    // The tools panel on the right, opened and closed by its bar label.
    imgMenu = new QLabel(QStringLiteral("≡"), this);
    imgMenu->setObjectName(QStringLiteral("imgMenu"));
    imgMenu->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    imgMenu->setStyleSheet(QStringLiteral("font-size: 20px; padding: 4px;"));
    imgMenu->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release on it and opens
    // or closes SVTools.
    imgMenu->installEventFilter(this);
    raiz->addWidget(imgMenu);
    SVTools = new QWidget(this);
    SVTools->setObjectName(QStringLiteral("SVTools"));
    auto* herramientas = new QVBoxLayout(SVTools);
    BtnConsultarTimbres = ui::pushButton(SVTools, QStringLiteral("BtnConsultarTimbres"), QStringLiteral("Consultar Timbres"));
    BtnFacturacionAutomatica = ui::pushButton(SVTools, QStringLiteral("BtnFacturacionAutomatica"), QStringLiteral("Facturación Automática"));
    herramientas->addWidget(BtnConsultarTimbres);
    herramientas->addWidget(BtnFacturacionAutomatica);
    herramientas->addStretch();
    SVTools->setFixedWidth(190);
    SVTools->hide();
    raiz->addWidget(SVTools);
    connect(BtnConsultarTimbres, &QPushButton::clicked, this, ui::guarded(this, [this] { AcConsultarTimbresExecute(); }));
    connect(BtnFacturacionAutomatica, &QPushButton::clicked, this,
            ui::guarded(this, [this] { AcFacturacionAutomaticaExecute(); }));

    // Creation.
    const QDate hoy = QDate::currentDate();
    Sano->setText(QString::number(hoy.year()));
    // The first twelve entries are the months in order, so July, month 7, is index 6. The
    // two-month entries, 13 to 18, follow from index 12.
    CmbMeses->setCurrentIndex(hoy.month() - 1);
    const TSesion& sesion = core::Sesion();
    if (sesion.UsuarioActual && sesion.UsuarioActual->ConfPantallaFacturacionPreferencias) {
        // Value 1 is the width of Panel6 and value 2 that of Panel1, the same numbers
        // GuardarAnchos writes. A value that is missing or not a number falls back to 457 or 321,
        // the widths used when the user has no preferences.
        auto& preferencias = *sesion.UsuarioActual->ConfPantallaFacturacionPreferencias;
        Panel6->resize(text::StrToIntDef(preferencias.ObtenerValor(1), 457), Panel6->height());
        Splitter1->setSizes({text::StrToIntDef(preferencias.ObtenerValor(2), 321), 260, 600});
        Splitter3->setSizes({text::StrToIntDef(preferencias.ObtenerValor(1), 457), 600});
    } else {
        Splitter1->setSizes({321, 260, 600});
        Splitter3->setSizes({457, 600});
    }
    // With live resizing the signal comes at each step of a drag, and each step stores the width
    // at that point, so the last one is what stays.
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { GuardarAnchos(2, Panel1->width()); });
    connect(Splitter3, &QSplitter::splitterMoved, this, [this] { GuardarAnchos(1, Panel6->width()); });
    AplicarVisibilidad();
    CmbUsuarios->addItem(QStringLiteral("Todos"));
    IndiceUsuarios << 0;
    auto usuarios = db::exec(core::Conexion(core::CnnPrincipal),
                             QStringLiteral("SELECT Id, Nombre FROM tbl_app_usuarios ORDER BY Nombre"));
    while (usuarios.next()) {
        CmbUsuarios->addItem(usuarios.value(1).toString());
        IndiceUsuarios << usuarios.value(0).toInt();
    }
    CmbUsuarios->setCurrentIndex(0);
    // setText raises no editingFinished, so filling these boxes does not write the rates back to
    // the settings.
    TxtRetencionIVA->setText(AjusteNumerado(AjusteRetenerIVA));
    TxtRetencionISR->setText(AjusteNumerado(AjusteRetenerISR));

    // Connected once the tabs are in place: adding the first tab to an empty QTabWidget already
    // changes the current index, which would run FormActivate before the payment and Carta Porte
    // widgets exist.
    connect(PageControl1, &QTabWidget::currentChanged, this, ui::guarded(this, [this](int) { FormActivate(); }));
    core::PantallaMaximizada(this);
    core::AlActivarPantalla(this, [this] { ui::guard(this, [this] { FormActivate(); }); });
    core::MdiChildCreado(this);
}

// Undoes the registration that MdiChildCreado makes at the end of the constructor; the two calls
// must stay paired.
TFrmFacturacion::~TFrmFacturacion()
{
    core::MdiChildDestruido(this);
}

// Builds the tab and sets the member pointers that the constructor and the handlers use later. The
// signals connected at its end come from the user (clicked, activated, textEdited, returnPressed,
// editingFinished), so code that sets a box, a tick or a combo starts no query. The price is that
// a handler needed after such a change has to be called by hand, as FinDeLaCorrida does with
// ChkGlobalClick.
QWidget* TFrmFacturacion::CrearTabNotas()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet1"));
    auto* capas = new QVBoxLayout(tab);
    Splitter1 = new QSplitter(Qt::Horizontal, tab);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    capas->addWidget(Splitter1, 4);

    // Left: the notes without invoice and their filters.
    Panel1 = new QGroupBox(QStringLiteral("Notas sin Factura"), Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* izquierda = new QVBoxLayout(Panel1);
    auto* busqueda = new QGridLayout;
    TxtNota = ui::lineEdit(Panel1, QStringLiteral("TxtNota"));
    TxtCliente = ui::lineEdit(Panel1, QStringLiteral("TxtCliente"));
    auto* agregarNota = ui::pushButton(Panel1, QStringLiteral("BtnAgregarNota"), QStringLiteral("Agregar Nota"));
    busqueda->addWidget(new QLabel(QStringLiteral("Nota:")), 0, 0);
    busqueda->addWidget(TxtNota, 0, 1);
    busqueda->addWidget(agregarNota, 0, 2);
    busqueda->addWidget(new QLabel(QStringLiteral("Cliente:")), 1, 0);
    busqueda->addWidget(TxtCliente, 1, 1, 1, 2);
    Fechade = ui::dateEdit(Panel1, QStringLiteral("Fechade"));
    Fechaa = ui::dateEdit(Panel1, QStringLiteral("Fechaa"));
    busqueda->addWidget(new QLabel(QStringLiteral("De:")), 2, 0);
    busqueda->addWidget(Fechade, 2, 1);
    busqueda->addWidget(new QLabel(QStringLiteral("A:")), 3, 0);
    busqueda->addWidget(Fechaa, 3, 1);
    CmbUsuarios = ui::comboBox(Panel1, QStringLiteral("CmbUsuarios"));
    busqueda->addWidget(new QLabel(QStringLiteral("Usuario:")), 4, 0);
    busqueda->addWidget(CmbUsuarios, 4, 1, 1, 2);
    // The filter compares the whole entry with the MetodoPago column, so rewording a label changes
    // which notes it finds. The first entry stands for no condition.
    CmbMetodosPAgo = ui::comboBox(Panel1, QStringLiteral("CmbMetodosPAgo"),
                           {QStringLiteral("Todos"), QStringLiteral("01-Efectivo"), QStringLiteral("28-Tarjeta de Débito"),
                            QStringLiteral("04-Tarjeta de Crédito"), QStringLiteral("02-Cheque Nominativo"),
                            QStringLiteral("03-Transferencia electrónica de fondos"), QStringLiteral("99-Por Definir"),
                            QStringLiteral("NA")});
    busqueda->addWidget(new QLabel(QStringLiteral("Método:")), 5, 0);
    busqueda->addWidget(CmbMetodosPAgo, 5, 1, 1, 2);
    ChkContado = ui::checkBox(Panel1, QStringLiteral("ChkContado"), QStringLiteral("Contado"));
    ChkCredito = ui::checkBox(Panel1, QStringLiteral("ChkCredito"), QStringLiteral("Crédito"));
    auto* filtrar = ui::pushButton(Panel1, QStringLiteral("BtnFiltrarNotas"), QStringLiteral("Filtrar"));
    auto* reiniciar = ui::pushButton(Panel1, QStringLiteral("BtnReiniciarNotas"), QStringLiteral("Reiniciar"));
    auto* condiciones = new QHBoxLayout;
    condiciones->addWidget(ChkContado);
    condiciones->addWidget(ChkCredito);
    condiciones->addStretch();
    condiciones->addWidget(filtrar);
    condiciones->addWidget(reiniciar);
    izquierda->addLayout(busqueda);
    izquierda->addLayout(condiciones);
    ChkSeleccionarTodas = ui::checkBox(Panel1, QStringLiteral("ChkSeleccionarTodas"), QStringLiteral("Seleccionar Todas"));
    izquierda->addWidget(ChkSeleccionarTodas);
    ChkNotas = new QListWidget(Panel1);
    ChkNotas->setObjectName(QStringLiteral("ChkNotas"));
    izquierda->addWidget(ChkNotas, 1);
    // pbf2 belongs to the query that fills the list and PB2 to the moving of ticked notes, so each
    // can show and hide without touching the other.
    pbf2 = AvanceDiscreto(ui::named<QProgressBar>(Panel1, QStringLiteral("pbf2")));
    PB2 = AvanceDiscreto(ui::named<QProgressBar>(Panel1, QStringLiteral("PB2")));
    izquierda->addWidget(pbf2);
    izquierda->addWidget(PB2);
    auto* agregar = ui::pushButton(Panel1, QStringLiteral("BtnAgregar"), QStringLiteral("Agregar a notas a facturar"));
    izquierda->addWidget(agregar);

    // Middle: the notes to invoice; right: the customer and the options.
    auto* medio = new QGroupBox(QStringLiteral("Notas a Facturar"), Splitter1);
    medio->setObjectName(QStringLiteral("Panel2"));
    auto* centro = new QVBoxLayout(medio);
    LstNotas = new QListWidget(medio);
    LstNotas->setObjectName(QStringLiteral("LstNotas"));
    centro->addWidget(LstNotas, 1);
    auto* limpiar = ui::pushButton(medio, QStringLiteral("BtnLimpiar"), QStringLiteral("Limpiar"));
    centro->addWidget(limpiar);

    // Created without a parent because the scroll area further down takes it over through
    // setWidget.
    auto* opciones = new QGroupBox(QStringLiteral("Datos de la Factura"));
    opciones->setObjectName(QStringLiteral("Panel3"));
    auto* forma = new QGridLayout(opciones);
    txtnocliente = ui::lineEdit(opciones, QStringLiteral("txtnocliente"));
    Button2 = ui::pushButton(opciones, QStringLiteral("Button2"), QStringLiteral("Buscar Cliente"));
    lblnombre = new QLabel(opciones);
    lblnombre->setObjectName(QStringLiteral("lblnombre"));
    lblnombre->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lbldireccion = new QLabel(opciones);
    lbldireccion->setObjectName(QStringLiteral("lbldireccion"));
    lbldireccion->setWordWrap(true);
    LblFechaFac = new QLabel(QStringLiteral("Fecha de Factura:"), opciones);
    FechaFac = new QDateTimeEdit(QDateTime::currentDateTime(), opciones);
    FechaFac->setObjectName(QStringLiteral("FechaFac"));
    // The index carries the meaning: 0 is cash and 1 is credit. AgregarNota sets it that way and
    // Peticion() reads index 1 as credit, so the two entries must keep their order.
    CmbCondiciones = ui::comboBox(opciones, QStringLiteral("CmbCondiciones"), {QStringLiteral("Contado"), QStringLiteral("Crédito")});
    LblUsoCFDI = new QLabel(QStringLiteral("Uso de CFDI"), opciones);
    LblUsoCFDI->setObjectName(QStringLiteral("LblUsoCFDI"));
    CmbUsoCFDI = ui::comboBox(opciones, QStringLiteral("CmbUsoCFDI"), UsosCFDI());
    // Starts with nothing chosen. ClienteYUsoElegidos refuses an empty use in CFDI 4.0 mode, so
    // the use has to come from the user or from the customer that gets loaded, not from whatever
    // entry is first.
    CmbUsoCFDI->setCurrentIndex(-1);
    CmbUsoCFDI->setMinimumContentsLength(20);
    // The width comes from the 20 characters set above and not from the longest entry, which would
    // push the options panel wider than its column.
    CmbUsoCFDI->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    BtnIne = ui::pushButton(opciones, QStringLiteral("BtnIne"), QStringLiteral("INE"));
    ChkParcialidades = ui::checkBox(opciones, QStringLiteral("ChkParcialidades"), QStringLiteral("Pago en parcialidades"));
    ChkRetencion = ui::checkBox(opciones, QStringLiteral("ChkRetencion"), QStringLiteral("Retención de IVA:"));
    TxtRetencionIVA = ui::lineEdit(opciones, QStringLiteral("TxtRetencionIVA"));
    TxtRetencionIVA->setMaximumWidth(60);
    LblPorcentajeIVA = new QLabel(QStringLiteral("%"), opciones);
    ChkRetencionISR = ui::checkBox(opciones, QStringLiteral("ChkRetencionISR"), QStringLiteral("Retención de ISR:"));
    TxtRetencionISR = ui::lineEdit(opciones, QStringLiteral("TxtRetencionISR"));
    TxtRetencionISR->setMaximumWidth(60);
    LblPorcentajeISR = new QLabel(QStringLiteral("%"), opciones);
    ChkNoDesglosar = ui::checkBox(opciones, QStringLiteral("ChkNoDesglosar"), QStringLiteral("No Desglosar IVA"));
    ChkNoIEPS = ui::checkBox(opciones, QStringLiteral("ChkNoIEPS"), QStringLiteral("No Desglosar IEPS"));
    ChkGlobal = ui::checkBox(opciones, QStringLiteral("ChkGlobal"), QStringLiteral("Factura Global"));
    ChkDesglosar = ui::checkBox(opciones, QStringLiteral("ChkDesglosar"), QStringLiteral("Desglosar Productos"));
    CmbPeriodicidad = ui::comboBox(opciones, QStringLiteral("CmbPeriodicidad"),
                            {QStringLiteral("01 Diario"), QStringLiteral("02 Semanal"), QStringLiteral("03 Quincenal"),
                             QStringLiteral("04 Mensual"), QStringLiteral("05 Bimestral")});
    // Index 3 is "04 Mensual". Peticion() passes on the whole text, code and name, and not the
    // index.
    CmbPeriodicidad->setCurrentIndex(3);
    CmbMeses = ui::comboBox(opciones, QStringLiteral("CmbMeses"),
                     {QStringLiteral("01 Enero"), QStringLiteral("02 Febrero"), QStringLiteral("03 Marzo"),
                      QStringLiteral("04 Abril"), QStringLiteral("05 Mayo"), QStringLiteral("06 Junio"),
                      QStringLiteral("07 Julio"), QStringLiteral("08 Agosto"), QStringLiteral("09 Septiembre"),
                      QStringLiteral("10 Octubre"), QStringLiteral("11 Noviembre"), QStringLiteral("12 Diciembre"),
                      QStringLiteral("13 Enero-Febrero"), QStringLiteral("14 Marzo-Abril"),
                      QStringLiteral("15 Mayo-Junio"), QStringLiteral("16 Julio-Agosto"),
                      QStringLiteral("17 Septiembre-Octubre"), QStringLiteral("18 Noviembre-Diciembre")});
    Sano = ui::lineEdit(opciones, QStringLiteral("Sano"));
    Sano->setMaximumWidth(60);
    TxtComentarios = new QPlainTextEdit(opciones);
    TxtComentarios->setObjectName(QStringLiteral("TxtComentarios"));
    TxtComentarios->setMaximumHeight(54);
    Button1 = ui::pushButton(opciones, QStringLiteral("Button1"), QStringLiteral("Generar Factura"));
    Button1->setMinimumHeight(34);
    BtnPrevisualizar = ui::pushButton(opciones, QStringLiteral("BtnPrevisualizar"), QStringLiteral("Previsualizar"));
    BtnPrevisualizar->setMinimumHeight(34);

    // Two columns of options, so that the panel fits a 768-line screen.
    int fila = 0;
    // fila moves on in the last call of each row. Here the label and the number box use row 0,
    // Button2 uses row 0 too and leaves fila at 1 for the name. A widget added after the ++ lands
    // in the next row.
    forma->addWidget(new QLabel(QStringLiteral("No. de Cliente:")), fila, 0);
    forma->addWidget(txtnocliente, fila, 1, 1, 2);
    forma->addWidget(Button2, fila++, 3, 1, 2);
    forma->addWidget(lblnombre, fila++, 0, 1, 6);
    forma->addWidget(lbldireccion, fila++, 0, 1, 6);
    forma->addWidget(LblFechaFac, fila, 0);
    forma->addWidget(FechaFac, fila++, 1, 1, 2);
    forma->addWidget(new QLabel(QStringLiteral("Condiciones:")), fila, 0);
    forma->addWidget(CmbCondiciones, fila, 1, 1, 2);
    forma->addWidget(ChkParcialidades, fila++, 3, 1, 3);
    forma->addWidget(LblUsoCFDI, fila, 0);
    forma->addWidget(CmbUsoCFDI, fila, 1, 1, 4);
    forma->addWidget(BtnIne, fila++, 5);
    forma->addWidget(ChkRetencion, fila, 0);
    forma->addWidget(TxtRetencionIVA, fila, 1);
    forma->addWidget(LblPorcentajeIVA, fila, 2);
    forma->addWidget(ChkRetencionISR, fila, 3);
    forma->addWidget(TxtRetencionISR, fila, 4);
    forma->addWidget(LblPorcentajeISR, fila++, 5);
    forma->addWidget(ChkNoDesglosar, fila, 0, 1, 3);
    forma->addWidget(ChkNoIEPS, fila++, 3, 1, 3);
    forma->addWidget(ChkGlobal, fila, 0, 1, 3);
    forma->addWidget(ChkDesglosar, fila++, 3, 1, 3);
    forma->addWidget(new QLabel(QStringLiteral("Periodicidad:")), fila, 0);
    forma->addWidget(CmbPeriodicidad, fila, 1, 1, 2);
    forma->addWidget(new QLabel(QStringLiteral("Año:")), fila, 3);
    forma->addWidget(Sano, fila++, 4);
    forma->addWidget(new QLabel(QStringLiteral("Meses:")), fila, 0);
    forma->addWidget(CmbMeses, fila++, 1, 1, 2);
    forma->addWidget(new QLabel(QStringLiteral("Comentarios:")), fila++, 0, 1, 2);
    forma->addWidget(TxtComentarios, fila++, 0, 1, 6);
    forma->addWidget(Button1, fila, 0, 1, 4);
    forma->addWidget(BtnPrevisualizar, fila++, 4, 1, 2);
    // fila is now one past the last row in use. This empty row takes the spare height, so the rows
    // above stay together at the top.
    forma->setRowStretch(fila, 1);
    forma->setColumnStretch(1, 1);
    forma->setColumnStretch(4, 1);
    auto* desplazable = new QScrollArea(Splitter1);
    desplazable->setObjectName(QStringLiteral("ScrOpciones"));
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidget(opciones);
    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(medio);
    Splitter1->addWidget(desplazable);
    Splitter1->setStretchFactor(2, 1);
    // Matches the unticked ChkGlobal: the period fields serve global invoices, and ChkGlobalClick
    // switches them on and off from here on.
    for (QWidget* w : {static_cast<QWidget*>(CmbPeriodicidad), static_cast<QWidget*>(CmbMeses), static_cast<QWidget*>(Sano)})
        w->setEnabled(false);

    // Below: the invoices made.
    auto* facturas = new QGroupBox(QStringLiteral("Facturas Realizadas"), tab);
    facturas->setObjectName(QStringLiteral("Panel4"));
    auto* abajo = new QVBoxLayout(facturas);
    auto* filtro = new QHBoxLayout;
    CmbDias = core::ListaDePeriodos(facturas, QStringLiteral("CmbDias"));
    fechadefacturas = ui::dateEdit(facturas, QStringLiteral("fechadefacturas"));
    fechaafacturas = ui::dateEdit(facturas, QStringLiteral("fechaafacturas"));
    Edit1 = ui::lineEdit(facturas, QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(110);
    auto* reiniciarFacturas = ui::pushButton(facturas, QStringLiteral("BtnReiniciarFacturas"), QStringLiteral("Reiniciar"));
    auto* filtrarFacturas = ui::pushButton(facturas, QStringLiteral("BtnFiltrarFacturas"), QStringLiteral("Filtrar"));
    filtro->addWidget(new QLabel(QStringLiteral("Mostrar:")));
    filtro->addWidget(CmbDias);
    filtro->addWidget(reiniciarFacturas);
    filtro->addSpacing(12);
    filtro->addWidget(new QLabel(QStringLiteral("De:")));
    filtro->addWidget(fechadefacturas);
    filtro->addWidget(new QLabel(QStringLiteral("A:")));
    filtro->addWidget(fechaafacturas);
    filtro->addWidget(filtrarFacturas);
    filtro->addSpacing(12);
    filtro->addWidget(new QLabel(QStringLiteral("Factura:")));
    filtro->addWidget(Edit1);
    filtro->addStretch();
    abajo->addLayout(filtro);
    LstFacturas = new QListWidget(facturas);
    LstFacturas->setObjectName(QStringLiteral("LstFacturas"));
    LstFacturas->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* listaYHerramientas = new QHBoxLayout;
    listaYHerramientas->addWidget(LstFacturas, 1);
    listaYHerramientas->addWidget(CrearHerramientasFacturas(facturas));
    abajo->addLayout(listaYHerramientas, 1);
    PBf = AvanceDiscreto(ui::named<QProgressBar>(facturas, QStringLiteral("PBf")));
    abajo->addWidget(PBf);
    LstFacturas->setMinimumHeight(90);
    capas->addWidget(facturas, 1);

    connect(agregar, &QPushButton::clicked, this, ui::guarded(this, [this] { AcAgregarNotasExecute(); }));
    // Texts and ids are emptied together, or the request would still carry notes the list no
    // longer shows. The loaded customer and the options stay.
    connect(limpiar, &QPushButton::clicked, this, [this] {
        LstNotas->clear();
        IndiceNotas2.clear();
    });
    // Connected to clicked because setChecked does not raise it. When AcAgregarNotasExecute
    // unticks this box after a move, the rows keep their own state, and a note that AgregarNota
    // refused is still ticked for the user to see.
    connect(ChkSeleccionarTodas, &QCheckBox::clicked, this, [this](bool marcar) {
        for (int i = 0; i < ChkNotas->count(); ++i)
            ChkNotas->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
    });
    connect(agregarNota, &QPushButton::clicked, this, ui::guarded(this, [this] { AcAgregarNotaExecute(); }));
    connect(TxtNota, &QLineEdit::returnPressed, this, ui::guarded(this, [this] { AcAgregarNotaExecute(); }));
    connect(TxtCliente, &QLineEdit::returnPressed, this, ui::guarded(this, [this] { AcBuscarClienteExecute(); }));
    // The two search boxes exclude each other: typing in one empties the other. clear() raises no
    // textEdited, so the handlers do not set each other off. Deleting the last character brings
    // back the unfiltered list.
    connect(TxtNota, &QLineEdit::textEdited, this, ui::guarded(this, [this](const QString& t) {
                TxtCliente->clear();
                if (t.isEmpty())
                    AcReiniciarNotasExecute();
            }));
    connect(TxtCliente, &QLineEdit::textEdited, this, ui::guarded(this, [this](const QString& t) {
                TxtNota->clear();
                if (t.isEmpty())
                    AcReiniciarNotasExecute();
            }));
    connect(filtrar, &QPushButton::clicked, this, ui::guarded(this, [this] { AcFiltrarNotasExecute(); }));
    connect(reiniciar, &QPushButton::clicked, this, ui::guarded(this, [this] { AcReiniciarNotasExecute(); }));
    // Enter on an empty box opens the customer search; with a number typed it loads that customer
    // directly.
    connect(txtnocliente, &QLineEdit::returnPressed, this, ui::guarded(this, [this] {
                if (txtnocliente->text().trimmed().isEmpty())
                    AcBuscaCliente2Execute();
                else
                    BuscaCliente();
            }));
    // Leaving one of these boxes makes eventFilter show the customer in txtnocliente again, so a
    // number typed without Enter is loaded too.
    for (QLineEdit* caja : {txtnocliente, TxtNota, TxtCliente})
        caja->installEventFilter(this);
    connect(Button2, &QPushButton::clicked, this, ui::guarded(this, [this] { AcBuscaCliente2Execute(); }));
    connect(ChkGlobal, &QCheckBox::clicked, this, [this] { ChkGlobalClick(); });
    connect(TxtRetencionIVA, &QLineEdit::editingFinished, this,
            ui::guarded(this, [this] { GuardarRetencion(TxtRetencionIVA, AjusteRetenerIVA); }));
    connect(TxtRetencionISR, &QLineEdit::editingFinished, this,
            ui::guarded(this, [this] { GuardarRetencion(TxtRetencionISR, AjusteRetenerISR); }));
    // What is entered stays in that window. Peticion() reads it from there when a request is made,
    // and a run from the Generar Factura button clears it at its end.
    connect(BtnIne, &QPushButton::clicked, this, [] {
        if (FrmComplementoINE)
            ui::showModal(FrmComplementoINE);
    });
    connect(Button1, &QPushButton::clicked, this, ui::guarded(this, [this] { AcGenerarFacturaExecute(); }));
    connect(BtnPrevisualizar, &QPushButton::clicked, this, ui::guarded(this, [this] { AcPrevisualizarExecute(); }));
    connect(CmbDias, &QComboBox::activated, this, ui::guarded(this, [this](int) { AplicarPeriodoFacturas(); }));
    connect(reiniciarFacturas, &QPushButton::clicked, this, ui::guarded(this, [this] { AplicarPeriodoFacturas(); }));
    connect(filtrarFacturas, &QPushButton::clicked, this, ui::guarded(this, [this] { AcFiltrarFacturasExecute(); }));
    // Looks for one exact folio with no date limit, whatever period the combo shows. Emptying the
    // box by hand returns to the period.
    connect(Edit1, &QLineEdit::returnPressed, this, ui::guarded(this, [this] {
                ConsultarFacturas(QStringLiteral("Factura = :factura"), {{QStringLiteral("factura"), Edit1->text().trimmed()}});
            }));
    connect(Edit1, &QLineEdit::textEdited, this, ui::guarded(this, [this](const QString& t) {
                if (t.isEmpty())
                    AplicarPeriodoFacturas();
            }));
    return tab;
}

// Builds the payments tab in the same way as the notes tab. It keeps its own customer box and
// labels, so looking up a customer here leaves the one chosen for an invoice alone.
QWidget* TFrmFacturacion::CrearTabPagos()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet2"));
    auto* capas = new QVBoxLayout(tab);
    Splitter3 = new QSplitter(Qt::Horizontal, tab);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    capas->addWidget(Splitter3, 1);
    Panel6 = new QGroupBox(QStringLiteral("Pagos sin Factura"), Splitter3);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto* izquierda = new QVBoxLayout(Panel6);
    auto* mostrar = new QHBoxLayout;
    CmbMostarPAgos = core::ListaDePeriodos(Panel6, QStringLiteral("CmbMostarPAgos"));
    CmbMostarPAgos->setCurrentIndex(1);
    mostrar->addWidget(new QLabel(QStringLiteral("Mostrar:")));
    mostrar->addWidget(CmbMostarPAgos, 1);
    izquierda->addLayout(mostrar);
    // The payment's Id must stay in column 0: a click on a row reads it back from that column's
    // text to find the payment.
    LstPagos = ui::columnList(Panel6, QStringLiteral("LstPagos"), {QStringLiteral("Id"), QStringLiteral("Cliente"), QStringLiteral("Cantidad"),
                               QStringLiteral("Fecha y Hora"), QStringLiteral("Información Extra")});
    for (const auto& [columna, ancho] : {std::pair{0, 50}, std::pair{1, 150}, std::pair{2, 90}, std::pair{3, 120}})
        LstPagos->header()->resizeSection(columna, ancho);
    izquierda->addWidget(LstPagos, 1);
    auto* cliente = new QGridLayout;
    TxtNoclientePagos = ui::lineEdit(Panel6, QStringLiteral("TxtNoclientePagos"));
    LblNombrePagos = new QLabel(Panel6);
    LblNombrePagos->setObjectName(QStringLiteral("LblNombrePagos"));
    LblDireccionpagos = new QLabel(Panel6);
    LblDireccionpagos->setObjectName(QStringLiteral("LblDireccionpagos"));
    LblDireccionpagos->setWordWrap(true);
    cliente->addWidget(new QLabel(QStringLiteral("No. de Cliente:")), 0, 0);
    cliente->addWidget(TxtNoclientePagos, 0, 1);
    cliente->addWidget(LblNombrePagos, 1, 0, 1, 2);
    cliente->addWidget(LblDireccionpagos, 2, 0, 1, 2);
    izquierda->addLayout(cliente);
    BtnGenerarFacturaPagos = ui::pushButton(Panel6, QStringLiteral("BtnGenerarFacturaPagos"), QStringLiteral("Generar Factura"));
    BtnGenerarFacturaPagos->setMinimumHeight(34);
    izquierda->addWidget(BtnGenerarFacturaPagos);
    connect(BtnGenerarFacturaPagos, &QPushButton::clicked, this, ui::guarded(this, [this] { AcGenerarFacturaPagosExecute(); }));

    auto* derecha = new QGroupBox(QStringLiteral("Facturas de Pagos Realizadas"), Splitter3);
    derecha->setObjectName(QStringLiteral("Panel7"));
    auto* lado = new QVBoxLayout(derecha);
    auto* mostrar2 = new QHBoxLayout;
    CmbMostrarPagosConFactura = core::ListaDePeriodos(derecha, QStringLiteral("CmbMostrarPagosConFactura"));
    CmbMostrarPagosConFactura->setCurrentIndex(1);
    mostrar2->addWidget(new QLabel(QStringLiteral("Mostrar:")));
    mostrar2->addWidget(CmbMostrarPagosConFactura, 1);
    lado->addLayout(mostrar2);
    LstFacturasPagos = ui::columnList(derecha, QStringLiteral("LstFacturasPagos"), {QStringLiteral("Factura"), QStringLiteral("Cliente"), QStringLiteral("Fecha y Hora"),
                                       QStringLiteral("Fecha Cancelación"), QStringLiteral("Usuario Cancelación")});
    for (const auto& [columna, ancho] : {std::pair{0, 130}, std::pair{1, 200}, std::pair{2, 130}, std::pair{3, 140}})
        LstFacturasPagos->header()->resizeSection(columna, ancho);
    auto* listaYHerramientas = new QHBoxLayout;
    listaYHerramientas->addWidget(LstFacturasPagos, 1);
    listaYHerramientas->addWidget(CrearHerramientasPagos(derecha));
    lado->addLayout(listaYHerramientas, 1);
    Splitter3->addWidget(Panel6);
    Splitter3->addWidget(derecha);
    Splitter3->setStretchFactor(1, 1);

    connect(CmbMostarPAgos, &QComboBox::activated, this, ui::guarded(this, [this](int) { LlenaPagos(); }));
    connect(CmbMostrarPagosConFactura, &QComboBox::activated, this, ui::guarded(this, [this](int) { LlenaPagosConFactura(); }));
    connect(LstPagos, &QTreeWidget::itemClicked, this, ui::guarded(this, [this](QTreeWidgetItem* item, int) {
                if (!item)
                    return;
                // The row shows the customer's name but not the number, so the number is read from
                // the payment itself. It goes into the box first because BuscaClientePagos looks
                // up whatever the box holds.
                const int cliente = db::scalar(core::Conexion(core::CnnPrincipal),
                                               QStringLiteral("SELECT Cliente FROM Tbl_App_SaldosCredito WHERE Id = :id"),
                                               {{QStringLiteral("id"), item->text(0).toInt()}})
                                        .toInt();
                if (cliente > 0)
                    TxtNoclientePagos->setText(QString::number(cliente));
                BuscaClientePagos();
            }));
    connect(TxtNoclientePagos, &QLineEdit::returnPressed, this, ui::guarded(this, [this] {
                if (TxtNoclientePagos->text().trimmed().isEmpty())
                    customers::BuscarCliente(customers::VentanaFacturacion, this, 2);
                else
                    BuscaClientePagos();
            }));
    TxtNoclientePagos->installEventFilter(this);
    return tab;
}

// The main switch between ways of invoicing. When value 1 is "1" it wins over ConfTipoFactura,
// which is looked at when this is false. The session's configuration must be loaded before the
// window is created, since the constructor already gets here through AplicarVisibilidad.
bool TFrmFacturacion::ModoCFDI40() const
{
    return core::Sesion().Configuracion->ConfFacturacion33->Dat(1) == QLatin1String("1");
}

// Shows the fields that the current way of invoicing uses. Without CFDI 4.0, type 3 shows the
// withholding options and the invoice date, type 5 the options without the date, and other types
// the date without the options. CFDI 4.0 shows the options, the use, the INE button and the stamp
// query, and hides the date. Hidden fields keep their values, and Peticion() reads them all the
// same.
void TFrmFacturacion::AplicarVisibilidad()
{
    const int tipo = core::Sesion().ConfTipoFactura;
    const bool cfdi40 = ModoCFDI40();
    const QList<QWidget*> retenciones{ChkParcialidades, ChkRetencion,    TxtRetencionIVA, LblPorcentajeIVA, ChkGlobal,
                                      ChkNoDesglosar,   ChkRetencionISR, TxtRetencionISR, LblPorcentajeISR};
    const bool conOpciones = cfdi40 || tipo == 3 || tipo == 5;
    for (QWidget* w : retenciones)
        w->setVisible(conOpciones);
    for (QWidget* w : {static_cast<QWidget*>(LblUsoCFDI), static_cast<QWidget*>(CmbUsoCFDI), static_cast<QWidget*>(BtnIne)})
        w->setVisible(cfdi40);
    BtnConsultarTimbres->setVisible(cfdi40);
    const bool sinFecha = cfdi40 || tipo == 5;
    LblFechaFac->setVisible(!sinFecha);
    FechaFac->setVisible(!sinFecha);
}

// The guard deals with a failed save right here, so the error does not travel back through the
// splitter's signal. A user without preferences has nothing stored and gets the default widths
// next time.
void TFrmFacturacion::GuardarAnchos(int valor, int ancho)
{
    const TSesion& sesion = core::Sesion();
    if (sesion.UsuarioActual && sesion.UsuarioActual->ConfPantallaFacturacionPreferencias)
        ui::guard(this, [&] { sesion.UsuarioActual->ConfPantallaFacturacionPreferencias->GuardarValor(valor, QString::number(ancho)); });
}

// Runs at activation, at a tab change and after a run. It does nothing while Facturando is set,
// because a message, print dialog or preview that closes during a run can activate the window
// again, and the lists would be rebuilt under that run.
void TFrmFacturacion::FormActivate()
{
    if (Facturando)
        return;
    Cuenta = CuentaDeFacturacion(core::Sesion());
    Cargando = true;
    // Lowers the flag on every way out, an exception from a query included. Left raised, it would
    // make closeEvent refuse to close the window from then on.
    const struct TFinCarga
    {
        bool& cargando;
        ~TFinCarga() { cargando = false; }
    } fin{Cargando};
    // What a failure or a kill left pending is stored before anything is listed.
    if (FrmTimbrado) {
        // The recovery counts as a run, so an activation that happens inside it returns at the top
        // instead of starting a second recovery. The flag drops at the end of this block, before
        // the lists are loaded.
        Facturando = true;
        const struct TFin
        {
            bool& facturando;
            ~TFin() { facturando = false; }
        } finRecuperar{Facturando};
        emision_.Recuperar();
        emisionPagos_.Recuperar();
    }
    // The cases are tab positions in the order the constructor adds them: 0 notes, 1 payments, 3
    // Carta Porte. Adding or moving a tab means renumbering them.
    switch (PageControl1->currentIndex()) {
    case 0:
        // An activation lists the last 31 days, while the Reiniciar button goes back 92. The
        // reload replaces a filtered list and its ticks; the notes already moved to LstNotas are
        // not touched.
        ConsultarNotas(QStringLiteral("Fecha >= :desde"), {{QStringLiteral("desde"), DesdeDias(31)}});
        CmbDias->setCurrentIndex(0);
        AplicarPeriodoFacturas();
        break;
    case 1:
        LlenaPagos();
        LlenaPagosConFactura();
        break;
    case 3:
        cartaPorte_->LlenaNotasCartaPorte(NotasDelUltimoMes());
        break;
    default:
        break;
    }
    Button1->setEnabled(core::Activado(core::ModGenerarYReimprimirFacturas));
    PermisosDeHerramientas();
}

// Replaces the left list with the notes that match. Factura = '0' marks a note without invoice,
// and the caller's condition is added to that with AND; an empty one lists all such notes. The
// condition goes into the SQL as it is, so callers put fixed text in it and pass what the user
// typed through params.
void TFrmFacturacion::ConsultarNotas(const QString& condicion, const QVariantMap& params)
{
    QString sql = QStringLiteral("SELECT Id, Credito, Cliente, Total FROM tbl_app_saldos WHERE Factura = '0'");
    if (!condicion.isEmpty())
        sql += QStringLiteral(" AND ") + condicion;
    sql += QStringLiteral(" ORDER BY Id DESC");
    auto q = db::exec(core::Conexion(core::CnnPrincipal), sql, params);
    // Repainting is held back while the rows go in, so that a long list does not redraw row by
    // row.
    ChkNotas->setUpdatesEnabled(false);
    ChkNotas->clear();
    IndiceNotas.clear();
    pbf2->setValue(0);
    pbf2->show();
    while (q.next()) {
        const int cliente = q.value(2).toInt();
        // Note 120 in cash with customer 0 reads "Nota: 120 - Contado Público en General Importe:
        // " and the amount. AgregarNota copies this same text to the list to invoice.
        const QString texto = QStringLiteral("Nota: ") + q.value(0).toString() + QStringLiteral(" - ")
            + (q.value(1).toInt() != 0 ? QStringLiteral("Credito") : QStringLiteral("Contado"))
            + (cliente != 0 ? QStringLiteral(" Cliente No. ") + QString::number(cliente) : QStringLiteral(" Público en General"))
            + QStringLiteral(" Importe: ") + text::FormatMoney(q.value(3).toDouble());
        // Giving the list as parent appends the item and makes the list its owner. The id goes
        // into IndiceNotas in the same pass, which is what lets row i be looked up there later.
        // The box to tick appears once a check state has been set.
        auto* item = new QListWidgetItem(texto, ChkNotas);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        IndiceNotas << q.value(0).toInt();
    }
    pbf2->hide();
    ChkNotas->setUpdatesEnabled(true);
}

void TFrmFacturacion::LLenaNotas()
{
    ConsultarNotas(QStringLiteral("Fecha >= :desde"), {{QStringLiteral("desde"), DesdeDias(92)}});
}

void TFrmFacturacion::AcReiniciarNotasExecute()
{
    LLenaNotas();
}

// Searches notes, not customers: by note number if there is one, otherwise by customer number,
// otherwise the 92-day list. Neither search has a date limit, so a note older than the listed
// period can be reached this way.
void TFrmFacturacion::AcBuscarClienteExecute()
{
    const QString nota = TxtNota->text().trimmed();
    if (!nota.isEmpty()) {
        ConsultarNotas(QStringLiteral("Id = :id"), {{QStringLiteral("id"), text::StrToInt(nota)}});
        // The query leaves out invoiced notes, so an empty result covers both cases the message
        // names.
        if (IndiceNotas.isEmpty())
            ui::ShowMessage(QStringLiteral("La nota no existe o ya se encuentra facturada, por lo tanto no se puede facturar. Gracias!"));
        return;
    }
    const QString cliente = TxtCliente->text().trimmed();
    if (!cliente.isEmpty()) {
        ConsultarNotas(QStringLiteral("Cliente = :cliente"), {{QStringLiteral("cliente"), text::StrToInt(cliente)}});
        return;
    }
    LLenaNotas();
}

void TFrmFacturacion::AcFiltrarNotasExecute()
{
    // The dates are a fixed part of the filter and the rest joins when set. A user chosen and only
    // Crédito ticked give "Fecha BETWEEN :de AND :a AND Usuario = :usuario AND Credito <> 0".
    QStringList condiciones{QStringLiteral("Fecha BETWEEN :de AND :a")};
    QVariantMap params{{QStringLiteral("de"), db::periodStart(Fechade->date())},
                       {QStringLiteral("a"), db::periodEnd(Fechaa->date())}};
    if (CmbUsuarios->currentIndex() > 0) {
        condiciones << QStringLiteral("Usuario = :usuario");
        params.insert(QStringLiteral("usuario"), IndiceUsuarios.value(CmbUsuarios->currentIndex()));
    }
    // Both or neither ticked: no condition.
    if (ChkContado->isChecked() != ChkCredito->isChecked())
        condiciones << (ChkCredito->isChecked() ? QStringLiteral("Credito <> 0") : QStringLiteral("Credito = 0"));
    if (CmbMetodosPAgo->currentIndex() > 0) {
        condiciones << QStringLiteral("MetodoPago = :metodo");
        params.insert(QStringLiteral("metodo"), CmbMetodosPAgo->currentText());
    }
    ConsultarNotas(condiciones.join(QStringLiteral(" AND ")), params);
}

// Adds one typed note by reusing the search and the tick: the search leaves at most that note in
// the list, its row is ticked, and AcAgregarNotasExecute moves it with the same checks as the
// others. If nothing is found, the search has already told the user and nothing is added.
void TFrmFacturacion::AcAgregarNotaExecute()
{
    if (TxtNota->text().trimmed().isEmpty()) {
        ui::ShowMessage(QStringLiteral("Por favor teclea la nota que deseas agregar, gracias!"));
        return;
    }
    // Puts the parsed number back in the box, so "0045" becomes "45" before the search reads it.
    TxtNota->setText(QString::number(text::StrToInt(TxtNota->text().trimmed())));
    AcBuscarClienteExecute();
    if (ChkNotas->count() > 0) {
        ChkNotas->item(0)->setCheckState(Qt::Checked);
        AcAgregarNotasExecute();
    }
}

// Copies one row to the notes to invoice and brings the customer and terms along. The checks come
// before any change, so a refused note leaves the list, the customer and its own tick as they
// were.
void TFrmFacturacion::AgregarNota(int fila)
{
    const int nota = IndiceNotas.value(fila);
    if (IndiceNotas2.contains(nota)) {
        ui::ShowMessage(QString::fromUtf8(MensajeNotaRepetida));
        return;
    }
    // Terms and customer are read from the note itself, since the row's text is made for display.
    auto q = db::exec(core::Conexion(core::CnnPrincipal), QStringLiteral("SELECT Credito, Cliente FROM tbl_app_saldos WHERE Id = :id"),
                      {{QStringLiteral("id"), nota}});
    const bool credito = q.next() && q.value(0).toInt() != 0;
    const int cliente = q.value(1).toInt();
    // With the customer locked to the notes', a note of another customer cannot join them.
    const bool bloqueado = core::Sesion().Configuracion->ConfFacturacion33->Dat(2) == QLatin1String("1");
    // The lock applies from the second note on. With customer 15 loaded, a note of customer 22 is
    // refused, while one with customer 0, the general public, may still join.
    if (bloqueado && !IndiceNotas2.isEmpty() && clienteCargado_ && cliente != 0 && cliente != *clienteCargado_) {
        ui::ShowMessage(QStringLiteral("La nota %1 es de otro cliente, no se puede facturar junto con las notas del listado, "
                                       "gracias!")
                            .arg(nota));
        return;
    }
    LstNotas->addItem(ChkNotas->item(fila)->text());
    IndiceNotas2 << nota;
    ChkNotas->item(fila)->setCheckState(Qt::Unchecked);
    // The terms belong to the whole invoice, and the note added last sets them: a cash note after
    // a credit one puts the combo back to Contado and unticks the instalments. The user can still
    // change both afterwards.
    CmbCondiciones->setCurrentIndex(credito ? 1 : 0);
    ChkParcialidades->setChecked(credito);
    if (cliente != 0) {
        // The number goes into the box first because BuscaCliente reads it from there. With the
        // lock on, the box and the search button are then disabled, so the invoice stays with the
        // notes' customer; the end of a run enables them again.
        txtnocliente->setText(QString::number(cliente));
        BuscaCliente();
        txtnocliente->setEnabled(!bloqueado);
        Button2->setEnabled(!bloqueado);
    } else {
        txtnocliente->setEnabled(true);
        Button2->setEnabled(true);
    }
}

// Moves the ticked rows one at a time. A refused note does not stop the others, and AgregarNota
// takes no row out of ChkNotas, so the index still fits after each move. The search boxes are
// emptied at the end, ready for the next note.
void TFrmFacturacion::AcAgregarNotasExecute()
{
    PB2->setMaximum(ChkNotas->count());
    PB2->setValue(0);
    PB2->show();
    for (int i = 0; i < ChkNotas->count(); ++i) {
        if (ChkNotas->item(i)->checkState() == Qt::Checked)
            AgregarNota(i);
        PB2->setValue(i + 1);
    }
    PB2->hide();
    TxtCliente->clear();
    TxtNota->clear();
    ChkSeleccionarTodas->setChecked(false);
}

// Loads a customer for the invoice. What a run uses is clienteCargado_ and not the number in the
// box, so a number that is not found resets it, and ClienteYUsoElegidos then stops an ordinary
// invoice. conUso is false when a box loses focus, so that a use the user picked by hand is not
// replaced by the stored one.
void TFrmFacturacion::MostrarCliente(int id, bool conUso)
{
    auto q = db::exec(core::Conexion(core::CnnPrincipal), QStringLiteral("SELECT * FROM tbl_app_Clientes WHERE Id = :id"),
                      {{QStringLiteral("id"), id}});
    if (!q.next()) {
        clienteCargado_.reset();
        ui::ShowMessage(QString::fromUtf8(MensajeClienteNoEncontrado));
        return;
    }
    clienteCargado_ = id;
    lblnombre->setText(q.value(QStringLiteral("Nombre")).toString());
    lbldireccion->setText(q.value(QStringLiteral("Direccion")).toString());
    if (!conUso)
        return;
    const QString uso = q.value(QStringLiteral("UsoCFDi")).toString();
    // A customer without a stored use gets the third entry. A stored text that is not among the
    // entries leaves the selection as it was.
    if (uso.isEmpty())
        CmbUsoCFDI->setCurrentIndex(2);
    else if (const int i = CmbUsoCFDI->findText(uso, Qt::MatchExactly); i >= 0)
        CmbUsoCFDI->setCurrentIndex(i);
}

// Text that is not a number is looked up as 0 instead of raising an error.
void TFrmFacturacion::BuscaCliente()
{
    MostrarCliente(text::StrToIntDef(txtnocliente->text().trimmed(), 0), true);
}

// The payments' counterpart of MostrarCliente, with its own clientePagosCargado_ and no CFDI use
// to select.
void TFrmFacturacion::MostrarClientePagos(int id)
{
    auto q = db::exec(core::Conexion(core::CnnPrincipal), QStringLiteral("SELECT * FROM tbl_app_Clientes WHERE Id = :id"),
                      {{QStringLiteral("id"), id}});
    if (!q.next()) {
        clientePagosCargado_.reset();
        ui::ShowMessage(QString::fromUtf8(MensajeClienteNoEncontrado));
        return;
    }
    clientePagosCargado_ = id;
    LblNombrePagos->setText(q.value(QStringLiteral("Nombre")).toString());
    LblDireccionpagos->setText(q.value(QStringLiteral("Direccion")).toString());
}

void TFrmFacturacion::BuscaClientePagos()
{
    MostrarClientePagos(text::StrToIntDef(TxtNoclientePagos->text().trimmed(), 0));
}

// Takes the customer picked in the search window. Option 1 fills the Notas tab, as asked for by
// AcBuscaCliente2Execute; another value fills the Pagos tab, whose search is opened with 2. The
// picked customer brings its data along, so nothing is queried here, and the loaded id has to be
// set by hand next to the labels.
void TFrmFacturacion::ClienteElegido(int opcion, const customers::TClienteElegido& c)
{
    if (opcion == 1) {
        txtnocliente->setText(QString::number(c.Id));
        lblnombre->setText(c.Nombre);
        lbldireccion->setText(c.TextoDomicilio());
        // The same rule as in MostrarCliente: no stored use means the third entry, and an unknown
        // one changes nothing.
        const int i = c.UsoCFDi.isEmpty() ? 2 : CmbUsoCFDI->findText(c.UsoCFDi, Qt::MatchExactly);
        if (i >= 0)
            CmbUsoCFDI->setCurrentIndex(i);
        clienteCargado_ = c.Id;
        return;
    }
    TxtNoclientePagos->setText(QString::number(c.Id));
    LblNombrePagos->setText(c.Nombre);
    LblDireccionpagos->setText(c.TextoDomicilio());
    clientePagosCargado_ = c.Id;
}

void TFrmFacturacion::AcBuscaCliente2Execute()
{
    customers::BuscarCliente(customers::VentanaFacturacion, this, 1);
}

// Serves the menu label and the boxes that reload a customer when they lose focus. The click on
// the label is consumed; a focus change is passed on, because the box still needs it for its own
// work.
bool TFrmFacturacion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgMenu && event->type() == QEvent::MouseButtonRelease) {
        SVTools->setVisible(!SVTools->isVisible());
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        // The lookup can fail in the database, and Qt does not support exceptions that leave an
        // event handler, so the error is dealt with inside the guard.
        ui::guard(this, [&] {
            if (watched == TxtNoclientePagos && !TxtNoclientePagos->text().trimmed().isEmpty())
                BuscaClientePagos();
            else if ((watched == txtnocliente || watched == TxtNota || watched == TxtCliente)
                     && !txtnocliente->text().trimmed().isEmpty())
                MostrarCliente(text::StrToIntDef(txtnocliente->text().trimmed(), 0), false);
        });
    }
    return QWidget::eventFilter(watched, event);
}

// A global invoice takes no withholdings, so both ticks are removed and locked while the period
// fields open. Unticking it unlocks the withholdings but does not bring back the ticks they had.
void TFrmFacturacion::ChkGlobalClick()
{
    const bool global = ChkGlobal->isChecked();
    for (QCheckBox* c : {ChkRetencion, ChkRetencionISR}) {
        if (global)
            c->setChecked(false);
        c->setEnabled(!global);
    }
    for (QWidget* w : {static_cast<QWidget*>(CmbPeriodicidad), static_cast<QWidget*>(CmbMeses), static_cast<QWidget*>(Sano)})
        w->setEnabled(global);
}

void TFrmFacturacion::GuardarRetencion(QLineEdit* caja, int ajuste)
{
    // Leaving the box without a change must not write to the database, so the text is first
    // compared with the stored one. The statement below is an UPDATE, so it needs the setting's
    // row to exist already.
    if (caja->text() == AjusteNumerado(ajuste))
        return;
    db::exec(core::Conexion(core::CnnPrincipal), QStringLiteral("UPDATE Tbl_app_Configuracion SET Valor = :valor WHERE Id = :id"),
             {{QStringLiteral("valor"), caja->text()}, {QStringLiteral("id"), ajuste}});
}

// Lists one line per invoice although the view gives one row per note. The order keeps a folio's
// rows together, and a change of folio closes the line before it: rows A10 with note 5, A10 with
// note 7 and A9 with note 3 become two lines, one with notes "5, 7" and one with "3". Changing the
// ORDER BY would split invoices over several lines.
void TFrmFacturacion::ConsultarFacturas(const QString& condicion, const QVariantMap& params)
{
    QString sql = QStringLiteral("SELECT Factura, FechaFactura, Id, fechacancelacion, usuariocancelacion FROM "
                                 "View_App_FacturasTodas WHERE Factura <> '0'");
    if (!condicion.isEmpty())
        sql += QStringLiteral(" AND ") + condicion;
    sql += QStringLiteral(" ORDER BY FechaFactura DESC, Factura DESC, Id");
    auto q = db::exec(core::Conexion(core::CnnPrincipal), sql, params);
    LstFacturas->clear();
    IndiceFacturas.clear();
    PBf->show();
    QString folio;
    QString cabecera;
    QStringList notas;
    qsizetype masLarga = 0;
    // Writes the invoice gathered so far and its folio in the same step. On the first row no folio
    // is open yet, so it returns without adding a line.
    const auto cerrar = [&] {
        if (folio.isEmpty())
            return;
        QString texto = cabecera + QStringLiteral(" que contiene las notas: ") + notas.join(QStringLiteral(", "));
        // A global invoice can hold a great many notes; the text is cut at 6000 characters and
        // marked with dots. The folio is kept apart in IndiceFacturas, so the cut does not affect
        // it.
        if (texto.size() > 6000)
            texto = texto.left(6000) + QStringLiteral("...");
        masLarga = std::max(masLarga, texto.size());
        LstFacturas->addItem(texto);
        IndiceFacturas << folio;
    };
    while (q.next()) {
        const QString f = q.value(0).toString();
        // An empty folio passes the SQL condition, but here it means that no line is open, so such
        // rows have to be left out.
        if (f.isEmpty())
            continue;
        if (f != folio) {
            cerrar();
            folio = f;
            notas.clear();
            cabecera = QStringLiteral("Factura: ") + f + QLatin1Char(' ')
                + text::FormatDateTime(QStringLiteral("dd/mmm/yyyy"), db::readDateTime(q.value(1)));
            const QString cancelacion = q.value(3).toString();
            // An invoice counts as cancelled when the date is neither empty nor 01/01/1900. The
            // test is on the text, so it depends on the view giving the date in exactly this form.
            if (!cancelacion.isEmpty() && cancelacion != QLatin1String("01/01/1900"))
                cabecera += QStringLiteral(" ***CANCELADA Usuario: ") + q.value(4).toString() + QStringLiteral(" Fecha: ")
                    + cancelacion + QStringLiteral("***");
        }
        notas << q.value(2).toString();
    }
    // The loop closes a line when the next folio arrives, so the last invoice has to be closed
    // here or it would be missing from the list.
    cerrar();
    PBf->hide();
}

void TFrmFacturacion::LlenaNotasConFactura()
{
    AplicarPeriodoFacturas();
}

// A period that gives no number of days lists the invoices of all dates.
void TFrmFacturacion::AplicarPeriodoFacturas()
{
    if (const std::optional<int> dias = core::DiasDelPeriodo(CmbDias))
        ConsultarFacturas(QStringLiteral("FechaFactura >= :desde"), {{QStringLiteral("desde"), DesdeDias(*dias)}});
    else
        ConsultarFacturas({}, {});
}

void TFrmFacturacion::AcFiltrarFacturasExecute()
{
    ConsultarFacturas(QStringLiteral("FechaFactura BETWEEN :de AND :a"),
                      {{QStringLiteral("de"), db::periodStart(fechadefacturas->date())},
                       {QStringLiteral("a"), db::periodEnd(fechaafacturas->date())}});
}

// Lists the payments without a receipt, marked by either '0' or a null folio. The brackets around
// that OR are needed because the date is added with AND: without them, payments marked '0' would
// ignore the date. The left join keeps a payment whose customer is not found and leaves the name
// blank.
void TFrmFacturacion::LlenaPagos()
{
    const std::optional<int> dias = core::DiasDelPeriodo(CmbMostarPAgos);
    QString sql = QStringLiteral("SELECT s.Id, c.Nombre, s.Cantidad, s.Fecha, s.InfoExtra FROM Tbl_App_SaldosCredito s "
                                 "LEFT JOIN tbl_app_clientes c ON s.Cliente = c.Id WHERE (s.Factura = '0' OR s.Factura IS NULL)");
    QVariantMap params;
    if (dias) {
        sql += QStringLiteral(" AND s.Fecha >= :desde");
        params.insert(QStringLiteral("desde"), DesdeDias(*dias));
    }
    auto q = db::exec(core::Conexion(core::CnnPrincipal), sql, params);
    LstPagos->clear();
    while (q.next())
        new QTreeWidgetItem(LstPagos, {q.value(0).toString(), q.value(1).toString(),
                                       text::FormatFloat(QStringLiteral("$0.00"), q.value(2).toDouble()),
                                       text::FormatDateTime(QStringLiteral("dd-mmm-yy hh:nn"), db::readDateTime(q.value(3))),
                                       q.value(4).toString()});
}

// Joins the current receipts with the cancelled ones, which live in a table of their own. The
// first half supplies empty cancellation columns so that both halves match. The folio and date
// conditions stand outside the union, so one :desde limits both.
void TFrmFacturacion::LlenaPagosConFactura()
{
    const std::optional<int> dias = core::DiasDelPeriodo(CmbMostrarPagosConFactura);
    const QString periodo = dias ? QStringLiteral(" AND FechaFactura >= :desde") : QString();
    const QString sql =
        QStringLiteral("SELECT * FROM (SELECT s.Factura, c.Nombre, s.FechaFactura, '' AS FechaCancelacion, '' AS Usuario "
                       "FROM tbl_App_saldosCredito s LEFT JOIN tbl_app_clientes c ON s.Cliente = c.Id "
                       "UNION ALL SELECT s.Factura, c.Nombre, s.FechaFactura, COALESCE(s.fechacancelacion, ''), "
                       "COALESCE(u.Nombre, '') FROM tbl_App_saldosCreditofacturascanceladas s LEFT JOIN tbl_app_clientes c "
                       "ON s.Cliente = c.Id LEFT JOIN tbl_app_usuarios u ON s.UsuarioCancelacion = u.Id) t "
                       "WHERE Factura IS NOT NULL AND Factura <> '0'")
        + periodo + QStringLiteral(" ORDER BY FechaFactura DESC");
    QVariantMap params;
    if (dias)
        params.insert(QStringLiteral("desde"), DesdeDias(*dias));
    auto q = db::exec(core::Conexion(core::CnnPrincipal), sql, params);
    LstFacturasPagos->clear();
    while (q.next()) {
        const QString cancelacion = q.value(3).toString();
        // The same test as for the invoices: an empty date or 01/01/1900 is no cancellation.
        // Cancelled rows get a mark after the folio in column 0, so that cell is not the bare
        // folio for them.
        const bool cancelada = !cancelacion.isEmpty() && cancelacion != QLatin1String("01/01/1900");
        const auto fecha = [](const QVariant& v) {
            return text::FormatDateTime(QStringLiteral("dd-mmm-yy hh:nn"), db::readDateTime(v));
        };
        new QTreeWidgetItem(LstFacturasPagos,
                            {q.value(0).toString() + (cancelada ? QStringLiteral(" ***CANCELADA") : QString()),
                             q.value(1).toString(), fecha(q.value(2)), cancelada ? fecha(q.value(3)) : QString(),
                             cancelada ? q.value(4).toString() : QString()});
    }
}

// Collects the screen into one request, shared by the ordinary run, the Carta Porte run and the
// preview. It checks nothing: a missing customer comes out as 0, which is also what a global
// invoice sends even with a customer loaded.
TPeticionCFDI40 TFrmFacturacion::Peticion() const
{
    TPeticionCFDI40 p;
    p.Solicitud.Notas = IndiceNotas2;
    p.Solicitud.Cliente = ChkGlobal->isChecked() ? 0 : clienteCargado_.value_or(0);
    TOpcionesFactura& o = p.Solicitud.Opciones;
    o.Global = ChkGlobal->isChecked();
    o.DesglosarProductos = ChkDesglosar->isChecked();
    o.Periodicidad = CmbPeriodicidad->currentText();
    o.Meses = CmbMeses->currentText();
    o.Anio = Sano->text();
    o.Parcialidades = ChkParcialidades->isChecked();
    o.Credito = CmbCondiciones->currentIndex() == 1;
    o.UsoCFDI = CmbUsoCFDI->currentText();
    o.NoDesglosarIVA = ChkNoDesglosar->isChecked();
    o.NoDesglosarIEPS = ChkNoIEPS->isChecked();
    o.RetencionIVA = ChkRetencion->isChecked();
    o.PorcentajeRetencionIVA = TxtRetencionIVA->text();
    o.RetencionISR = ChkRetencionISR->isChecked();
    o.PorcentajeRetencionISR = TxtRetencionISR->text();
    if (FrmComplementoINE)
        p.Solicitud.INE = FrmComplementoINE->DatosINE();
    p.Comentario = TxtComentarios->toPlainText();
    p.DesdeFacAutomatica = DesdeFacAutomatica;
    p.Previsualizar = Previsualizar;
    // ContadorImpresiones goes up after each automatic run, so in a batch that starts at 0 the
    // first invoice asks for the print dialog and the second, with 1, does not.
    p.DialogoDeImpresion = ContadorImpresiones < 1;
    return p;
}

// Checks the customer and the use, issues in the mode that applies, then clears the screen and
// reloads the lists. A refusal at the first check leaves everything as the user had it; once the
// run has started, the screen is cleared whether it succeeds or not.
void TFrmFacturacion::AcGenerarFacturaExecute()
{
    Previsualizar = false;
    if (!ClienteYUsoElegidos())
        return;
    // Stops a second press while the run is at work. The object below enables the button again on
    // each way out, the rethrow at the end included.
    Button1->setEnabled(false);
    const struct TRehabilitar
    {
        QPushButton* boton;
        ~TRehabilitar() { boton->setEnabled(true); }
    } rehabilitar{Button1};
    const int tipo = core::Sesion().ConfTipoFactura;
    // A run that fails on its way (a key, a password) still leaves the screen cleared; the user
    // hears of the failure afterwards.
    std::exception_ptr fallo;
    // CFDI 4.0 is asked first and wins over the type; type 5 goes through the CFDI 3.2 class and
    // type 3 through the remote one. Facturando covers this block alone, so it is down again when
    // FormActivate is called below.
    if (ModoCFDI40() || tipo == 3 || tipo == 5) {
        Facturando = true;
        const struct TFin
        {
            bool& facturando;
            ~TFin() { facturando = false; }
        } fin{Facturando};
        const TPeticionCFDI40 peticion = Peticion();
        // An automatic run leaves the ticks and the comment in place for its next invoice.
        bool limpiarOpciones = !DesdeFacAutomatica;
        try {
            if (ModoCFDI40())
                emision_.Emitir(peticion);
            else if (tipo == 5)
                TEmisionCFDI32(emision_).Emitir(PeticionCFDI32(peticion, clienteCargado_.value_or(0)));
            else
                limpiarOpciones = limpiarOpciones && TFacturacionRemota(emision_).FacElectronica(PeticionRemota(peticion, clienteCargado_.value_or(0),
                                                                                             FechaFac->date()))
                                      != TResultadoRemoto::Fallida;
        } catch (const text::Refusal& r) {
            // A refusal is a message for the user and ends here. Other errors are kept in fallo
            // and thrown again after the cleaning.
            ui::ShowMessage(r.message());
        } catch (...) {
            fallo = std::current_exception();
        }
        // A failed run counts as well, so the next one in the batch does not ask for the print
        // dialog either.
        if (DesdeFacAutomatica)
            ++ContadorImpresiones;
        FinDeLaCorrida(limpiarOpciones);
    }
    // Another mode issues nothing.
    LstNotas->clear();
    IndiceNotas2.clear();
    // Reloads the lists so that the notes just invoiced drop out, and first gives the recovery a
    // chance at a stamp this run may have left pending.
    FormActivate();
    txtnocliente->clear();
    lbldireccion->clear();
    lblnombre->clear();
    txtnocliente->setEnabled(true);
    Button2->setEnabled(true);
    // Set by FacturarNota: the window was opened to invoice from a sale and closes after the run.
    // WA_DeleteOnClose deletes it later, from the event loop, so the lines after close() still
    // work on a live object.
    if (desdeVentas_) {
        desdeVentas_ = false;
        close();
    }
    // Without this, the data entered for one invoice would go into the next one, because
    // Peticion() reads that window each time.
    if (FrmComplementoINE)
        FrmComplementoINE->Limpiar();
    if (fallo)
        std::rethrow_exception(fallo);
}

// The check shared by the ordinary run and the preview; it tells the user what is missing. A
// global invoice needs neither customer nor use, and the use is asked for in CFDI 4.0 mode only.
bool TFrmFacturacion::ClienteYUsoElegidos()
{
    if (!clienteCargado_ && !ChkGlobal->isChecked()) {
        ui::ShowMessage(QString::fromUtf8(MensajeSeleccionaCliente));
        return false;
    }
    if (ModoCFDI40() && CmbUsoCFDI->currentText().isEmpty() && !ChkGlobal->isChecked()) {
        ui::ShowMessage(QStringLiteral("Por favor selecciona el uso del CFDi, gracias!"));
        return false;
    }
    return true;
}

void TFrmFacturacion::FinDeLaCorrida(bool limpiarOpciones)
{
    // The screen is left ready for the next invoice.
    txtnocliente->clear();
    lbldireccion->clear();
    lblnombre->clear();
    // The labels are just display; this is the value a run takes. If it were kept, the next
    // invoice could go to the previous customer while the box looks empty.
    clienteCargado_.reset();
    if (limpiarOpciones) {
        for (QCheckBox* c : {ChkParcialidades, ChkRetencion, ChkRetencionISR, ChkNoDesglosar, ChkGlobal})
            c->setChecked(false);
        // setChecked raises no clicked, so the handler is called here to unlock the withholdings
        // and lock the period fields again.
        ChkGlobalClick();
        TxtComentarios->clear();
    }
}

void TFrmFacturacion::AcGenerarFacturaCartaPorteExecute()
{
    // Always CFDI 4.0, with none of the invoice tab's checks: the receptor is taken as it is.
    Previsualizar = false;
    // The flag itself blocks a second press here, since this run does not disable a button.
    if (Facturando)
        return;
    Facturando = true;
    // Lowers the flag on any exit. A refusal is shown and the cleaning goes on, whereas another
    // exception leaves from here with the notes and the customer still on screen.
    const auto fin = qScopeGuard([this] { Facturando = false; });
    TPeticionCFDI40 peticion = Peticion();
    peticion.Solicitud.Opciones.CartaPorte = true;
    // Starts as Ninguna, so a refused run does not look stored and its notes stay in the list for
    // another try.
    TResultadoEmision resultado = TResultadoEmision::Ninguna;
    try {
        resultado = emision_.Emitir(peticion);
    } catch (const text::Refusal& r) {
        ui::ShowMessage(r.message());
    }
    // Its notes leave the list, so that a second press does not invoice them again.
    if (resultado == TResultadoEmision::Guardada)
        LimpiarNotasAFacturar();
    FinDeLaCorrida(!DesdeFacAutomatica);
}

void TFrmFacturacion::AcPrevisualizarExecute()
{
    if (!ClienteYUsoElegidos())
        return;
    // Cleared when the preview closes, so that later reprints keep their QR picture.
    Previsualizar = true;
    const auto fin = qScopeGuard([this] { Previsualizar = false; });
    // Reads the screen exactly as a real run does, so the preview shows the same notes and
    // options. The customer is the one difference: it is taken from clienteCargado_ below, so a
    // global preview keeps a loaded customer where Peticion() gives 0.
    const TPeticionCFDI40 solicitud = Peticion();
    TPeticionPrevia previa;
    previa.Notas = solicitud.Solicitud.Notas;
    previa.Cliente = clienteCargado_.value_or(0);
    previa.Opciones = solicitud.Solicitud.Opciones;
    previa.INE = solicitud.Solicitud.INE;
    previa.Comentario = solicitud.Comentario;
    previa.Modo = ModoDeFacturacion();
    // The preview is written and then prepared under the same workstation name, so the writing has
    // to come first and both must use this value.
    previa.Equipo = core::EstacionDeTrabajo();
    EscribirPrevisualizacion(previa);
    const bool cfdi40 = previa.Modo == TModoFactura::CFDI40;
    TReporteCFDI33 reporte;
    // Outside CFDI 4.0 the template is replaced; otherwise the report keeps the one it starts
    // with. The "Factura Global" title is likewise given in CFDI 4.0 mode only.
    if (!cfdi40)
        reporte.Plantilla = QStringLiteral("CFDi.fr3");
    reporte.PrepararPrevia(previa.Equipo, cfdi40 && previa.Opciones.Global ? QStringLiteral("Factura Global") : QString());
    emision_.Mostrar(reporte.Reporte());
}

void TFrmFacturacion::AcConsultarTimbresExecute()
{
    if (!FrmTimbrado)
        return;
    // Keeps FormActivate from starting a recovery or reloading the lists if the window is
    // activated again during the query.
    Facturando = true;
    const struct TFin
    {
        bool& facturando;
        ~TFin() { facturando = false; }
    } fin{Facturando};
    SVTools->hide();
    if (ModoCFDI40())
        FrmTimbrado->Consultar33(QStringLiteral("hola"));
    else
        FrmTimbrado->Consultar(QStringLiteral("hola"));
}

void TFrmFacturacion::AcFacturacionAutomaticaExecute()
{
    SVTools->hide();
    if (!FrmFacturacionAutomatica)
        return;
    FrmFacturacionAutomatica->AbiertoDesde(this);
    ui::showModal(FrmFacturacionAutomatica);
}

void TFrmFacturacion::LimpiarNotasAFacturar()
{
    LstNotas->clear();
    IndiceNotas2.clear();
}

// For callers that choose the notes themselves. It does not look for repeats or load a customer,
// so the caller must pass a note once and set the customer through CargarClienteDeFactura. The row
// shows the bare number.
void TFrmFacturacion::AgregarNotaAFacturar(int nota)
{
    LstNotas->addItem(QString::number(nota));
    IndiceNotas2 << nota;
}

void TFrmFacturacion::CargarClienteDeFactura(int cliente)
{
    txtnocliente->setText(QString::number(cliente));
    BuscaCliente();
}

// Prepares the screen for one note, taking it through the same search, tick and move as a note
// chosen by hand. An invoiced note is not found by the query, so nothing is added. desdeVentas_
// makes the window close after the next run, and the user still presses the button to issue.
void TFrmFacturacion::FacturarNota(int nota, int cliente)
{
    desdeVentas_ = true;
    txtnocliente->setText(QString::number(cliente));
    // Customer 0 has no record to look up, so the lookup and its not-found message are skipped.
    if (cliente != 0)
        BuscaCliente();
    ConsultarNotas(QStringLiteral("Id = :id"), {{QStringLiteral("id"), nota}});
    if (!IndiceNotas.isEmpty()) {
        ChkNotas->item(0)->setCheckState(Qt::Checked);
        AcAgregarNotasExecute();
    }
    setFocus();
}

void TFrmFacturacion::closeEvent(QCloseEvent* event)
{
    // A close during a load is refused because WA_DeleteOnClose would have the window deleted
    // while FormActivate may still be using its lists.
    if (Cargando) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
