// The deployment tools killed at random moments, and many copies of the configurator left
// running while some come and go.

#include "CopiasEnRed.h"
#include "Distribucion.h"
#include "Hijos.h"

#include "deploy/ConfigRed.h"
#include "deploy/Setup.h"
#include "deploy/UbicacionDeBase.h"
#include "platform/files/InstallRoot.h"
#include "platform/files/NumberedLines.h"
#include "support/ChildProcess.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/FakeDescubrimiento.h"
#include "support/InstallationFixture.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::test;

namespace {

// The configurator of the installation in arguments[0] saving one role after the other for ever,
// telling each save.
ZANT_CHILD_MODE(GuardarPapelesSinFin)
{
    // The root is set before the window exists, so the window works on the installation under test
    // and on no other.
    files::setInstallRoot(arguments.value(0));
    TRespuestasDelHijo respuestas;
    deploy::TFrmPrincipal ventana(LoopbackTethering(FreeUdpPorts(1), 0));
    if (!ventana.FormCreate())
        return 4;
    // Three roles and seven names share no factor, so 21 turns pair each role with each name. The
    // workstation has turns 2, 5, 8, 11, 14, 17 and 20, which give CAJA2, 5, 1, 4, 0, 3 and 6. The
    // loop has no exit: the parent ends it by killing the process.
    for (int vez = 0;; ++vez) {
        const char* boton = vez % 3 == 0 ? BotonIndependiente : vez % 3 == 1 ? BotonServidor : BotonEsclavo;
        Control<QRadioButton>(ventana, boton)->click();
        // Filled in after the role is clicked, since choosing a role can empty this box.
        Control<QLineEdit>(ventana, "Edit2")->setText(QStringLiteral("\\\\CAJA%1").arg(vez % 7));
        Control<QToolButton>(ventana, "Button2")->click();
        // Told once the click has returned, so the save it speaks of is finished and a later kill
        // falls in a following one.
        tellParent("GUARDADO");
    }
}

class Confiabilidad : public InstallationFixture
{
};

TEST_F(Confiabilidad, MatarAlConfiguradorMientrasGuardaDejaSiempreUnArchivoEnteroDeDosLineas)
{
    const QString ubicacion = installation().root() + QStringLiteral("BaseDeDatos.ini");
    // Every content the child can leave, its lines joined with a bar: one for the stand-alone
    // role, one for the server, and seven for the workstation, CAJA0 to CAJA6. A cut file, or one
    // mixing two saves, joins to a text outside this list.
    QStringList validas{deploy::CarpetaDeDatosLocal() + u'|' + QLatin1String(deploy::EquipoLocal),
                        deploy::CarpetaDeDatosLocal() + u'|' + QLatin1String(deploy::EquipoServidor)};
    for (int n = 0; n < 7; ++n)
        validas << QStringLiteral("\\\\CAJA%1\\ZANT_Caja_8\\Compartido\\|Esclavo").arg(n);
    // As the fixture wrote it, before any save.
    validas << installation().sharedDir() + QStringLiteral("|Local");

    // The fixed seed repeats the same draws in each run. Where the kill lands inside a save still
    // depends on the machine.
    QRandomGenerator azar(20240301);
    for (int momento = 0; momento < 50; ++momento) {
        QProcess hijo;
        startChild(hijo, "GuardarPapelesSinFin", {installation().root()});
        // Waits for 1 to 4 saves. After 1 line the next save is the server's, after 2 the
        // workstation's, after 3 the stand-alone one, so the kills are spread over the roles.
        ASSERT_TRUE(killAfterLines(hijo, 1 + azar.bounded(4), azar.bounded(3000)));
        const QStringList lineas = files::readNumberedLines(ubicacion);
        EXPECT_TRUE(validas.contains(lineas.join(u'|'))) << "momento " << momento << ": " << lineas.join(u'|').toStdString();
    }
}

// The installer on the distribution in arguments[0] into the root arguments[1], telling each
// status as it shows it.
ZANT_CHILD_MODE(InstalarDiciendoLosPasos)
{
    TRespuestasDelHijo respuestas;
    deploy::TInstalacion instalacion;
    // The order of the arguments must match the list that the test hands to startChild.
    instalacion.Origen = arguments.value(0);
    instalacion.Raiz = arguments.value(1);
    instalacion.Escritorio = arguments.value(2);
    instalacion.Programas = arguments.value(3);
    deploy::TForm1 ventana(instalacion);
    ventana.show();
    QString dicho;
    QTimer vigia;
    // An interval of zero fires each time the event loop has nothing else to do. The label is
    // therefore read whenever the installer lets events run during its work, and only a changed
    // text is told, so one line stands for one status.
    vigia.setInterval(0);
    QObject::connect(&vigia, &QTimer::timeout, &vigia, [&] {
        const QString estado = Control<QLabel>(ventana, "LblStatus")->text();
        if (estado != dicho) {
            dicho = estado;
            tellParent(("ESTADO: " + estado).toUtf8().constData());
        }
    });
    vigia.start();
    // The installation runs inside this click. The watcher has to be started before it, and the
    // process ends as soon as it returns.
    Control<QPushButton>(ventana, "BtnInstalar")->click();
    return 0;
}

// Each file under the folder with a digest of its content and its mode.
QStringList Huella(const QString& carpeta)
{
    // A folder, or a file that cannot be opened, gets an empty digest but still counts with its
    // path and mode, so added, removed or re-moded entries change the result.
    QStringList huella;
    QDirIterator recorrido(carpeta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (recorrido.hasNext()) {
        const QString ruta = recorrido.next();
        QFile archivo(ruta);
        QByteArray resumen;
        if (QFileInfo(ruta).isFile() && archivo.open(QIODevice::ReadOnly))
            resumen = QCryptographicHash::hash(archivo.readAll(), QCryptographicHash::Sha256).toHex();
        huella << QDir(carpeta).relativeFilePath(ruta) + u' ' + QString::number(int(QFileInfo(ruta).permissions())) +
                      u' ' + QString::fromLatin1(resumen);
    }
    // QDirIterator promises no order, and two fingerprints are compared as lists.
    huella.sort();
    return huella;
}

TEST(ConfiabilidadSetup, MatarAlInstaladorAMitadDeLaCopiaYVolverloAIntentarDejaLoCopiadoIntacto)
{
    QRandomGenerator azar(20240302);
    int conCopia = 0;
    for (int vez = 0; vez < 5; ++vez) {
        TDistribucion distribucion;
        const deploy::TInstalacion instalacion = distribucion.Instalacion();
        QProcess hijo;
        startChild(hijo, "InstalarDiciendoLosPasos",
                   {instalacion.Origen, instalacion.Raiz, instalacion.Escritorio, instalacion.Programas});
        // Killed while it copies files (after "Copiando archivos...") or the databases.
        ASSERT_TRUE(killAfterLines(hijo, 2 + azar.bounded(2), azar.bounded(20000)));
        // On a loaded machine the kill can land between the state's line and the first folder:
        // nothing was copied, so there is nothing for the second run to keep.
        if (!QFileInfo::exists(instalacion.Raiz))
            continue;
        // Counts the turns that really had something to keep. Without the check after the loop,
        // five early kills would pass the test with nothing compared.
        ++conCopia;
        // Taken over the whole of Casa(), so anything the second run adds or alters beneath it
        // shows up.
        const QStringList antes = Huella(distribucion.Casa());

        // The second attempt runs in this process on the same paths, and meets the folder the
        // killed one left.
        deploy::TForm1 otraVez(instalacion);
        otraVez.show();
        DialogScript guion;
        guion.expectMessageContaining(QStringLiteral("Se ha encontrado en el sistema la carpeta del ZANT Caja 8"));
        Control<QPushButton>(otraVez, "BtnInstalar")->click();
        EXPECT_EQ(Huella(distribucion.Casa()), antes) << "vez " << vez;
    }
    EXPECT_GT(conCopia, 0);
}

qint64 MemoriaResidente(qint64 pid)
{
    // A line such as "VmRSS: 12345 kB" loses its six-character label and its spaces, and 12345
    // times 1024 gives 12641280 bytes. A process that is gone gives 0, which leaves a running
    // maximum as it was.
    QFile estado(QStringLiteral("/proc/%1/status").arg(pid));
    if (!estado.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linea : estado.readAll().split('\n'))
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

class CopiasDuraderas : public InstallationFixture
{
};

TEST_F(CopiasDuraderas, OchoCopiasUnMinutoConUnaQueMuereYVuelveCadaCincoSegundos)
{
    constexpr int Copias = 8;
    constexpr qint64 Limite = 50ll * 1024 * 1024;
    const QList<quint16> puertos = FreeUdpPorts(Copias);
    // The position is the number of the copy: 0 and 1 are servers, 2 to 6 workstations, 7
    // stand-alone. The last wait for "RECIBIDO: " goes over 2 to 6 and depends on this order.
    const char* papeles[Copias] = {BotonServidor, BotonServidor, BotonEsclavo, BotonEsclavo,
                                   BotonEsclavo,  BotonEsclavo,  BotonEsclavo, BotonIndependiente};
    std::vector<std::unique_ptr<TCopia>> copias(Copias);
    std::vector<qint64> mayor(Copias, 0);
    const auto arrancar = [&](int i) {
        // The new copy is built before the assignment destroys the old one, and both use the port
        // of position i. The old process must therefore be killed before this is called again.
        copias[size_t(i)] = std::make_unique<TCopia>(
            "CopiaDeConfigRed",
            QStringList{installation().root(), QString::fromLatin1(papeles[i]), QStringLiteral("-")} +
                TetheringArguments(puertos, i));
        return copias[size_t(i)]->EsperarLinea(QStringLiteral("LISTO"));
    };
    for (int i = 0; i < Copias; ++i)
        ASSERT_TRUE(arrancar(i)) << i;

    QStringList cuadros;
    const auto revisar = [&] {
        for (int i = 0; i < Copias; ++i) {
            TCopia& copia = *copias[size_t(i)];
            EXPECT_TRUE(copia.Vivo()) << "la copia " << i << " terminó sola";
            // Keeps the highest reading of the position, across the restarts of its process.
            mayor[size_t(i)] = std::max(mayor[size_t(i)], MemoriaResidente(copia.Pid()));
            for (const QString& linea : copia.Lineas())
                if (linea.startsWith(QLatin1String("DIALOGO")))
                    cuadros << QString::number(i) + u' ' + linea;
        }
    };
    QElapsedTimer reloj;
    reloj.start();
    int siguiente = 0;
    // A round is five checks a second apart, then one kill and restart, so a minute holds about
    // twelve rounds. The copies fall in turn from 0 to 7 and then from 0 again. The clock is
    // looked at only between rounds, so the last one may run past the minute.
    while (reloj.elapsed() < 60000) {
        for (int segundo = 0; segundo < 5; ++segundo) {
            QTest::qWait(1000);
            revisar();
        }
        copias[size_t(siguiente)]->Matar();
        ASSERT_TRUE(arrancar(siguiente)) << siguiente;
        siguiente = (siguiente + 1) % Copias;
    }
    revisar();
    // The workstations still hear the servers.
    for (int i = 2; i < 7; ++i)
        EXPECT_TRUE(copias[size_t(i)]->EsperarLinea(QStringLiteral("RECIBIDO: "), 10000)) << i;
    EXPECT_TRUE(cuadros.isEmpty()) << cuadros.join(u'\n').toStdString();
    for (int i = 0; i < Copias; ++i)
        EXPECT_LE(mayor[size_t(i)], Limite) << "copia " << i << ": " << mayor[size_t(i)] / 1024 << " KiB";
}

} // namespace
