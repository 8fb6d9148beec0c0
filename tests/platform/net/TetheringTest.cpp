/*
 * Runs tethering managers over loopback UDP ports, against each other and against a fake peer that
 * sends beacons and frames built by hand, and checks who pairs, what texts arrive and when a link
 * is closed. A Copia joins a manager to its profile and turns their signals into lists of strings.
 * The tests start a copy with autoConnect, wait until the remote profiles show the pairing, and
 * then send texts or raw bytes. The waits run the event loop, which is what lets the sockets of
 * both ends advance in one thread. The last test needs no sockets and gives datagrams straight to
 * the beacon decoder.
 */
#include "platform/net/NetError.h"
#include "platform/net/Tethering.h"
#include "platform/net/TetheringWire.h"
#include "support/FakeDescubrimiento.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace zant::net;
using zant::test::FakeTetheringPeer;
using zant::test::FreeUdpPorts;
using zant::test::LoopbackTethering;

namespace {

const QString Grupo = QStringLiteral("ZANTCaja6");
// Identifiers below and above every GUID the managers make ("{" and upper-case hex digits).
const QString Menor = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
const QString OtroMenor = QStringLiteral("{00000000-0000-0000-0000-000000000002}");

// A manager with its profile, accepting every text and keeping what it hears.
struct Copia
{
    // The copies of a test share one list of ports and differ by index; the copy with index 0
    // hears the beacons sent to puertos[0]. The lambdas below capture this, so a Copia must stay
    // at its address once built: the test that ends one early holds it by pointer.
    Copia(const QList<quint16>& puertos, int indice, const QString& grupo = Grupo)
        : manager(std::make_unique<TetheringManager>(nullptr, LoopbackTethering(puertos, indice)))
        , perfil(std::make_unique<TetheringProfile>(manager.get(), grupo))
    {
        QObject::connect(manager.get(), &TetheringManager::pairedFromLocal, manager.get(),
                         [this](const QString& id) { emparejados << QStringLiteral("local:") + id; });
        QObject::connect(manager.get(), &TetheringManager::pairedToRemote, manager.get(),
                         [this](const QString& id) { emparejados << QStringLiteral("remoto:") + id; });
        // The answer goes back through the pointer while the signal is being emitted, so this must
        // stay a direct connection. A refused name is still noted in ofrecidos, which lets a test
        // tell a refused text from one that was not offered.
        QObject::connect(perfil.get(), &TetheringProfile::acceptResource, perfil.get(),
                         [this](const QString& de, const QString& nombre, bool* aceptar) {
                             ofrecidos << de + u'|' + nombre;
                             *aceptar = nombre != QLatin1String("rechazado");
                         });
        QObject::connect(perfil.get(), &TetheringProfile::resourceReceived, perfil.get(),
                         [this](const QString& nombre, const QString& valor) { recibidos << nombre + u'=' + valor; });
    }

    QString id() const { return manager->identifier(); }
    qsizetype perfiles() const { return manager->remoteProfiles().size(); }

