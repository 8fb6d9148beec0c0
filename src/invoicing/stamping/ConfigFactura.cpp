/*
 * Shows and edits the invoicing settings in a dialog that opens collapsed to the choice of mode.
 * "Configuración..." fills the panel of the chosen mode from what is stored and then shows it;
 * "Aceptar" gathers that panel's boxes and hands them to GuardadoConfigFactura. The mode and four
 * of the check boxes do not wait for "Aceptar": they are written as soon as they change, so
 * "Cancelar" does not undo them. Signals are blocked while those boxes are set from code, since
 * setting them would otherwise save again.
 */
#include "invoicing/stamping/ConfigFactura.h"

#include "core/ConfiguracionNumerada.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "invoicing/stamping/FormatosDeFactura.h"
#include "invoicing/stamping/GuardadoConfigFactura.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace zant;

TFrmConfigFactura* FrmConfigFactura = nullptr;

namespace {

// The two modes the dialog offers, as kept in ConfTipoFactura; the constructor replaces another
// value with stamping.
constexpr int ModoConexionRemota = 3;
constexpr int ModoTimbrado = 5;
// Counted as QString counts, in UTF-16 units: a character outside the basic plane, such as an
// emoji, takes two.
constexpr int LargoDelMensaje = 250;

// A switch that is saved the moment it changes; when the write fails it shows what is stored.
void GuardarAlCambiar(QWidget* ventana, QCheckBox* casilla, std::function<void(bool)> guardar)
{
    // The window is the connection's context, so the handler ends with it. The saving function is
    // copied into the handler, which outlives this call.
    QObject::connect(casilla, &QCheckBox::toggled, ventana, [ventana, casilla, guardar](bool encendido) {
        ui::guard(ventana, [&] {
            try {
                guardar(encendido);
            } catch (...) {
                // Without the blocker, putting the box back would emit toggled again and start
                // another save. If "0" is stored and the write of a tick fails, the box returns to
                // unticked.
                const QSignalBlocker bloqueo(casilla);
                casilla->setChecked(!encendido);
                // Passed on to ui::guard, so undoing the tick does not hide the failure.
                throw;
            }
        });
    });
}

} // namespace

