#include "CoreFixture.h"

#include "core/Acciones.h"
#include "core/Ayuda.h"
#include "core/ImagenesPrincipal.h"
#include "core/Menu.h"
#include "core/PantallaInicio.h"
#include "core/RegistroDeVentanas.h"
#include "core/ShortCuts.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/ShellRecorder.h"
#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QScopeGuard>
#include <QSemaphore>
#include <QShortcut>
#include <QThread>
#include <QDeadlineTimer>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <map>

using zant::test::Control;

namespace zant::test {
namespace {

// The busy wait of a connection, watched: the first time one of its statements meets another
// connection's write lock it lets `esperando` go, then keeps waiting as busy_timeout does.
struct TEsperaVigilada
{
    // Released by the connection that waits and acquired on the thread that holds the lock, which
    // is how the two sides meet.
    QSemaphore esperando;
    // Read and written only inside the busy handler; it limits the release to the first call.
    bool avisada = false;
};

// SQLite passes the number of earlier calls for the same lock. A result other than 0 makes it try
// again, and 0 ends the statement as busy. With a pause of 1 ms each time, 5000 attempts give a
// wait of about five seconds or more.
int EsperarVigilando(void* datos, int intentos)
{
    auto* espera = static_cast<TEsperaVigilada*>(datos);
    if (!espera->avisada) {
        espera->avisada = true;
        espera->esperando.release();
    }
    sqlite3_sleep(1);
    return intentos < 5000;
}

// A screen that registers its tab as every MDI screen does.
class PantallaDePrueba : public QWidget
{
public:
    // The title is set first, because the registration happens right here and the tab takes its
    // text from it. FrmPrincipal has to exist already.
    explicit PantallaDePrueba(const QString& caption)
    {
        setWindowTitle(caption);
        FrmPrincipal->MdiChildCreado(this);
    }
    // FrmPrincipal is checked because a screen may be destroyed when the main window is no longer
    // there to be told.
    ~PantallaDePrueba() override
    {
        if (FrmPrincipal)
            FrmPrincipal->MdiChildDestruido(this);
    }
};

// A screen whose own rules refuse to close, with its own message.
class PantallaQueNoCierra : public PantallaDePrueba, public core::TConsultaDeCierre
{
public:
    PantallaQueNoCierra() : PantallaDePrueba(QStringLiteral("Compras")) {}
    // Shows its message and refuses, so the test can tell this screen's own text from the general
    // request to close the windows.
    bool PuedeCerrar() override
    {
        ui::ShowMessage(QStringLiteral("La compra no se ha guardado"));
        return false;
    }
};

// The settings screen clears its single-screen flag when it goes.
class PantallaDeConfiguracion : public PantallaDePrueba
{
public:
    PantallaDeConfiguracion() : PantallaDePrueba(QStringLiteral("Configuración General")) {}
    // This body runs before the base destructor, so the flag is already clear when the tab is
    // taken out.
    ~PantallaDeConfiguracion() override
    {
        core::PantallaUnicaCerrada(QStringLiteral("ConfOpen"));
    }
};

// The registries of screens, dialogs, special actions and single screens are global to the
// program. The helpers below note each name they register so that TearDown can empty it; a test
// that registers directly would leave its entry for the next one.
class PrincipalTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        registrarPantalla(QStringLiteral("TFrmVentas"), QStringLiteral("Ventas"));
    }
    // The base fixture goes first, while the registrations its windows were built with are still
    // in place. Registering an empty value then takes the entry out.
    void TearDown() override
    {
        CoreFixture::TearDown();
        for (const auto& clase : pantallas_)
            core::RegistrarPantalla(clase, {});
        for (const auto& clase : dialogos_)
            core::RegistrarDialogo(clase, {});
        for (const auto& accion : especiales_)
            core::RegistrarAccionEspecial(accion, {});
        for (const auto& accion : unicas_)
            core::RegistrarPantallaUnica(accion, {});
    }

    void registrarPantalla(const QString& clase, const QString& caption)
    {
        // The caption is captured by copy, because the factory is called long after this function
        // has returned. Each call makes a new screen.
        registrar(clase, [caption] { return new PantallaDePrueba(caption); });
    }
    void registrar(const QString& clase, core::FabricaDePantalla fabrica)
    {
        core::RegistrarPantalla(clase, std::move(fabrica));
        pantallas_.append(clase);
    }
    void registrarDialogo(const QString& clase)
    {
        // The factory gives no dialog. Being registered is enough to enable the action, and the
        // tests that use this never trigger it.
        core::RegistrarDialogo(clase, [] { return static_cast<QDialog*>(nullptr); });
        dialogos_.append(clase);
    }

    void registrarEspecial(const QString& accion, core::AccionEspecial ejecutar)
    {
        core::RegistrarAccionEspecial(accion, std::move(ejecutar));
        especiales_.append(accion);
    }
    // bandera is the name of the session flag that marks the single screen as open.
    void registrarUnica(const QString& accion, const QString& bandera)
    {
        core::RegistrarPantallaUnica(accion, bandera);
        unicas_.append(accion);
    }

