// The main window's actions: how each kind opens its window, the special actions, the keys and
// the permissions that enable them.

#include "core/Acciones.h"
#include "core/Ayuda.h"
#include "core/Conexiones.h"
#include "core/ImagenesPrincipal.h"
#include "core/Menu.h"
#include "core/PantallaInicio.h"
#include "core/Principal.h"
#include "core/RegistroDeVentanas.h"
#include "core/ShortCuts.h"

#include "platform/db/Query.h"
#include "platform/files/FileError.h"
#include "platform/files/InstallSettings.h"
#include "platform/files/WindowsPath.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Shell.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QSet>
#include <QShortcut>

using namespace zant;

namespace {

// The link between an action and its definition is the object name alone, so renaming an action
// cuts it off from its definition and the result is null.
const core::DefinicionAccion* definicionDe(const QAction* accion)
{
    for (const auto& definicion : core::DefinicionesDeAcciones()) {
        if (accion->objectName() == QLatin1String(definicion.Nombre))
            return &definicion;
    }
    return nullptr;
}

QString ajuste(const char* clave)
{
    // Trimming makes a setting of blanks only count as empty, which micrositioClientes relies on
    // when it decides whether there is an address to open.
    return files::InstallSettings::instance().value(QString::fromLatin1(clave)).trimmed();
}

} // namespace

void TFrmPrincipal::crearAcciones()
{
    const ui::IconTable imagenes = core::ImgList32();
    for (const auto& definicion : core::DefinicionesDeAcciones()) {
        auto* accion = new QAction(QString::fromUtf8(definicion.Caption), this);
        // The name must be set before accionDisponible is asked below: it finds the definition by
        // this name, and an unnamed action would count as unavailable and start disabled.
        accion->setObjectName(QString::fromLatin1(definicion.Nombre));
        accion->setIcon(imagenes.icon(definicion.Imagen));
        // Actions that no permission rule names keep this state, since AplicarPermisos only
        // touches those in its rule table.
        accion->setEnabled(definicion.HabilitadaAlInicio && accionDisponible(accion));
        connect(accion, &QAction::triggered, this,
                [this, accion] { ui::guard(this, [&] { ejecutarAccion(accion); }); });
    }
    Accion(QStringLiteral("AcCambiarUsuario"))->setToolTip(QStringLiteral("(F12)"));
    Accion(QStringLiteral("AcVentas"))->setToolTip(QStringLiteral("*"));
    Accion(QStringLiteral("AcFacturacion"))->setToolTip(QStringLiteral("*"));
}

void TFrmPrincipal::crearAtajos()
{
    // The menu action has two sequences because Qt reports the main Return key and the keypad's
    // Enter as different keys.
    const struct
    {
        const char* accion;
        QList<QKeySequence> teclas;
    } atajos[] = {
        {"AcVentas", {QKeySequence(Qt::CTRL | Qt::Key_F1)}},
        {"AcFacturacion", {QKeySequence(Qt::CTRL | Qt::Key_F2)}},
        {"AcCambiarUsuario", {QKeySequence(Qt::Key_F12)}},
        {"AcBuscar", {QKeySequence(Qt::CTRL | Qt::Key_Space)}},
        {"AcMenuAplicacion", {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}},
    };
    for (const auto& atajo : atajos) {
        auto* accion = Accion(QString::fromLatin1(atajo.accion));
        auto* tecla = new QShortcut(this);
        tecla->setObjectName(QStringLiteral("Atajo") + accion->objectName());
        tecla->setKeys(atajo.teclas);
        tecla->setContext(Qt::WindowShortcut);
        connect(tecla, &QShortcut::activated, this, [this, accion] {
            // With a modal dialogue open the key is ignored, so F12, for one, cannot start a
            // change of user underneath it.
            if (!QApplication::activeModalWidget())
                ui::guard(this, [&] { ejecutarAccion(accion); });
        });
    }
}

void TFrmPrincipal::ejecutarAccion(QAction* accion)
{
    // Keys and EjecutarAccionDelMenu come here without going through the QAction, so the enabled
    // state has to be tested again. Without this, a key would run an action that AplicarPermisos
    // had disabled. Null arrives when a menu name matches no action.
    if (!accion || !accion->isEnabled())
        return;
    const auto* definicion = definicionDe(accion);
    if (!definicion)
        return;
    const QString clase = QString::fromLatin1(definicion->Clase);
    switch (definicion->Tipo) {
    case core::TipoAccion::Pantalla:
        AbrirPantallaDeClase(clase);
        break;
    case core::TipoAccion::PantallaUnica:
        AbrirPantallaUnica(clase, core::BanderaDePantallaUnica(accion->objectName()));
        break;
    case core::TipoAccion::Dialogo:
        if (const auto dialogo = core::DialogoRegistrado(clase)) {
            // A factory may return no dialogue; then nothing is shown.
            if (QDialog* ventana = dialogo())
                ui::showModal(ventana);
        }
        break;
    case core::TipoAccion::Nada:
        break;
    case core::TipoAccion::Especial:
        if (const auto especial = accionEspecial(accion->objectName()))
            especial();
        break;
    }
}

