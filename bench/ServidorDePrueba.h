#pragma once

// The database server a benchmark measures on: the one of ZANT_TEST_PG_HOST/PORT/USER when set,
// else a private one started here (scripts/pg-test-server) and stopped at the end; and a main
// database of a benchmark's own on either engine.

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace zant::bench {

inline QString carpetaDelProyecto()
{
    return QDir::cleanPath(QStringLiteral(__FILE__ "/../.."));
}

class Servidor
{
public:
    Servidor()
    {
        host = qEnvironmentVariable("ZANT_TEST_PG_HOST");
        port = qEnvironmentVariableIntValue("ZANT_TEST_PG_PORT");
        user = qEnvironmentVariable("ZANT_TEST_PG_USER");
        if (!host.isEmpty())
            return;
        propio_ = carpeta_.path() + QStringLiteral("/pg");
        // The server runs as another user when this runs as root: it must reach its folder.
        QFile::setPermissions(carpeta_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                   QFileDevice::ExeGroup | QFileDevice::ExeOther);
        QProcess inicio;
        inicio.start(carpetaDelProyecto() + QStringLiteral("/scripts/pg-test-server"), {QStringLiteral("start"), propio_});
        inicio.waitForFinished(120000);
        for (const QString& linea : QString::fromUtf8(inicio.readAllStandardOutput()).split(u'\n')) {
            const QString valor = linea.section(u'=', 1);
            if (linea.startsWith(QLatin1String("ZANT_TEST_PG_HOST=")))
                host = valor;
            else if (linea.startsWith(QLatin1String("ZANT_TEST_PG_PORT=")))
                port = valor.toInt();
            else if (linea.startsWith(QLatin1String("ZANT_TEST_PG_USER=")))
                user = valor;
        }
    }
    ~Servidor()
    {
        if (!propio_.isEmpty())
            QProcess::execute(carpetaDelProyecto() + QStringLiteral("/scripts/pg-test-server"), {QStringLiteral("stop"), propio_});
    }
    Servidor(const Servidor&) = delete;
    Servidor& operator=(const Servidor&) = delete;

    bool listo() const { return !host.isEmpty(); }
    // The environment a till's process reaches the same server with.
    QStringList entorno() const
    {
        return {QStringLiteral("ZANT_TEST_PG_HOST=") + host, QStringLiteral("ZANT_TEST_PG_PORT=%1").arg(port),
                QStringLiteral("ZANT_TEST_PG_USER=") + user};
    }

    QString host;
    int port = 0;
    QString user;

private:
    QTemporaryDir carpeta_;
    QString propio_;
};

inline void usarServidor(const QString& host, int port, const QString& user, const QString& base)
{
    db::ServerSettings ajustes;
    ajustes.host = host;
    ajustes.port = port;
    ajustes.user = user;
    ajustes.database = base;
    ajustes.locate = [base](const QString& archivo) { return core::UbicacionEnServidor(base, archivo); };
    db::useServer(ajustes);
}

enum Motor { Archivo, EnServidor };
inline const char* const NombreDelMotor[] = {"SQLite", "PostgreSQL"};

// A main database from db/main.sql on a connection named `conexion`, filled by `llenar`: a file in
// a temporary folder, or on the server a database of its own (`prefijo` and the process), dropped
// at the end. Not ready when no server could be reached.
class BaseDePrueba
{
public:
    BaseDePrueba(Motor motor, const QString& conexion, const QString& prefijo,
                 const std::function<void(QSqlDatabase&)>& llenar)
    {
        if (motor == EnServidor) {
            servidor_ = std::make_unique<Servidor>();
            if (!servidor_->listo())
                return;
            base_ = prefijo + QStringLiteral("_%1").arg(QCoreApplication::applicationPid());
            usarServidor(servidor_->host, servidor_->port, servidor_->user, base_);
            db::dropServerDatabase(base_);
            db::createServerDatabase(base_);
        }
        archivo = motor == EnServidor ? QStringLiteral("ZANT_Caja.mdb") : carpeta_.filePath(QStringLiteral("ZANT_Caja.mdb"));
        db::createDatabaseFile(archivo, {carpetaDelProyecto() + QStringLiteral("/db/main.sql")});
        cnn = db::openConnection(conexion, db::buildConnectionRule(archivo, QString()));
        llenar(cnn);
        if (motor == EnServidor) {
            // A server that has run for a day has analysed its tables; one just loaded has not.
            db::exec(cnn, QStringLiteral("ANALYZE"));
            db::useFiles();
        }
    }
    ~BaseDePrueba()
    {
        if (!cnn.isValid())
            return;
        const QString nombre = cnn.connectionName();
        cnn = QSqlDatabase();
        db::closeConnection(nombre);
        if (!base_.isEmpty()) {
            usarServidor(servidor_->host, servidor_->port, servidor_->user, base_);
            db::dropServerDatabase(base_);
            db::useFiles();
        }
    }
    BaseDePrueba(const BaseDePrueba&) = delete;
    BaseDePrueba& operator=(const BaseDePrueba&) = delete;

    bool listo() const { return cnn.isValid() && cnn.isOpen(); }

    QSqlDatabase cnn;
    QString archivo; // the file (on the server, the name the server database stands for)

private:
    QTemporaryDir carpeta_;
    std::unique_ptr<Servidor> servidor_;
    QString base_;
};

} // namespace zant::bench