    bool accionActiva(const char* nombre) { return principal->Accion(QString::fromLatin1(nombre))->isEnabled(); }
    QTabBar* pestanas() { return Control<QTabBar>(principal, "mdiChildrenTabs"); }
    int filas(const char* tabla)
    {
        // The table name goes into the SQL text as it is, since a name cannot be bound; the
        // callers pass literals.
        return ValorEnPrincipal(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla)).toInt();
    }
    // The key as the window's shortcut map hands it on.
    void pulsar(const QKeySequence& tecla)
    {
        // Emits the signal directly, so neither focus nor an active window is needed. It also
        // passes by the checks Qt makes before a shortcut fires, which leaves it to the connected
        // code to refuse a disabled action or an open dialog.
        for (auto* atajo : principal->findChildren<QShortcut*>()) {
            if (atajo->keys().contains(tecla)) {
                emit atajo->activated();
                return;
            }
        }
        // A key without a shortcut marks the test as failed but lets it go on.
        ADD_FAILURE() << "sin atajo " << tecla.toString().toStdString();
    }
    // Sends the press and the release straight to the widget, so the real pointer plays no part.
    // The release carries no held buttons, as after letting go of the only one.
    static void presionar(QWidget* destino, Qt::MouseButton boton, QPoint punto = {1, 1})
    {
        QMouseEvent presion(QEvent::MouseButtonPress, punto, destino->mapToGlobal(punto), boton, boton, {});
        QApplication::sendEvent(destino, &presion);
        QMouseEvent suelta(QEvent::MouseButtonRelease, punto, destino->mapToGlobal(punto), boton, {}, {});
        QApplication::sendEvent(destino, &suelta);
    }
    // A closed screen goes first, then its frame.
    static void liberarCerradas()
    {
        // close() merely posts the deletion. The first pass deletes the screens, and the second
        // the frames whose deletion was posted meanwhile.
        for (int paso = 0; paso < 2; ++paso)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Adds to the grants already stored and makes user 2 the current one. Nothing changes in the
    // actions until AplicarPermisos runs. An empty list just switches the user.
    void concederAlUsuario2(const QList<int>& modulos)
    {
        for (int modulo : modulos)
            EnPrincipal(QStringLiteral("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (2, :m)"),
                        {{QStringLiteral("m"), modulo}});
        core::Sesion().ConfUsuario = 2;
    }

private:
    QStringList pantallas_;
    QStringList dialogos_;
    QStringList especiales_;
    QStringList unicas_;
};

TEST_F(PrincipalTest, CtrlF1TwiceOpensTwoSalesScreensAndTheTabButtonsActOnTheSelectedOne)
{
    ASSERT_TRUE(IniciarSesion());
    EXPECT_FALSE(Control<QToolButton>(principal, "BtnCerrar")->isEnabled());
    pulsar(QKeySequence(Qt::CTRL | Qt::Key_F1));
    pulsar(QKeySequence(Qt::CTRL | Qt::Key_F1));
    ASSERT_EQ(pestanas()->count(), 2);
    EXPECT_EQ(Control<QMdiArea>(principal, "MdiArea")->subWindowList().size(), 2);
    EXPECT_EQ(pestanas()->tabText(0), QStringLiteral("Ventas"));
    EXPECT_EQ(pestanas()->tabText(1), QStringLiteral("Ventas"));
    // The screen opened last is the selected one, so renaming acts on index 1.
    EXPECT_EQ(principal->PestanaSeleccionada(), 1);
    EXPECT_TRUE(Control<QToolButton>(principal, "BtnCerrar")->isEnabled());

    // A name replaces the one given before; an empty answer gives the caption back. The screen
    // keeps its own caption.
    DialogScript script;
    const QString pregunta = QStringLiteral("Por favor captura el nombre que deseas para la pantalla");
    // The second name is added to the screen's caption and not to the text on the tab, which gives
    // Ventas - Caja 3 and not Ventas - Caja 2 - Caja 3.
    for (const auto& [respuesta, esperado] : std::vector<std::pair<QString, QString>>{
             {"Caja 2", "Ventas - Caja 2"}, {"Caja 3", "Ventas - Caja 3"}, {"", "Ventas"}}) {
        // Queued before the click, since the question is asked and answered while click() runs.
        script.expectInput(pregunta).answerText(respuesta);
        Control<QToolButton>(principal, "BtnRenombrar")->click();
        EXPECT_EQ(pestanas()->tabText(1), esperado);
    }
    EXPECT_EQ(Control<QMdiArea>(principal, "MdiArea")->subWindowList().at(1)->widget()->windowTitle(), QStringLiteral("Ventas"));

    // Clicking the first tab brings its screen forward; the right button closes it.
    const QWidget* primera = Control<QMdiArea>(principal, "MdiArea")->subWindowList().at(0)->widget();
    presionar(pestanas(), Qt::LeftButton, pestanas()->tabRect(0).center());
    EXPECT_EQ(Control<QMdiArea>(principal, "MdiArea")->activeSubWindow()->widget(), primera);
    EXPECT_EQ(principal->PestanaSeleccionada(), 0);
    // The right button has to work as well as the left one; other tests close with the left.
    presionar(Control<QToolButton>(principal, "BtnCerrar"), Qt::RightButton);
    liberarCerradas();
    ASSERT_EQ(pestanas()->count(), 1);
    EXPECT_EQ(Control<QMdiArea>(principal, "MdiArea")->subWindowList().size(), 1);
    // One tab is left and it is now the selected one, so the button stays enabled.
    EXPECT_TRUE(Control<QToolButton>(principal, "BtnCerrar")->isEnabled());

    // A screen that closes itself takes its sub-window with it.
    Control<QMdiArea>(principal, "MdiArea")->subWindowList().at(0)->widget()->close();
    liberarCerradas();
    EXPECT_EQ(pestanas()->count(), 0);
    EXPECT_TRUE(Control<QMdiArea>(principal, "MdiArea")->subWindowList().isEmpty());
    EXPECT_FALSE(Control<QToolButton>(principal, "BtnCerrar")->isEnabled());
    EXPECT_FALSE(Control<QToolButton>(principal, "BtnRenombrar")->isEnabled());
}

