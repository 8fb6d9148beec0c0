// The main window's activation (the desktop completed on the first activation of each date),
// its closing and the daily stock-value snapshot.

#include "core/Ayuda.h"
#include "core/Conexiones.h"
#include "core/CuentasXPagarXCobrar.h"
#include "core/Menu.h"
#include "core/Mercancias.h"
#include "core/PantallaInicio.h"
#include "core/Principal.h"
#include "core/RegistroDeVentanas.h"
#include "core/ShortCuts.h"

#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

using namespace zant;

bool TFrmPrincipal::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate)
        ui::guard(this, [this] { FormActivate(); });
    return QMainWindow::event(evento);
}

void TFrmPrincipal::FormActivate()
{
    if (FrmAyuda)
        FrmAyuda->close();
    const QDate hoy = QDate::currentDate();
    if (PrimeraVez && hoy == FechaGuardada)
        return;
    PrimeraVez = true;
    FechaGuardada = hoy;

    const QVariant fondo = db::scalar(core::Conexion(core::CnnPrincipal),
                                      QStringLiteral("SELECT FondoPantalla FROM tbl_app_usuarios WHERE Id = :usuario"),
                                      {{QStringLiteral("usuario"), sesion_.ConfUsuario}});
    if (!fondo.toString().isEmpty())
        cargarFondoPantalla(fondo.toString());

    AplicarPermisos();

    auto* inicio = new TfrmInicio(this);
    colocarInicio();
    inicio->show();
    inicio->raise();
    auto* atajos = new TFrmShortCuts(this);
    connect(inicio, &TfrmInicio::MenuPedido, this, [] {
        if (FrmMenu)
            FrmMenu->AlternarMenu();
    });
    connect(atajos, &TFrmShortCuts::EdicionCambiada, this, [](bool editando) {
        if (!FrmMenu)
            return;
        if (editando)
            FrmMenu->AbrirMenu();
        FrmMenu->ArrastrarBotones(editando);
    });

    if (FrmMenu)
        FrmMenu->AbrirMenu();
    Timer3->start();
}

void TFrmPrincipal::Timer3Timer()
{
    TFrmShortCuts* atajos = BarraDeAtajos();
    if (!atajos)
        return;
    const bool sobreInicioOBarra = EnInicio || EnShortcuts;
    if (ShortCutsVisibles && !sobreInicioOBarra) {
        atajos->OcultarShortcuts();
        ShortCutsVisibles = false;
    } else if (!ShortCutsVisibles && sobreInicioOBarra) {
        atajos->MostrarShortcuts();
        ShortCutsVisibles = true;
    }
}

void TFrmPrincipal::closeEvent(QCloseEvent* evento)
{
    // A second request while the first one waits for the notice count is the same close.
    if (esperandoCierre_) {
        evento->ignore();
        return;
    }
    for (QMdiSubWindow* subVentana : MdiArea->subWindowList()) {
        if (auto* consulta = dynamic_cast<core::TConsultaDeCierre*>(subVentana->widget());
            consulta && !consulta->PuedeCerrar()) {
            evento->ignore();
            return;
        }
    }
    if (!MdiArea->subWindowList().isEmpty()) {
        mostrarVentanasAbiertas();
        ui::ShowMessage(MensajeCierraLasVentanas);
        evento->ignore();
        return;
    }
    guardarSaldos();
    esperandoCierre_ = true;
    esperarBusquedaDeAvisos();
    esperandoCierre_ = false;
    QMainWindow::closeEvent(evento);
}

void TFrmPrincipal::mostrarVentanasAbiertas()
{
    // The menu over the screens, or a screen minimized, would leave the user asked to close
    // windows that are nowhere in sight.
    if (TfrmInicio* inicio = PaginaDeInicio(); FrmMenu && inicio && inicio->Abierto)
        FrmMenu->CerrarMenu();
    const QList<QMdiSubWindow*> abiertas = MdiArea->subWindowList();
    for (QMdiSubWindow* subVentana : abiertas)
        if (subVentana->isMinimized())
            subVentana->showNormal();
    if (!MdiArea->activeSubWindow())
        MdiArea->setActiveSubWindow(abiertas.first());
}

void TFrmPrincipal::guardarSaldos()
{
    try {
        core::GuardarSaldosXPagarXCobrar();
    } catch (const std::exception&) {
        // The balances are a record for the reports; closing goes on without them.
    }
}

void TFrmPrincipal::esperarBusquedaDeAvisos()
{
    const auto terminada = [] { return !FrmMenu || !FrmMenu->BusquedaEnProceso(); };
    if (terminada())
        return;
    // The count hands its result to this thread, so the loop must keep running while it waits.
    QEventLoop espera;
    QTimer revision;
    revision.setInterval(500);
    connect(&revision, &QTimer::timeout, &espera, [&] {
        if (terminada())
            espera.quit();
    });
    revision.start();
    espera.exec();
}

void TFrmPrincipal::SaveMercancias()
{
    zant::core::SaveMercancias();
}

void TFrmPrincipal::MostrarTeclado(bool visible)
{
    Herramientas->setVisible(visible);
}
