/*
 * Gives each product test fresh databases, an installed session and short helpers to write and
 * check rows. SetUp makes the files from the schema scripts, or relies on the test server's
 * database, then opens the connections, installs the session and fills it in. The helpers go
 * through the named connections, and those that change the notice settings end by building the
 * session's configuration again. TearDown releases the session before the connections, and the
 * server database last. EstacionDePrueba opens the same databases for a second workstation without
 * creating them.
 */
#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QStringList>

namespace zant::test {

namespace {

QString script(const char* nombre)
{
    return QStringLiteral(ZANT_SOURCE_DIR "/db/%1.sql").arg(QLatin1String(nombre));
}

// SetUp creates the files and abrirBases opens them from this one table, so name, script and file
// stay matched: the annex connection gets annex.sql in ZANT_Ane_Caja.mdb.
const struct
{
    const char* conexion;
    const char* esquema;
    const char* archivo;
} Bases[] = {{core::CnnPrincipal, "main", "ZANT_Caja.mdb"},
             {core::CnnComplementaria, "companion", "ZANT_Com_Caja.mdb"},
             {core::CnnAnexa, "annex", "ZANT_Ane_Caja.mdb"}};

// The connections the product services use, opened on the three files of a folder.
void abrirBases(const QString& carpeta)
{
    for (const auto& base : Bases)
        db::openConnection(QLatin1String(base.conexion),
                           db::buildConnectionRule(QDir(carpeta).filePath(QLatin1String(base.archivo)), QString()));
}

// The settings the product services read, in a session that the caller installs.
void prepararSesion(TSesion& sesion)
{
    sesion.ConfTipoCambio = 20;
    sesion.ConfUsuario = 1;
    sesion.FormatoMoneda = QStringLiteral("0.00");
    // Built only once the connections are open, because the settings object reads its values from
    // the database.
    sesion.Configuracion = std::make_unique<TSistema>();
}

} // namespace

// The member sesion is declared before instalada_, so it exists when it is installed and outlives
// the installation; its values are filled in afterwards.
EstacionDePrueba::EstacionDePrueba(const QString& carpeta, const QString& servidor)
    : instalada_(sesion)
{
    // The server has to be chosen before abrirBases builds the connection rules.
    if (testsOnServer())
        useTestServer(servidor);
    abrirBases(carpeta);
    prepararSesion(sesion);
}

void ProductosFixture::SetUp()
{
    ASSERT_TRUE(carpeta.isValid());
    // The skip returns from this function only, so a derived SetUp must ask IsSkipped() before it
    // touches the connections.
    if (testServerMissing())
        GTEST_SKIP() << "Sin servidor de base de datos de pruebas (scripts/test lo arranca).";
    servidor_ = std::make_unique<TestServerDatabase>(SatCatalogues::Empty);
    if (!testsOnServer()) {
        for (const auto& base : Bases)
            db::createDatabaseFile(carpeta.filePath(QLatin1String(base.archivo)), {script(base.esquema)});
    }
    abrirBases(carpeta.path());
    db::exec(core::Conexion(core::CnnAnexa),
             QStringLiteral("INSERT INTO Tbl_SAT_ClavesProductosYServicios (ClaveProdServ, Descripcion, Estimulo) "
                            "VALUES ('01010101', 'No existe en el catálogo', 0), ('10101501', 'Gatos vivos', 1)"));
    // Installed before the notices are set, because AvisosInventarios ends in
    // RecargarConfiguracion, which works on the current session.
    instalada_ = std::make_unique<core::TSesionInstalada>(sesion);
    prepararSesion(sesion);
    AvisosInventarios(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("Por cada producto"),
                      {});
}

void ProductosFixture::TearDown()
{
    sesion.Configuracion.reset();
    instalada_.reset();
    for (const char* nombre : {core::CnnPrincipal, core::CnnComplementaria, core::CnnAnexa})
        db::closeConnection(QLatin1String(nombre));
    servidor_.reset();
}

// Names, markers and values grow together: Producto(7, {{"Costo", 5}}) inserts (Id,Costo) with the
// values (:Id,:Costo). Column names go into the statement as text and only values are bound, so
// the keys must be real column names; an Id among them would be listed twice.
void ProductosFixture::Producto(int id, const QVariantMap& columnas)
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
                    .arg(nombres.join(u','), marcas.join(u',')),
                params);
}

void ProductosFixture::EnPrincipal(const QString& sql, const QVariantMap& params)
{
    db::exec(core::Conexion(core::CnnPrincipal), sql, params);
}

void ProductosFixture::EnComplementaria(const QString& sql, const QVariantMap& params)
{
    db::exec(core::Conexion(core::CnnComplementaria), sql, params);
}

QVariant ProductosFixture::ValorPrincipal(const QString& sql, const QVariantMap& params)
{
    return db::scalar(core::Conexion(core::CnnPrincipal), sql, params);
}

QVariant ProductosFixture::ValorComplementaria(const QString& sql, const QVariantMap& params)
{
    return db::scalar(core::Conexion(core::CnnComplementaria), sql, params);
}

void ProductosFixture::AvisosInventarios(const QString& activos, const QString& minimo, const QString& agotado,
                                         const QString& frecuencia, const QList<int>& usuarios)
{
    // An UPDATE, so the schema must already hold the row with Id 2. It runs before Suscriptores,
    // whose reload then sees the new values.
    EnPrincipal(QStringLiteral("UPDATE tbl_app_ConfAvisos SET Dato1 = :a, Dato2 = :m, Dato3 = :g, Dato4 = :f WHERE Id = 2"),
                {{QStringLiteral("a"), activos},
                 {QStringLiteral("m"), minimo},
                 {QStringLiteral("g"), agotado},
                 {QStringLiteral("f"), frecuencia}});
    Suscriptores(2, usuarios);
}

void ProductosFixture::Suscriptores(int aviso, const QList<int>& usuarios)
{
    // The old recipients go first, so the list replaces them and an empty list leaves none.
    EnPrincipal(QStringLiteral("DELETE FROM tbl_app_ConfAvisosUsuarios WHERE Aviso = :aviso"),
                {{QStringLiteral("aviso"), aviso}});
    for (int usuario : usuarios)
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_ConfAvisosUsuarios (Aviso, Usuario) VALUES (:aviso, :usuario)"),
                    {{QStringLiteral("aviso"), aviso}, {QStringLiteral("usuario"), usuario}});
    RecargarConfiguracion();
}

void ProductosFixture::RecargarConfiguracion()
{
    core::Sesion().Configuracion = std::make_unique<TSistema>();
}

bool ProductosFixture::OtraEstacionPuedeEscribir()
{
    bool puede = true;
    for (const char* archivo : {"ZANT_Caja.mdb", "ZANT_Com_Caja.mdb"}) {
        const QString nombre = QStringLiteral("OtraEstacion");
        try {
            // The handle lives inside the try so that it is gone before closeConnection; the name
            // is used again for the next file.
            const QSqlDatabase otra =
                db::openConnection(nombre, db::buildConnectionRule(carpeta.filePath(QLatin1String(archivo)), QString()));
            puede = puede && db::canBeginWriteNow(otra);
        } catch (const db::DbError&) {
            // A file that cannot be opened or probed counts as locked.
            puede = false;
        }
        db::closeConnection(nombre);
    }
    return puede;
}

} // namespace zant::test