// The highlighted tab is the one of the screen shown, also after a screen before it closed.
TEST_F(PrincipalTest, TheHighlightedTabFollowsTheScreenShown)
{
    ASSERT_TRUE(IniciarSesion());
    for (int i = 0; i < 3; ++i)
        pulsar(QKeySequence(Qt::CTRL | Qt::Key_F1));
    ASSERT_EQ(pestanas()->count(), 3);
    // The tab's data holds a pointer to its screen. Comparing screens works here where the tab
    // text would not, because all three tabs read Ventas.
    const auto deLaPestana = [this](int i) { return qobject_cast<QWidget*>(pestanas()->tabData(i).value<QObject*>()); };
    // Compares the highlighted tab, the active window and PestanaSeleccionada(), which must all
    // mean the same screen. The ASSERT leaves only this lambda, so the test itself goes on.
    const auto siguenJuntas = [&] {
        QMdiSubWindow* activa = Control<QMdiArea>(principal, "MdiArea")->activeSubWindow();
        ASSERT_NE(activa, nullptr);
        EXPECT_EQ(deLaPestana(pestanas()->currentIndex()), activa->widget());
        EXPECT_EQ(principal->PestanaSeleccionada(), pestanas()->currentIndex());
    };
    siguenJuntas();
    // Activated from the MDI area, not through its tab.
    Control<QMdiArea>(principal, "MdiArea")->setActiveSubWindow(Control<QMdiArea>(principal, "MdiArea")->subWindowList().at(1));
    siguenJuntas();
    // The first screen has to be the active one, because the close button below acts on the
    // selected tab.
    Control<QMdiArea>(principal, "MdiArea")->setActiveSubWindow(Control<QMdiArea>(principal, "MdiArea")->subWindowList().at(0));
    siguenJuntas();
    // The first closes: the others move down a place and the one shown stays highlighted.
    presionar(Control<QToolButton>(principal, "BtnCerrar"), Qt::LeftButton);
    liberarCerradas();
    ASSERT_EQ(pestanas()->count(), 2);
    siguenJuntas();
    // Activated after the closing, when positions and tabs have shifted, to show that the link
    // between them still holds.
    Control<QMdiArea>(principal, "MdiArea")->setActiveSubWindow(Control<QMdiArea>(principal, "MdiArea")->subWindowList().at(1));
    siguenJuntas();
}

TEST_F(PrincipalTest, AWindowWithoutATabSelectsNoTab)
{
    ASSERT_TRUE(IniciarSesion());
    principal->Accion(QStringLiteral("AcVentas"))->trigger();
    // A plain QWidget never calls MdiChildCreado, so it gets a window in the area but no tab.
    auto* sinPestana = principal->AbrirPantalla(new QWidget);
    Control<QMdiArea>(principal, "MdiArea")->setActiveSubWindow(sinPestana);
    EXPECT_EQ(principal->PestanaSeleccionada(), -1);
    DialogScript script; // no box: with no selected tab the buttons do nothing
    Control<QToolButton>(principal, "BtnRenombrar")->click();
    presionar(Control<QToolButton>(principal, "BtnCerrar"), Qt::LeftButton);
    liberarCerradas();
    // Both windows are still there: the close button did not fall back on the sales tab that
    // exists.
    EXPECT_EQ(Control<QMdiArea>(principal, "MdiArea")->subWindowList().size(), 2);
}

// A restored screen's frame shows its tab's picture, else the screen's own, else an empty one:
// a frame left without an icon shows the toolkit's logo.
TEST_F(PrincipalTest, AFrameShowsTheTabsPictureOrTheScreensOwnNeverNone)
{
    ASSERT_TRUE(IniciarSesion());
    // Opens a screen with the given title and returns its frame's icon. The screen's own icon is
    // set before opening, because the frame's icon is read as soon as AbrirPantalla returns.
    const auto abrir = [&](const QString& titulo, const QIcon& propio) {
        auto* pantalla = new QWidget;
        pantalla->setWindowTitle(titulo);
        if (!propio.isNull())
            pantalla->setWindowIcon(propio);
        return principal->AbrirPantalla(pantalla)->windowIcon();
    };
    QPixmap rojo(16, 16);
    rojo.fill(Qt::red);
    const QIcon propio(rojo);
    EXPECT_FALSE(abrir(QStringLiteral("Ventas"), {}).isNull());
    // No tab picture belongs to this title, so the screen's own is used. Equal cache keys mean
    // that it is the same icon and not one that looks like it.
    EXPECT_EQ(abrir(QStringLiteral("Gráfica de Diagnóstico"), propio).cacheKey(), propio.cacheKey());
    const QIcon ninguno = abrir(QStringLiteral("Catálogo Rápido de Productos"), {});
    ASSERT_FALSE(ninguno.isNull());
    // The icon exists but is transparent, as the alpha of 0 in the middle shows.
    EXPECT_EQ(ninguno.pixmap(16, 16).toImage().pixelColor(8, 8).alpha(), 0);
}

TEST_F(PrincipalTest, ClickingTheTabOfAMinimisedScreenRestoresIt)
{
    ASSERT_TRUE(IniciarSesion());
    pulsar(QKeySequence(Qt::CTRL | Qt::Key_F1));
    pulsar(QKeySequence(Qt::CTRL | Qt::Key_F1));
    auto* primera = Control<QMdiArea>(principal, "MdiArea")->subWindowList().at(0);
    primera->showMinimized();
    ASSERT_TRUE(primera->isMinimized());
    presionar(pestanas(), Qt::LeftButton, pestanas()->tabRect(0).center());
    EXPECT_FALSE(primera->isMinimized());
    // Still two windows: the click restored the screen and did not open another.
    EXPECT_EQ(Control<QMdiArea>(principal, "MdiArea")->subWindowList().size(), 2);
}

