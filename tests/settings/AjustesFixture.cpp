/*
 * Prepares a throwaway installation for the settings tests and takes it down again. The
 * workstation file starts as a copy of the main database, so both stores have the same tables and
 * only the connection tells a company-wide row from a local one. SetUp opens the connections and
 * installs the session before loading it from both stores; TearDown goes back the other way,
 * starting with the screen. Tests read and write rows directly through the helpers, past the
 * session and the screen.
 */
#include "AjustesFixture.h"

#include "core/ConfiguracionNumerada.h"
#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QFile>

namespace zant::test {

void AjustesFixture::SetUp()
{
    InstallationFixture::SetUp();
    // A skip in the base fixture does not leave this function by itself.
    if (IsSkipped())
        return;
    // Copied before the main connection is opened, so the workstation store begins with the
    // installation's initial rows.
    ASSERT_TRUE(QFile::copy(installation().mainDatabase(), ArchivoEstacion()));
    installation().openMain(QString::fromLatin1(core::CnnPrincipal));
    installation().openCompanion(QString::fromLatin1(core::CnnComplementaria));
    installation().openAnnex(QString::fromLatin1(core::CnnAnexa));
    db::openConnection(QString::fromLatin1(core::CnnEstacion), db::buildConnectionRule(ArchivoEstacion(), QString()),
                       db::Placement::Workstation);
    instalada_ = std::make_unique<core::TSesionInstalada>(sesion);
    sesion.ConfUsuario = 1;
    sesion.NombreUsuario = QStringLiteral("Administrador");
    sesion.FormatoMoneda = QStringLiteral("0.00");
    sesion.RutaSistema = installation().root();
    sesion.RutaServerArchivos = installation().sharedDir();
    sesion.Configuracion = std::make_unique<TSistema>();
    CargarSesion();
}

void AjustesFixture::TearDown()
{
    pantalla_.reset();
    sesion.Configuracion.reset();
    instalada_.reset();
    db::closeConnection(QString::fromLatin1(core::CnnEstacion));
    InstallationFixture::TearDown();
}

void AjustesFixture::CargarSesion()
{
    core::CargarConfiguracion(sesion, core::Conexion(core::CnnPrincipal), core::ConfiguracionesGlobales(), {});
    core::CargarConfiguracion(sesion, core::Conexion(core::CnnEstacion), core::ConfiguracionesLocales(), {});
}

TFrmConfiguracion& AjustesFixture::Pantalla()
{
    // Built on first use, so a test can still change rows or the session before the screen is
    // created.
    if (!pantalla_) {
        pantalla_ = std::make_unique<TFrmConfiguracion>();
        pantalla_->resize(1366, 700);
        pantalla_->show();
    }
    return *pantalla_;
}

void AjustesFixture::CerrarPantalla()
{
    pantalla_.reset();
}

QString AjustesFixture::Ajuste(int id)
{
    return Valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :id"), {{QStringLiteral("id"), id}})
        .toString();
}

QString AjustesFixture::AjusteLocal(int id)
{
    return db::scalar(core::Conexion(core::CnnEstacion), QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :id"),
                      {{QStringLiteral("id"), id}})
        .toString();
}

QString AjustesFixture::CantidadDefault()
{
    // Looked up by name through Configuracion, while Ajuste and AjusteLocal look up a row by Id.
    return sesion.Configuracion->LeerConf(QStringLiteral("CantidadDefaultVentas"), TTipoConfiguracion::ZTLocal);
}

QVariant AjustesFixture::Valor(const QString& sql, const QVariantMap& params)
{
    return db::scalar(core::Conexion(core::CnnPrincipal), sql, params);
}

void AjustesFixture::Ejecutar(const QString& sql, const QVariantMap& params)
{
    db::exec(core::Conexion(core::CnnPrincipal), sql, params);
}

void AjustesFixture::EjecutarLocal(const QString& sql, const QVariantMap& params)
{
    db::exec(core::Conexion(core::CnnEstacion), sql, params);
}

QString AjustesFixture::ArchivoEstacion()
{
    return installation().root() + QStringLiteral("Estacion.mdb");
}

} // namespace zant::test
