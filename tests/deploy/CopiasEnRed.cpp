/*
 * Child modes run a configurator window or a bare discovery peer in its own process, and TCopia is
 * the parent's handle on one of them. A child builds its discovery objects from its arguments,
 * reports its steps as lines and stays in the event loop until it is killed. The parent collects
 * those lines whenever it asks for them. "LISTO" is sent after the setup, so a parent that has
 * seen it also has the lines sent before it, such as the identifier.
 */
#include "CopiasEnRed.h"

#include "Hijos.h"

#include "deploy/ConfigRed.h"
#include "platform/files/InstallRoot.h"
#include "platform/net/Tethering.h"
#include "support/ChildProcess.h"
#include "support/Control.h"
#include "support/FakeDescubrimiento.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace zant::test {

namespace {

void Decir(const QString& linea)
{
    tellParent(linea.toUtf8().constData());
}

} // namespace

ZANT_CHILD_MODE(CopiaDeConfigRed)
{
    files::setInstallRoot(arguments.value(0));
    // In place before the window exists, so a box raised while the form is being created is
    // answered too.
    TRespuestasDelHijo respuestas;
    deploy::TFrmPrincipal ventana(TetheringFromArguments(arguments, 3));
    if (!ventana.FormCreate())
        return 4;
    auto* perfil = Control<net::TetheringProfile>(ventana, "ttprofile");
    QObject::connect(perfil, &net::TetheringProfile::resourceReceived, perfil,
                     [](const QString&, const QString& valor) { Decir(QStringLiteral("RECIBIDO: ") + valor); });
    ventana.show();
    Control<QRadioButton>(ventana, arguments.value(1).toLatin1().constData())->click();
    if (arguments.value(2) != QLatin1String("-"))
        Control<QLineEdit>(ventana, "Edit1")->setText(arguments.value(2));
    Decir(QStringLiteral("ID: ") + Control<net::TetheringManager>(ventana, "ttmanager")->identifier());
    Decir(QStringLiteral("LISTO"));
    return QApplication::exec();
}

ZANT_CHILD_MODE(Anunciante)
{
    net::TetheringManager manager(nullptr, TetheringFromArguments(arguments, 0));
    net::TetheringProfile perfil(&manager, QString::fromLatin1(deploy::GrupoDeRed));
    // The first two arguments are the index and the ports; the rest are the texts to send.
    const QStringList textos = arguments.mid(2);
    const auto enviar = [&](const QString& id) {
        // A failed send is reported as a line and ends this round, skipping the texts after it;
        // the exception must not escape through Qt's event loop.
        try {
            for (const QString& texto : textos)
                perfil.sendString({id, perfil.group()}, QString::fromLatin1(deploy::NombreDelAnuncio), texto);
            Decir(QStringLiteral("ENVIADO"));
        } catch (const std::exception& e) {
            Decir(QStringLiteral("FALLO: ") + QString::fromUtf8(e.what()));
        }
    };
    // Either side may start the pairing, so both signals lead to the same sender.
    QObject::connect(&manager, &net::TetheringManager::pairedFromLocal, &manager, enviar);
    QObject::connect(&manager, &net::TetheringManager::pairedToRemote, &manager, enviar);
    if (!manager.autoConnect())
        return 4;
    Decir(QStringLiteral("LISTO"));
    return QApplication::exec();
}

ZANT_CHILD_MODE(OtroGrupo)
{
    net::TetheringManager manager(nullptr, TetheringFromArguments(arguments, 0));
    net::TetheringProfile perfil(&manager, QStringLiteral("ZANTCaja7"));
    const auto emparejado = [] { Decir(QStringLiteral("EMPAREJADO")); };
    QObject::connect(&manager, &net::TetheringManager::pairedFromLocal, &manager, emparejado);
    QObject::connect(&manager, &net::TetheringManager::pairedToRemote, &manager, emparejado);
    if (!manager.autoConnect())
        return 4;
    Decir(QStringLiteral("LISTO"));
    return QApplication::exec();
}

TCopia::TCopia(const char* modo, const QStringList& argumentos)
    : proceso_(std::make_unique<QProcess>())
{
    startChild(*proceso_, modo, argumentos);
}

TCopia::~TCopia()
{
    Matar();
}

const QStringList& TCopia::Lineas()
{
    // Takes whole lines and leaves a half-received one in the buffer until its end arrives.
    while (proceso_->canReadLine())
        lineas_ << QString::fromUtf8(proceso_->readLine()).trimmed();
    return lineas_;
}

bool TCopia::EsperarLinea(const QString& inicio, int limiteMs)
{
    // Lines are kept once read, so one that came before the call satisfies the wait at once.
    return QTest::qWaitFor([&] { return Cuenta(inicio) > 0; }, limiteMs);
}

int TCopia::Cuenta(const QString& inicio)
{
    int cuenta = 0;
    for (const QString& linea : Lineas())
        cuenta += linea.startsWith(inicio) ? 1 : 0;
    return cuenta;
}

QString TCopia::Identificador()
{
    // Empty until the child has sent its "ID: " line, whose prefix is 4 characters long.
    for (const QString& linea : Lineas())
        if (linea.startsWith(QLatin1String("ID: ")))
            return linea.mid(4);
    return {};
}

void TCopia::Matar()
{
    // Makes a second call harmless, as when the destructor follows an explicit kill.
    if (proceso_->state() == QProcess::NotRunning)
        return;
    proceso_->kill();
    proceso_->waitForFinished(10000);
}

bool TCopia::Vivo() const
{
    return proceso_->state() == QProcess::Running;
}

qint64 TCopia::Pid() const
{
    return proceso_->processId();
}

} // namespace zant::test