// The order counts: the panels create the boxes that the connections below use, and the stored
// mode is applied once those connections exist.
TFrmConfigFactura::TFrmConfigFactura(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConfigFactura"));
    setWindowTitle(QStringLiteral("Configuración de Facturación"));

    AcConfiguracion = new QAction(QStringLiteral("Configuración..."), this);
    AcConfiguracion->setObjectName(QStringLiteral("AcConfiguracion"));
    AcAceptar = new QAction(QStringLiteral("Aceptar"), this);
    AcAceptar->setObjectName(QStringLiteral("AcAceptar"));
    AcCancelar = new QAction(QStringLiteral("Cancelar"), this);
    AcCancelar->setObjectName(QStringLiteral("AcCancelar"));

    RBI = ui::named<QRadioButton>(this, "RBI");
    RBI->setText(QStringLiteral("CFDi Conexión Remota FEL (Sólo versión 3.2)"));
    RBT = ui::named<QRadioButton>(this, "RBT");
    RBT->setText(QStringLiteral("CFDi Timbrado FEL"));
    // What shows when there is no session to read the mode from.
    RBT->setChecked(true);
    auto* configuracion = ui::pushButton(this, QStringLiteral("BtnConfiguracion"), AcConfiguracion->text());
    // The buttons only trigger their actions; the work is connected to the actions further down.
    connect(configuracion, &QPushButton::clicked, AcConfiguracion, &QAction::trigger);

    auto* modos = new QHBoxLayout;
    auto* radios = new QVBoxLayout;
    radios->addWidget(RBI);
    radios->addWidget(RBT);
    modos->addLayout(radios);
    modos->addSpacing(24);
    modos->addWidget(configuracion, 0, Qt::AlignBottom);
    modos->addStretch(1);

    Paneles = ui::named<QStackedWidget>(this, "Paneles");
    PnColapsado = ui::named<QWidget>(Paneles, "PnColapsado");
    // Both panels are created as children of Paneles, which therefore has to exist by now.
    PnFEL = CrearPanelConexionRemota();
    PnTimbrado = CrearPanelTimbrado();
    Paneles->addWidget(PnColapsado);
    Paneles->addWidget(PnFEL);
    Paneles->addWidget(PnTimbrado);

    Botones = ui::named<QWidget>(this, "PnBotones");
    auto* aceptar = ui::pushButton(Botones, QStringLiteral("BtnAceptar"), AcAceptar->text());
    auto* cancelar = ui::pushButton(Botones, QStringLiteral("BtnCancelar"), AcCancelar->text());
    connect(aceptar, &QPushButton::clicked, AcAceptar, &QAction::trigger);
    connect(cancelar, &QPushButton::clicked, AcCancelar, &QAction::trigger);
    auto* barra = new QHBoxLayout(Botones);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->addStretch(1);
    barra->addWidget(aceptar);
    barra->addWidget(cancelar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modos);
    layout->addWidget(Paneles);
    layout->addWidget(Botones);
    // The dialog takes the height of what it shows: the mode choice alone when collapsed.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Connected only now because adding the first page already changes the current one, and
    // MostrarPanel needs Botones, created after the pages.
    connect(Paneles, &QStackedWidget::currentChanged, this, [this](int) { MostrarPanel(Paneles->currentWidget()); });
    // Uses clicked, not toggled: a click by the user writes the mode, while setChecked from code
    // does not.
    connect(RBI, &QRadioButton::clicked, this, ui::guarded(this, [this] { ElegirModo(ModoConexionRemota); }));
    connect(RBT, &QRadioButton::clicked, this, ui::guarded(this, [this] { ElegirModo(ModoTimbrado); }));
    connect(AcConfiguracion, &QAction::triggered, this, ui::guarded(this, &TFrmConfigFactura::AcConfiguracionExecute));
    connect(AcAceptar, &QAction::triggered, this, ui::guarded(this, &TFrmConfigFactura::AcAceptarExecute));
    // Writes nothing. Texts typed in a panel are dropped in effect, as the next "Configuración..."
    // loads the stored ones over them.
    connect(AcCancelar, &QAction::triggered, this, &TFrmConfigFactura::Colapsar);

    // These connections need the boxes made by CrearPanelTimbrado. The account boxes follow the
    // switch only after the write succeeded; a failure leaves them as they were.
    GuardarAlCambiar(this, ChkTimbradoZANT, [this](bool encendido) {
        core::Sesion().Configuracion->GuardarConf(QString::fromLatin1(invoicing::AjusteTimbradoZANT),
                                                  invoicing::Interruptor(encendido), TTipoConfiguracion::ZTGlobal);
        MostrarCuentaDelProveedor(encendido);
    });
    // The table first, the session's copy after: if the write throws, the session still holds the
    // old value. CargarTimbrado reads this switch from the session, so leaving the copy out would
    // show a stale tick.
    GuardarAlCambiar(this, ChkTLS, [](bool encendido) {
        core::GuardarConfiguracionNumerada(core::Conexion(core::CnnPrincipal), invoicing::AjusteUsarTLS,
                                           invoicing::Interruptor(encendido));
        core::Sesion().ConfUsarTLS = invoicing::Interruptor(encendido);
    });
    // Same order as for TLS: stored first, then copied to the session.
    GuardarAlCambiar(this, ChkMensajeSiempre, [](bool encendido) {
        core::GuardarConfiguracionNumerada(core::Conexion(core::CnnPrincipal), invoicing::AjusteMensajeSiempre,
                                           invoicing::Interruptor(encendido));
        core::Sesion().ConfMensajeSiempre = invoicing::Interruptor(encendido);
    });
    // Position 1 of ConfFacturacion33 is this switch; position 2 is the client lock, which waits
    // for "Aceptar".
    GuardarAlCambiar(this, Chk33, [](bool encendido) {
        core::Sesion().Configuracion->ConfFacturacion33->SetDat(1, invoicing::Interruptor(encendido));
    });

    // The mode the settings hold; the choice from here on is written when it is clicked. A mode
    // that is neither shows as stamping, and is written so: the settings then hold what is shown.
    if (core::HaySesion()) {
        const int modo = core::Sesion().ConfTipoFactura;
        const QSignalBlocker bloqueoI(RBI);
        const QSignalBlocker bloqueoT(RBT);
        (modo == ModoConexionRemota ? RBI : RBT)->setChecked(true);
        // With a stored 4, for example, RBT is shown and 5 is written.
        if (modo != ModoConexionRemota && modo != ModoTimbrado)
            ElegirModo(ModoTimbrado);
    }
    // Sets the sizes of the pages and hides the buttons before the dialog is first shown.
    Colapsar();
}