    // The profile is built with the manager's raw pointer, so the manager is declared first: it is
    // built before the profile and destroyed after it.
    std::unique_ptr<TetheringManager> manager;
    std::unique_ptr<TetheringProfile> perfil;
    QStringList emparejados, ofrecidos, recibidos;
};

// Runs the event loop while polling and returns as soon as the condition holds, or false after ten
// seconds. A plain sleep would not deliver the signals the conditions depend on.
bool Esperar(const std::function<bool()>& listo)
{
    return QTest::qWaitFor(listo, 10000);
}

TEST(Tethering, DosCopiasDeUnGrupoSeEmparejanUnaVezYSePasanTextos)
{
    const QList<quint16> puertos = FreeUdpPorts(2);
    Copia a(puertos, 0), b(puertos, 1);
    ASSERT_TRUE(a.manager->autoConnect());
    ASSERT_TRUE(b.manager->autoConnect());
    // Both ends are awaited because one may list its peer before the other does.
    ASSERT_TRUE(Esperar([&] { return a.perfiles() == 1 && b.perfiles() == 1; }));

    EXPECT_EQ(a.manager->remoteProfiles().first().managerIdentifier, b.id());
    EXPECT_EQ(a.manager->remoteProfiles().first().group, Grupo);
    EXPECT_EQ(b.manager->remoteProfiles().first().managerIdentifier, a.id());
    // The smaller identifier opened the one link.
    Copia& menor = a.id() < b.id() ? a : b;
    Copia& mayor = a.id() < b.id() ? b : a;
    // The whole list is compared, so a second pairing of the same two copies would also fail here.
    EXPECT_EQ(menor.emparejados, QStringList{QStringLiteral("local:") + mayor.id()});
    EXPECT_EQ(mayor.emparejados, QStringList{QStringLiteral("remoto:") + menor.id()});

    // The text to be refused goes first: once the second has arrived, the refusal has been decided
    // too, and recibidos can be checked without waiting for something that must not happen.
    a.perfil->sendString(a.manager->remoteProfiles().first(), QStringLiteral("rechazado"), QStringLiteral("x"));
    a.perfil->sendString(a.manager->remoteProfiles().first(), QStringLiteral("Enviando..."), QStringLiteral("\\\\CAJA1"));
    ASSERT_TRUE(Esperar([&] { return !b.recibidos.isEmpty(); }));
    EXPECT_EQ(b.recibidos, QStringList{QStringLiteral("Enviando...=\\\\CAJA1")});
    EXPECT_EQ(b.ofrecidos, (QStringList{a.id() + QStringLiteral("|rechazado"), a.id() + QStringLiteral("|Enviando...")}));
}

TEST(Tethering, OtroGrupoNoRecibeRespuestaNiSeEmpareja)
{
    const QList<quint16> puertos = FreeUdpPorts(1);
    Copia copia(puertos, 0);
    ASSERT_TRUE(copia.manager->autoConnect());
    FakeTetheringPeer par;

    // A copy answers the beacon of a smaller identifier of its group so that it opens the link;
    // the other group's beacon, heard first, gets no answer. Loopback delivers both at once.
    par.sendBeacon(puertos[0], QStringLiteral("OtroGrupo"), Menor);
    // This beacon also marks the end of the wait: its answer shows that the copy has been reading
    // datagrams, so silence about the earlier one means something.
    par.sendBeacon(puertos[0], Grupo, OtroMenor);
    QList<QNetworkDatagram> respuestas;
    ASSERT_TRUE(Esperar([&] {
        respuestas += par.takeDatagrams();
        return !respuestas.isEmpty();
    }));
    // One more turn of the event loop lets a second answer in, which would make the count below 2.
    QCoreApplication::processEvents();
    respuestas += par.takeDatagrams();
    ASSERT_EQ(respuestas.size(), 1);
    // The answer is itself a beacon and carries the port where the copy takes links.
    const quint16 enlace = zant::test::LinkPortOfBeacon(respuestas.first().data());
    ASSERT_NE(enlace, 0);

    QTcpSocket* ajeno = par.connectTo(enlace);
    // The group is checked again on the link: a greeting from another group gets the connection
    // closed, with no profile listed and no pairing signalled.
    ajeno->write(FakeTetheringPeer::hello(QStringLiteral("OtroGrupo"), Menor));
    ASSERT_TRUE(Esperar([&] { return ajeno->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(copia.perfiles(), 0);
    EXPECT_TRUE(copia.emparejados.isEmpty());

    // A new connection to the same port shows that refusing the stranger did not stop the copy
    // from taking links.
    QTcpSocket* propio = par.connectTo(enlace);
    propio->write(FakeTetheringPeer::hello(Grupo, OtroMenor));
    ASSERT_TRUE(Esperar([&] { return copia.perfiles() == 1 && propio->bytesAvailable() > 0; }));
    EXPECT_EQ(propio->readAll(), FakeTetheringPeer::hello(Grupo, copia.id()));
    // The peer opened this link, so the copy reports it as paired from the remote side.
    EXPECT_EQ(copia.emparejados, QStringList{QStringLiteral("remoto:") + OtroMenor});
}

TEST(Tethering, UnMarcoMayorDe64KiBCierraElEnlace)
{
    const QList<quint16> puertos = FreeUdpPorts(1);
    Copia copia(puertos, 0);
    ASSERT_TRUE(copia.manager->autoConnect());
    FakeTetheringPeer par;
    // The copy answers because Menor sorts below its own identifier; the fake peer must then open
    // the link itself.
    par.sendBeacon(puertos[0], Grupo, Menor);
    QList<QNetworkDatagram> respuestas;
    ASSERT_TRUE(Esperar([&] {
        respuestas += par.takeDatagrams();
        return !respuestas.isEmpty();
    }));
    QTcpSocket* enlace = par.connectTo(zant::test::LinkPortOfBeacon(respuestas.first().data()));
    enlace->write(FakeTetheringPeer::hello(Grupo, Menor));
    ASSERT_TRUE(Esperar([&] { return copia.perfiles() == 1; }));

    // The largest frame: kind, two lengths, the name and the text fill 64 KiB exactly.
    const QString nombre = QStringLiteral("Enviando...");
    // With the 11 characters of the name, one byte each, the text takes 65536 - 1 - 4 - 11 - 4 =
    // 65516 characters. One more would pass the limit.
    const QString texto(int(wire::MaxFramePayload - 1 - 4 - nombre.size() - 4), u'x');
    enlace->write(FakeTetheringPeer::namedText(nombre, texto));
    ASSERT_TRUE(Esperar([&] { return !copia.recibidos.isEmpty(); }));
    EXPECT_EQ(copia.recibidos.first().size(), nombre.size() + 1 + texto.size());

    // Just the header is sent, announcing one byte too many, so the copy has to close on the
    // announced length without waiting for the payload.
    enlace->write(FakeTetheringPeer::frameHeader(quint32(wire::MaxFramePayload + 1)));
    ASSERT_TRUE(Esperar([&] { return enlace->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(copia.perfiles(), 0);
}

TEST(Tethering, LosPerfilesVanEnOrdenDeEmparejamientoYEnviarAUnoQueSeFueFalla)
{
    const QList<quint16> puertos = FreeUdpPorts(3);
    Copia a(puertos, 0);
    auto b = std::make_unique<Copia>(puertos, 1);
    ASSERT_TRUE(a.manager->autoConnect());
    ASSERT_TRUE(b->manager->autoConnect());
    ASSERT_TRUE(Esperar([&] { return a.perfiles() == 1; }));
    // The third copy is created after the first two have paired, so the expected order comes from
    // the pairing and does not depend on how the identifiers sort.
    Copia c(puertos, 2);
    ASSERT_TRUE(c.manager->autoConnect());
    ASSERT_TRUE(Esperar([&] { return a.perfiles() == 2; }));
    // A copy of the list is kept because the manager's own list shrinks later, while the test
    // still needs the entry of the copy that ended.
    const QList<RemoteProfile> perfiles = a.manager->remoteProfiles();
    EXPECT_EQ(perfiles[0].managerIdentifier, b->id());
    EXPECT_EQ(perfiles[1].managerIdentifier, c.id());

    // The copy ends; whether or not its end has been heard yet, a text for it fails.
    b.reset();
    EXPECT_THROW(a.perfil->sendString(perfiles[0], QStringLiteral("Enviando..."), QStringLiteral("x")), NetError);
    ASSERT_TRUE(Esperar([&] { return a.perfiles() == 1; }));
    EXPECT_EQ(a.manager->remoteProfiles().first().managerIdentifier, c.id());
    // The entry taken earlier still reaches its copy, although that copy has moved from second to
    // first place in the manager's list.
    a.perfil->sendString(perfiles[1], QStringLiteral("Enviando..."), QStringLiteral("y"));
    ASSERT_TRUE(Esperar([&] { return !c.recibidos.isEmpty(); }));
    // An identifier that was never paired fails with the same error as one that has left.
    EXPECT_THROW(a.perfil->sendString({Menor, Grupo}, QStringLiteral("Enviando..."), QStringLiteral("x")), NetError);
}

TEST(Tethering, SoloUnFaroEnteroDeEstaVersionSeLee)
{
    const QByteArray bueno = FakeTetheringPeer::beacon(Grupo, Menor, 4000);
    const auto leido = wire::decodeBeacon(bueno);
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->group, Grupo);
    EXPECT_EQ(leido->identifier, Menor);
    EXPECT_EQ(leido->linkPort, 4000);

    // Except for the empty one, the bad datagrams differ from the good one in a single respect, so
    // a failure points at one check. Byte 0 belongs to the mark and byte 4 is the version.
    QByteArray otraMarca = bueno;
    otraMarca[0] = 'X';
    QByteArray otraVersion = bueno;
    otraVersion[4] = 2;
    const struct
    {
        const char* caso;
        QByteArray datagrama;
    } malos[] = {
        {"otra marca", otraMarca},
        {"otra versión", otraVersion},
        {"cortado", bueno.left(bueno.size() - 1)},
        {"con bytes de más", bueno + 'x'},
        {"sin puerto", FakeTetheringPeer::beacon(Grupo, Menor, 0)},
        {"sin identificador", FakeTetheringPeer::beacon(Grupo, QString(), 4000)},
        {"demasiado grande", FakeTetheringPeer::beacon(QString(2000, u'g'), Menor, 4000)},
        {"vacío", QByteArray()},
    };
    for (const auto& malo : malos)
        EXPECT_FALSE(wire::decodeBeacon(malo.datagrama)) << malo.caso;
}

} // namespace
