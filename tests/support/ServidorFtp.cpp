/*
 * Runs an FTP server as a child process and reports it ready only once a TCP connection to its
 * port succeeds. Iniciar picks a port, starts the child and polls it through Escucha; the
 * destructor ends a child that still runs. The child's merged output stays in the QProcess, where
 * the final error message reads it.
 */
#include "support/ServidorFtp.h"

#include "support/LoopbackServer.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>

namespace zant::test {

namespace {

bool Escucha(quint16 puerto)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, puerto);
    return s.waitForConnected(200);
}

} // namespace

bool ServidorFtp::Iniciar(QString& porque)
{
    QDir(carpeta_.path()).mkpath(QStringLiteral("catalogo"));
    // A port taken between the probe and the server's bind is tried once more on another.
    for (int intento = 0; intento < 3; ++intento) {
        puerto_ = freeLoopbackPort();
        servidor_.setProcessChannelMode(QProcess::MergedChannels);
        // Debian's own interpreter, which has its package, whatever python3 comes first on PATH.
        servidor_.start(QStringLiteral("/usr/bin/python3"),
                        {"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(puerto_), "-w", "-d",
                         carpeta_.path(), "-u", Usuario(), "-P", Password()});
        if (!servidor_.waitForStarted(10000)) {
            porque = QStringLiteral("/usr/bin/python3 did not start: ") + servidor_.errorString();
            return false;
        }
        // A refused connection fails at once, so 100 probes with 50 ms between them give the
        // server about five seconds.
        for (int i = 0; i < 100 && servidor_.state() == QProcess::Running; ++i) {
            if (Escucha(puerto_))
                return true;
            QThread::msleep(50);
        }
        // The wait matters as much as the kill: QProcess refuses start() while the previous child
        // still runs.
        servidor_.kill();
        servidor_.waitForFinished(5000);
    }
    porque = QStringLiteral("pyftpdlib did not listen (scripts/setup installs python3-pyftpdlib): ") +
             QString::fromUtf8(servidor_.readAll());
    return false;
}

ServidorFtp::~ServidorFtp()
{
    // SIGTERM first, a hard kill after five seconds. The members go after this body, so the child
    // has ended before its folder is removed.
    if (servidor_.state() != QProcess::NotRunning) {
        ::kill(pid_t(servidor_.processId()), SIGTERM);
        if (!servidor_.waitForFinished(5000)) {
            servidor_.kill();
            servidor_.waitForFinished(5000);
        }
    }
}

} // namespace zant::test
