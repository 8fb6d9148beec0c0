/*
 * Runs a private CUPS daemon in a temporary folder, with one queue that prints to a file, and
 * starts child processes pointed at it. Iniciar() writes the configuration, starts cupsd, polls
 * until it answers and then adds the queue; on failure it returns false with the reason in
 * `porque`. Printed documents are read back from the spool folder, where the configuration keeps
 * them after printing. The destructor stops the daemon.
 */
#include "support/ServidorCups.h"

#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>

namespace zant::test {

namespace {

bool Escribir(const QString& ruta, const QString& texto)
{
    QFile f(ruta);
    // Counts as written when at least one byte went out, so an empty text gives false.
    return f.open(QIODevice::WriteOnly) && f.write(texto.toUtf8()) > 0;
}

} // namespace

// Waits up to 30 seconds and returns standard output and errors together, so that a failed
// command's message can go into the reason. A crash gives the code -1.
QString Ejecutar(const QString& programa, const QStringList& argumentos, int* codigo)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    p.waitForFinished(30000);
    if (codigo) *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}


bool ServidorCups::Iniciar(QString& porque, const QString& cola)
{
    const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
    if (!QFileInfo::exists(cupsd)) {
        porque = QStringLiteral("cupsd is not installed (scripts/setup installs cups)");
        return false;
    }
    const QString d = carpeta_.path();
    for (const char* sub : {"spool", "cache", "state", "log", "tmp", "ppd"}) QDir(d).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(d + "/tmp", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    puerto_ = freeLoopbackPort();
    // No authentication and an open default policy let lpadmin add the queue without a password.
    // PreserveJobFiles keeps the documents that Documentos() looks for.
    Escribir(d + "/cupsd.conf", QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nWebInterface No\n"
                                               "DefaultAuthType None\nPreserveJobFiles Yes\n"
                                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                               "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                                    .arg(puerto_));
    // CUPS rejects file: queues unless FileDevice is on, and the queue added below is one.
    Escribir(d + "/cups-files.conf",
             QStringLiteral("FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                            "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n")
                 .arg(d));
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // With -f the daemon stays in the foreground, so the QProcess keeps hold of it for the state
    // check and for stopping it.
    cupsd_.start(cupsd, {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
    if (!cupsd_.waitForStarted(10000)) {
        porque = QStringLiteral("cupsd did not start: ") + cupsd_.errorString();
        return false;
    }
    // Wait for its port; cupsd refuses to run without the rights to its folders.
    for (int i = 0; i < 100; ++i) {
        int codigo = 0;
        Ejecutar("lpstat", {"-h", Servidor(), "-r"}, &codigo);
        if (codigo == 0) break;
        if (cupsd_.state() == QProcess::NotRunning) {
            porque = QStringLiteral("cupsd stopped: ") + QString::fromUtf8(cupsd_.readAll()) + Log();
            return false;
        }
        QThread::msleep(100);
    }
    int codigo = 0;
    const QString salida = Ejecutar("lpadmin", {"-h", Servidor(), "-p", cola, "-E", "-v", "file://" + d + "/salida.prn"}, &codigo);
    if (codigo != 0) {
        porque = QStringLiteral("lpadmin failed: ") + salida + Log();
        return false;
    }
    return true;
}

ServidorCups::~ServidorCups()
{
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        // Asks first and kills after five seconds; the second wait collects the killed process
        // before the QProcess is destroyed.
        if (!cupsd_.waitForFinished(5000)) cupsd_.kill();
        cupsd_.waitForFinished(5000);
    }
}

QString ServidorCups::Log() const
{
    QFile f(carpeta_.path() + "/log/error_log");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
QStringList ServidorCups::Documentos() const
{
    QStringList rutas;
    const QDir spool(carpeta_.path() + "/spool");
    // CUPS names a job's documents by job and document number, as in d00001-001, so this takes the
    // first document of each job, sorted by name.
    for (const QString& n : spool.entryList({QStringLiteral("d*-001")}, QDir::Files, QDir::Name)) rutas << spool.filePath(n);
    return rutas;
}

void IniciarHijo(QProcess& hijo, const ServidorCups& cups, const char* modo, const QStringList& argumentos)
{
    const QByteArray antes = qgetenv("CUPS_SERVER");
    // A child inherits the environment as it is when started, so the variable is set just around
    // the start. It belongs to the whole test process, so other threads see it meanwhile.
    qputenv("CUPS_SERVER", cups.Servidor().toUtf8());
    startChild(hijo, modo, argumentos);
    // A variable that was set but empty is treated as absent and removed.
    if (antes.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", antes);
}

} // namespace zant::test
