#include "core/Inicio.h"

#include "core/AcercaDe.h"
#include "core/Ayuda.h"
#include "core/ConfAvisos.h"
#include "core/DataModule.h"
#include "core/EsperaSubiendoDatos.h"
#include "core/Estilo.h"
#include "core/Login.h"
#include "core/ManualesMultimedia.h"
#include "core/Menu.h"
#include "core/Principal.h"
#include "core/SplashScreen.h"
#include "reports/EnviarCorreo.h"
#include "reports/ReportePers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Styles.h"

#include <QApplication>

#include <memory>

FormulariosDelSistema::FormulariosDelSistema() = default;

void FormulariosDelSistema::Crear()
{
    Login = std::make_unique<TFrmLogin>();
    FrmLogin = Login.get();
    FrmMenu = new TFrmMenu(FrmPrincipal);
    Estilo = std::make_unique<TFrmEstilo>();
    FrmEstilo = Estilo.get();
    AcercaDe = std::make_unique<TFrmAcercaDe>();
    FrmAcercaDe = AcercaDe.get();
    AvanceInicio(QStringLiteral("Creando formularios del sistema..."));
    Previsualizacion = std::make_unique<TFrmPrevisualizacion>();
    setFrmPrevisualizacion(Previsualizacion.get());
    EnviarCorreo = std::make_unique<TFrmEnviarCorreo>();
    setFrmEnviarCorreo(EnviarCorreo.get());
    ManualesMultimedia = std::make_unique<TFrmManualesMultimedia>();
    FrmManualesMultimedia = ManualesMultimedia.get();
    FrmAyuda = new TFrmAyuda(FrmPrincipal);
    EsperaSubiendoDatos = std::make_unique<TFrmEsperaSubiendoDatos>();
    FrmEsperaSubiendoDatos = EsperaSubiendoDatos.get();
    ConfAvisos = std::make_unique<TFrmConfAvisos>();
    FrmConfAvisos = ConfAvisos.get();
}

FormulariosDelSistema::~FormulariosDelSistema()
{
    setFrmEnviarCorreo(nullptr);
    setFrmPrevisualizacion(nullptr);
    FrmLogin = nullptr;
}

namespace {

int ejecutar(QApplication& aplicacion)
{
    auto splash = std::make_unique<TFrmSplashScreen>();
    FrmSplashScreen = splash.get();
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    zant::ui::applyStyle(QStringLiteral("Light"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("ZANT Caja 7"));

    auto dataModule = std::make_unique<TDataModule1>();
    DataModule1 = dataModule.get();
    auto principal = std::make_unique<TFrmPrincipal>();
    FrmPrincipal = principal.get();
    const auto terminar = [&](int codigo) {
        FrmSplashScreen = nullptr;
        splash.reset();
        principal.reset();
        DataModule1 = nullptr;
        return codigo;
    };
    if (!principal->FormCreate())
        return terminar(1);

    FormulariosDelSistema formularios;
    formularios.Crear();

    FrmSplashScreen = nullptr;
    splash.reset();

    if (zant::ui::showModal(formularios.Login.get()) != QDialog::Accepted)
        return terminar(formularios.Login->TerminarPrograma ? 1 : 0);
    principal->show();
    return terminar(aplicacion.exec());
}

} // namespace

int EjecutarZantCaja(QApplication& aplicacion)
{
    // The program's outer frame: what no step caught (an installation settings file that cannot
    // be read, say) is shown with its own message, and the program ends instead of aborting.
    try {
        return ejecutar(aplicacion);
    } catch (...) {
        FrmSplashScreen = nullptr;
        DataModule1 = nullptr;
        zant::ui::showCurrentException(nullptr);
        return 1;
    }
}
