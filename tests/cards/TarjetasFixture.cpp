/*
 * Gives each card test its own pair of databases and an installed session, and offers shortcuts to
 * the settings, the main database and the connector log. SetUp must run before any shortcut that
 * needs the settings or a connection. TearDown drops the settings and the session before it closes
 * the connections.
 */
#include "TarjetasFixture.h"

#include "cards/LogEVO.h"
#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/text/Cp1252.h"

#include <QDir>
#include <QFile>

namespace zant::test {

void TarjetasFixture::SetUp()
{
    ASSERT_TRUE(carpeta.isValid());
    ASSERT_TRUE(raiz.isValid());
    // The macro and the path are joined at compile time, so both databases get the schema from the
    // source tree.
    const QString esquema = QStringLiteral(ZANT_SOURCE_DIR "/db/main.sql");
    for (const char* nombre : {core::CnnPrincipal, core::CnnEstacion}) {
        const QString archivo = carpeta.filePath(QLatin1String(nombre) + QStringLiteral(".mdb"));
        db::createDatabaseFile(archivo, {esquema});
        db::openConnection(QLatin1String(nombre), db::buildConnectionRule(archivo, QString()));
    }
    instalada_ = std::make_unique<core::TSesionInstalada>(sesion);
    sesion.ConfUsuario = 1;
    sesion.FormatoMoneda = QStringLiteral("0.00");
    sesion.Configuracion = std::make_unique<TSistema>();
}

void TarjetasFixture::TearDown()
{
    sesion.Configuracion.reset();
    instalada_.reset();
    for (const char* nombre : {core::CnnPrincipal, core::CnnEstacion})
        db::closeConnection(QLatin1String(nombre));
}

void TarjetasFixture::Ajuste(const QString& nombre, const QString& valor)
{
    sesion.Configuracion->GuardarConf(nombre, valor, TTipoConfiguracion::ZTLocal);
}

QString TarjetasFixture::AjusteGuardado(const QString& nombre)
{
    return sesion.Configuracion->LeerConf(nombre, TTipoConfiguracion::ZTLocal);
}

QVariant TarjetasFixture::Valor(const QString& sql, const QVariantMap& params)
{
    return db::scalar(core::Conexion(core::CnnPrincipal), sql, params);
}

QString TarjetasFixture::Log()
{
    // Opened without text mode, so the CR LF line ends reach the tests unchanged.
    QFile log(cards::RutaLogEVO());
    // A log that was never written reads as empty text.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return text::decodeCp1252(log.readAll());
}

} // namespace zant::test
