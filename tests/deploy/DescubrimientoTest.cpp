// Copies of the configurator finding each other on loopback: this test's window is one copy, the
// others are child processes (CopiasEnRed.h).

#include "CopiasEnRed.h"

#include "deploy/ConfigRed.h"
#include "deploy/UbicacionDeBase.h"
#include "platform/files/NumberedLines.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/FakeDescubrimiento.h"
#include "support/InstallationFixture.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace zant;
using namespace zant::test;

namespace {

const QString Recibiendo = QStringLiteral("Recibiendo información de servidor:");
const QString Enviando = QStringLiteral("Enviando información de servidor a:");

// Abrir must come first in a test: it reserves the ports that the children then use by index. The
// window takes index 0, so with Abrir(3, ...) the children are 1 and 2.
class Descubrimiento : public InstallationFixture
{
protected:
    // The window is copy 0 of `copias`.
    void Abrir(int copias, const char* papel)
    {
        // One port for each copy of the test, including those that start later, so all of them
        // know the full list from the beginning.
        puertos = FreeUdpPorts(copias);
        ventana = std::make_unique<deploy::TFrmPrincipal>(LoopbackTethering(puertos, 0));
        ASSERT_TRUE(ventana->FormCreate());
        ventana->show();
        Control<QRadioButton>(*ventana, papel)->click();
    }

    void TearDown() override
    {
        // The children go first, then the window, and the base fixture's own teardown comes last.
        copias.clear();
        ventana.reset();
        InstallationFixture::TearDown();
    }

    TCopia& Configurador(int indice, const char* papel, const QString& edit1 = QStringLiteral("-"))
    {
        // The vector holds pointers, so the returned reference stays valid when later copies make
        // it grow; it ends with copias.clear().
        copias.push_back(std::make_unique<TCopia>(
            "CopiaDeConfigRed",
            QStringList{installation().root(), QString::fromLatin1(papel), edit1} + TetheringArguments(puertos, indice)));
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(copias.back()->EsperarLinea(QStringLiteral("LISTO")));
        return *copias.back();
    }

    TCopia& Copia(const char* modo, int indice, const QStringList& textos = {})
    {
        copias.push_back(std::make_unique<TCopia>(modo, TetheringArguments(puertos, indice) + textos));
        EXPECT_TRUE(copias.back()->EsperarLinea(QStringLiteral("LISTO")));
        return *copias.back();
    }

    QLineEdit* Edit2() { return Control<QLineEdit>(*ventana, "Edit2"); }
    // The window marks a missing server with a red background, so the palette is what tells it.
    bool EnRojo() { return Edit2()->palette().color(QPalette::Base) == QColor(Qt::red); }
    net::TetheringManager* Manager() { return Control<net::TetheringManager>(*ventana, "ttmanager"); }
    net::TetheringProfile* Perfil() { return Control<net::TetheringProfile>(*ventana, "ttprofile"); }

    // The log's messages that begin with `inicio`, without their time.
    QStringList Registro(const QString& inicio = {})
    {
        QStringList mensajes;
        for (const QString& linea : Control<QPlainTextEdit>(*ventana, "Memo1")->toPlainText().split(u'\n')) {
            // Keeps everything after the first separator: "10:00 -- a -- b" gives "a -- b". A line
            // without a separator gives an empty message, which is kept when `inicio` is empty.
            const QString mensaje = linea.section(QStringLiteral(" -- "), 1);
            if (mensaje.startsWith(inicio))
                mensajes << mensaje;
        }
        return mensajes;
    }

    // The children run on this same machine, so a server that announces its own name announces
    // this one.
    static QString NombreLocal() { return QStringLiteral("\\\\") + deploy::TFrmPrincipal::GetPCName(); }