void TFrmPrincipal::EjecutarAccionDelMenu(const QString& accion)
{
    ejecutarAccion(Accion(accion));
}

bool TFrmPrincipal::AccionDelMenuDisponible(const QString& accion) const
{
    const QAction* a = Accion(accion);
    return a && a->isEnabled();
}

// Tells whether ejecutarAccion would find something to run, by the same kinds and lookups. A new
// kind needs a case in both switches; without one here it falls to the final false and its actions
// stay disabled.
bool TFrmPrincipal::accionDisponible(QAction* accion) const
{
    const auto* definicion = definicionDe(accion);
    if (!definicion)
        return false;
    const QString clase = QString::fromLatin1(definicion->Clase);
    switch (definicion->Tipo) {
    case core::TipoAccion::Pantalla:
        return static_cast<bool>(core::PantallaRegistrada(clase));
    case core::TipoAccion::PantallaUnica:
        // Without a flag name the open instance could not be tracked, so a registered screen alone
        // is not enough.
        return core::PantallaRegistrada(clase) && !core::BanderaDePantallaUnica(accion->objectName()).isEmpty();
    case core::TipoAccion::Dialogo:
        return static_cast<bool>(core::DialogoRegistrado(clase));
    case core::TipoAccion::Nada:
        // Nothing has to be registered for this kind, so it can be enabled although running it
        // does nothing.
        return true;
    case core::TipoAccion::Especial:
        return static_cast<bool>(accionEspecial(accion->objectName()));
    }
    return false;
}

// The main window's own special actions; the others are registered by the folders that build
// their windows.
std::function<void()> TFrmPrincipal::accionEspecial(const QString& nombre) const
{
    // The method is const because accionDisponible calls it merely to learn whether a function
    // exists. The cast serves the returned functions, which change the window only when they are
    // run.
    auto* principal = const_cast<TFrmPrincipal*>(this);
    if (nombre == QLatin1String("AcSeleccionar"))
        return [principal] { principal->seleccionarFondo(); };
    if (nombre == QLatin1String("AcSoporteRemoto"))
        return [principal] { principal->soporteRemoto(); };
    if (nombre == QLatin1String("AcMSClientes"))
        return [principal] { principal->micrositioClientes(); };
    if (nombre == QLatin1String("AcAyudaysoporte"))
        return [] {
            // Tested when the action runs, not when the function is built, so the help window may
            // be created later than the actions.
            if (FrmAyuda)
                FrmAyuda->MostrarAyuda(QStringLiteral("Ayuda"));
        };
    if (nombre == QLatin1String("AcMenuAplicacion"))
        return [principal] { principal->alternarMenu(); };
    if (nombre == QLatin1String("AcSalir"))
        return [principal] { principal->close(); };
    // Reached only for names not handled above, so a registered function cannot replace one of the
    // window's own.
    return core::AccionEspecialRegistrada(nombre);
}

QWidget* TFrmPrincipal::AbrirPantallaUnica(const QString& clase, const QString& bandera)
{
    // A screen gone without clearing its flag would otherwise never open again.
    if (sesion_.PantallaUnicaAbierta(bandera)) {
        // The stored QPointer becomes null when its screen is destroyed. A flag left set then
        // falls through to opening a new instance instead of returning a dead pointer.
        if (QWidget* pantalla = ultimaPantalla_.value(clase)) {
            if (auto* subVentana = subVentanaDe(pantalla))
                MdiArea->setActiveSubWindow(subVentana);
            pantalla->setFocus();
            return pantalla;
        }
    }
    QWidget* pantalla = AbrirPantallaDeClase(clase);
    // The flag is set only once a screen exists; for an unregistered class it stays as it was and
    // the caller gets null.
    if (pantalla)
        sesion_.PonerPantallaUnicaAbierta(bandera, true);
    return pantalla;
}