// Builds the remote connection page and keeps its boxes in members. They stay empty until
// CargarConexionRemota fills them.
QWidget* TFrmConfigFactura::CrearPanelConexionRemota()
{
    auto* panel = ui::named<QWidget>(Paneles, "PnFEL");
    auto* grupo = new QGroupBox(QStringLiteral("Datos de Acceso"), panel);
    txtrfc = ui::named<QLineEdit>(grupo, "txtrfc");
    txtcuenta = ui::named<QLineEdit>(grupo, "txtcuenta");
    txtpass = ui::passwordEdit(grupo, "txtpass");
    txtiva = ui::named<QLineEdit>(grupo, "txtiva");
    auto* forma = new QFormLayout(grupo);
    forma->addRow(QStringLiteral("RFC"), txtrfc);
    forma->addRow(QStringLiteral("Cuenta"), txtcuenta);
    forma->addRow(QStringLiteral("Password"), txtpass);
    forma->addRow(QStringLiteral("IVA"), txtiva);

    auto* formato = ui::pushButton(panel, QStringLiteral("BtnFormatoFEL"), QStringLiteral("Modificar Formato"));
    // Chk33 belongs to the other panel and does not exist yet at this point. The handler reads it
    // at the time of the click, when both panels have been built.
    connect(formato, &QPushButton::clicked, this,
            ui::guarded(this, [this] { invoicing::DisenarFormatoDeFactura(invoicing::PlantillaDeFactura(Chk33->isChecked()), this); }));

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grupo);
    layout->addWidget(formato, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return panel;
}

