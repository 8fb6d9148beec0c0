/*
 * Runs the login dialog: a shaped, borderless window that checks a user against the chosen
 * company's user table and leaves the shared session and the named connections ready for the main
 * window. Showing the window reloads the company list, and each press of the enter button makes
 * one attempt, which accepts the dialog only on success. An attempt keeps a fixed order: find the
 * company, check the user, offer the copy of products and clients, switch the connections, then
 * fill the session and apply the style. The copy must precede the switch, because it reads from
 * CnnPrincipal, which the switch points at the chosen company.
 */
#include "core/Login.h"

#include "core/Conexiones.h"
#include "core/ConfApariencia.h"
#include "core/GuardadoDeDocumento.h"
#include "core/ImagenesDeAcceso.h"
#include "core/Menu.h"
#include "core/Principal.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "core/ZANT_Usuario.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/files/InstallRoot.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Styles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zant;

TFrmLogin* FrmLogin = nullptr;

const QString MensajeUsuarioIncorrecto = QStringLiteral("El usuario es incorrecto, por favor intenta de nuevo");
const QString MensajePasswordIncorrecto = QStringLiteral("El password es incorrecto, por favor intentalo de nuevo");
const QString MensajeUsuarioInactivo =
    QStringLiteral("El usuario está inactivo, por favor consulta con el administrador del sistema, gracias");