    QList<quint16> puertos;
    std::unique_ptr<deploy::TFrmPrincipal> ventana;
    std::vector<std::unique_ptr<TCopia>> copias;
};

TEST_F(Descubrimiento, LaEstacionMuestraAlServidorYSePoneRojaCuandoElServidorMuere)
{
    Abrir(2, BotonEsclavo);
    TCopia& servidor = Configurador(1, BotonServidor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit2()->text() == NombreLocal() && !EnRojo(); }, 10000));
    EXPECT_TRUE(Registro(Recibiendo).contains(Recibiendo + NombreLocal()));

    // Killed right after an announcement: the box turns red after a watchdog tick without one.
    const qsizetype recibidos = Registro(Recibiendo).size();
    // Waiting for one more announcement puts the kill near the start of an interval, which gives
    // the lower time limit below its meaning.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Registro(Recibiendo).size() > recibidos; }, 5000));
    QElapsedTimer reloj;
    reloj.start();
    servidor.Matar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return EnRojo(); }, 5000));
    // A box that turned red at the loss of the peer itself, without waiting for announcements to
    // stop, would be too early here.
    EXPECT_GE(reloj.elapsed(), 1000);
    EXPECT_EQ(Edit2()->text(), QString::fromLatin1(deploy::SinServidorSeleccionado));
    EXPECT_EQ(Registro().last(), QStringLiteral("NO HAY INFORMACION DE SERVIDOR!"));
}

TEST_F(Descubrimiento, ConDosServidoresSeMuestraYSeGuardaElUltimoAnuncio)
{
    Abrir(3, BotonEsclavo);
    Configurador(1, BotonServidor, QStringLiteral("\\\\SRV-A"));
    Configurador(2, BotonServidor, QStringLiteral("\\\\SRV-B"));
    // The order in which the two servers are heard is not fixed, so the test waits for both and
    // then takes whichever came last.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList oidos = Registro(Recibiendo);
            return oidos.contains(Recibiendo + QStringLiteral("\\\\SRV-A")) &&
                   oidos.contains(Recibiendo + QStringLiteral("\\\\SRV-B"));
        },
        10000));

    DialogScript guion;
    guion.expectMessage(QStringLiteral("Confirmas el querer modificar la configuración de red del equipo?"))
        .answer(ui::DialogResult::Yes);
    guion.expectMessage(QStringLiteral("Se ha guardado la configuración correctamente. GRACIAS!"));
    // No events are processed between reading the log and comparing the box, so another
    // announcement cannot come in between.
    const QString ultimo = Registro(Recibiendo).last().mid(Recibiendo.size());
    EXPECT_EQ(Edit2()->text(), ultimo);
    Control<QToolButton>(*ventana, "Button2")->click();
    // The saved lines are the shared folder under the announced server and then the role:
    // "\\SRV-B" becomes "\\SRV-B\ZANT_Caja_8\Compartido\".
    EXPECT_EQ(files::readNumberedLines(installation().root() + QStringLiteral("BaseDeDatos.ini")),
              (QStringList{ultimo + QStringLiteral("\\ZANT_Caja_8\\Compartido\\"), QStringLiteral("Esclavo")}));
}

TEST_F(Descubrimiento, UnaCopiaDeOtroGrupoNuncaSeEmpareja)
{
    Abrir(3, BotonEsclavo);
    TCopia& ajena = Copia("OtroGrupo", 1);
    // Its beacon reached this copy before the server's first one.
    Configurador(2, BotonServidor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit2()->text() == NombreLocal(); }, 10000));
    // The single remote profile and the single "Paired" message belong to the server, which has
    // already been heard by now.
    EXPECT_EQ(Manager()->remoteProfiles().size(), 1);
    EXPECT_EQ(Registro(QStringLiteral("Paired")).size(), 1);
    EXPECT_EQ(ajena.Cuenta(QStringLiteral("EMPAREJADO")), 0);
}