// Builds the stamping page: provider access, certificate and numbering on the left, mail on the
// right. Values come later, from CargarTimbrado.
QWidget* TFrmConfigFactura::CrearPanelTimbrado()
{
    auto* panel = ui::named<QWidget>(Paneles, "PnTimbrado");

    auto* acceso = new QGroupBox(QStringLiteral("Datos de Acceso"), panel);
    // This label and the password's are members because MostrarCuentaDelProveedor hides them
    // together with their boxes.
    LblUsuarioTim = new QLabel(QStringLiteral("Usuario"), acceso);
    LblUsuarioTim->setObjectName(QStringLiteral("LblUsuarioTim"));
    TxtUsuarioTim = ui::named<QLineEdit>(acceso, "TxtUsuarioTim");
    LblPassTim = new QLabel(QStringLiteral("Password"), acceso);
    LblPassTim->setObjectName(QStringLiteral("LblPassTim"));
    TxtPassTim = ui::passwordEdit(acceso, "TxtPassTim");
    TxtIVAtim = ui::named<QLineEdit>(acceso, "TxtIVAtim");
    TxtCer = ui::named<QLineEdit>(acceso, "TxtCer");
    TxtKey = ui::named<QLineEdit>(acceso, "TxtKey");
    TxtClaveLlave = ui::passwordEdit(acceso, "TxtClaveLlave");
    TxtSerieSuc = ui::named<QLineEdit>(acceso, "TxtSerieSuc");
    TxtFolio = ui::named<QLineEdit>(acceso, "TxtFolio");
    // Accepts digits only, of whatever length; an empty box is accepted too.
    TxtFolio->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), TxtFolio));
    auto* elegirCer = ui::pushButton(acceso, QStringLiteral("BtnCer"), QStringLiteral("Seleccionar..."));
    auto* elegirKey = ui::pushButton(acceso, QStringLiteral("BtnKey"), QStringLiteral("Seleccionar..."));
    connect(elegirCer, &QPushButton::clicked, this, ui::guarded(this, [this] {
                ElegirArchivo(TxtCer, QStringLiteral("Certificados|*.cer"));
            }));
    connect(elegirKey, &QPushButton::clicked, this, ui::guarded(this, [this] {
                ElegirArchivo(TxtKey, QStringLiteral("Llaves Privadas|*.key"));
            }));
    // Puts a box and its button in one row. The layout returned has no parent until addRow takes
    // it.
    auto conBoton = [](QLineEdit* caja, QPushButton* boton) {
        auto* fila = new QHBoxLayout;
        fila->addWidget(caja, 1);
        fila->addWidget(boton);
        return fila;
    };
    auto* formaAcceso = new QFormLayout(acceso);
    formaAcceso->addRow(LblUsuarioTim, TxtUsuarioTim);
    formaAcceso->addRow(LblPassTim, TxtPassTim);
    formaAcceso->addRow(QStringLiteral("IVA"), TxtIVAtim);
    formaAcceso->addRow(QStringLiteral("Certificado"), conBoton(TxtCer, elegirCer));
    formaAcceso->addRow(QStringLiteral("Llave Privada"), conBoton(TxtKey, elegirKey));
    formaAcceso->addRow(QStringLiteral("Clave Llave Privada"), TxtClaveLlave);
    formaAcceso->addRow(QStringLiteral("Serie"), TxtSerieSuc);
    formaAcceso->addRow(QStringLiteral("Folio"), TxtFolio);

    Chk33 = ui::checkBox(panel, "Chk33", QStringLiteral("Facturación 4.0"));
    ChkBloquearCliente = ui::checkBox(panel, "ChkBloquearCliente", QStringLiteral("Bloquear cliente en facturación"));
    ChkTimbradoZANT = ui::checkBox(panel, "ChkTimbradoZANT", QStringLiteral("Usar Timbrado ZANT México BETA"));
    auto* formato = ui::pushButton(panel, QStringLiteral("BtnFormato"), QStringLiteral("Modificar Formato"));
    auto* formatoPagos = ui::pushButton(panel, QStringLiteral("BtnFormatoPagos"), QStringLiteral("Mod. Formato Pagos"));
    // The template follows Chk33 as it stands at the click; the payments format beside it has a
    // fixed template.
    connect(formato, &QPushButton::clicked, this,
            ui::guarded(this, [this] { invoicing::DisenarFormatoDeFactura(invoicing::PlantillaDeFactura(Chk33->isChecked()), this); }));
    connect(formatoPagos, &QPushButton::clicked, this, ui::guarded(this, [this] { invoicing::DisenarFormatoDeFactura(invoicing::PlantillaDePagos, this); }));
    auto* formatos = new QHBoxLayout;
    formatos->addWidget(formato);
    formatos->addWidget(formatoPagos);
    formatos->addStretch(1);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(acceso);
    izquierda->addWidget(Chk33);
    izquierda->addWidget(ChkBloquearCliente);
    izquierda->addWidget(ChkTimbradoZANT);
    izquierda->addLayout(formatos);
    izquierda->addStretch(1);

    auto* correo = new QWidget(panel);
    auto* encabezado = new QLabel(QStringLiteral("Configuración Cuenta de Correo Electrónico"), correo);
    QFont negrita = encabezado->font();
    negrita.setBold(true);
    encabezado->setFont(negrita);
    TxtCorreo = ui::named<QLineEdit>(correo, "TxtCorreo");
    TxtSMTPCopia = ui::named<QLineEdit>(correo, "TxtSMTPCopia");
    TxtSMTPServer = ui::named<QLineEdit>(correo, "TxtSMTPServer");
    TxtSMTPUser = ui::named<QLineEdit>(correo, "TxtSMTPUser");
    TxtSMTPPAss = ui::passwordEdit(correo, "TxtSMTPPAss");
    TxtSMTPPuerto = ui::named<QLineEdit>(correo, "TxtSMTPPuerto");
    TxtMensaje = ui::named<QPlainTextEdit>(correo, "TxtMensaje");
    // Tab moves on to the next control instead of typing a tab into the message.
    TxtMensaje->setTabChangesFocus(true);
    TxtMensaje->setFixedHeight(TxtMensaje->fontMetrics().lineSpacing() * 4 + 12);
    // QPlainTextEdit has no maximum length of its own, so the excess is cut after each change: of
    // 260 characters pasted into an empty box, the first 250 stay.
    connect(TxtMensaje, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = TxtMensaje->toPlainText();
        if (texto.size() <= LargoDelMensaje)
            return;
        // Replacing the text would emit textChanged and run this handler again.
        const QSignalBlocker bloqueo(TxtMensaje);
        TxtMensaje->setPlainText(texto.left(LargoDelMensaje));
        // setPlainText leaves the cursor at the start; without this, typing would go on in front
        // of the message.
        TxtMensaje->moveCursor(QTextCursor::End);
    });
    ChkCorreoaut = ui::checkBox(correo, "ChkCorreoaut", QStringLiteral("Enviar correo automáticamente."));
    ChkMensajeSiempre = ui::checkBox(correo, "ChkMensajeSiempre", QStringLiteral("Pedir al facturar"));
    ChkTLS = ui::checkBox(correo, "ChkTLS", QStringLiteral("TLS"));
    auto* formaCorreo = new QFormLayout;
    formaCorreo->addRow(QStringLiteral("Cuenta de Correo de envío"), TxtCorreo);
    formaCorreo->addRow(QStringLiteral("Enviar copia a:"), TxtSMTPCopia);
    formaCorreo->addRow(QStringLiteral("Servidor SMTP"), TxtSMTPServer);
    formaCorreo->addRow(QStringLiteral("Usuario SMTP"), TxtSMTPUser);
    formaCorreo->addRow(QStringLiteral("Contraseña SMTP"), TxtSMTPPAss);
    formaCorreo->addRow(QStringLiteral("Puerto SMTP"), TxtSMTPPuerto);
    formaCorreo->addRow(QStringLiteral("Mensaje Correo Electrónico"), TxtMensaje);
    auto* casillasCorreo = new QHBoxLayout;
    casillasCorreo->addWidget(ChkCorreoaut);
    casillasCorreo->addWidget(ChkMensajeSiempre);
    casillasCorreo->addWidget(ChkTLS);
    casillasCorreo->addStretch(1);
    auto* layoutCorreo = new QVBoxLayout(correo);
    layoutCorreo->setContentsMargins(0, 0, 0, 0);
    layoutCorreo->addWidget(encabezado);
    layoutCorreo->addLayout(formaCorreo);
    layoutCorreo->addLayout(casillasCorreo);
    layoutCorreo->addStretch(1);

    for (QLineEdit* caja : {TxtCer, TxtKey, TxtCorreo, TxtSMTPCopia, TxtSMTPServer})
        caja->setMinimumWidth(260);

    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(izquierda, 1);
    layout->addSpacing(12);
    layout->addWidget(correo, 1);
    return panel;
}