TEST_F(PrincipalTest, TheSettingsScreenComesForwardWhileOpenAndOpensAgainOnceClosed)
{
    registrar(QStringLiteral("TFrmConfiguracion"), [] { return new PantallaDeConfiguracion; });
    // A single screen needs both parts, the factory above and this flag, before its action can be
    // used.
    registrarUnica(QStringLiteral("AcConfigGeneral"), QStringLiteral("ConfOpen"));
    ASSERT_TRUE(IniciarSesion());
    const auto abiertaLaConfiguracion = [&] { return core::Sesion().PantallaUnicaAbierta(QStringLiteral("ConfOpen")); };
    auto* configuracion = principal->Accion(QStringLiteral("AcConfigGeneral"));
    configuracion->trigger();
    ASSERT_TRUE(abiertaLaConfiguracion());
    QWidget* abierta = Control<QMdiArea>(principal, "MdiArea")->activeSubWindow()->widget();
    // Puts a sales screen in front, so the second trigger has something to bring the settings
    // forward from.
    pulsar(QKeySequence(Qt::CTRL | Qt::Key_F1));
    ASSERT_NE(Control<QMdiArea>(principal, "MdiArea")->activeSubWindow()->widget(), abierta);

    configuracion->trigger();
    // Two windows, the settings and the sales; a third would mean that the settings had been
    // opened twice.
    EXPECT_EQ(Control<QMdiArea>(principal, "MdiArea")->subWindowList().size(), 2);
    EXPECT_EQ(Control<QMdiArea>(principal, "MdiArea")->activeSubWindow()->widget(), abierta);
    EXPECT_EQ(principal->PestanaSeleccionada(), 0);

    // Closing alone does not clear the flag. The screen's destructor does, so the pending
    // deletions have to run before the action can open it again.
    abierta->close();
    liberarCerradas();
    ASSERT_FALSE(abiertaLaConfiguracion());
    configuracion->trigger();
    EXPECT_TRUE(abiertaLaConfiguracion());
    EXPECT_EQ(Control<QMdiArea>(principal, "MdiArea")->subWindowList().size(), 2);
    // The sales tab moved to index 0 when the first settings screen went, so the new one comes
    // second.
    EXPECT_EQ(pestanas()->tabText(1), QStringLiteral("Configuración General"));
}

TEST_F(PrincipalTest, AFolderActionTurnsOnOnceEverythingItNeedsIsRegistered)
{
    // As in a program built without the folders that own these actions.
    core::RegistrarAccionEspecial(QStringLiteral("AcReimpresionVentas"), {});
    // Emptied before the session starts, so the permissions applied during the sign-in already
    // find them missing.
    core::RegistrarPantalla(QStringLiteral("TFrmFamilias"), {});
    core::RegistrarPantallaUnica(QStringLiteral("AcFamiliasyCategorias"), {});
    ASSERT_TRUE(IniciarSesion());
    EXPECT_FALSE(accionActiva("AcReimpresionVentas"));
    EXPECT_FALSE(accionActiva("AcFamiliasyCategorias"));

    int reimpresiones = 0;
    // The function holds a reference to the local counter, so it must not be triggered once this
    // test has ended; TearDown takes it out.
    registrarEspecial(QStringLiteral("AcReimpresionVentas"), [&] { ++reimpresiones; });
    registrarPantalla(QStringLiteral("TFrmFamilias"), QStringLiteral("Catálogo de Familias"));
    // Registering changes nothing in the window by itself; the actions are worked out again here.
    principal->AplicarPermisos();
    EXPECT_TRUE(accionActiva("AcReimpresionVentas"));
    EXPECT_FALSE(accionActiva("AcFamiliasyCategorias")) << "a single screen needs its flag as well";

    registrarUnica(QStringLiteral("AcFamiliasyCategorias"), QStringLiteral("FamiliasOpen"));
    principal->AplicarPermisos();
    ASSERT_TRUE(accionActiva("AcFamiliasyCategorias"));
    principal->Accion(QStringLiteral("AcReimpresionVentas"))->trigger();
    EXPECT_EQ(reimpresiones, 1);
    auto* familias = principal->Accion(QStringLiteral("AcFamiliasyCategorias"));
    // The second trigger finds the flag set and opens nothing new, hence the single window below.
    familias->trigger();
    familias->trigger();
    EXPECT_EQ(Control<QMdiArea>(principal, "MdiArea")->subWindowList().size(), 1);
    EXPECT_TRUE(core::Sesion().PantallaUnicaAbierta(QStringLiteral("FamiliasOpen")));
    // Each single screen has its own flag, so opening the families leaves the settings free to
    // open.
    EXPECT_FALSE(core::Sesion().PantallaUnicaAbierta(QStringLiteral("ConfOpen")));
}

TEST(ImagenDePestanaTest, TheFirstRowThatBeginsTheCaptionWins)
{
    // The text has to match from the beginning and in the same case. Ventas - Caja 2 gets the
    // picture of Ventas, Reporte de Ventas por Cliente gets its own although it contains the word,
    // and ventas gets none, which is -1.
    const std::pair<const char*, int> casos[] = {
        {"Ventas", 3},
        {"Ventas - Caja 2", 3},
        {"Reporte de Ventas por Cliente", 32},
        {"Gráfica de Ventas Vs Cobranza", 34},
        {"Catálogo de Materiales", 31},
        {"Traspasos entre Bodegas - Norte", 19},
        {"Marcas, Modelos y Motores", -1},
        {"ventas", -1},
    };
    for (const auto& [caption, imagen] : casos)
        EXPECT_EQ(core::ImagenDePestana(QString::fromUtf8(caption)), imagen) << caption;
}

