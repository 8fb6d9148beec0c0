#pragma once

// The MDI main window. It opens the connections and owns the session (core/Sesion.h) that every
// subsystem reads; subsystems never read the window itself for that state.

#include "core/Escritorio.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"

#include "platform/ui/IconTable.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class QTimer;
class QToolButton;
class TFrmShortCuts;
class TfrmInicio;

class TFrmPrincipal : public QMainWindow,
                      public zant::core::TEscritorio,
                      public zant::core::TVentanaPrincipal
{
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    // The creation step: database location file, the four connections, both settings passes,
    // the cloud notices, the daily stock notice check and the money formats. False when start-up
    // must end; the message has been shown then.
    bool FormCreate();

    // The company-wide settings pass over `cnn`. Throws core::EConfiguracionInvalida or
    // db::DbError.
    void CargarConf();
    // The workstation settings pass over `cnn2`.
    void CargarConfLocal();

    // Fetches the maker's notices for every company (failures per company are silent).
    void AvisosZANT();

    static bool IsStrANumber(const QString& s) { return ::IsStrANumber(s); }

    // TVentanaPrincipal: the start page and the shortcut bar are the newest ones, created on the
    // first activation of a date.
    QAction* Accion(const QString& nombre) const override;
    TfrmInicio* PaginaDeInicio() const override;
    TFrmShortCuts* BarraDeAtajos() const override;
    void PunteroEnInicio(bool dentro) override { EnInicio = dentro; }
    void PunteroEnAtajos(bool dentro) override { EnShortcuts = dentro; }
    void EditarAtajos(bool editando) override { EditandoShortcuts = editando; }
    bool EditandoAtajos() const override { return EditandoShortcuts; }
    // The logo of the client area, shown once the login window exists.
    void MostrarLogotipo();

    // Permissions: the actions' enabled state from the current user's grants (core::Activado
    // tells whether the user holds one module).
    void AplicarPermisos() override;
    // After a change of user (core::UsuarioCambiado).
    void UsuarioCambiado() override;

    // Tab bar: every MDI screen registers when created and unregisters when destroyed.
    void MdiChildCreado(QWidget* pantalla) override;
    void MdiChildDestruido(QWidget* pantalla) override;
    // The tab selected by the user or by the last activation; -1: none.
    int PestanaSeleccionada() const { return pestanaSeleccionada_; }

    // Puts a newly created screen into a sub-window of its own, shown; closing the sub-window
    // frees the screen.
    QMdiSubWindow* AbrirPantalla(QWidget* pantalla);
    // The screen steps: menu closed, a new instance of the registered class created with the
    // client area's painting suspended. Null when the class is not registered.
    QWidget* AbrirPantallaDeClase(const QString& clase) override;
    // The single-screen kind: the open instance brought forward while its flag is set.
    QWidget* AbrirPantallaUnica(const QString& clase, const QString& bandera) override;
    // The quotation follow-up screen, for the quotations dialog.
    void AbreVentana();

    // The main window became active: the desktop is completed on the first activation of a date.
    void FormActivate();
    // Shows or hides the shortcut bar as the pointer is over the home area or the bar.
    void Timer3Timer();

    // The daily stock-value snapshot per family (core::SaveMercancias).
    void SaveMercancias();
    // The keypad panel Herramientas.
    void MostrarTeclado(bool visible) override;
    // TEscritorio: an action of the menu run for a screen that carries it.
    void EjecutarAccionDelMenu(const QString& accion) override;
    bool AccionDelMenuDisponible(const QString& accion) const override;

    // The activation's once-a-day block has run on FechaGuardada.
    bool PrimeraVez = false;
    QDate FechaGuardada;
    bool ShortCutsVisibles = false;
    bool EnInicio = false;
    bool EnShortcuts = false;
    bool EditandoShortcuts = false;

    QTimer* Timer3 = nullptr; // shortcut bar follows the pointer, every 100 ms

    QAction* AcMultiempresa = nullptr;

    // -1 while an activation changes the selected tab, so that the change brings nothing forward.
    int mdiChildrenTabsTag = 0;

protected:
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QMdiArea* MdiArea;
    QLabel* Image10;   // background picture of the client area
    QLabel* Image23;   // logo
    QDockWidget* Herramientas; // the on-screen numeric keypad, docked on the right

    // Top bar: the home area, the tabs of the open screens and their three buttons.
    QWidget* Panel4;
    QTabBar* mdiChildrenTabs;
    QToolButton* BtnRenombrar;
    QToolButton* BtnRestaurar;
    QToolButton* BtnCerrar;

    void aplicarImagenFondo(int id, const QString& valor);
    void establecerPasswordInicial();
    void cargarFondoPantalla(const QString& ruta);

    void crearBarraSuperior();
    void crearAcciones();
    void crearAtajos();
    void ejecutarAccion(QAction* accion);
    bool accionDisponible(QAction* accion) const;
    std::function<void()> accionEspecial(const QString& nombre) const;

    int indiceDePestana(const QWidget* pantalla) const;
    QMdiSubWindow* subVentanaDe(const QWidget* pantalla) const;
    QMdiSubWindow* subVentanaSeleccionada() const;
    QIcon iconoDeMarco(const QWidget* pantalla) const;
    void seleccionarPestana(int indice);
    void cambioDePestana(int indice);
    void subVentanaActivada(QMdiSubWindow* subVentana);
    void renombrarPestana();
    void restaurarPestana();
    void cerrarPestana();
    void colocarInicio();
    // Runs the step with the client area's painting suspended, so that it draws once; painting
    // resumes also when the step throws.
    void conPinturaSuspendida(const std::function<void()>& paso);
    void alternarMenu();

    void seleccionarFondo();
    void soporteRemoto();
    void micrositioClientes();
    // Brings the open screens into sight: the menu closed over them, none minimized.
    void mostrarVentanasAbiertas();
    void guardarSaldos();
    void esperarBusquedaDeAvisos();

    zant::ui::IconTable imgLst24_;
    int pestanaSeleccionada_ = -1;
    QHash<QString, QPointer<QWidget>> ultimaPantalla_; // newest instance per class
    bool esperandoCierre_ = false;
    // Installed from the start of the window's life to its end.
    TSesion sesion_;
    zant::core::TSesionInstalada sesionInstalada_{sesion_};
};

extern TFrmPrincipal* FrmPrincipal;

// Refusal of the close while screens are open.
extern const QString MensajeCierraLasVentanas;

// Installation settings: the remote-support program (a Windows path text of the system or a
// Linux path) and the address of the maker's customers' site.
inline constexpr char ClaveProgramaSoporteRemoto[] = "ProgramaSoporteRemoto";
inline constexpr char ProgramaSoporteRemotoPorOmision[] = "c:\\ZANT_Caja_8\\ZANT_Soporte.exe";
inline constexpr char ClaveMicrositioClientes[] = "URLMicrositioClientes";

// The start-up failure messages.
extern const QString MensajeSinBaseDeDatos;
extern const QString MensajeSinBaseDeConfiguracion;

// Installation setting: the administrator's (user 1) initial password, stored hashed at the
// first start.
inline constexpr char ClavePasswordInicialAdministrador[] = "PasswordInicialAdministrador";

// The installation's program folder text and the workstation settings database in it.
inline constexpr char CarpetaSistemaWindows[] = "C:\\ZANT_Caja_8\\";
inline constexpr char BaseDeConfiguracionWindows[] = "C:\\ZANT_Caja_8\\Compartido\\ZANT_Caja.mdb";
