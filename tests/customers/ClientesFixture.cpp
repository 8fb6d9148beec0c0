/*
 * Opens the main, companion and annex connections of a test installation and sets up a session
 * over it, then gives tests short ways to write and read the main database. Customer rows go
 * through the same helper as free SQL. The base setup must run first, because the connections and
 * paths come from the installation.
 */
#include "ClientesFixture.h"

#include "core/Conexiones.h"

#include <QStringList>

namespace zant::test {

void ClientesFixture::SetUp()
{
    InstallationFixture::SetUp();
    installation().openMain(QString::fromLatin1(core::CnnPrincipal));
    installation().openCompanion(QString::fromLatin1(core::CnnComplementaria));
    installation().openAnnex(QString::fromLatin1(core::CnnAnexa));
    instalada_ = std::make_unique<core::TSesionInstalada>(sesion);
    sesion.ConfUsuario = 1;
    sesion.FormatoMoneda = QStringLiteral("0.00");
    sesion.ConfIdClientesManual = QStringLiteral("0");
    sesion.MonAct = 1;
    sesion.RutaServer = installation().sharedDir();
    sesion.RutaSistema = installation().root();
}

void ClientesFixture::TearDown()
{
    // Released before the base teardown, the reverse of the order in which SetUp made them.
    instalada_.reset();
    InstallationFixture::TearDown();
}

void ClientesFixture::Cliente(int id, const QString& nombre, const QVariantMap& columnas)
{
    QStringList nombres{QStringLiteral("Id"), QStringLiteral("Nombre")};
    QStringList marcas{QStringLiteral(":Id"), QStringLiteral(":Nombre")};
    QVariantMap params{{QStringLiteral("Id"), id}, {QStringLiteral("Nombre"), nombre}};
    // With {"Categoria": 1} the lists become Id,Nombre,Categoria and :Id,:Nombre,:Categoria;
    // values are bound, and only column names enter the SQL text.
    for (auto it = columnas.cbegin(); it != columnas.cend(); ++it) {
        nombres << it.key();
        marcas << u':' + it.key();
        params.insert(it.key(), it.value());
    }
    En(QStringLiteral("INSERT INTO tbl_app_clientes (%1) VALUES (%2)").arg(nombres.join(u','), marcas.join(u',')), params);
}

void ClientesFixture::En(const QString& sql, const QVariantMap& params)
{
    installation().exec(QString::fromLatin1(core::CnnPrincipal), sql, params);
}

QVariant ClientesFixture::Valor(const QString& sql, const QVariantMap& params)
{
    return installation().scalar(QString::fromLatin1(core::CnnPrincipal), sql, params);
}

} // namespace zant::test