TEST_F(PrincipalTest, PermissionsFollowTheGrantsOfTheCurrentUser)
{
    // Registered so that a disabled action in the table can be put down to the grants and not to a
    // missing screen.
    registrarPantalla(QStringLiteral("TFrmCredito"), QStringLiteral("Control de Crédito"));
    registrarPantalla(QStringLiteral("TFrmPlazos"), QStringLiteral("Catálogo de Plazos"));
    registrarDialogo(QStringLiteral("TFrmMultiEmpresa"));
    ASSERT_TRUE(Arrancar());
    struct Caso
    {
        QList<int> modulos;
        bool multiempresa;
        // Keyed by the pointer and not by the text, which is enough because the map is only walked
        // through and never searched.
        std::map<const char*, bool> esperado;
    };
    // Some actions need two grants: 72 or 73 alone leaves AcApariencia off and both turn it on,
    // while 85 turns Plazos on only together with 14. A grant stored twice counts like one. Grant
    // 77 opens AcMultiempresa, but not while the session is already in another company.
    const Caso casos[] = {
        {{356}, false, {{"AcConfAvisos", true}, {"AcApariencia", false}}},
        {{356, 356}, false, {{"AcConfAvisos", true}}},
        {{72}, false, {{"AcApariencia", false}, {"AcSeleccionar", false}}},
        {{73}, false, {{"AcApariencia", false}}},
        {{72, 73}, false, {{"AcApariencia", true}, {"AcSeleccionar", false}}},
        {{14}, false, {{"AcControlDeCredito", true}, {"Plazos", false}}},
        {{14, 85}, false, {{"AcControlDeCredito", true}, {"Plazos", true}}},
        {{85}, false, {{"Plazos", false}}},
        {{77}, false, {{"AcMultiempresa", true}}},
        {{77}, true, {{"AcMultiempresa", false}}},
    };
    for (const auto& caso : casos) {
        // The grants of the previous case go first, since concederAlUsuario2 only adds.
        EnPrincipal(QStringLiteral("DELETE FROM tbl_app_permisos WHERE Usuario = 2"));
        concederAlUsuario2(caso.modulos);
        core::Sesion().Multiempresa = caso.multiempresa;
        principal->AplicarPermisos();
        for (const auto& [accion, activa] : caso.esperado)
            EXPECT_EQ(accionActiva(accion), activa) << accion << " con " << caso.modulos.size() << " módulos";
    }
}

TEST_F(PrincipalTest, AUserWithoutGrantsKeepsOnlyTheUngovernedActions)
{
    // The user change's dialog is the sales folder's; a registered one keeps its action alive.
    registrarDialogo(QStringLiteral("TFrmCambiaUsuario"));
    ASSERT_TRUE(Arrancar());
    // No row is written; the call only makes user 2 the current one.
    concederAlUsuario2({});
    principal->AplicarPermisos();
    // Walks the program's own table of rules, so a rule added later is covered without changing
    // this test.
    for (const auto& regla : core::ReglasDePermisos())
        EXPECT_FALSE(accionActiva(regla.Accion)) << regla.Accion;
    for (const char* libre : {"AcMenuAplicacion", "AcSalir", "AcSoporteRemoto", "AcAcerca", "AcMSClientes", "Acnone",
                              "AcCambiarUsuario"})
        EXPECT_TRUE(accionActiva(libre)) << libre;

    // Every grant still leaves an action whose screen does not exist disabled.
    core::Sesion().ConfUsuario = 1;
    // User 1 has the grants, so what remains disabled is due to the registry: the sales screen is
    // registered by SetUp, the one behind AcCorteCaja is not.
    principal->AplicarPermisos();
    EXPECT_TRUE(accionActiva("AcVentas"));
    EXPECT_FALSE(accionActiva("AcCorteCaja"));
}

TEST_F(PrincipalTest, ADisabledActionDoesNothingByAnyMeans)
{
    ASSERT_TRUE(IniciarSesion());
    // Takes the grant for sales from the user who is signed in; the session user stays the same.
    EnPrincipal(QStringLiteral("DELETE FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo = 1"));
    principal->AplicarPermisos();
    // Qt itself ignores trigger() on a disabled action, but the shortcut's signal gets past that,
    // so its handler has to look at the action's state.
    pulsar(QKeySequence(Qt::CTRL | Qt::Key_F1));
    principal->Accion(QStringLiteral("AcVentas"))->trigger();
    EXPECT_TRUE(Control<QMdiArea>(principal, "MdiArea")->subWindowList().isEmpty());
}

TEST_F(PrincipalTest, KeysDoNothingWhileAModalDialogIsOpen)
{
    ASSERT_TRUE(IniciarSesion());
    QDialog dialogo(principal.get());
    dialogo.setModal(true);
    // Shown with show() and not exec(), so the test goes on while the dialog is open.
    dialogo.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialogo);
    pulsar(QKeySequence(Qt::CTRL | Qt::Key_F1));
    EXPECT_TRUE(Control<QMdiArea>(principal, "MdiArea")->subWindowList().isEmpty());
}

