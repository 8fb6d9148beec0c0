/*
 * Edits the notice settings in a dialog with four pages and no save button: each change goes
 * straight to a settings record of the session. The constructor builds the pages and connects each
 * control to its numbered field, and showEvent loads the stored values through FormActivate. Some
 * loading steps let the signals through so that defaults get stored, and others block them. Each
 * user list has a parallel list of user Ids that must keep the same order. When the dialog ends,
 * done turns the stored times into milliseconds and hands them to FrmMenu.
 */
#include "core/ConfAvisos.h"

#include "core/Conexiones.h"
#include "core/Menu.h"
#include "core/Principal.h"
#include "core/ZANT_Configuracion.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

using namespace zant;

TFrmConfAvisos* FrmConfAvisos = nullptr;

namespace {

// These texts are both the entries of the unit boxes and the values stored in the settings, so
// rewording one would leave saved settings unmatched.
const QString Segundos = QStringLiteral("Segundos");
const QString Minutos = QStringLiteral("Minutos");
const QString FrecuenciaPorOmision = QString::fromUtf8(FrecuenciaAlInicioDelDia);

// Fetches the settings through the session at each call instead of keeping a reference, and throws
// when there is no session or it has no settings. Callers here run it inside ui::guard or
// ui::guarded.
TSistema& configuracion()
{
    if (!core::HaySesion() || !core::Sesion().Configuracion)
        throw std::runtime_error("La configuración del sistema no está disponible");
    return *core::Sesion().Configuracion;
}

// On one line: a form row gives a wrapped label the height of one line and cuts the rest, so
// the window is as wide as its longest label instead.
QCheckBox* Encendido(QCheckBox* interruptor)
{
    // Starting on, the first loading moves every switch that is off and so stores its position.
    interruptor->setChecked(true);
    // This runs in the constructor's initialiser list, before toggled is connected, so turning the
    // switch on stores nothing by itself.
    return interruptor;
}

// FormActivate compares the stored text with "1", so these two values must match what it expects.
QString ValorDeInterruptor(bool encendido)
{
    return encendido ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TFrmConfAvisos::TFrmConfAvisos(QWidget* parent)
    : QDialog(parent)
    , AcGeneral(new QAction(QStringLiteral("Conf. General"), this))
    , AcInventarios(new QAction(QStringLiteral("Conf. Inventarios"), this))
    , AcTraspasos(new QAction(QStringLiteral("Conf. Traspasos"), this))
    , AcCompras(new QAction(QStringLiteral("Conf. Compras"), this))
    , Paginas(new QStackedWidget(this))
    , PnGeneral(ui::named<QWidget>(Paginas, QStringLiteral("PnGeneral")))
    , PnInventarios(ui::named<QWidget>(Paginas, QStringLiteral("PnInventarios")))
    , PnTraspasos(ui::named<QWidget>(Paginas, QStringLiteral("PnTraspasos")))
    , PnCompras(ui::named<QWidget>(Paginas, QStringLiteral("PnCompras")))
    , TxtBuscar(new QLineEdit(PnGeneral))
    , CmbBuscar(ui::comboBox(PnGeneral, QStringLiteral("CmbBuscar"), {Segundos, Minutos}))
    , TxtCargar(new QLineEdit(PnGeneral))
    , CmbCargar(ui::comboBox(PnGeneral, QStringLiteral("CmbCargar"), {Segundos, Minutos}))
    , TSActivarInventarios(Encendido(ui::checkBox(PnInventarios, QStringLiteral("TSActivarInventarios"), {})))
    , TSMinimo(Encendido(ui::checkBox(PnInventarios, QStringLiteral("TSMinimo"), {})))
    , TSAgotado(Encendido(ui::checkBox(PnInventarios, QStringLiteral("TSAgotado"), {})))
    , CmbFrecuenciaAvisosInventarios(ui::comboBox(PnInventarios, QStringLiteral("CmbFrecuenciaAvisosInventarios"),
                                                      FrecuenciasAvisosInventarios()))
    , LstUsuariosAvisosInventarios(ui::named<QListWidget>(PnInventarios, QStringLiteral("LstUsuariosAvisosInventarios")))
    , LstUsuariosAvisosTraspasos(ui::named<QListWidget>(PnTraspasos, QStringLiteral("LstUsuariosAvisosTraspasos")))
    , LstUsuariosCompras(ui::named<QListWidget>(PnCompras, QStringLiteral("LstUsuariosCompras")))
{
    setObjectName(QStringLiteral("FrmConfAvisos"));
    setWindowTitle(QStringLiteral("Configuración Avisos"));
    Paginas->setObjectName(QStringLiteral("Paginas"));
    TxtBuscar->setObjectName(QStringLiteral("TxtBuscar"));
    TxtCargar->setObjectName(QStringLiteral("TxtCargar"));

    auto* columna = new QWidget(this);
    columna->setObjectName(QStringLiteral("PnMenu"));
    columna->setFixedWidth(200);
    auto* entradas = new QVBoxLayout(columna);
    AgregarEntrada(entradas, AcGeneral, QStringLiteral("General"), QStringLiteral("General"),
                   QStringLiteral("preferences-system"));
    AgregarEntrada(entradas, AcInventarios, QStringLiteral("Inventarios"), QStringLiteral("Inventarios"),
                   QStringLiteral("package-x-generic"));
    AgregarEntrada(entradas, AcTraspasos, QStringLiteral("Traspasos"), QStringLiteral("Traspasos"),
                   QStringLiteral("go-jump"));
    AgregarEntrada(entradas, AcCompras, QStringLiteral("Compras"), QStringLiteral("Compras"),
                   QStringLiteral("x-office-document"));
    entradas->addStretch();

    auto* general = new QFormLayout(PnGeneral);
    auto* buscar = new QHBoxLayout;
    buscar->addWidget(TxtBuscar);
    buscar->addWidget(CmbBuscar);
    general->addRow(ui::label(PnGeneral, QStringLiteral("Buscar nuevos avisos cada:")), buscar);
    auto* cargar = new QHBoxLayout;
    cargar->addWidget(TxtCargar);
    cargar->addWidget(CmbCargar);
    general->addRow(ui::label(PnGeneral, QStringLiteral("Cargar nuevos avisos cada:")), cargar);

    auto* inventarios = new QFormLayout(PnInventarios);
    inventarios->addRow(ui::label(PnInventarios, QStringLiteral("Activar avisos de inventarios:")),
                        TSActivarInventarios);
    inventarios->addRow(
        ui::label(PnInventarios, QStringLiteral("Enviar aviso cuando el producto este en el mínimo o menos del mínimo:")),
        TSMinimo);
    inventarios->addRow(ui::label(PnInventarios, QStringLiteral("Enviar aviso cuando el producto este agotado:")),
                        TSAgotado);
    inventarios->addRow(ui::label(PnInventarios, QStringLiteral("Frecuencia de Avisos:")),
                        CmbFrecuenciaAvisosInventarios);
    inventarios->addRow(ui::label(PnInventarios, QStringLiteral("Usuarios que reciben avisos de inventarios:")));
    inventarios->addRow(LstUsuariosAvisosInventarios);

    auto* traspasos = new QVBoxLayout(PnTraspasos);
    traspasos->addWidget(ui::label(PnTraspasos, QStringLiteral("Usuarios que reciben avisos de traspasos:")));
    traspasos->addWidget(LstUsuariosAvisosTraspasos);

    auto* compras = new QVBoxLayout(PnCompras);
    compras->addWidget(ui::label(PnCompras, QStringLiteral("Usuarios que reciben avisos de compras:")));
    compras->addWidget(LstUsuariosCompras);

    // Being children of the stack does not make the panels its pages; addWidget does.
    for (auto* pagina : {PnGeneral, PnInventarios, PnTraspasos, PnCompras})
        Paginas->addWidget(pagina);
    Paginas->setCurrentWidget(PnGeneral);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(columna);
    layout->addWidget(Paginas, 1);
    resize(640, 420);

    // Makes one slot per page, holding the page's pointer by value since the parameter is gone
    // when the action fires.
    const auto mostrar = [this](QWidget* pagina) { return [this, pagina] { Paginas->setCurrentWidget(pagina); }; };
    connect(AcGeneral, &QAction::triggered, this, mostrar(PnGeneral));
    connect(AcInventarios, &QAction::triggered, this, mostrar(PnInventarios));
    connect(AcTraspasos, &QAction::triggered, this, mostrar(PnTraspasos));
    connect(AcCompras, &QAction::triggered, this, mostrar(PnCompras));

    // Takes a pointer to the member, not the record itself, so that the record is looked up in the
    // current session at each change. The number is the field that SetDat writes, and it must
    // agree with the one FormActivate reads into the same control.
    const auto guardarEn = [this](std::unique_ptr<TConfigAvisos> TSistema::*registro, int n) {
        return ui::guarded(this, [registro, n](const QString& valor) {
            (configuracion().*registro)->SetDat(n, valor);
        });
    };
    // textChanged fires at each keystroke, so typing 15 into an empty box stores "1" and then
    // "15". It also fires for setText, which is how FormActivate gets a default stored.
    connect(TxtBuscar, &QLineEdit::textChanged, this, guardarEn(&TSistema::ConfAvisosGeneral, 1));
    // textActivated fires only when the user picks an entry, not when the code selects one.
    connect(CmbBuscar, &QComboBox::textActivated, this, guardarEn(&TSistema::ConfAvisosGeneral, 2));
    connect(TxtCargar, &QLineEdit::textChanged, this, guardarEn(&TSistema::ConfAvisosGeneral, 3));
    connect(CmbCargar, &QComboBox::textActivated, this, guardarEn(&TSistema::ConfAvisosGeneral, 4));
    connect(CmbFrecuenciaAvisosInventarios, &QComboBox::textActivated, this,
            guardarEn(&TSistema::ConfAvisosInventarios, 4));
    // The switches take fields 1, 2 and 3 in the order of the list below; field 4 is the frequency
    // connected above. Reordering the list would swap their stored meanings.
    int n = 1;
    for (auto* interruptor : {TSActivarInventarios, TSMinimo, TSAgotado}) {
        connect(interruptor, &QCheckBox::toggled, this, ui::guarded(this, [n](bool encendido) {
                    configuracion().ConfAvisosInventarios->SetDat(n, ValorDeInterruptor(encendido));
                }));
        ++n;
    }
    // The Id list is captured by reference because LlenarUsuarios refills it at each loading; a
    // copy would stay empty. The references point to members of this dialog, which is also the
    // receiver of the connections.
    const auto marcarEn = [this](QList<int>& indice, std::unique_ptr<TConfigAvisos> TSistema::*registro) {
        return ui::guarded(this, [this, &indice, registro](QListWidgetItem* linea) {
            UsuarioMarcado(linea, indice, *(configuracion().*registro));
        });
    };
    connect(LstUsuariosAvisosInventarios, &QListWidget::itemChanged, this,
            marcarEn(IndiceUsuarios, &TSistema::ConfAvisosInventarios));
    connect(LstUsuariosAvisosTraspasos, &QListWidget::itemChanged, this,
            marcarEn(IndiceUsuariosTraspasos, &TSistema::ConfAvisosTraspasos));
    connect(LstUsuariosCompras, &QListWidget::itemChanged, this,
            marcarEn(IndiceUsuariosCompras, &TSistema::ConfAvisosCompras));
}

TFrmConfAvisos::~TFrmConfAvisos()
{
    // A newer dialog may already be registered in the global, so it is cleared only when it still
    // points here.
    if (FrmConfAvisos == this)
        FrmConfAvisos = nullptr;
}

void TFrmConfAvisos::AgregarEntrada(QBoxLayout* columna, QAction* accion, const QString& nombre,
                                    const QString& texto, const QString& icono)
{
    // The action, the button and the label share one base name behind the prefixes Ac, Img and
    // Lbl. Button and label both trigger the action, so the page switch is connected in one place.
    accion->setObjectName(QStringLiteral("Ac") + nombre);
    accion->setIcon(ui::themeIcon(icono));
    addAction(accion);

    auto* imagen = new QToolButton(this);
    imagen->setObjectName(QStringLiteral("Img") + nombre);
    imagen->setIcon(accion->icon());
    imagen->setIconSize(QSize(32, 32));
    imagen->setAutoRaise(true);
    imagen->setToolTip(accion->text());
    imagen->setCursor(Qt::PointingHandCursor);
    connect(imagen, &QToolButton::clicked, accion, &QAction::trigger);

    auto* etiqueta = new QLabel(texto, this);
    etiqueta->setObjectName(QStringLiteral("Lbl") + nombre);
    etiqueta->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal: the dialog filters its events and finds the action to trigger
    // in this map.
    etiqueta->installEventFilter(this);
    etiquetasDeEntradas_.insert(etiqueta, accion);

    auto* fila = new QHBoxLayout;
    fila->addWidget(imagen);
    fila->addWidget(etiqueta, 1);
    columna->addLayout(fila);
}

bool TFrmConfAvisos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        // value() gives null for an object that is not in the map, so events of other watched
        // objects go on to QDialog.
        if (auto* accion = etiquetasDeEntradas_.value(objeto)) {
            accion->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmConfAvisos::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Loads again at each show, so the dialog picks up users and settings changed since the last
    // time. Loading can throw, without a session or on a database error, hence the guard.
    ui::guard(this, [this] { FormActivate(); });
}

void TFrmConfAvisos::FormActivate()
{
    auto& sistema = configuracion();
    auto& general = *sistema.ConfAvisosGeneral;
    auto& inventarios = *sistema.ConfAvisosInventarios;

    // The boxes write what they show, so a value never stored becomes the default shown.
    const auto numero = [](const QString& valor, int porOmision) {
        return valor.isEmpty() ? QString::number(porOmision) : valor;
    };
    const auto unidad = [](const QString& valor) { return valor == Segundos ? Segundos : Minutos; };
    // If the text differs from what the box holds, setText emits textChanged and the value shown
    // is stored, which is how a default reaches an empty field.
    TxtBuscar->setText(numero(general.Dat(1), MinutosBuscarAvisosPorOmision));
    TxtCargar->setText(numero(general.Dat(3), MinutosCargarAvisosPorOmision));
    {
        const QSignalBlocker bloqueoBuscar(CmbBuscar);
        const QSignalBlocker bloqueoCargar(CmbCargar);
        CmbBuscar->setCurrentText(unidad(general.Dat(2)));
        CmbCargar->setCurrentText(unidad(general.Dat(4)));
    }

    // Signals stay on here. On the first loading an empty field 2 counts as off, so TSMinimo goes
    // from on to off and toggled stores "0"; a stored "1" changes nothing and writes nothing.
    TSActivarInventarios->setChecked(inventarios.Dat(1) == QLatin1String("1"));
    TSMinimo->setChecked(inventarios.Dat(2) == QLatin1String("1"));
    TSAgotado->setChecked(inventarios.Dat(3) == QLatin1String("1"));
    {
        const QSignalBlocker bloqueo(CmbFrecuenciaAvisosInventarios);
        // An empty or unknown text selects the default, which findText can find because
        // FrecuenciasAvisosInventarios builds that entry from the same constant.
        const int frecuencia = CmbFrecuenciaAvisosInventarios->findText(inventarios.Dat(4), Qt::MatchExactly);
        CmbFrecuenciaAvisosInventarios->setCurrentIndex(
            frecuencia >= 0 ? frecuencia : CmbFrecuenciaAvisosInventarios->findText(FrecuenciaPorOmision));
    }

    // Read once and shared by the three lists. The rows are ordered by Usuario, but the lists show
    // Nombre.
    Usuarios usuarios;
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("Select Id, Nombre, Usuario from tbl_app_usuarios order by Usuario"));
    while (q.next())
        usuarios.append({q.value(0).toInt(), q.value(1).toString()});
    LlenarUsuarios(LstUsuariosAvisosInventarios, IndiceUsuarios, inventarios, usuarios);
    LlenarUsuarios(LstUsuariosAvisosTraspasos, IndiceUsuariosTraspasos, *sistema.ConfAvisosTraspasos, usuarios);
    LlenarUsuarios(LstUsuariosCompras, IndiceUsuariosCompras, *sistema.ConfAvisosCompras, usuarios);
}

void TFrmConfAvisos::LlenarUsuarios(QListWidget* lista, QList<int>& indice, TConfigAvisos& registro,
                                    const Usuarios& usuarios)
{
    // Setting flags and check state emits itemChanged; without the blocker, filling the list would
    // run UsuarioMarcado for each row and save settings nobody touched.
    const QSignalBlocker bloqueo(lista);
    lista->clear();
    indice.clear();
    for (const auto& [usuario, nombre] : usuarios) {
        auto* linea = new QListWidgetItem(nombre, lista);
        linea->setFlags(linea->flags() | Qt::ItemIsUserCheckable);
        linea->setCheckState(registro.RecibeAviso(usuario) ? Qt::Checked : Qt::Unchecked);
        // Keeps row n of the list and entry n of `indice` on the same user. With users 7 and 3 in
        // that order, `indice` is {7, 3} and ticking the second row saves user 3. Sorting the list
        // widget would break this.
        indice << usuario;
    }
}

void TFrmConfAvisos::UsuarioMarcado(QListWidgetItem* linea, const QList<int>& indice, TConfigAvisos& registro)
{
    // The item carries no user Id, so its row is used to look it up; a row without an entry is
    // ignored.
    const int fila = linea->listWidget()->row(linea);
    if (fila < 0 || fila >= indice.size())
        return;
    // itemChanged reports any change of the item, not just a tick, so the state saved is the one
    // the item has now.
    registro.GuardarConfUsuario(indice[fila], linea->checkState() == Qt::Checked);
}

void TFrmConfAvisos::done(int resultado)
{
    // Accepting, rejecting and closing the window all end up in done, so the new intervals take
    // effect whichever way the dialog is left. The fields were stored while editing, and the
    // result code makes no difference.
    QDialog::done(resultado);
    ui::guard(this, [] {
        // Without a menu there are no timers to adjust, and the intervals are not computed.
        if (!FrmMenu)
            return;
        const auto intervalos = IntervalosDeAvisos(configuracion());
        FrmMenu->EstablecerIntervalos(intervalos.BuscarMs, intervalos.CargarMs);
    });
}

QStringList FrecuenciasAvisosInventarios()
{
    // The chosen text itself is stored in field 4 and matched exactly by FormActivate, so
    // rewording an entry makes settings saved with the old words fall back to the default.
    return {QStringLiteral("Por cada producto"),         QString::fromUtf8(FrecuenciaAlInicioDelDia),
            QStringLiteral("En grupos de 5 Productos"),  QStringLiteral("En grupos de 10 Productos"),
            QStringLiteral("En grupos de 20 Productos"), QStringLiteral("En grupos de 30 Productos"),
            QStringLiteral("En grupos de 50 Productos"), QStringLiteral("En grupos de 100 Productos")};
}

int IntervaloDeAvisos(const QString& numero, const QString& unidad, int numeroPorOmision)
{
    bool entero = false;
    // Blanks around the number are accepted: " 30 " with Segundos gives 30000 ms, and "2" with
    // Minutos gives 120000. Empty text, letters, 0, negatives and numbers too large for an int use
    // the default instead, which counts in minutes whatever the unit says: a default of 5 gives
    // 300000 ms.
    const int valor = numero.trimmed().toInt(&entero);
    // A zero interval would make the timer fire without pause.
    if (!entero || valor < 1)
        return numeroPorOmision * 60 * 1000;
    // Multiplied in 64 bits because the product can exceed an int: 40000 minutes are 2,400,000,000
    // ms, above the limit of 2,147,483,647, and the next line caps it there.
    const qint64 ms = qint64(valor) * (unidad == Minutos ? 60 * 1000 : 1000);
    return static_cast<int>(std::min<qint64>(ms, std::numeric_limits<int>::max()));
}

IntervalosAvisos IntervalosDeAvisos(TSistema& sistema)
{
    // Fields 1 and 2 are the number and unit for searching, 3 and 4 those for loading, the same
    // numbering that the dialog's connections write.
    auto& general = *sistema.ConfAvisosGeneral;
    return {IntervaloDeAvisos(general.Dat(1), general.Dat(2), MinutosBuscarAvisosPorOmision),
            IntervaloDeAvisos(general.Dat(3), general.Dat(4), MinutosCargarAvisosPorOmision)};
}
