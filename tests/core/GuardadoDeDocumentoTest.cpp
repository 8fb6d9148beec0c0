// The save frame on both engines: a document that meets a passing refusal is written again whole
// and lands once; any other failure is not tried again and leaves with the step's message; a
// refusal of the shop's rules rolls everything back and reaches the guard as an information box.

#include "core/GuardadoDeDocumento.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "platform/ui/Guard.h"
#include "support/CommitFault.h"
#include "support/DialogScript.h"
#include "support/InstallationFixture.h"
#include "support/ServerProxy.h"

#include <QFile>
#include <QScopeGuard>
#include <QWidget>

#include <functional>
#include <stdexcept>

namespace zant::test {
namespace {

class GuardadoDeDocumentoTest : public InstallationFixture
{
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        if (IsSkipped())
            return;
        cnn = installation().openMain();
        db::exec(cnn, QStringLiteral("CREATE TABLE Prueba (Id INTEGER PRIMARY KEY, Valor INTEGER)"));
        db::exec(cnn, QStringLiteral("INSERT INTO Prueba (Id, Valor) VALUES (1, 0)"));
        otra = installation().open(QStringLiteral("otra"), installation().mainDatabase());
        guardado.Conexion = cnn;
        guardado.PausaMs = 1;
        guardado.Mensaje = [](const QString& paso, const QString& detalle) { return paso + u'|' + detalle; };
    }

    // The document: the header's total goes up by one and a line is added.
    void Escribir(core::TDocumentoAbierto& documento)
    {
        ++intentos;
        documento.Paso(QStringLiteral("encabezado"));
        db::exec(documento.Conexion(), QStringLiteral("UPDATE Prueba SET Valor = Valor + 1 WHERE Id = 1"));
        documento.Paso(QStringLiteral("renglon"));
        db::exec(documento.Conexion(), QStringLiteral("INSERT INTO Prueba (Id, Valor) VALUES (2, 0)"));
    }

    // Another workstation holds the database (until the document's second try lets it go): on
    // files it is reading, so the document's commit finds the file busy; on the server it holds
    // the header's row past the document's lock wait.
    void OtraEstacionDetieneLaBase()
    {
        db::exec(otra, QStringLiteral("BEGIN"));
        if (testsOnServer()) {
            db::exec(otra, QStringLiteral("UPDATE Prueba SET Valor = Valor WHERE Id = 1"));
            db::exec(cnn, QStringLiteral("SET lock_timeout = '50ms'"));
        } else {
            db::exec(otra, QStringLiteral("SELECT COUNT(*) FROM Prueba")).next();
            db::exec(cnn, QStringLiteral("PRAGMA busy_timeout=0"));
        }
    }

    int Valor() { return db::scalar(cnn, QStringLiteral("SELECT Valor FROM Prueba WHERE Id = 1")).toInt(); }
    int Renglones() { return db::scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Prueba")).toInt(); }

    QSqlDatabase cnn;
    QSqlDatabase otra; // another workstation on the same database
    core::TGuardado guardado;
    int intentos = 0;
};

// Another workstation holds the database for a moment.
TEST_F(GuardadoDeDocumentoTest, UnRechazoPasajeroRepiteElDocumentoEnteroYLoGuardaUnaVez)
{
    OtraEstacionDetieneLaBase();
    core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        if (intentos == 1)
            db::exec(otra, QStringLiteral("ROLLBACK"));
        Escribir(documento);
    });
    EXPECT_EQ(intentos, 2);
    EXPECT_EQ(Valor(), 1);
    EXPECT_EQ(Renglones(), 2);
}

