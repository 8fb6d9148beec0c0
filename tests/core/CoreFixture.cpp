/*
 * Builds and takes down the program around a temporary installation for the tests of the core.
 * SetUp moves the process into the installation's folder and opens two connections for the tests,
 * Arrancar creates the data module and the main window, and IniciarSesion goes on to a logged-in
 * user. Cerrar undoes the start-up, and the small SQL helpers work on the tests' connections.
 */
#include "CoreFixture.h"

#include "core/Ayuda.h"
#include "core/Menu.h"
#include "platform/files/InstallSettings.h"

#include <QDir>

namespace zant::test {

void CoreFixture::SetUp()
{
    InstallationFixture::SetUp();
    // Kept because the current folder belongs to the whole process; TearDown puts it back for the
    // tests that follow.
    carpetaAnterior_ = QDir::currentPath();
    QDir::setCurrent(installation().root());
    installation().openMain(QStringLiteral("prueba"));
    installation().openCompanion(QStringLiteral("pruebaCom"));
}

void CoreFixture::TearDown()
{
    // The program's windows and connections go first, then the process leaves the folder, and only
    // then does the base class deal with the installation.
    Cerrar();
    QDir::setCurrent(carpetaAnterior_);
    InstallationFixture::TearDown();
}

bool CoreFixture::Arrancar()
{
    dataModule = std::make_unique<TDataModule1>();
    DataModule1 = dataModule.get();
    principal = std::make_unique<TFrmPrincipal>();
    // Both globals are set before FormCreate, so code reached from there can already use them.
    FrmPrincipal = principal.get();
    return principal->FormCreate();
}

bool CoreFixture::IniciarSesion(int usuario)
{
    if (!Arrancar())
        return false;
    formularios = std::make_unique<FormulariosDelSistema>();
    // FrmMenu is used further down, so the start-up windows must exist by then.
    formularios->Crear();
    core::Sesion().ConfUsuario = usuario;
    core::Sesion().NombreUsuario = ValorEnPrincipal(QStringLiteral("SELECT Nombre FROM tbl_app_usuarios WHERE Id = :id"),
                                                {{QStringLiteral("id"), usuario}})
                                   .toString();
    core::Sesion().UsuarioActual = std::make_unique<TUsuario>();
    core::Sesion().UsuarioActual->SelUsuarioPorId(usuario);
    FrmMenu->CargarAvisos(50);
    principal->show();
    principal->FormActivate();
    return true;
}

// Reverse order of creation. Each global is cleared only after its object is gone, so destructors
// can still use it. Resetting an empty pointer does nothing, so this also works without a start-up
// or when called twice.
void CoreFixture::Cerrar()
{
    formularios.reset();
    principal.reset();
    FrmPrincipal = nullptr;
    dataModule.reset();
    DataModule1 = nullptr;
}

void CoreFixture::AjusteDeInstalacion(const QString& clave, const QString& valor)
{
    auto& ajustes = files::InstallSettings::instance();
    ajustes.setValue(clave, valor);
    ajustes.save();
}

void CoreFixture::EnPrincipal(const QString& sql, const QVariantMap& params)
{
    installation().exec(QStringLiteral("prueba"), sql, params);
}

void CoreFixture::EnComplementaria(const QString& sql, const QVariantMap& params)
{
    installation().exec(QStringLiteral("pruebaCom"), sql, params);
}

QVariant CoreFixture::ValorEnPrincipal(const QString& sql, const QVariantMap& params)
{
    return installation().scalar(QStringLiteral("prueba"), sql, params);
}

// Changes an existing row only; an Id without a row stays without one.
void CoreFixture::PonerConfiguracion(int id, const QString& valor)
{
    EnPrincipal(QStringLiteral("UPDATE Tbl_App_Configuracion SET Valor = :valor WHERE Id = :id"),
                {{QStringLiteral("valor"), valor}, {QStringLiteral("id"), id}});
}

QWidget* CoreFixture::PaginaDeLaAyuda()
{
    if (!FrmAyuda)
        return nullptr;
    for (QWidget* hijo : FrmAyuda->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (hijo->objectName().startsWith(QLatin1String("TFraAyuda")))
            return hijo;
    return nullptr;
}

} // namespace zant::test