// The refusal shows the screens it speaks of: the menu over them closes and a minimized one
// comes back.
TEST_F(PrincipalTest, ClosingWithAScreenOpenIsRefusedShowsItAndWritesNoBalances)
{
    ASSERT_TRUE(IniciarSesion());
    principal->Accion(QStringLiteral("AcVentas"))->trigger();
    QMdiArea* area = Control<QMdiArea>(principal, "MdiArea");
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* ventas = area->subWindowList().first();
    // Minimised and then covered by the menu, so the refusal has two things to undo before the
    // user can see the screen.
    ventas->showMinimized();
    FrmMenu->AbrirMenu();
    ASSERT_TRUE(principal->PaginaDeInicio()->Abierto);
    DialogScript script;
    script.expectMessage(QStringLiteral("Por favor cierra primero las ventanas que tienes abiertas, gracias"));
    EXPECT_FALSE(principal->close());
    EXPECT_TRUE(principal->isVisible());
    EXPECT_FALSE(principal->PaginaDeInicio()->Abierto) << "the menu closes";
    EXPECT_FALSE(ventas->isMinimized());
    EXPECT_EQ(area->activeSubWindow(), ventas);
    // The menu fades out over time, so events are processed until it is hidden, for ten seconds at
    // most.
    const QDeadlineTimer limite(10000);
    while (FrmMenu->isVisible() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(FrmMenu->isVisible()) << "faded out";
    // The balances belong to a close that goes through; a refused one must not leave a row.
    EXPECT_EQ(filas("Tbl_Hist_CuentasXPagarXCobrar"), 0);
}

TEST_F(PrincipalTest, AScreenThatRefusesToCloseSpeaksForItself)
{
    ASSERT_TRUE(IniciarSesion());
    registrar(QStringLiteral("TFrmCompras"), [] { return new PantallaQueNoCierra; });
    // Enabled by hand, because the screen was registered after the sign-in and the permissions
    // have not been applied again.
    principal->Accion(QStringLiteral("AcCompras"))->setEnabled(true);
    principal->Accion(QStringLiteral("AcCompras"))->trigger();
    ASSERT_EQ(Control<QMdiArea>(principal, "MdiArea")->subWindowList().size(), 1);
    DialogScript script;
    // Only the screen's own message is expected, not the general request to close the open
    // windows.
    script.expectMessage(QStringLiteral("La compra no se ha guardado"));
    EXPECT_FALSE(principal->close());
    EXPECT_EQ(filas("Tbl_Hist_CuentasXPagarXCobrar"), 0);
}

TEST_F(PrincipalTest, ClosingWritesOneBalancesRowAndWaitsForTheNoticeCount)
{
    // Two debts of 100.5 and 20 have to come out as one balance of 120.5.
    EnPrincipal(QStringLiteral("INSERT INTO TblCtrl_CuentasxPagar (saldo) VALUES (100.5), (20)"));
    EnPrincipal(QStringLiteral("INSERT INTO Tbl_App_Credito (saldo) VALUES (30.25)"));
    ASSERT_TRUE(IniciarSesion());
    // The count the first activation started ends first, so that the flag below is the test's own.
    const QDeadlineTimer limite(30000);
    while (FrmMenu->BusquedaEnProceso() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Pretends that a notice count is running, which the closing has to wait for.
    FrmMenu->EspecificarProceso(true);
    bool contadorTerminado = false;
    // A timer of 0 ms fires only when events are processed. close() therefore has to keep the
    // event loop turning while it waits, or the flag would never drop.
    QTimer::singleShot(0, [&] {
        contadorTerminado = true;
        FrmMenu->EspecificarProceso(false);
    });
    EXPECT_TRUE(principal->close());
    EXPECT_TRUE(contadorTerminado);
    EXPECT_EQ(filas("Tbl_Hist_CuentasXPagarXCobrar"), 1);
    EXPECT_DOUBLE_EQ(ValorEnPrincipal(QStringLiteral("SELECT SaldoXPagar FROM Tbl_Hist_CuentasXPagarXCobrar")).toDouble(), 120.5);
    EXPECT_DOUBLE_EQ(ValorEnPrincipal(QStringLiteral("SELECT SaldoXCobrar FROM Tbl_Hist_CuentasXPagarXCobrar")).toDouble(), 30.25);
}

TEST_F(PrincipalTest, SaveMercanciasRecordsTheStockValueOncePerDate)
{
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Bebidas')"));
    // Agua has 10 in the product and 2 more in a warehouse, at a cost of 5, which makes 60. Jugo
    // adds 1 at 2, so the family is worth 62.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Familia, Existencia, Costo) "
                               "VALUES (1, 'Agua', 1, 10, 5), (2, 'Jugo', 1, 1, 2)"));
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (1, 1, 2)"));
    ASSERT_TRUE(Arrancar());
    principal->SaveMercancias();
    // The second call on the same date finds the day recorded and adds no row.
    principal->SaveMercancias();
    EXPECT_EQ(filas("tbl_hist_mercancias"), 1);
    // Recorded under the family's Id.
    EXPECT_DOUBLE_EQ(ValorEnPrincipal(QStringLiteral("SELECT total FROM tbl_hist_mercancias WHERE familia = '1'")).toDouble(), 62.0);

    // Moves the date of the last record into the past, so the next call takes today as a new day
    // and adds the second row.
    EnPrincipal(QStringLiteral("UPDATE tbl_app_consecutivos SET FechaActual = '2001-02-03 23:59:00'"));
    principal->SaveMercancias();
    EXPECT_EQ(filas("tbl_hist_mercancias"), 2);
}