// Writes the mode first and updates the session after, so a failed write leaves the session with
// the mode it had. The panel shown does not change here.
void TFrmConfigFactura::ElegirModo(int tipoFactura)
{
    core::GuardarConfiguracionNumerada(core::Conexion(core::CnnPrincipal), invoicing::AjusteTipoFactura,
                                       QString::number(tipoFactura));
    core::Sesion().ConfTipoFactura = tipoFactura;
}

void TFrmConfigFactura::AcConfiguracionExecute()
{
    // Loaded before it is shown: if reading the settings throws, the page does not change and no
    // half-filled panel appears.
    if (RBI->isChecked()) {
        CargarConexionRemota();
        Paneles->setCurrentWidget(PnFEL);
    } else {
        CargarTimbrado();
        Paneles->setCurrentWidget(PnTimbrado);
    }
}

void TFrmConfigFactura::AcAceptarExecute()
{
    const invoicing::GuardadoConfigFactura guardado;
    // The open panel decides what is saved, not the radio button, because the mode can be clicked
    // again while a panel is open.
    if (Paneles->currentWidget() == PnFEL) {
        guardado.GuardarConexionRemota({txtrfc->text(), txtcuenta->text(), txtpass->text(), txtiva->text()});
    } else if (Paneles->currentWidget() == PnTimbrado) {
        // Carries the boxes that wait for "Aceptar". The switches for the cloud stamping, TLS, the
        // message prompt and Chk33 are missing because each was saved when it changed.
        invoicing::TDatosTimbrado datos;
        datos.Usuario = TxtUsuarioTim->text();
        datos.Password = TxtPassTim->text();
        datos.IVA = TxtIVAtim->text();
        datos.Certificado = TxtCer->text();
        datos.Llave = TxtKey->text();
        datos.ClaveLlave = TxtClaveLlave->text();
        datos.CuentaCorreo = TxtCorreo->text();
        datos.CorreoCopia = TxtSMTPCopia->text();
        datos.ServidorSMTP = TxtSMTPServer->text();
        datos.UsuarioSMTP = TxtSMTPUser->text();
        datos.ContrasenaSMTP = TxtSMTPPAss->text();
        datos.PuertoSMTP = TxtSMTPPuerto->text();
        datos.MensajeCorreo = TxtMensaje->toPlainText();
        datos.CorreoAutomatico = ChkCorreoaut->isChecked();
        datos.BloquearCliente = ChkBloquearCliente->isChecked();
        datos.Serie = TxtSerieSuc->text();
        datos.Folio = TxtFolio->text();
        guardado.GuardarTimbrado(datos);
    } else {
        // Collapsed, there is nothing to save and no message to give.
        return;
    }
    // Reached only if the save did not throw; after a failure the panel stays open with what was
    // typed.
    ui::ShowMessage(QStringLiteral("Datos Guardados"));
    Colapsar();
}

