/*
 * Builds a three-tab settings dialog and moves values between its boxes and the workstation's
 * stored settings. Showing it reloads the movements grid and the EVO boxes, while the gateway tab
 * is read only on the first show. Saving the EVO tab takes one snapshot of the boxes, checks it,
 * stores the settings and then sends that snapshot to the terminal connector. The EVO exchanges go
 * through Intercambio, which uses the IP and port in the boxes and writes its trace to Memo1. A
 * new setting therefore needs a box, a load line and a save line under the same key.
 */
#include "cards/ConfPagoTarjetas.h"

#include "cards/AjustesTarjetas.h"
#include "cards/ConectorEVO.h"
#include "cards/TramasEVO.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace zant;
using namespace zant::cards;

// The destructor resets this pointer when it refers to the dialog being destroyed, so users of it
// must allow for null.
TFrmConfPagoTarjetas* FrmConfPagoTarjetas = nullptr;

namespace {

// The grid's columns, in the screen's order, with their widths.
const struct
{
    // Serves both as the grid heading and as the field name that CargarMovimientos looks up in
    // each row, so changing the text changes the data shown as well.
    const char* columna;
    // A minimum in pixels: the constructor takes the larger of this and the width the heading
    // needs. If a heading needs 62, a stored 40 becomes 62, while a stored 155 stays 155.
    int ancho;
} ColumnasMovimientos[] = {{"Fecha", 155},        {"Importe", 80},          {"Tarjeta", 40},   {"Status", 40},
                           {"CausaDenegada", 150}, {"StatusComentario", 150}, {"Referencia", 90}, {"Corte", 80},
                           {"Descripcion", 60},    {"Folio", 80},            {"Terminal", 50}};

// Check boxes are stored as the texts "1" and "0". The loading code compares with "1" alone, so an
// empty setting or any other text shows as unticked.
QString Marca(const QCheckBox* c)
{
    return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Lays out the widgets and connects them but reads no settings; that is left to FormActivate. The
// widgets end up with Qt parents inside the dialog, which deletes them with itself, so the
// destructor frees none of them.
TFrmConfPagoTarjetas::TFrmConfPagoTarjetas(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConfPagoTarjetas"));
    setWindowTitle(QStringLiteral("FrmConfPagoTarjetas"));
    resize(900, 600);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // Movimientos
    auto* movimientos = new QWidget;
    movimientos->setObjectName(QStringLiteral("TabMovimientos"));
    Button3 = new QPushButton(QStringLiteral("Actualizar"), movimientos);
    Button3->setObjectName(QStringLiteral("Button3"));
    // Starts with no rows; the column count comes from the array, so a new entry there widens the
    // grid without further changes here.
    GridMovimientos = new QTableWidget(0, int(std::size(ColumnasMovimientos)), movimientos);
    GridMovimientos->setObjectName(QStringLiteral("GridMovimientos"));
    // The grid only displays the table's contents. Nothing writes an edited cell back, so editing
    // is turned off.
    GridMovimientos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridMovimientos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridMovimientos->verticalHeader()->setVisible(false);
    QStringList titulos;
    for (int i = 0; i < int(std::size(ColumnasMovimientos)); ++i)
        titulos << QLatin1String(ColumnasMovimientos[i].columna);
    // The headings must be set before the widths are worked out, because sectionSizeHint measures
    // the heading text.
    GridMovimientos->setHorizontalHeaderLabels(titulos);
    // Never narrower than its heading: the stored widths were meant for a smaller font.
    for (int i = 0; i < int(std::size(ColumnasMovimientos)); ++i)
        GridMovimientos->setColumnWidth(
            i, std::max(ColumnasMovimientos[i].ancho, GridMovimientos->horizontalHeader()->sectionSizeHint(i)));
    auto* colMov = new QVBoxLayout(movimientos);
    auto* filaBoton = new QHBoxLayout;
    filaBoton->addWidget(Button3);
    filaBoton->addStretch(1);
    colMov->addLayout(filaBoton);
    colMov->addWidget(GridMovimientos, 1);
    PageControl1->addTab(movimientos, QStringLiteral("Movimientos"));

    // Configuración
    auto* pasarela = new QWidget;
    pasarela->setObjectName(QStringLiteral("TabConfiguracion"));
    ChkActivar = new QCheckBox(QStringLiteral("Activar Pago con Tarjetas Bancarias"), pasarela);
    ChkActivar->setObjectName(QStringLiteral("ChkActivar"));
    ChkForzar = new QCheckBox(QStringLiteral("No forzar el pago exacto en ventas"), pasarela);
    ChkForzar->setObjectName(QStringLiteral("ChkForzar"));
    TxtTerminal = ui::lineEdit(pasarela, "TxtTerminal");
    TxtContrasena = ui::lineEdit(pasarela, "TxtContrasena");
    // Password mode only masks the display. text() still returns what was typed, and the save
    // handler relies on that.
    TxtContrasena->setEchoMode(QLineEdit::Password);
    TxtDireccion = ui::lineEdit(pasarela, "TxtDireccion");
    // A placeholder is not part of text(), so a box left empty is saved as an empty address and
    // not as this prefix.
    TxtDireccion->setPlaceholderText(QStringLiteral("https://"));
    Button1 = new QPushButton(QStringLiteral("Guardar"), pasarela);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* formaPasarela = new QFormLayout;
    formaPasarela->addRow(ChkActivar);
    formaPasarela->addRow(ChkForzar);
    formaPasarela->addRow(QStringLiteral("Terminal/Usuario:"), TxtTerminal);
    formaPasarela->addRow(QStringLiteral("Contraseña:"), TxtContrasena);
    formaPasarela->addRow(QStringLiteral("Dirección del servicio:"), TxtDireccion);
    auto* colPasarela = new QVBoxLayout(pasarela);
    auto* marcoPasarela = new QWidget;
    // Caps the form's width so that its boxes do not stretch across the whole tab when the dialog
    // is enlarged.
    marcoPasarela->setMaximumWidth(560);
    marcoPasarela->setLayout(formaPasarela);
    colPasarela->addWidget(marcoPasarela);
    auto* filaGuardar = new QHBoxLayout;
    filaGuardar->addWidget(Button1);
    filaGuardar->addStretch(1);
    colPasarela->addLayout(filaGuardar);
    // Takes up the spare height, which keeps the form and its button at the top of the tab.
    colPasarela->addStretch(1);
    PageControl1->addTab(pasarela, QStringLiteral("Configuración"));

    // Configuración EVO
    auto* evo = new QWidget;
    evo->setObjectName(QStringLiteral("TabConfiguracionEVO"));
    ChkEvo = new QCheckBox(QStringLiteral("Activar Pagos EVO"), evo);
    ChkEvo->setObjectName(QStringLiteral("ChkEvo"));
    txthost = ui::lineEdit(evo, "txthost");
    txtpass = ui::lineEdit(evo, "txtpass");
    txtpass->setEchoMode(QLineEdit::Password);
    txttimeout = ui::lineEdit(evo, "txttimeout");
    txtnegociopesos = ui::lineEdit(evo, "txtnegociopesos");
    txtnegociodolares = ui::lineEdit(evo, "txtnegociodolares");
    txtterminalpesos = ui::lineEdit(evo, "txtterminalpesos");
    txtterminaldolares = ui::lineEdit(evo, "txtterminaldolares");
    txtsoketip = ui::lineEdit(evo, "txtsoketip");
    txtsocketport = ui::lineEdit(evo, "txtsocketport");
    txthttpaddress = ui::lineEdit(evo, "txthttpaddress");
    txthttpport = ui::lineEdit(evo, "txthttpport");
    txtpuertocom = ui::lineEdit(evo, "txtpuertocom");
    txtcompania = ui::lineEdit(evo, "txtcompania");
    TxtPOSTimeOut = ui::lineEdit(evo, "TxtPOSTimeOut");
    ChkTLV = new QCheckBox(QStringLiteral("Habilitar TLV"), evo);
    ChkTLV->setObjectName(QStringLiteral("ChkTLV"));
    Button2 = new QPushButton(QStringLiteral("Mostrar Configuración Pinpad"), evo);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button5 = new QPushButton(QStringLiteral("Inicializar Llaves"), evo);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button4 = new QPushButton(QStringLiteral("Guardar Configuración"), evo);
    Button4->setObjectName(QStringLiteral("Button4"));
    Memo1 = new QPlainTextEdit(evo);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Filled by Intercambio, which appends, so the traces of earlier exchanges stay readable above
    // the latest one.
    Memo1->setReadOnly(true);

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(ChkEvo, 0, 0, 1, 2);
    // Each pair is a label and its box. The seven entries fill rows 1 to 7 of columns 0 and 1, and
    // ChkTLV sits at the fixed row 8, so an eighth entry would land on top of it unless that row
    // moves too.
    const std::pair<const char*, QLineEdit*> izquierda[] = {
        {"Host", txthost},
        {"Contraseña", txtpass},
        {"Timeout", txttimeout},
        {"Negocio Pesos(484)", txtnegociopesos},
        {"Negocio Dólares(840)", txtnegociodolares},
        {"Terminal Pesos(484)", txtterminalpesos},
        {"Terminal Dólares(840)", txtterminaldolares}};
    // Six pairs for rows 1 to 6 of columns 3 and 4; column 2 stays empty as the gap between the
    // two halves.
    const std::pair<const char*, QLineEdit*> derecha[] = {
        {"Socket IP", txtsoketip},     {"Socket Port", txtsocketport}, {"HTTP Address", txthttpaddress},
        {"HTTP Port", txthttpport},    {"Puerto COM", txtpuertocom},   {"Compañía", txtcompania}};
    // Row 0 already holds ChkEvo, so both halves start counting at 1.
    int fila = 1;
    for (const auto& [texto, caja] : izquierda) {
        // The labels are plain char strings with accented letters, so they are decoded as UTF-8;
        // reading them as Latin-1 would garble "Contraseña".
        rejilla->addWidget(new QLabel(QString::fromUtf8(texto), evo), fila, 0);
        // The row advances here and not at the label, which keeps a label and its box on the same
        // row.
        rejilla->addWidget(caja, fila++, 1);
    }
    fila = 1;
    for (const auto& [texto, caja] : derecha) {
        rejilla->addWidget(new QLabel(QString::fromUtf8(texto), evo), fila, 3);
        rejilla->addWidget(caja, fila++, 4);
    }
    auto* timeout = new QHBoxLayout;
    timeout->addWidget(TxtPOSTimeOut, 1);
    timeout->addWidget(new QLabel(QStringLiteral("Segundos"), evo));
    // After six pairs fila has gone from 1 to 7, so the time-out takes the row right below them.
    // It is placed apart from the table because its box shares the cell with a unit label.
    rejilla->addWidget(new QLabel(QStringLiteral("POS-Timeout"), evo), fila, 3);
    rejilla->addLayout(timeout, fila, 4);
    rejilla->addWidget(ChkTLV, 8, 0, 1, 2);
    rejilla->setColumnMinimumWidth(2, 24);
    // Only the two box columns stretch, and equally, so extra width goes to the boxes and not to
    // the labels.
    rejilla->setColumnStretch(1, 1);
    rejilla->setColumnStretch(4, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(Button2);
    botones->addWidget(Button5);
    botones->addStretch(1);
    botones->addWidget(Button4);
    auto* colEvo = new QVBoxLayout(evo);
    colEvo->addLayout(rejilla);
    colEvo->addLayout(botones);
    colEvo->addWidget(Memo1, 1);
    PageControl1->addTab(evo, QStringLiteral("Configuración EVO"));

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(PageControl1);

    // The handlers can throw, for instance when Intercambio converts a port that is not a number.
    // An exception must not leave a slot and enter Qt's event loop, so new buttons should be
    // connected through ui::guarded as well.
    connect(Button1, &QPushButton::clicked, this, ui::guarded(this, &TFrmConfPagoTarjetas::Button1Click));
    connect(Button2, &QPushButton::clicked, this, ui::guarded(this, &TFrmConfPagoTarjetas::Button2Click));
    connect(Button3, &QPushButton::clicked, this, ui::guarded(this, &TFrmConfPagoTarjetas::CargarMovimientos));
    connect(Button4, &QPushButton::clicked, this, ui::guarded(this, &TFrmConfPagoTarjetas::Button4Click));
    connect(Button5, &QPushButton::clicked, this, ui::guarded(this, &TFrmConfPagoTarjetas::Button5Click));
    PageControl1->setCurrentIndex(0);
}

// Compares before clearing, so destroying another instance of the dialog leaves the global pointer
// to the current one intact.
TFrmConfPagoTarjetas::~TFrmConfPagoTarjetas()
{
    if (FrmConfPagoTarjetas == this)
        FrmConfPagoTarjetas = nullptr;
}

// Qt calls this for every show, not just the first, which is why FormActivate decides by itself
// what to load once and what to load again.
void TFrmConfPagoTarjetas::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui::guard(this, [this] { FormActivate(); });
}

// Rereads the movements and the EVO boxes on each show, so text typed there and not saved is
// replaced by the stored values. The gateway tab is loaded once and keeps its unsaved text between
// shows.
void TFrmConfPagoTarjetas::FormActivate()
{
    // Created before the login, the screen reads the gateway's settings the first time it shows.
    if (!configuracionCargada_) {
        configuracionCargada_ = true;
        CargarConfiguracion();
        PageControl1->setCurrentIndex(0);
    }
    CargarMovimientos();
    ChkEvo->setChecked(LeerAjuste(QLatin1String(AjusteEVO)) == QLatin1String("1"));
    txthost->setText(LeerAjuste(QStringLiteral("EVOHost")));
    // Passwords are read with LeerContrasena and written with GuardarContrasena. Loading and
    // saving must stay on that pair and not on the plain setting functions.
    txtpass->setText(LeerContrasena(QLatin1String(AjusteContrasenaEVO)));
    txttimeout->setText(LeerAjuste(QStringLiteral("EVOTimeout")));
    txtnegociopesos->setText(LeerAjuste(QStringLiteral("EVONegocioPesos")));
    txtnegociodolares->setText(LeerAjuste(QStringLiteral("EVONegocioDolares")));
    txtterminalpesos->setText(LeerAjuste(QStringLiteral("EVOTerminalPesos")));
    txtterminaldolares->setText(LeerAjuste(QStringLiteral("EVOTerminalDolares")));
    txtsoketip->setText(LeerAjuste(QStringLiteral("EVOSocketIP")));
    txtsocketport->setText(LeerAjuste(QStringLiteral("EVOSocketPort")));
    txthttpaddress->setText(LeerAjuste(QStringLiteral("EVOHttpAddress")));
    txthttpport->setText(LeerAjuste(QStringLiteral("EVOHttpPort")));
    txtpuertocom->setText(LeerAjuste(QStringLiteral("EVOPuertoCOM")));
    txtcompania->setText(LeerAjuste(QStringLiteral("EVOCompania")));
    TxtPOSTimeOut->setText(LeerAjuste(QStringLiteral("EVOPOSTimeOut")));
    ChkTLV->setChecked(LeerAjuste(QStringLiteral("EVOTLV")) == QLatin1String("1"));
}

// The counterpart of Button1Click: the same five settings under the same keys. A setting added to
// one belongs in the other too.
void TFrmConfPagoTarjetas::CargarConfiguracion()
{
    ChkActivar->setChecked(LeerAjuste(QLatin1String(AjustePagoTarjetasActivo)) == QLatin1String("1"));
    ChkForzar->setChecked(LeerAjuste(QLatin1String(AjustePagoNoExacto)) == QLatin1String("1"));
    TxtTerminal->setText(LeerAjuste(QLatin1String(AjusteTerminalPasarela)));
    TxtContrasena->setText(LeerContrasena(QLatin1String(AjusteContrasenaPasarela)));
    TxtDireccion->setText(LeerAjuste(QLatin1String(AjusteDireccionPasarela)));
}

// Runs on each show and from Button3. The rows are removed before the query, so a repeated load
// does not append to the old list and a failed query leaves the grid empty instead of showing old
// data.
void TFrmConfPagoTarjetas::CargarMovimientos()
{
    GridMovimientos->setRowCount(0);
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT * FROM Tbl_App_MovimientosTarjetas ORDER BY Fecha DESC"));
    while (q.next()) {
        // The row count before the insertion is the index of the new last row, so the rows keep
        // the query's order, newest first.
        const int fila = GridMovimientos->rowCount();
        GridMovimientos->insertRow(fila);
        // The cells follow the same array as the headings, which keeps both in step. The table
        // takes ownership of each item and deletes it when the rows are cleared.
        for (int c = 0; c < int(std::size(ColumnasMovimientos)); ++c)
            GridMovimientos->setItem(
                fila, c, new QTableWidgetItem(q.value(QLatin1String(ColumnasMovimientos[c].columna)).toString()));
    }
}

// Saves the gateway tab setting by setting, without contacting the gateway. The message comes
// last, so it does not appear if one of the writes throws.
void TFrmConfPagoTarjetas::Button1Click()
{
    GuardarAjuste(QLatin1String(AjustePagoTarjetasActivo), Marca(ChkActivar));
    GuardarAjuste(QLatin1String(AjustePagoNoExacto), Marca(ChkForzar));
    GuardarAjuste(QLatin1String(AjusteTerminalPasarela), TxtTerminal->text());
    GuardarContrasena(QLatin1String(AjusteContrasenaPasarela), TxtContrasena->text());
    // Only the address is trimmed. The terminal and the password are stored exactly as typed,
    // since both become part of the text that is hashed for the gateway.
    GuardarAjuste(QLatin1String(AjusteDireccionPasarela), TxtDireccion->text().trimmed());
    ui::ShowMessage(QStringLiteral("Datos guardados correctamente!"));
}

// Copies the boxes as typed, with no checks; Button4Click runs ValoresNoValidos on the result.
// ChkEvo and TxtPOSTimeOut are left out: they are stored as settings but are not part of the
// configuration sent to the connector.
TConfiguracionConector TFrmConfPagoTarjetas::ConfiguracionDeLasCajas() const
{
    TConfiguracionConector c;
    c.Host = txthost->text();
    c.Timeout = txttimeout->text();
    c.NegocioPesos = txtnegociopesos->text();
    c.TerminalPesos = txtterminalpesos->text();
    c.NegocioDolares = txtnegociodolares->text();
    c.TerminalDolares = txtterminaldolares->text();
    c.PuertoCOM = txtpuertocom->text();
    c.SocketIP = txtsoketip->text();
    c.SocketPort = txtsocketport->text();
    c.HttpAddress = txthttpaddress->text();
    c.HttpPort = txthttpport->text();
    c.PwdCertificado = txtpass->text();
    c.Compania = txtcompania->text();
    c.TLV = ChkTLV->isChecked();
    return c;
}

// Checks, saves, then sends. Because the settings are stored before the exchange, an unreachable
// connector does not lose what the user typed.
void TFrmConfPagoTarjetas::Button4Click()
{
    const TConfiguracionConector conf = ConfiguracionDeLasCajas();
    // A value that would break the frame is refused before anything is saved or sent.
    const QString invalido = ValoresNoValidos(conf);
    // An empty text means that the values passed; otherwise it is the message to show.
    if (!invalido.isEmpty()) {
        ui::ShowMessage(invalido);
        return;
    }
    GuardarAjuste(QLatin1String(AjusteEVO), Marca(ChkEvo));
    GuardarAjuste(QStringLiteral("EVOHost"), txthost->text());
    GuardarContrasena(QLatin1String(AjusteContrasenaEVO), txtpass->text());
    GuardarAjuste(QStringLiteral("EVOTimeout"), txttimeout->text());
    GuardarAjuste(QStringLiteral("EVONegocioPesos"), txtnegociopesos->text());
    GuardarAjuste(QStringLiteral("EVONegocioDolares"), txtnegociodolares->text());
    GuardarAjuste(QStringLiteral("EVOSocketIP"), txtsoketip->text());
    GuardarAjuste(QStringLiteral("EVOHttpAddress"), txthttpaddress->text());
    GuardarAjuste(QStringLiteral("EVOPuertoCOM"), txtpuertocom->text());
    GuardarAjuste(QStringLiteral("EVOCompania"), txtcompania->text());
    GuardarAjuste(QStringLiteral("EVOTerminalPesos"), txtterminalpesos->text());
    GuardarAjuste(QStringLiteral("EVOTerminalDolares"), txtterminaldolares->text());
    GuardarAjuste(QStringLiteral("EVOSocketPort"), txtsocketport->text());
    GuardarAjuste(QStringLiteral("EVOHttpPort"), txthttpport->text());
    // Stored as text without conversion. TAjustesConector::DeLaEstacion reads it for a sale and
    // throws there if it is not a whole number.
    GuardarAjuste(QStringLiteral("EVOPOSTimeOut"), TxtPOSTimeOut->text());
    GuardarAjuste(QStringLiteral("EVOTLV"), Marca(ChkTLV));
    // Built from the snapshot that was checked above, so the frame carries the validated values.
    Intercambio(TramaActualizarConfiguracion(conf));
}

// The answer appears only in Memo1; the boxes are not updated from it.
void TFrmConfPagoTarjetas::Button2Click()
{
    Intercambio(TramaMostrarConfiguracion());
}

void TFrmConfPagoTarjetas::Button5Click()
{
    Intercambio(TramaInicializarLlaves());
}

// Runs one command and blocks until it ends. It uses the IP and port now in the boxes, saved or
// not, so a new address can be tried before it is stored.
void TFrmConfPagoTarjetas::Intercambio(const QString& trama)
{
    TAjustesConector ajustes;
    ajustes.Host = txtsoketip->text();
    // Throws on anything that is not a port number. It runs before the dialog is disabled, so a
    // bad port leaves the screen usable.
    ajustes.Puerto = PuertoDeTexto(txtsocketport->text());
    // Up to four reads are made this far apart, so at 2000 ms a silent connector can hold the
    // screen for several seconds.
    ajustes.PasoComandoMs = PasoComandoMs;
    // The screen stays painted but takes no clicks until the exchange ends.
    setEnabled(false);
    // The returned answer is not needed, since Comando reports every step through the callback,
    // which adds each as a line in Memo1.
    TConectorEVO(ajustes).Comando(trama, [this](const QString& linea) { Memo1->appendPlainText(linea); });
    setEnabled(true);
}
