#pragma once

// The MDI main window: it owns the connections, the current user and company, the settings fields
// and the rest of the run's global state that every subsystem reads.

#include "core/ConfiguracionNumerada.h"
#include "core/ZANT_Configuracion.h"
#include "core/ZANT_Usuario.h"

#include <QDate>
#include <QMainWindow>
#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QTimer;
class TFrmShortCuts;
class TfrmInicio;

class TFrmPrincipal : public QMainWindow, public TCamposConfiguracion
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

    // The action of that name (its object name), or null.
    QAction* Accion(const QString& nombre) const;

    // Permissions: whether the current user holds the module; the actions' enabled state from
    // the user's grants.
    bool Activado(int Modulo);
    void AplicarPermisos();

    // Tab bar: every MDI screen registers when created and unregisters when destroyed.
    void MdiChildCreado(QWidget* pantalla);
    void MdiChildDestruido(QWidget* pantalla);

    // The main window became active: the desktop is completed on the first activation of a date.
    void FormActivate();

    // The daily stock-value snapshot per family.
    void SaveMercancias();

    // The folder texts below are local paths, each ending with '/'.
    std::unique_ptr<TSistema> Configuracion;
    std::unique_ptr<TUsuario> UsuarioActual;
    int ConfUsuario = 0;
    QString NombreUsuario;
    int IdEmpresa = 0;
    bool Multiempresa = false;
    QString RutaServer;
    QString RutaServerArchivos;
    QString RutaServerMultiEmpresa;
    QString RutaSistema;
    QString TipoConn;
    QString VersionSoft;
    bool PrimeraVez = false;
    QDate FechaGuardada;
    QString FormatoMoneda;
    QString FormatoMonedaSQL;
    int DesdeVentas = 0;
    bool cortecaja = false;
    bool ConfOpen = false;
    bool ComprasOpen = false;
    bool FamiliasOpen = false;
    bool ConfRecOpen = false;
    bool ProveedoresOpen = false;
    bool ShortCutsVisibles = false;
    bool EnInicio = false;
    bool EnShortcuts = false;
    bool EditandoShortcuts = false;

    // Created on the first activation of a date; the newest ones.
    TfrmInicio* frmInicio = nullptr;
    TFrmShortCuts* FrmShortCuts = nullptr;
    QTimer* Timer3 = nullptr; // shortcut bar follows the pointer, every 100 ms

    // The lines of BaseDeDatos.ini as read at start-up.
    QStringList Memo2;

    QMdiArea* MdiArea;
    QLabel* Image10;   // background picture of the client area
    QLabel* Image23;   // logo, shown once the login window exists
    QWidget* Herramientas;
    QAction* AcMultiempresa = nullptr;

    // The daily stock notice is due: today ("dd-mm-yyyy") differs from the last start that ran it
    // and the inventory notices are grouped "Al inicio del día". Stores today when it is due.
    bool AvisoExistenciasDelDiaPendiente();

private:
    void aplicarImagenFondo(int id, const QString& valor);
    void establecerPasswordInicial();
};

extern TFrmPrincipal* FrmPrincipal;

// The start-up failure messages.
extern const QString MensajeSinBaseDeDatos;
extern const QString MensajeSinBaseDeConfiguracion;

// Installation setting: the administrator's (user 1) initial password, stored hashed at the
// first start.
inline constexpr char ClavePasswordInicialAdministrador[] = "PasswordInicialAdministrador";

// The installation's program folder text and the workstation settings database in it.
inline constexpr char CarpetaSistemaWindows[] = "C:\\ZANT_Caja_8\\";
inline constexpr char BaseDeConfiguracionWindows[] = "C:\\ZANT_Caja_8\\Compartido\\ZANT_Caja.mdb";