namespace {

const QString PreguntaSincronizar = QStringLiteral(
    "Se sincronizarán los datos de productos y clientes, lo que significa que se reemplazará toda la "
    "información de dichas tablas en esta empresa con la información de la empresa principal, esta de "
    "acuerdo?");

// The columns the synchronisation copies; price levels 6 to 10 and the cloud flags stay.
QStringList columnasProductos()
{
    // The SELECT in copiarTabla is built from this list and its values are read back by position,
    // so a column added here is copied with no other change, provided both companies' tables have
    // it. "Existencia" is in the list, so the stock figures of the destination are overwritten
    // too.
    QStringList c{QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Descripcion"),
                  QStringLiteral("Costo"), QStringLiteral("Precio1"), QStringLiteral("Precio2"),
                  QStringLiteral("Proveedor"), QStringLiteral("Existencia"), QStringLiteral("CodigoDeBarras"),
                  QStringLiteral("Familia"), QStringLiteral("Minimo"), QStringLiteral("Maximo"),
                  QStringLiteral("Fraccional"), QStringLiteral("Categoria"), QStringLiteral("TipoProducto"),
                  QStringLiteral("Unidad"), QStringLiteral("TiempoResurtido"), QStringLiteral("Grabable"),
                  QStringLiteral("CodigoProveedor"), QStringLiteral("Precio3"), QStringLiteral("Precio4"),
                  QStringLiteral("Precio5"), QStringLiteral("ComisionTipo"), QStringLiteral("ComisionCant"),
                  QStringLiteral("Sellado"), QStringLiteral("Pesado"), QStringLiteral("Monedero"),
                  QStringLiteral("MonederoTipo"), QStringLiteral("UnidadesPaquete"), QStringLiteral("Caducidad"),
                  QStringLiteral("DatosExtras"), QStringLiteral("IEPS"), QStringLiteral("PrecioManual")};
    // Adds PorcentajeGananciaP1 to PorcentajeGananciaP5; the two wholesale loops below start at 2,
    // giving MayoreoP2 to MayoreoP5 and MayoreoP2Cantidad to MayoreoP5Cantidad.
    for (int i = 1; i <= 5; ++i)
        c << QStringLiteral("PorcentajeGananciaP%1").arg(i);
    for (int i = 2; i <= 5; ++i)
        c << QStringLiteral("MayoreoP%1").arg(i);
    for (int i = 2; i <= 5; ++i)
        c << QStringLiteral("MayoreoP%1Cantidad").arg(i);
    c << QStringLiteral("BasculaCompras") << QStringLiteral("Dolares") << QStringLiteral("UnidadSAT")
      << QStringLiteral("ClaveSAT") << QStringLiteral("Marca") << QStringLiteral("ISH") << QStringLiteral("Inactivo");
    return c;
}

QStringList columnasClientes()
{
    // Used like the product list: "Id" has to be present because copiarTabla matches rows by it,
    // and "Nombre" serves to name a skipped row in its message.
    return {QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Correo"), QStringLiteral("Telefono"),
            QStringLiteral("RazonSocial"), QStringLiteral("RFC"), QStringLiteral("Direccion"),
            QStringLiteral("Colonia"), QStringLiteral("Ciudad"), QStringLiteral("Estado"), QStringLiteral("CP"),
            QStringLiteral("Credito"), QStringLiteral("LimiteCredito"), QStringLiteral("DiasCredito"),
            QStringLiteral("Numeroext"), QStringLiteral("Numeroint"), QStringLiteral("Localidad"),
            QStringLiteral("Referencia"), QStringLiteral("TipoDePagoPlazos"), QStringLiteral("Descuento"),
            QStringLiteral("Categoria"), QStringLiteral("Vendedor"), QStringLiteral("Monedero"),
            QStringLiteral("Precio"), QStringLiteral("Correo2"), QStringLiteral("CodigoContable"),
            QStringLiteral("IdNomina"), QStringLiteral("CodigoSegmentoNegocio")};
}

// Every row of `tabla` in the main company replaces (or adds) the row of the same Id in `destino`.
// A row that cannot be written is reported and skipped.
void copiarTabla(const QString& tabla, const QStringList& columnas, const QSqlDatabase& origen,
                 const QSqlDatabase& destino, QProgressBar* barra, const QString& queEs)
{
    // The count only scales the progress bar; the loop below ends when the query runs out of rows,
    // not at this number.
    const int total = db::scalar(origen, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt();
    // Positions of the two columns that get special treatment. A list without "Nombre" gives -1
    // and the message then shows an empty name, but "Id" has no such fallback.
    const int id = columnas.indexOf(QStringLiteral("Id"));
    const int nombre = columnas.indexOf(QStringLiteral("Nombre"));

    // The rows skipped are told once the copy has committed: a box waiting for the user inside
    // the transaction would keep the company's file locked for every other workstation.
    QStringList omitidos;
    core::GuardarRegistro(destino, [&](core::TDocumentoAbierto&) {
        // Starting from an empty list keeps a message from appearing twice should this body be run
        // more than once.
        omitidos.clear();
        barra->setRange(0, total);
        barra->setValue(0);
        // The columns are joined in list order, so filas.value(i) is the value of columnas[i].
        // Table and column names go into the text directly and must come from constants, as they
        // do in sincronizar.
        auto filas = db::exec(
            origen,
            QStringLiteral("SELECT %1 FROM %2 ORDER BY Id").arg(columnas.join(u','), tabla));
        while (filas.next()) {
            db::RowValues valores;
            // Id stays out of the values to update, since it is the key in the WHERE clause and
            // must not change.
            for (int i = 0; i < columnas.size(); ++i)
                if (i != id)
                    valores.append(db::ColumnValue{columnas[i], filas.value(i)});
            try {
                // Update first, insert only if no row was touched. If product 7 exists in both
                // companies its row is overwritten; if the destination lacks it, UpdateRow returns
                // 0 and the row is added with Id 7, so both companies share the same Ids. Rows
                // found only in the destination are left as they are.
                if (db::UpdateRow(destino, tabla, valores, QStringLiteral("Id = :id"),
                                  {{QStringLiteral("id"), filas.value(id)}}) == 0)
                    db::InsertRow(destino, tabla, db::RowValues{{"Id", filas.value(id)}} + valores);
            } catch (const db::DbError&) {
                // Only a database error is absorbed, and only for this one row; the loop goes on
                // with the next. Another kind of exception leaves the copy.
                omitidos << QStringLiteral("Existe un error de datos en el %1: %2 - %3 , el "
                                           "registro se ha ignorado, gracias.")
                                .arg(queEs, filas.value(id).toString(),
                                     nombre < 0 ? QString() : filas.value(nombre).toString());
            }
            // Skipped rows count as well, so the bar still reaches its end when some rows failed.
            barra->setValue(barra->value() + 1);
            // The copy runs on the interface thread, so the bar would not repaint until the end
            // without this.
            QApplication::processEvents();
        }
    });
    for (const QString& mensaje : std::as_const(omitidos))
        ui::ShowMessage(mensaje);
}

} // namespace

// The chosen secondary company as read from Tbl_app_empresas. The main company has no such value:
// intentoDeAcceso keeps an empty optional for it and branches on that.
struct TFrmLogin::Empresa
{
    int Id = 0;
    QString Nombre;
    QString BaseDeDatos;
    bool Sincronizar = false;
    // When set, cambiarDeEmpresa calls CargarConf right after the switch, before the user is in
    // the session.
    bool ConfiguracionSeparada = false;
};

TFrmLogin::TFrmLogin(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , Edit1(new QLineEdit(this))
    , Edit2(new QLineEdit(this))
    , CmbEmpresas(new QComboBox(this))
    , Label5(new QLabel(QStringLiteral("Empresa "), this))
    , Label3(new QLabel(this))
    , BitBtn1(new QPushButton(QStringLiteral("Entrar"), this))
    , BitBtn2(new QPushButton(QStringLiteral("Cancelar"), this))
    , Image2(new QToolButton(this))
    , Image3(new QToolButton(this))
    , Lbl1(new QLabel(QStringLiteral("Sincronizando..."), this))
    , Pb(new QProgressBar(this))
    , Image1(new QLabel(this))
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("Acceso Mirtavox"));
    setStyleSheet(QStringLiteral("TFrmLogin { background-color: rgb(128,128,128); } "
                                 "TFrmLogin QLabel { color: white; }"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    CmbEmpresas->setObjectName(QStringLiteral("CmbEmpresas"));
    Label5->setObjectName(QStringLiteral("Label5"));
    Label3->setObjectName(QStringLiteral("Label3"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    const QSize tamanoDeImagen(40, 40);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setIcon(QIcon(ImagenEntrar(tamanoDeImagen)));
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setIcon(QIcon(ImagenCancelar(tamanoDeImagen)));
    for (auto* imagen : {Image2, Image3}) {
        imagen->setIconSize(tamanoDeImagen);
        imagen->setAutoRaise(true);
        // Clicking or tabbing never moves the focus to a picture, so the text boxes keep it.
        imagen->setFocusPolicy(Qt::NoFocus);
        imagen->setCursor(Qt::PointingHandCursor);
    }
    Lbl1->setObjectName(QStringLiteral("Lbl1"));
    Pb->setObjectName(QStringLiteral("Pb"));
    // Push buttons in a dialog react to Enter by default. With that left on, Enter in the user box
    // would press a button as well as moving to the password.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    // The company list starts hidden and FormActivate shows it if there is a choice. Its hidden
    // state is also data: intentoDeAcceso reads it to know whether the user could choose.
    CmbEmpresas->hide();
    Label5->hide();
    Lbl1->hide();
    Pb->hide();

    const QPixmap fondo = FondoDeAcceso(QSize(420, 260));
    Image1->setPixmap(fondo);
    // The background is outside the layout, fixed at the corner and lowered so that the fields are
    // drawn over it.
    Image1->setGeometry(QRect(QPoint(0, 0), fondo.size()));
    Image1->lower();
    Image1->setVisible(true);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Usuario "), Edit1);
    campos->addRow(QStringLiteral("Password "), Edit2);
    campos->addRow(Label5, CmbEmpresas);
    auto* botones = new QHBoxLayout;
    botones->addWidget(Image2);
    botones->addWidget(Image3);
    botones->addStretch();
    botones->addWidget(BitBtn1);
    botones->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 52, 24, 16);
    layout->addLayout(campos);
    layout->addWidget(Lbl1);
    layout->addWidget(Pb);
    layout->addLayout(botones);
    layout->addWidget(Label3);
    // The window takes exactly the picture's size so that the mask fits it pixel by pixel. Pixels
    // in the transparent colour are cut out of the window.
    setFixedSize(fondo.size());
    setMask(fondo.createMaskFromColor(ColorTransparenteDeAcceso, Qt::MaskInColor));

    for (auto* caja : {Edit1, Edit2})
        caja->installEventFilter(this);
    // Enter in the user box goes to the password, and Enter there presses the enter button. The
    // overload is named because setFocus also exists with a focus reason.
    connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));
    connect(Edit2, &QLineEdit::returnPressed, BitBtn1, &QPushButton::click);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TFrmLogin::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The pictures click the buttons instead of calling the handlers, so both ways in follow one
    // path.
    connect(Image2, &QToolButton::clicked, BitBtn1, &QPushButton::click);
    connect(Image3, &QToolButton::clicked, BitBtn2, &QPushButton::click);

    // Either the main window or the session may not exist yet when this window is built, so each
    // is checked. RutaSistema starts at the installation folder and cambiarDeEmpresa replaces it
    // for a secondary company.
    if (FrmPrincipal)
        FrmPrincipal->MostrarLogotipo();
    if (core::HaySesion())
        core::Sesion().RutaSistema = files::installRoot();
}

void TFrmLogin::showEvent(QShowEvent* event)
{
    // The base class places the dialog first, and the 80 pixels are then taken from that position:
    // a window put at y 300 ends at y 220. FormActivate runs on every show, so an earlier company
    // selection is dropped.
    QDialog::showEvent(event);
    move(x(), y() - 80);
    FormActivate();
}

// Only watches the focus of the two text boxes to highlight and restore them. The event is passed
// on to the base class in both cases, so the boxes still handle it.
bool TFrmLogin::eventFilter(QObject* objeto, QEvent* evento)
{
    if (auto* caja = qobject_cast<QLineEdit*>(objeto)) {
        if (evento->type() == QEvent::FocusIn)
            ResaltaCampo(caja);
        else if (evento->type() == QEvent::FocusOut)
            RestauraCampo(caja);
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmLogin::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        agarre_ = evento->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(evento);
}

void TFrmLogin::mouseMoveEvent(QMouseEvent* evento)
{
    // A move event reports no single button, so the set of buttons held down is tested here,
    // unlike in the press handler.
    if (evento->buttons() & Qt::LeftButton)
        move(evento->globalPosition().toPoint() - agarre_);
    QDialog::mouseMoveEvent(evento);
}

void TFrmLogin::FormActivate()
{
    if (core::HaySesion())
        Label3->setText(QStringLiteral("Versión: ") + core::Sesion().VersionSoft);
    try {
        CmbEmpresas->clear();
        // Each item shows the company's name and carries its database file as data;
        // intentoDeAcceso looks the company up by that file.
        auto q = db::exec(core::Conexion(core::CnnPrincipal),
                          QStringLiteral("SELECT Empresa, BaseDeDatos FROM Tbl_app_empresas ORDER BY Id"));
        while (q.next())
            CmbEmpresas->addItem(q.value(0).toString(), q.value(1).toString());
        // Nothing is preselected. The current text is then empty, which intentoDeAcceso takes as
        // the main company.
        CmbEmpresas->setCurrentIndex(-1);
        const bool variasEmpresas = CmbEmpresas->count() > 1;
        CmbEmpresas->setVisible(variasEmpresas);
        Label5->setVisible(variasEmpresas);
    } catch (const std::exception&) {
        // The list then stays hidden and the main company is opened.
    }
}

void TFrmLogin::BitBtn1Click()
{
    if (intentoDeAcceso())
        accept();
}

// Makes one attempt and returns true only when the session is complete. False after wrong
// credentials leaves the window open for another try; false after a failed switch comes with
// TerminarPrograma set and the dialog already rejected.
bool TFrmLogin::intentoDeAcceso()
{
    auto* principal = FrmPrincipal;
    TSesion& sesion = core::Sesion();
    // isHidden tells whether the list itself was hidden, whatever the state of the window around
    // it.
    const bool listaVisible = !CmbEmpresas->isHidden();
    const QString nombreEmpresa = listaVisible ? CmbEmpresas->currentText() : QString();
    // Three cases mean the main company: no list on show, a list with nothing selected, and the
    // main company's own name.
    const bool esPrincipal = nombreEmpresa.isEmpty() || nombreEmpresa == QLatin1String(core::EmpresaPrincipal);

    std::optional<Empresa> empresa;
    QSqlDatabase cnnUsuarios = core::Conexion(core::CnnPrincipal);
    if (!esPrincipal) {
        // The row is read again because the list was filled when the window was shown and the
        // company may have been removed since. The exception leaves before any connection or
        // session value has changed.
        auto q = db::exec(cnnUsuarios,
                          QStringLiteral("SELECT Id, Empresa, BaseDeDatos, Sincronizar, ConfiguracionSeparada "
                                         "FROM Tbl_app_empresas WHERE BaseDeDatos = :base"),
                          {{QStringLiteral("base"), CmbEmpresas->currentData().toString()}});
        if (!q.next())
            throw db::DbError(QStringLiteral("La empresa \"%1\" ya no existe, gracias").arg(nombreEmpresa));
        empresa = Empresa{q.value(0).toInt(), nombreEmpresa, q.value(2).toString(), db::readBool(q.value(3)),
                          db::readBool(q.value(4))};
        // Every company's files sit in the database folder the main window read at start-up.
        core::ApuntarConexion(core::CnnEmpresa, core::ArchivoEnCarpeta(sesion.RutaServer, empresa->BaseDeDatos),
                              core::TipoBase::Principal);
        // Users are looked up in the chosen company's own file. CnnPrincipal is left alone until
        // the credentials pass, so a failed attempt does not move the main connection.
        cnnUsuarios = core::Conexion(core::CnnEmpresa);
    }

    // If several rows share a user name, the one with the lowest Id is the one checked.
    auto usuario = db::exec(cnnUsuarios,
                            QStringLiteral("SELECT Id, Nombre, Password, Activo FROM tbl_app_usuarios "
                                           "WHERE Usuario = :usuario ORDER BY Id LIMIT 1"),
                            {{QStringLiteral("usuario"), Edit1->text()}});
    if (!usuario.next()) {
        ui::ShowMessage(MensajeUsuarioIncorrecto);
        Edit1->setFocus();
        Edit1->selectAll();
        return false;
    }
    const int usuarioId = usuario.value(0).toInt();
    const QString usuarioNombre = usuario.value(1).toString();
    // A null Activo counts as active; only a stored false value blocks the user.
    const bool activo = usuario.value(3).isNull() || db::readBool(usuario.value(3));
    // The password is checked before the active flag, so the inactive message appears only after a
    // correct password.
    if (!VerificarPasswordUsuario(cnnUsuarios, usuarioId, Edit2->text(), usuario.value(2).toString())) {
        ui::ShowMessage(MensajePasswordIncorrecto);
        Edit2->setFocus();
        Edit2->selectAll();
        return false;
    }
    if (!activo) {
        ui::ShowMessage(MensajeUsuarioInactivo);
        Edit1->setFocus();
        Edit1->selectAll();
        return false;
    }

    // The question is asked only for a company marked for synchronisation. Answering no skips the
    // copy and the login goes on.
    if (empresa && empresa->Sincronizar
        && ui::MessageDlg(PreguntaSincronizar, ui::MessageKind::Confirmation, ui::Buttons::YesNo)
               == ui::DialogResult::Yes)
        sincronizar();

    try {
        if (empresa) {
            cambiarDeEmpresa(*empresa);
        } else {
            // For the main company the connections stay as they are, and both server paths are the
            // same folder.
            sesion.Multiempresa = false;
            sesion.IdEmpresa = 0;
            sesion.RutaServerMultiEmpresa = sesion.RutaServer;
        }
    } catch (const std::exception&) {
        ui::ShowMessage(MensajeSinBaseDeDatos);
        // The flag is set before reject so that whoever waits on the dialog finds it already in
        // place, and returning false keeps BitBtn1Click from accepting.
        TerminarPrograma = true;
        reject();
        return false;
    }

    // Titles name the company only if the user had a list to choose from. Choosing "Norte" adds "
    // - Norte"; no selection adds the main company's name.
    if (listaVisible) {
        const QString sufijo = QStringLiteral(" - ") + (nombreEmpresa.isEmpty() ? QString::fromLatin1(core::EmpresaPrincipal)
                                                                                : nombreEmpresa);
        principal->setWindowTitle(principal->windowTitle() + sufijo);
        if (FrmMenu)
            FrmMenu->AgregarAlTitulo(sufijo);
    }

    // The Id belongs to the user table of the chosen company, so it enters the session only after
    // the switch has succeeded. It must also be there before aplicarEstilo, which reads it.
    sesion.ConfUsuario = usuarioId;
    sesion.NombreUsuario = usuarioNombre;
    sesion.UsuarioActual = std::make_unique<TUsuario>();
    sesion.UsuarioActual->SelUsuarioPorId(usuarioId);

    aplicarEstilo();
    hide();
    if (FrmMenu)
        FrmMenu->CargarAvisos(50);

    // A secondary company's configuration is loaded with its user already in the session. A
    // failure here ends the program just as a failed switch does.
    if (empresa) {
        try {
            principal->CargarConf();
        } catch (const std::exception&) {
            ui::ShowMessage(MensajeSinBaseDeDatos);
            TerminarPrograma = true;
            reject();
            return false;
        }
    }
    return true;
}

// Needs CnnPrincipal still on the main company and CnnEmpresa on the chosen one, which holds only
// between the credential check and cambiarDeEmpresa. Each table is saved by its own
// GuardarRegistro call, so products already copied stay if the clients fail.
void TFrmLogin::sincronizar()
{
    Lbl1->show();
    Pb->show();
    const auto origen = core::Conexion(core::CnnPrincipal);
    const auto destino = core::Conexion(core::CnnEmpresa);
    copiarTabla(QStringLiteral("tbl_app_productos"), columnasProductos(), origen, destino, Pb,
                QStringLiteral("producto"));
    copiarTabla(QStringLiteral("tbl_app_clientes"), columnasClientes(), origen, destino, Pb,
                QStringLiteral("cliente"));
    ui::ShowMessage(QStringLiteral("Listo! Hemos terminado con la sincronización de datos. Gracias!"));
    Lbl1->hide();
    Pb->hide();
}

// Points the three working connections at the company's files, so code that later asks for
// CnnPrincipal works on this company. An exception from here is caught in intentoDeAcceso, which
// ends the program.
void TFrmLogin::cambiarDeEmpresa(const Empresa& empresa)
{
    auto* principal = FrmPrincipal;
    TSesion& sesion = core::Sesion();
    sesion.IdEmpresa = empresa.Id;
    // RutaServer itself does not change, since every company's files are found from it; the
    // company's own folder goes to RutaServerMultiEmpresa.
    const QString& carpeta = sesion.RutaServer;
    core::ApuntarConexion(core::CnnPrincipal, core::ArchivoEnCarpeta(carpeta, empresa.BaseDeDatos),
                          core::TipoBase::Principal);
    core::ApuntarConexion(core::CnnComplementaria,
                          core::ArchivoEnCarpeta(carpeta, core::ArchivoComplementarioDeEmpresa(empresa.Nombre)),
                          core::TipoBase::Complementaria);
    core::ApuntarConexion(core::CnnAnexa, core::ArchivoEnCarpeta(carpeta, core::ArchivoAnexoDeEmpresa(empresa.Nombre)),
                          core::TipoBase::Anexa);
    principal->AcMultiempresa->setEnabled(false);
    // For a company "Norte" both paths become its folder with a closing slash, "Norte/", one under
    // the installation folder and the other under the server folder.
    sesion.RutaSistema = core::ArchivoEnCarpeta(files::installRoot(), empresa.Nombre) + u'/';
    sesion.RutaServerMultiEmpresa = core::ArchivoEnCarpeta(sesion.RutaServer, empresa.Nombre) + u'/';
    // Set only after the three connections have been re-pointed without an exception.
    sesion.Multiempresa = true;
    if (empresa.ConfiguracionSeparada)
        principal->CargarConf();
}

// Takes the user from the session, so ConfUsuario has to be set before the call.
void TFrmLogin::aplicarEstilo()
{
    // No stored style, like an unknown name, falls back to "Light" inside applyStyle.
    ui::applyStyle(core::TemaDeUsuario(core::Sesion().ConfUsuario));
}