TEST_F(Descubrimiento, UnaCopiaIndependienteOServidorNoTocaSuCajaDeServidor)
{
    // Each role gets its own ports, window and announcer; the clearing at the end of the loop body
    // makes room for the next one.
    for (const char* papel : {BotonIndependiente, BotonServidor}) {
        Abrir(2, papel);
        Edit2()->setText(QStringLiteral("\\\\PREVIO"));
        int anuncios = 0;
        // Counting at the profile proves that the announcement did arrive, so an unchanged box is
        // the role's doing and not a lost message.
        QObject::connect(Perfil(), &net::TetheringProfile::resourceReceived, Perfil(), [&] { ++anuncios; });
        Copia("Anunciante", 1, {QStringLiteral("\\\\SRV")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return anuncios > 0; }, 10000)) << papel;
        EXPECT_EQ(Edit2()->text(), QStringLiteral("\\\\PREVIO")) << papel;
        EXPECT_TRUE(Registro(Recibiendo).isEmpty()) << papel;
        copias.clear();
        ventana.reset();
    }
}

TEST_F(Descubrimiento, UnAnuncioConSaltosDeLineaNoLlegaALaCaja)
{
    Abrir(2, BotonEsclavo);
    QStringList mostrados;
    // Records each change of the box, so a bad address shown for a moment and then replaced would
    // still be caught.
    QObject::connect(Edit2(), &QLineEdit::textChanged, Edit2(), [&](const QString& texto) { mostrados << texto; });
    int anuncios = 0;
    QObject::connect(Perfil(), &net::TetheringProfile::resourceReceived, Perfil(), [&] { ++anuncios; });
    // The bad text is sent before the good one; once the good one is in the box, the bad one has
    // had its chance to appear.
    Copia("Anunciante", 1, {QStringLiteral("\\\\A\r\nB"), QStringLiteral("\\\\BUENO")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit2()->text() == QStringLiteral("\\\\BUENO"); }, 10000));
    // Both announcements reached the profile, so the one with line breaks was dropped after it was
    // received.
    EXPECT_EQ(anuncios, 2);
    for (const QString& texto : mostrados)
        EXPECT_TRUE(deploy::DireccionAceptable(texto)) << texto.toStdString();
    EXPECT_EQ(Registro(Recibiendo), QStringList{Recibiendo + QStringLiteral("\\\\BUENO")});
}

TEST_F(Descubrimiento, UnaEstacionQueDesapareceNoDetieneAlServidor)
{
    DialogScript guion; // the server shows no box when a copy goes
    Abrir(3, BotonServidor);
    TCopia& primera = Configurador(1, BotonEsclavo);
    // The first station is paired and served before the second starts, which makes it the first in
    // the server's list.
    ASSERT_TRUE(primera.EsperarLinea(QStringLiteral("RECIBIDO: ")));
    TCopia& segunda = Configurador(2, BotonEsclavo);
    ASSERT_TRUE(segunda.EsperarLinea(QStringLiteral("RECIBIDO: ")));
    const QString idPrimera = primera.Identificador();
    const QString idSegunda = segunda.Identificador();
    // The case needs the copy at the head of the list to be the one that dies.
    ASSERT_EQ(Manager()->remoteProfiles().first().managerIdentifier, idPrimera);

    primera.Matar();
    const int oidas = segunda.Cuenta(QStringLiteral("RECIBIDO: "));
    // Three more announcements at the second station after the kill show that the server goes on
    // sending, not just that one message was already on its way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return segunda.Cuenta(QStringLiteral("RECIBIDO: ")) >= oidas + 3; }, 10000));
    // The passes start again from the first copy still there.
    const QStringList envios = Registro(Enviando);
    ASSERT_GE(envios.size(), 3);
    // With the dead copy still in the rotation, one of these last three sends could carry its
    // identifier.
    for (const QString& envio : envios.mid(envios.size() - 3))
        EXPECT_EQ(envio, Enviando + idSegunda);
    EXPECT_EQ(Manager()->remoteProfiles().size(), 1);
}

TEST_F(Descubrimiento, UnaCopiaQueArrancaTresSegundosDespuesSeEmpareja)
{
    Abrir(2, BotonEsclavo);
    // qWait keeps the event loop running, so this copy is searching on its own during the three
    // seconds.
    QTest::qWait(3000);
    Configurador(1, BotonServidor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit2()->text() == NombreLocal(); }, 10000));
    EXPECT_EQ(Registro(QStringLiteral("Paired")).size(), 1);
}

} // namespace
