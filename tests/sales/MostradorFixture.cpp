#include "MostradorFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "sales/RegistroVentas.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

namespace zant::test {

void MostradorFixture::SetUp()
{
    ASSERT_TRUE(carpeta.isValid());
    const QString base = carpeta.filePath(QStringLiteral("ZANT_Caja.mdb"));
    db::createDatabaseFile(base, {QStringLiteral(ZANT_SOURCE_DIR "/db/main.sql")});
    db::openConnection(QLatin1String(core::CnnPrincipal), db::buildConnectionRule(base, QString()));
    instalada_ = std::make_unique<core::TSesionInstalada>(sesion);
    sesion.ConfUsuario = 1;
    sesion.NombreUsuario = QStringLiteral("Administrador");
    sesion.FormatoMoneda = QStringLiteral("0.00");
    sesion.RutaSistema = carpeta.path() + QStringLiteral("/Sistema/");
    sesion.RutaServerMultiEmpresa = carpeta.path() + QStringLiteral("/Servidor/");
    sesion.Configuracion = std::make_unique<TSistema>();
    sales::RegistrarVentas();
}

void MostradorFixture::TearDown()
{
    sesion.UsuarioActual.reset();
    sesion.Configuracion.reset();
    instalada_.reset();
    db::closeConnection(QLatin1String(core::CnnPrincipal));
}

void MostradorFixture::EnPrincipal(const QString& sql, const QVariantMap& params)
{
    db::exec(core::Conexion(core::CnnPrincipal), sql, params);
}

QVariant MostradorFixture::ValorPrincipal(const QString& sql, const QVariantMap& params)
{
    return db::scalar(core::Conexion(core::CnnPrincipal), sql, params);
}

void MostradorFixture::Producto(int id, const QVariantMap& columnas)
{
    QStringList nombres{QStringLiteral("Id")};
    QStringList marcas{QStringLiteral(":Id")};
    QVariantMap params{{QStringLiteral("Id"), id}};
    for (auto it = columnas.cbegin(); it != columnas.cend(); ++it) {
        nombres << it.key();
        marcas << u':' + it.key();
        params.insert(it.key(), it.value());
    }
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_productos (%1) VALUES (%2)")
                    .arg(nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                params);
}

void MostradorFixture::Imagen(const QString& ruta, const char* formato)
{
    QDir().mkpath(QFileInfo(ruta).path());
    QImage imagen(40, 30, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    ASSERT_TRUE(imagen.save(ruta, formato));
}

} // namespace zant::test
