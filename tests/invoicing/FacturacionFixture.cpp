/*
 * Opens three named database connections for a test, installs a session over them and offers
 * helpers that run SQL on the main one. SetUp fills the session after the connections are open,
 * and TearDown lets go of it in reverse before the base class cleans up. Ajuste reads a setting
 * straight from its table, while AjusteConNombre asks the session's configuration object, so a
 * test can look at either side.
 */
#include "FacturacionFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"

namespace zant::test {

void FacturacionFixture::SetUp()
{
    InstallationFixture::SetUp();
    // A skip in the base returns from its own SetUp alone, so this one has to stop too.
    if (IsSkipped())
        return;
    installation().openMain(QString::fromLatin1(core::CnnPrincipal));
    installation().openCompanion(QString::fromLatin1(core::CnnComplementaria));
    installation().openAnnex(QString::fromLatin1(core::CnnAnexa));
    instalada_ = std::make_unique<core::TSesionInstalada>(sesion);
    sesion.ConfUsuario = 1;
    sesion.FormatoMoneda = QStringLiteral("0.00");
    sesion.RutaSistema = installation().root();
    sesion.RutaServerArchivos = installation().sharedDir();
    sesion.Configuracion = std::make_unique<TSistema>();
}

void FacturacionFixture::TearDown()
{
    // The settings go first, then the installed session, and the base's TearDown comes last.
    sesion.Configuracion.reset();
    instalada_.reset();
    InstallationFixture::TearDown();
}

QString FacturacionFixture::Ajuste(int id)
{
    return Valor(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = :id"), {{QStringLiteral("id"), id}})
        .toString();
}

QString FacturacionFixture::AjusteConNombre(const QString& nombre)
{
    return sesion.Configuracion->LeerConf(nombre, TTipoConfiguracion::ZTGlobal);
}

QVariant FacturacionFixture::Valor(const QString& sql, const QVariantMap& params)
{
    return db::scalar(core::Conexion(core::CnnPrincipal), sql, params);
}

void FacturacionFixture::Ejecutar(const QString& sql, const QVariantMap& params)
{
    db::exec(core::Conexion(core::CnnPrincipal), sql, params);
}

} // namespace zant::test