void TFrmConfigFactura::Colapsar()
{
    Paneles->setCurrentWidget(PnColapsado);
    // Called directly as well, because currentChanged is not emitted when the collapsed page is
    // already the current one, as at the end of the constructor.
    MostrarPanel(PnColapsado);
}

// Only the page shown counts for the dialog's size; "Aceptar" and "Cancelar" go with a panel. The
// dialog keeps its centre as it grows or shrinks, and stays on the screen.
void TFrmConfigFactura::MostrarPanel(QWidget* panel)
{
    // Taken before the policies change, since the layout resizes the dialog further down.
    const QPoint centro = frameGeometry().center();
    for (int i = 0; i < Paneles->count(); ++i) {
        QWidget* pagina = Paneles->widget(i);
        // A stacked layout asks for the size of its largest page; a page with the Ignored policy
        // counts as zero, which leaves the one shown.
        const QSizePolicy::Policy politica = pagina == panel ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        pagina->setSizePolicy(politica, politica);
    }
    Botones->setVisible(panel != PnColapsado);
    Paneles->updateGeometry();
    // Applies the new size now instead of at a later event, so that the frame read below already
    // has it.
    if (layout())
        layout()->activate();
    const QScreen* pantalla = screen();
    // During construction the dialog is not visible yet, so it is sized but not moved.
    if (!isVisible() || !pantalla)
        return;
    const QRect disponible = pantalla->availableGeometry();
    QRect marco = frameGeometry();
    marco.moveCenter(centro);
    // Right and bottom go first, left and top last, so a dialog larger than the screen keeps its
    // top left corner in view. With a screen from 0 to 1023 and a frame from 100 to 1299, the
    // right edge moves to 1023, the left one lands on -176 and is then brought to 0.
    marco.moveRight(std::min(marco.right(), disponible.right()));
    marco.moveBottom(std::min(marco.bottom(), disponible.bottom()));
    marco.moveLeft(std::max(marco.left(), disponible.left()));
    marco.moveTop(std::max(marco.top(), disponible.top()));
    // move() places the window with its frame, hence the frame's corner and not the contents'.
    move(marco.topLeft());
}

