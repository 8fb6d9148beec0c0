/*
 * Lets the test executable run again as a child that does one named routine. Routines register
 * under their names; startChild puts a name in the child's environment, and runChildMode finds it
 * there and calls the routine. The child reports progress in lines on stdout, which killAfterLines
 * counts before killing it.
 */
#include "support/ChildProcess.h"

#include "support/TestEngine.h"

#include <QThread>

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <cstdio>
#include <map>
#include <string>

namespace zant::test {

namespace {

constexpr char modeVariable[] = "ZANT_TEST_CHILD";

// Built on first use because ZANT_CHILD_MODE registers during static initialisation, when a global
// map in this file might not exist yet.
std::map<std::string, ChildMain>& routines()
{
    static std::map<std::string, ChildMain> byName;
    return byName;
}

} // namespace

bool registerChildMode(const char* name, ChildMain routine)
{
    routines()[name] = routine;
    return true;
}

std::optional<int> runChildMode(int argc, char** argv)
{
    const QByteArray mode = qgetenv(modeVariable);
    if (mode.isEmpty())
        return std::nullopt;
    const auto found = routines().find(mode.toStdString());
    // An unknown name ends in an error code; returning nothing would make the child run the tests
    // itself.
    if (found == routines().end()) {
        std::fprintf(stderr, "no child mode %s\n", mode.constData());
        return 2;
    }
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return found->second(arguments);
}

void startChild(QProcess& child, const char* mode, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(modeVariable), QLatin1String(mode));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
}

void tellParent(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool killAfterLines(QProcess& child, int lines, int microseconds)
{
    int read = 0;
    // One read may bring several lines, so the inner loop takes those already there before waiting
    // again. The wait ends early if the child is silent for ten seconds or finishes.
    while (read < lines && child.waitForReadyRead(10000))
        while (read < lines && child.canReadLine()) {
            child.readLine();
            ++read;
        }
    QThread::usleep(static_cast<unsigned long>(microseconds));
    child.kill();
    // A child that ended on its own before the kill has ended too.
    const bool ended = child.state() == QProcess::NotRunning || child.waitForFinished(10000);
    waitForOtherServerSessions();
    return ended;
}

} // namespace zant::test
