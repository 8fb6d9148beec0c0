// Builds one shipped database file from its schema script:
//   zant_makedb <main|companion|annex> <folder of the scripts> <output file>
// or the same database on a PostgreSQL server, as the schema the file name stands for there
// (core::UbicacionEnServidor: ZANT_Caja.mdb is the schema public of <database>, …); the password
// comes from the environment (PGPASSWORD), never from the command line:
//   zant_makedb --servidor <host> <port> <database> <user> <main|companion|annex> <folder> <file>
// A demo installation's main database gets the sample catalogue (programa/CatalogoDeDemostracion.h):
//   zant_makedb [--servidor <host> <port> <database> <user>] demostracion <main database file>
// and the pictures of its products:
//   zant_makedb imagenes <folder>

#include "core/Conexiones.h"
#include "core/SatCatalogos.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaRunner.h"
#include "programa/CatalogoDeDemostracion.h"
#include "programa/ImagenesDeDemostracion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>

#include <cstdio>
#include <stdexcept>

namespace {

// Fills the annex database with SAT's catalogues, kept compressed in dataDir, once annex.sql has
// made the tables.
void loadAnnexCatalogues(const QSqlDatabase& annex, const QString& dataDir)
{
    CargarCatalogosSAT(annex, QDir(dataDir).filePath(QStringLiteral("sat")));
}

int usage()
{
    std::fprintf(stderr,
                 "uso: zant_makedb [--servidor <host> <puerto> <base> <usuario>] <main|companion|annex> "
                 "<carpeta de scripts> <archivo>\n"
                 "     zant_makedb [--servidor <host> <puerto> <base> <usuario>] demostracion <archivo principal>\n"
                 "     zant_makedb imagenes <carpeta>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() >= 8 && args[1] == QLatin1String("--servidor")) {
        zant::db::ServerSettings server;
        server.host = args[2];
        server.port = args[3].toInt();
        server.database = args[4];
        server.user = args[5];
        server.password = qEnvironmentVariable("PGPASSWORD");
        const QString database = server.database;
        server.locate = [database](const QString& file) { return zant::core::UbicacionEnServidor(database, file); };
        zant::db::useServer(server);
        args = QStringList{args[0]} + args.mid(6);
    }
    if (args.size() == 3 && args[1] == QLatin1String("demostracion")) {
        const QString name = QStringLiteral("main");
        try {
            {
                const QSqlDatabase main = zant::db::openConnection(name, zant::db::buildConnectionRule(args[2], QString()));
                zant::programa::LlenarCatalogoDeDemostracion(main);
            }
            zant::db::closeConnection(name);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (args.size() == 3 && args[1] == QLatin1String("imagenes")) {
        try {
            zant::programa::EscribirImagenesDeDemostracion(args[2]);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (args.size() != 4)
        return usage();
    const QString kind = args[1];
    if (kind != QLatin1String("main") && kind != QLatin1String("companion") &&
        kind != QLatin1String("annex"))
        return usage();
    const QDir scripts(args[2]);
    const QString output = args[3];
    try {
        zant::db::createDatabaseFile(output, {scripts.filePath(kind + QStringLiteral(".sql"))});
        if (kind == QLatin1String("annex")) {
            const QString name = QStringLiteral("annex");
            {
                const QSqlDatabase annex = zant::db::openConnection(
                    name, zant::db::buildConnectionRule(output, QString()));
                loadAnnexCatalogues(annex, scripts.absolutePath());
            }
            zant::db::closeConnection(name);
        }
    } catch (const std::runtime_error& e) {
        // Database faults and catalogue files that cannot be read: both name what failed.
        std::fprintf(stderr, "%s\n", e.what());
        // A half-loaded file left behind would look up to date to the next build.
        if (!zant::db::server())
            QFile::remove(output);
        return 1;
    }
    return 0;
}