QWidget* TFrmPrincipal::AbrirPantallaDeClase(const QString& clase)
{
    const auto fabrica = core::PantallaRegistrada(clase);
    if (!fabrica)
        return nullptr;
    // Placed after the registry test, so a class that cannot be opened leaves the menu as it is.
    if (FrmMenu)
        FrmMenu->CerrarMenu();
    QWidget* pantalla = nullptr;
    // Creation and placing in the sub-window share one suspended step, so the half-built screen is
    // not painted in between.
    conPinturaSuspendida([&] {
        pantalla = fabrica();
        AbrirPantalla(pantalla);
    });
    // A second instance of the class replaces the first one here, so only the newest can be
    // brought forward by AbrirPantallaUnica.
    ultimaPantalla_.insert(clase, pantalla);
    return pantalla;
}

void TFrmPrincipal::AbreVentana()
{
    AbrirPantallaDeClase(QStringLiteral("TFrmSeguimientoCot"));
}

void TFrmPrincipal::alternarMenu()
{
    if (FrmMenu)
        FrmMenu->AlternarMenu();
}

void TFrmPrincipal::seleccionarFondo()
{
    const auto ruta = ui::openPictureDialog(
        {}, {},
        QStringLiteral("Imágenes|*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf"));
    if (!ruta || ruta->isEmpty())
        return;
    // The path is stored as the dialogue gave it; cargarFondoPantalla maps it each time it loads
    // the picture.
    db::exec(core::Conexion(core::CnnPrincipal),
             QStringLiteral("UPDATE tbl_app_usuarios SET FondoPantalla = :ruta WHERE Id = :usuario"),
             {{QStringLiteral("ruta"), *ruta}, {QStringLiteral("usuario"), sesion_.ConfUsuario}});
    cargarFondoPantalla(*ruta);
    showMaximized();
}

void TFrmPrincipal::cargarFondoPantalla(const QString& ruta)
{
    try {
        QPixmap imagen;
        // A file that exists but cannot be read as a picture makes load return false, which also
        // keeps the present background. A successful load replaces the start page text, as a
        // QLabel shows either text or a pixmap.
        if (imagen.load(files::mapWindowsPath(ruta)))
            Image10->setPixmap(imagen);
    } catch (const files::FileError&) {
        // A picture that cannot be found leaves the previous one, without a message.
    }
}

void TFrmPrincipal::soporteRemoto()
{
    ui::startProgram(files::mapWindowsPath(ajuste(ClaveProgramaSoporteRemoto)), {});
}

void TFrmPrincipal::micrositioClientes()
{
    const QString direccion = ajuste(ClaveMicrositioClientes);
    if (!direccion.isEmpty())
        ui::openExternalUrl(QUrl(direccion));
}

void TFrmPrincipal::UsuarioCambiado()
{
    if (FrmMenu) {
        FrmMenu->VaciarAvisos();
        FrmMenu->CargarAvisos(50);
    }
    if (TFrmShortCuts* atajos = BarraDeAtajos()) {
        atajos->LimpiarShortcuts();
        atajos->CargarShortcuts();
    }
    // Reads the user from sesion_, so the session must already hold the new user when this method
    // is called. It runs before the active screen's activation, which then finds the actions up to
    // date.
    AplicarPermisos();
    if (QMdiSubWindow* activa = MdiArea->activeSubWindow()) {
        try {
            core::ActivarPantalla(activa->widget());
        } catch (const std::exception&) {
            // The change stands; the screen keeps the rights it showed.
        }
    }
}

void TFrmPrincipal::AplicarPermisos()
{
    // The user's grants are read once for the whole rule table, not once per rule.
    QSet<int> modulos;
    // NULL modules are left out because toInt would turn them into module 0 in the set.
    auto permisos = db::exec(core::Conexion(core::CnnPrincipal),
                             QStringLiteral("SELECT Modulo FROM tbl_app_permisos "
                                            "WHERE Usuario = :usuario AND Modulo IS NOT NULL"),
                             {{QStringLiteral("usuario"), sesion_.ConfUsuario}});
    while (permisos.next())
        modulos.insert(permisos.value(0).toInt());
    for (const auto& regla : core::ReglasDePermisos()) {
        auto* accion = Accion(QString::fromLatin1(regla.Accion));
        // A rule may name an action this window does not have; it is passed over.
        if (!accion)
            continue;
        // A Modulo2 of 0 means no second module. With Modulo 12 and Modulo2 15, a user holding
        // only 12 is refused; with Modulo2 0, holding 12 is enough. A rule marked
        // SoloEmpresaPrincipal is refused in a Multiempresa session whatever the grants.
        const bool concedida = modulos.contains(regla.Modulo)
                               && (regla.Modulo2 == 0 || modulos.contains(regla.Modulo2))
                               && !(regla.SoloEmpresaPrincipal && sesion_.Multiempresa);
        // A grant alone does not enable an action whose window is not registered. If two rules
        // name the same action, the later one decides, since each sets the state anew.
        accion->setEnabled(concedida && accionDisponible(accion));
    }
}