// A database the document writes apart from its commit (the workstation's own file while the
// document is on the server): rolled back with every failed try, so that the document is tried
// again whole, and committed right after it. When that commit fails the document stays stored and
// says that the other database was not.
TEST_F(GuardadoDeDocumentoTest, UnaBaseAparteSeDeshaceConCadaIntentoYSeConfirmaDespues)
{
    const QString archivo = installation().sharedDir() + QStringLiteral("Estacion.mdb");
    QFile vacio(archivo);
    ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    const QString regla = db::buildConnectionRule(archivo, QString());
    const auto cerrar = qScopeGuard([&] {
        guardado.Aparte.clear();
        db::closeConnection(QStringLiteral("lector"));
        db::closeConnection(QStringLiteral("estacion"));
    });
    const QSqlDatabase estacion =
        db::openConnection(QStringLiteral("estacion"), regla, db::Placement::Workstation);
    db::exec(estacion,
             QStringLiteral("CREATE TABLE Local (Id INTEGER PRIMARY KEY, Valor INTEGER)"));
    db::exec(estacion, QStringLiteral("INSERT INTO Local (Id, Valor) VALUES (1, 0)"));
    const auto local = [&] {
        return db::scalar(estacion, QStringLiteral("SELECT Valor FROM Local")).toInt();
    };
    guardado.Aparte = {estacion};
    const auto escribir = [&](core::TDocumentoAbierto& documento) {
        if (intentos == 1)
            db::exec(otra, QStringLiteral("ROLLBACK"));
        Escribir(documento);
        db::exec(estacion, QStringLiteral("UPDATE Local SET Valor = Valor + 1"));
    };

    OtraEstacionDetieneLaBase();
    core::GuardarDocumento(guardado, escribir);
    EXPECT_EQ(intentos, 2);
    EXPECT_EQ(Valor(), 1);
    EXPECT_EQ(local(), 1);

    // Another program reads the workstation's file as it commits.
    const QSqlDatabase lector =
        db::openConnection(QStringLiteral("lector"), regla, db::Placement::Workstation);
    db::exec(lector, QStringLiteral("BEGIN"));
    db::exec(lector, QStringLiteral("SELECT COUNT(*) FROM Local")).next();
    db::exec(estacion, QStringLiteral("PRAGMA busy_timeout=0"));
    db::exec(cnn, QStringLiteral("DELETE FROM Prueba WHERE Id = 2"));
    intentos = 2;
    EXPECT_THROW(core::GuardarDocumento(guardado, escribir), core::EGuardadoIncompleto);
    db::exec(lector, QStringLiteral("ROLLBACK"));
    EXPECT_EQ(intentos, 3) << "a stored document is not written again";
    EXPECT_EQ(Valor(), 2);
    EXPECT_EQ(local(), 1);
}

// A failure that is no passing refusal: one try, nothing stored, and the guard of the handler
// shows what the document says of it.
TEST_F(GuardadoDeDocumentoTest, OtraFallaNoSeRepiteYLlegaAlGuardiaConSuMensaje)
{
    const struct
    {
        const char* que;
        std::function<void()> falla; // after the line is written
        ui::MessageKind caja;
        QString inicio; // of the box's text
        QString contiene;
    } casos[] = {
        {"a broken rule of the tables",
         [&] { db::exec(cnn, QStringLiteral("INSERT INTO Prueba (Id, Valor) VALUES (2, 0)")); }, ui::MessageKind::Error,
         QStringLiteral("renglon|"), QStringLiteral("ya existe un registro con ese mismo valor")},
        {"a step that is not the database's", [] { throw std::runtime_error("Posible error en existencias"); },
         ui::MessageKind::Error, QStringLiteral("renglon|Posible error en existencias"), {}},
        {"a refusal of the shop's rules",
         [] { throw text::Refusal(QStringLiteral("La cantidad de pago es mayor al adeudo del cliente")); },
         ui::MessageKind::Information, QStringLiteral("La cantidad de pago es mayor al adeudo del cliente"), {}},
    };
    QWidget ventana;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        intentos = 0;
        DialogScript guion;
        guion.expectMessageContaining(caso.inicio);
        ui::guard(&ventana, [&] {
            core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
                Escribir(documento);
                caso.falla();
            });
        });
        ASSERT_EQ(guion.shown().size(), 1u);
        EXPECT_EQ(guion.shown()[0].messageKind, caso.caja);
        EXPECT_TRUE(guion.shown()[0].text.startsWith(caso.inicio)) << guion.shown()[0].text.toStdString();
        EXPECT_TRUE(guion.shown()[0].text.contains(caso.contiene)) << guion.shown()[0].text.toStdString();
        EXPECT_EQ(intentos, 1);
        EXPECT_EQ(Valor(), 0);
        EXPECT_EQ(Renglones(), 1);
    }
}

// A connection lost under the document: opened again, and the document written again whole; when
// it cannot be opened the document's own message leaves as it is.
TEST_F(GuardadoDeDocumentoTest, UnaConexionPerdidaSeReabreYElDocumentoSeRepite)
{
    int reconexiones = 0;
    guardado.Reconectar = [&] {
        ++reconexiones;
        installation().openMain();
    };
    cnn.close();
    core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) { Escribir(documento); });
    EXPECT_EQ(reconexiones, 1);
    EXPECT_EQ(intentos, 1) << "the first try failed before its writes";
    EXPECT_EQ(Valor(), 1);

    guardado.Reconectar = [] { throw core::EDocumentoNoGuardado(QStringLiteral("No se pudo recuperar"), QString()); };
    cnn.close();
    try {
        core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) { Escribir(documento); });
        ADD_FAILURE() << "saved without a connection";
    } catch (const core::EDocumentoNoGuardado& e) {
        EXPECT_EQ(e.Mensaje(), QStringLiteral("No se pudo recuperar"));
    }
}

