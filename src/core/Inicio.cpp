#include "core/Inicio.h"

#include "core/DataModule.h"
#include "core/Login.h"
#include "core/Principal.h"
#include "core/SplashScreen.h"
#include "reports/EnviarCorreo.h"
#include "reports/ReportePers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Styles.h"

#include <QApplication>

#include <memory>

namespace {

// The windows created at start-up, in the order the system gives, as their classes exist.
struct FormulariosDelSistema
{
    std::unique_ptr<TFrmLogin> Login;
    std::unique_ptr<TFrmPrevisualizacion> Previsualizacion;
    std::unique_ptr<TFrmEnviarCorreo> EnviarCorreo;

    void Crear()
    {
        Login = std::make_unique<TFrmLogin>();
        FrmLogin = Login.get();
        AvanceInicio(QStringLiteral("Creando formularios del sistema..."));
        Previsualizacion = std::make_unique<TFrmPrevisualizacion>();
        setFrmPrevisualizacion(Previsualizacion.get());
        EnviarCorreo = std::make_unique<TFrmEnviarCorreo>();
        setFrmEnviarCorreo(EnviarCorreo.get());
    }

    ~FormulariosDelSistema()
    {
        setFrmEnviarCorreo(nullptr);
        setFrmPrevisualizacion(nullptr);
        FrmLogin = nullptr;
    }
};

} // namespace

int EjecutarZantCaja(QApplication& aplicacion)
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
