#pragma once

// The database server a benchmark measures on: the one of ZANT_TEST_PG_HOST/PORT/USER when set,
// else a private one started here (scripts/pg-test-server) and stopped at the end.

#include "core/Conexiones.h"
#include "platform/db/Server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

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

} // namespace zant::bench