// Every document, with no reconnection of its own: the frame opens its connection again after
// a lost link (on the server a reset and a silent link inside its transaction, through the
// proxy; on files the connection closed) and the document lands once.
TEST_F(GuardadoDeDocumentoTest, ElMarcoReabreLaConexionDeCualquierDocumento)
{
    const ServerProxy::Fault fallas[] = {ServerProxy::Fault::Reset, ServerProxy::Fault::Silence};
    ServerProxy proxy({QString::fromLatin1(TestInstallation::mainConnection)});
    int guardados = 0;
    for (const ServerProxy::Fault falla : fallas) {
        SCOPED_TRACE(falla == ServerProxy::Fault::Reset ? "cortado" : "mudo");
        db::exec(cnn, QStringLiteral("DELETE FROM Prueba WHERE Id = 2"));
        if (proxy.active())
            proxy.strike(falla, ServerProxy::When::InsideNextTransaction);
        else
            cnn.close();
        try {
            core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) { Escribir(documento); });
            ++guardados;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        if (proxy.active()) {
            EXPECT_EQ(proxy.struck(), 1);
        }
        EXPECT_EQ(Valor(), guardados) << "stored once";
        EXPECT_EQ(Renglones(), 2);
    }
    EXPECT_EQ(guardados, 2);
}

// A commit whose answer is lost: the frame asks whether the save's key landed before it writes
// the document again or reports it. Landed: the save ends as stored, once. Not landed (on the
// server the link dropped before the commit; on files its I/O error rolled it back): written again
// with the same key once the connection is open again, or reported with nothing stored.
TEST_F(GuardadoDeDocumentoTest, UnaConfirmacionSinRespuestaSePreguntaPorLaClaveDelGuardado)
{
    db::exec(cnn, QStringLiteral("ALTER TABLE Prueba ADD COLUMN Clave TEXT"));
    guardado.Clave = core::TClaveDeGuardado{QStringLiteral("Prueba"), QStringLiteral("Clave")};
    guardado.Reconectar = [&] { installation().openMain(); };
    CommitFault falla({QString::fromLatin1(TestInstallation::mainConnection)});
    QStringList claves;
    const auto escribir = [&](core::TDocumentoAbierto& documento) {
        claves << documento.Clave();
        Escribir(documento);
        db::exec(documento.Conexion(), QStringLiteral("UPDATE Prueba SET Clave = :clave WHERE Id = 2"),
                 {{QStringLiteral("clave"), documento.Clave()}});
    };

    falla.armNextCommit(CommitFault::Outcome::Landed);
    EXPECT_NO_THROW(core::GuardarDocumento(guardado, escribir));
    EXPECT_TRUE(falla.fired());
    EXPECT_EQ(intentos, 1);
    EXPECT_EQ(Valor(), 1);
    EXPECT_EQ(Renglones(), 2);

    db::exec(cnn, QStringLiteral("DELETE FROM Prueba WHERE Id = 2"));
    intentos = 0;
    claves.clear();
    falla.armNextCommit(CommitFault::Outcome::Lost);
    if (testsOnServer()) {
        EXPECT_NO_THROW(core::GuardarDocumento(guardado, escribir));
        EXPECT_EQ(intentos, 2);
        ASSERT_EQ(claves.size(), 2);
        EXPECT_EQ(claves[0], claves[1]) << "one key for every try of the save";
        EXPECT_EQ(Valor(), 2);
    } else {
        EXPECT_THROW(core::GuardarDocumento(guardado, escribir), core::EDocumentoNoGuardado);
        EXPECT_EQ(intentos, 1);
        EXPECT_EQ(Valor(), 1);
    }
    EXPECT_TRUE(falla.fired());
}

// When the frame cannot ask whether a commit without answer landed (here its key's table is not
// there; on the server the lost link is not opened again either), it neither writes the document
// again nor says that nothing was stored.
TEST_F(GuardadoDeDocumentoTest, SinPoderPreguntarPorLaClaveDiceQueNoSabeSiSeGuardo)
{
    guardado.Clave = core::TClaveDeGuardado{QStringLiteral("NoExiste"), QStringLiteral("Clave")};
    CommitFault falla({QString::fromLatin1(TestInstallation::mainConnection)});
    falla.armNextCommit(CommitFault::Outcome::Landed);
    try {
        core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) { Escribir(documento); });
        ADD_FAILURE() << "the lost answer was taken for a stored document";
    } catch (const core::EDocumentoNoGuardado& e) {
        EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("No se pudo saber si se guardó"))) << e.Mensaje().toStdString();
    }
    EXPECT_TRUE(falla.fired());
    EXPECT_EQ(intentos, 1);
}

} // namespace
} // namespace zant::test