void TFrmConfigFactura::CargarConexionRemota()
{
    const invoicing::TConfiguracionFacturacion c = invoicing::LeerConfiguracionFacturacion();
    txtrfc->setText(c.Rfcrac);
    // The account, its password and the IVA are the same stored settings that the stamping panel
    // shows, so a change saved in one panel appears in the other.
    txtcuenta->setText(c.Cuentarac);
    txtpass->setText(c.Passwordrac);
    txtiva->setText(c.IVA);
}

// Fills the page from three places: the settings query for the account, certificate and key, the
// session for the mail and switches, and the numbering table for series and folio.
void TFrmConfigFactura::CargarTimbrado()
{
    const invoicing::TConfiguracionFacturacion c = invoicing::LeerConfiguracionFacturacion();
    TSesion& sesion = core::Sesion();
    // Loading shows what is stored; it writes nothing back.
    const QSignalBlocker b1(ChkTimbradoZANT), b2(ChkTLS), b3(ChkMensajeSiempre), b4(Chk33);

    // Only "1" turns it on; a missing or different value reads as off.
    const bool timbradoZANT = sesion.Configuracion->LeerConf(QString::fromLatin1(invoicing::AjusteTimbradoZANT),
                                                             TTipoConfiguracion::ZTGlobal)
                              == QLatin1String("1");
    ChkTimbradoZANT->setChecked(timbradoZANT);
    // Called by hand because the blocked signal does not run the handler that would do it.
    MostrarCuentaDelProveedor(timbradoZANT);
    TxtUsuarioTim->setText(c.Cuentarac);
    TxtPassTim->setText(c.Passwordrac);
    TxtIVAtim->setText(c.IVA);
    TxtCer->setText(c.Cerrac);
    TxtKey->setText(c.Keyrac);
    TxtClaveLlave->setText(c.KeyClave);

    TxtCorreo->setText(sesion.ConfCuenta);
    TxtSMTPServer->setText(sesion.ConfSMTPServer);
    TxtSMTPUser->setText(sesion.ConfSMPTUser);
    // The session keeps this password protected, unlike those in c, which were already opened by
    // the settings reader.
    TxtSMTPPAss->setText(invoicing::SecretoEnClaro(sesion.ConfSMTPPass));
    TxtSMTPPuerto->setText(sesion.ConfSMTPPuerto);
    TxtSMTPCopia->setText(sesion.ConfCuentacopia);
    TxtMensaje->setPlainText(sesion.ConfMensajeCorreo);

    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT FacturaSerie, FacturaConsecutivo FROM tbl_app_consecutivos"));
    // Only the first row counts; without one, both boxes keep the text they had.
    if (q.next()) {
        TxtSerieSuc->setText(q.value(0).toString());
        TxtFolio->setText(q.value(1).toString());
    }

    const QString uno = QStringLiteral("1");
    ChkCorreoaut->setChecked(sesion.ConfCorreoAut == uno);
    ChkMensajeSiempre->setChecked(sesion.ConfMensajeSiempre == uno);
    ChkTLS->setChecked(sesion.ConfUsarTLS == uno);
    // The same positions as when saving: 1 for the version, 2 for the client lock.
    Chk33->setChecked(sesion.Configuracion->ConfFacturacion33->Dat(1) == uno);
    ChkBloquearCliente->setChecked(sesion.Configuracion->ConfFacturacion33->Dat(2) == uno);
}

// Stamping through the maker's cloud needs no provider account.
void TFrmConfigFactura::MostrarCuentaDelProveedor(bool timbradoZANT)
{
    // The list's type is spelled out because labels and line edits have different pointer types,
    // from which none could be deduced. Hiding the boxes does not empty them: "Aceptar" still
    // sends their text.
    for (QWidget* control : std::initializer_list<QWidget*>{LblUsuarioTim, TxtUsuarioTim, LblPassTim, TxtPassTim})
        control->setVisible(!timbradoZANT);
}

void TFrmConfigFactura::ElegirArchivo(QLineEdit* destino, const QString& filtro)
{
    // When the dialog returns no file, the box keeps its path. A chosen path is only put in the
    // box and is stored with "Aceptar".
    if (const auto archivo = ui::openFileDialog(QStringLiteral("Abrir"), filtro, destino->text()))
        destino->setText(*archivo);
}