// One thread plays the other workstation. It takes the write lock, waits until this side has run
// into it, records the day and commits; SaveMercancias must then see that record and add none of
// its own.
TEST_F(PrincipalTest, SaveMercanciasOfTwoWorkstationsRecordsTheDayOnce)
{
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Bebidas')"));
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Familia, Existencia, Costo) "
                               "VALUES (1, 'Agua', 1, 10, 5)"));
    ASSERT_TRUE(Arrancar());
    // The other workstation takes the day first: it holds the write lock while this one asks, and
    // records the day once this one waits for the lock.
    QSemaphore bloqueada;
    TEsperaVigilada espera;
    sqlite3* esta = db::nativeHandle(core::Conexion(core::CnnPrincipal));
    // A connection has one busy handler, so this replaces the ordinary timeout until the guard
    // below puts it back.
    sqlite3_busy_handler(esta, EsperarVigilando, &espera);
    // Declared after espera, so it runs before espera is destroyed and the connection never keeps
    // a pointer to a dead object. It also runs when an assertion ends the test early.
    const auto restaurar = qScopeGuard([esta] { sqlite3_busy_timeout(esta, 5000); });
    QString fallaDeLaOtra;
    bool vioLaEspera = false;
    std::unique_ptr<QThread> otra(QThread::create([&] {
        try {
            // A Qt database connection may be used only on the thread that opened it, so this
            // thread takes a clone.
            const auto cnn = db::cloneForThread(QString::fromLatin1(core::CnnPrincipal));
            db::TransactionGuard transaccion(cnn);
            // Lets the main thread go on only once the transaction is open, so the order of the
            // two sides does not depend on chance.
            bloqueada.release();
            // Bounded only so that a broken save cannot hang the run.
            vioLaEspera = espera.esperando.tryAcquire(1, 30000);
            db::exec(cnn, QStringLiteral("INSERT INTO tbl_hist_mercancias (familia, total, fecha) "
                                         "SELECT familia, total, now() FROM View_App_Mercancias"));
            // The date goes in with the rows under the same transaction, so the waiting side sees
            // both or neither.
            db::exec(cnn, QStringLiteral("UPDATE Tbl_App_Consecutivos SET FechaActual = :ahora"),
                     {{QStringLiteral("ahora"), db::dbDateTime(QDateTime::currentDateTime())}});
            transaccion.commit();
        } catch (const std::exception& e) {
            fallaDeLaOtra = QString::fromUtf8(e.what());
            // Released on failure too, or the main thread would wait forever for a lock that was
            // never taken. The exception is kept as text because it must not leave the thread.
            bloqueada.release();
        }
        // The clone is released on the thread that used it, before that thread ends.
        db::releaseThreadClones();
    }));
    otra->start();
    bloqueada.acquire();
    principal->SaveMercancias();
    // fallaDeLaOtra and vioLaEspera are plain variables written by the other thread, so they may
    // be read only after it has finished.
    otra->wait();
    ASSERT_TRUE(fallaDeLaOtra.isEmpty()) << fallaDeLaOtra.toStdString();
    // Without this check the test could pass with the two saves simply running one after the
    // other.
    EXPECT_TRUE(vioLaEspera) << "this workstation never waited for the other's lock";
    EXPECT_EQ(filas("tbl_hist_mercancias"), 1);
}

TEST_F(PrincipalTest, TheDesktopIsCompletedOnceADate)
{
    ASSERT_TRUE(IniciarSesion());
    auto* inicio = principal->PaginaDeInicio();
    ASSERT_NE(inicio, nullptr);
    ASSERT_NE(principal->BarraDeAtajos(), nullptr);
    EXPECT_TRUE(principal->Timer3->isActive());
    // A second activation on the same date must keep the start page it already has.
    principal->FormActivate();
    EXPECT_EQ(principal->PaginaDeInicio(), inicio);

    // Pretends that the page was made yesterday, so the next activation has to build a new one.
    principal->FechaGuardada = QDate::currentDate().addDays(-1);
    principal->FormActivate();
    EXPECT_NE(principal->PaginaDeInicio(), inicio);

    principal->EnInicio = true;
    // Called directly, so the test does not wait for the timer. Each tick shows or hides the bar
    // according to EnInicio.
    principal->Timer3Timer();
    EXPECT_TRUE(principal->ShortCutsVisibles);
    principal->EnInicio = false;
    principal->Timer3Timer();
    EXPECT_FALSE(principal->ShortCutsVisibles);
}

TEST_F(PrincipalTest, TheHomeAreaTogglesTheMenuAndBringsTheShortcutBar)
{
    ASSERT_TRUE(IniciarSesion());
    ASSERT_TRUE(principal->PaginaDeInicio()->Abierto);
    // The menu is open after the sign-in, so the first press closes it and the second opens it
    // again.
    presionar(Control<QWidget>(principal, "Panel4"), Qt::LeftButton);
    EXPECT_FALSE(principal->PaginaDeInicio()->Abierto);
    presionar(Control<QWidget>(principal, "Panel4"), Qt::LeftButton);
    EXPECT_TRUE(principal->PaginaDeInicio()->Abierto);

    // Entering and leaving only set EnInicio; the bar itself moves at the next tick, which is why
    // Timer3Timer follows each of them.
    QEnterEvent entra(QPointF(1, 1), QPointF(1, 1), Control<QWidget>(principal, "Panel4")->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(Control<QWidget>(principal, "Panel4"), &entra);
    EXPECT_TRUE(principal->EnInicio);
    principal->Timer3Timer();
    EXPECT_TRUE(principal->ShortCutsVisibles);
    QEvent sale(QEvent::Leave);
    QApplication::sendEvent(Control<QWidget>(principal, "Panel4"), &sale);
    EXPECT_FALSE(principal->EnInicio);
    principal->Timer3Timer();
    EXPECT_FALSE(principal->ShortCutsVisibles);
}

// The shortcut bar drops below the start page over the open menu without covering its notices,
// and its fixed buttons show their captions whole.
TEST_F(PrincipalTest, TheShortcutBarCoversNoNoticeAndShowsItsCaptionsWhole)
{
    ASSERT_TRUE(IniciarSesion());
    principal->resize(1366, 768);
    principal->show();
    ASSERT_NE(FrmMenu, nullptr);
    // The menu covers the whole main window, so the notices lie where the bar could come down on
    // them.
    FrmMenu->setGeometry(principal->rect());
    FrmMenu->show();
    principal->EnInicio = true;
    principal->Timer3Timer();
    QApplication::processEvents();
    TFrmShortCuts* barra = principal->BarraDeAtajos();
    ASSERT_TRUE(barra->isVisible());
    // Both rectangles are in screen coordinates, since the positions of widgets with different
    // parents cannot be compared directly.
    const auto enPantalla = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    const QWidget* avisos = FrmMenu->findChild<QWidget*>(QStringLiteral("PnAvisos"));
    ASSERT_NE(avisos, nullptr);
    EXPECT_FALSE(enPantalla(barra).intersects(enPantalla(avisos)));
    for (const char* nombre : {"Button25", "Button26"}) {
        const auto* boton = barra->findChild<QToolButton*>(QLatin1String(nombre));
        ASSERT_NE(boton, nullptr);
        ASSERT_FALSE(boton->text().isEmpty()) << nombre;
        // A caption may have several lines, and each must fit on its own within the button's width
        // less 4 pixels.
        for (const QString& renglon : boton->text().split(u'\n'))
            EXPECT_LE(boton->fontMetrics().horizontalAdvance(renglon), boton->width() - 4) << renglon.toStdString();
    }
}

// With no screen open the client area shows the start page whole, at any size of the window.
TEST_F(PrincipalTest, TheStartPageFillsTheClientArea)
{
    ASSERT_TRUE(IniciarSesion());
    principal->show();
    for (const QSize tamano : {QSize(1366, 768), QSize(1920, 1080)}) {
        principal->resize(tamano);
        // The layout follows the new size only when the events are processed.
        QApplication::processEvents();
        const QWidget* area = Control<QMdiArea>(principal, "MdiArea")->viewport();
        EXPECT_EQ(Control<QLabel>(principal, "Image10")->geometry(), area->rect());
        EXPECT_TRUE(Control<QLabel>(principal, "Image10")->isVisible());
    }
}

TEST_F(PrincipalTest, EveryActivationClosesTheHelpWindow)
{
    ASSERT_TRUE(IniciarSesion());
    principal->Accion(QStringLiteral("AcAyudaysoporte"))->trigger();
    ASSERT_TRUE(FrmAyuda->isVisible());
    principal->FormActivate();
    EXPECT_FALSE(FrmAyuda->isVisible());
}

TEST_F(PrincipalTest, WallpaperIsStoredOnlyWhenAPictureIsChosen)
{
    ASSERT_TRUE(IniciarSesion());
    const auto fondo = [this] {
        return ValorEnPrincipal(QStringLiteral("SELECT FondoPantalla FROM tbl_app_usuarios WHERE Id = 1"));
    };
    DialogScript script;
    // Cancelling the file dialog has to leave the column null and not store an empty path.
    script.expectFile(ui::DialogKind::Picture).cancel();
    principal->Accion(QStringLiteral("AcSeleccionar"))->trigger();
    EXPECT_TRUE(fondo().isNull());

    const QString ruta = installation().root() + QStringLiteral("fondo.png");
    QPixmap imagen(4, 4);
    imagen.fill(Qt::red);
    // A real picture is written to disk, because the window loads it to show it as the background.
    ASSERT_TRUE(imagen.save(ruta));
    script.expectFile(ui::DialogKind::Picture).answerPath(ruta);
    principal->Accion(QStringLiteral("AcSeleccionar"))->trigger();
    // The path is stored, not the picture.
    EXPECT_EQ(fondo().toString(), ruta);
    EXPECT_FALSE(Control<QLabel>(principal, "Image10")->pixmap().isNull());
}

TEST_F(PrincipalTest, RemoteSupportAndCustomersSiteGoToTheDesktopWithoutAShell)
{
    // The address is an installation setting and is written before the program starts.
    AjusteDeInstalacion(QString::fromLatin1(ClaveMicrositioClientes), QStringLiteral("https://clientes.ejemplo.mx/"));
    ASSERT_TRUE(IniciarSesion());
    // Takes the place of the desktop for this test and records what would have been started or
    // opened.
    ShellRecorder shell;
    principal->Accion(QStringLiteral("AcSoporteRemoto"))->trigger();
    principal->Accion(QStringLiteral("AcMSClientes"))->trigger();
    ASSERT_EQ(shell.programs.size(), 1);
    EXPECT_EQ(shell.programs.at(0).first, installation().root() + QStringLiteral("ZANT_Soporte.exe"));
    // The program and its arguments are kept apart, so no command line has to be put together;
    // here there are no arguments.
    EXPECT_TRUE(shell.programs.at(0).second.isEmpty());
    EXPECT_EQ(shell.urls, QList<QUrl>{QUrl(QStringLiteral("https://clientes.ejemplo.mx/"))});
}

} // namespace
} // namespace zant::test
