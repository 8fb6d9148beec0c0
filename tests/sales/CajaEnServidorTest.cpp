// The till on a database server whose link fails, driven through the sales screen: a fault-
// injecting proxy stands between the code and the test server (a restart, a reset, a silent
// link, a COMMIT whose answer is lost). Every sale is stored once and the cashier is told what
// became of it; an approved card charge is never lost. Only in a run on the server.

#include "CobroFixture.h"

#include "platform/db/Query.h"
#include "platform/db/Reconnect.h"
#include "sales/DiarioDeCobros.h"
#include "sales/TarjetasDelPanel.h"
#include "support/ChildProcess.h"
#include "support/ServerProxy.h"
#include "support/TestEngine.h"
#include "platform/db/SchemaRunner.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QPushButton>
#include <QThread>

namespace {

using zant::test::ServerProxy;

class CajaEnServidorTest : public CobroConTerminalTest
{
protected:
    void SetUp() override
    {
        CobroConTerminalTest::SetUp();
        if (IsSkipped())
            return;
        if (!zant::test::testsOnServer())
            GTEST_SKIP() << "the proxy stands before the database server";
        proxy = std::make_unique<ServerProxy>();
    }

    // A workstation of a networked shop: its settings (and its card journal) in a file of its own.
    void AbrirEstacion() override
    {
        const QString archivo = carpeta.filePath(QStringLiteral("Estacion.mdb"));
        db::createDatabaseFile(archivo, {QStringLiteral(ZANT_SOURCE_DIR "/db/main.sql")}, db::Placement::Workstation);
        db::openConnection(QLatin1String(core::CnnEstacion), db::buildConnectionRule(archivo, QString()),
                           db::Placement::Workstation);
    }

    void TearDown() override
    {
        proxy.reset();
        CobroConTerminalTest::TearDown();
    }

    // The sale on the panel paid in cash, and "Cobrar".
    static void CobrarEnEfectivo(TFrmVentas& v)
    {
        Teclear(v, QStringLiteral("146.16e"));
        Control<QPushButton>(v, "Button25")->click();
    }

    void EsperarAlServidor()
    {
        for (int i = 0; i < 200 && proxy->refusing(); ++i)
            QTest::qWait(100);
        ASSERT_FALSE(proxy->refusing());
    }

    int Renglones() { return ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardex").toInt(); }
    int CobrosPendientes() { return ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_CobrosTarjetaPendientes").toInt(); }
    static int Anotados()
    {
        return db::scalar(core::Conexion(core::CnnEstacion), QStringLiteral("SELECT COUNT(*) FROM Tbl_App_DiarioCobrosTarjeta"))
            .toInt();
    }

    std::unique_ptr<ServerProxy> proxy;
};

struct TFallaDelEnlace
{
    const char* nombre;
    ServerProxy::Fault falla;
    ServerProxy::When cuando;
    int rechazoMs; // new links refused that long after the fault
};

// A restart between two sales and during one, a reset and a silent link during the save: the
// screen opens its connections again (the reads before the save too), the sale is stored once,
// nothing is shown, and the screen goes on to the next sale.
TEST_F(CajaEnServidorTest, LaCajaSeRecuperaDeUnServidorQueReiniciaODeUnEnlaceQueFalla)
{
    const TFallaDelEnlace casos[] = {
        {"reinicio entre dos ventas", ServerProxy::Fault::Reset, ServerProxy::When::Now, 1500},
        {"reinicio durante la venta", ServerProxy::Fault::Reset, ServerProxy::When::InsideNextTransaction, 1500},
        {"enlace cortado en la venta", ServerProxy::Fault::Reset, ServerProxy::When::InsideNextTransaction, 0},
        {"enlace mudo en la venta", ServerProxy::Fault::Silence, ServerProxy::When::InsideNextTransaction, 0},
    };
    int intentadas = 0;
    for (const TFallaDelEnlace& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        auto v = VentaEnElPanel();
        proxy->strike(caso.falla, caso.cuando, caso.rechazoMs);
        CobrarEnEfectivo(*v);
        ++intentadas;
        EXPECT_EQ(proxy->struck(), 1);
        EXPECT_EQ(guion->shownTexts(), QStringList()) << "a stored sale is reported as stored";
        EXPECT_EQ(Notas(), intentadas) << "stored once";
        EXPECT_EQ(Renglones(), 2 * intentadas);
        EXPECT_EQ(v->Venta().Lineas(), 0) << "the screen went on to the next sale";
        EXPECT_TRUE(v->close());
        EsperarAlServidor();
    }
}

struct TConfirmacionPerdida
{
    const char* nombre;
    ServerProxy::Fault falla; // AnswerLost: the commit landed; Reset: it never reached the server
    bool pausasDeLaPantalla;  // the screen's own pauses between attempts, else none
    int rechazoMs;
    bool incierto; // the cashier is told the outcome is unknown, and the sale stays
};

// The COMMIT's answer is lost and the server stays unreachable a while. While the screen can
// still reach it within its attempts (12 s away) the sale is reported stored, once. When it
// cannot, the cashier is told the outcome is unknown and the sale stays on the screen; "Cobrar"
// once the server answers reports it stored when it landed, and stores it once when it did not.
TEST_F(CajaEnServidorTest, UnaConfirmacionSinRespuestaNoHaceCobrarDosVeces)
{
    const TConfirmacionPerdida casos[] = {
        {"guardada, servidor de vuelta en 12 s", ServerProxy::Fault::AnswerLost, true, 12000, false},
        {"guardada, servidor inalcanzable", ServerProxy::Fault::AnswerLost, false, 2000, true},
        {"no guardada, servidor inalcanzable", ServerProxy::Fault::Reset, false, 2000, true},
    };
    int intentadas = 0;
    for (const TConfirmacionPerdida& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        auto v = VentaEnElPanel();
        if (!caso.pausasDeLaPantalla)
            v->PausaDeReconexion = [](int) {};
        const int antes = Notas();
        proxy->strike(caso.falla, ServerProxy::When::AtNextCommit, caso.rechazoMs);
        if (caso.incierto)
            guion->expectMessageContaining(QStringLiteral("No se pudo saber si se guardó"));
        CobrarEnEfectivo(*v);
        ++intentadas;
        EXPECT_EQ(proxy->struck(), 1);
        EXPECT_EQ(guion->pending(), 0);
        if (caso.incierto) {
            EXPECT_EQ(Notas(), antes + (caso.falla == ServerProxy::Fault::AnswerLost ? 1 : 0));
            EXPECT_EQ(v->Venta().Lineas(), 2) << "the sale stays on the screen";
            EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isVisibleTo(v.get()));
            EsperarAlServidor();
            Control<QPushButton>(*v, "Button25")->click();
            EXPECT_EQ(guion->shownTexts().size(), 1) << "nothing more is shown";
        } else {
            EXPECT_EQ(guion->shownTexts(), QStringList());
        }
        EXPECT_EQ(Notas(), intentadas) << "stored once";
        EXPECT_EQ(Renglones(), 2 * intentadas);
        EXPECT_EQ(v->Venta().Lineas(), 0) << "reported stored: the screen went on";
        guion.reset(); // the script it stands for goes first
        guion = std::make_unique<DialogScript>();
        EXPECT_TRUE(v->close());
        EsperarAlServidor();
    }
}

// A card charge approved and then the server lost: the charge is in the workstation's journal
// at once, the failed save and the closed screen lose nothing, and the next sales screen, with
// the server back, passes it on as a pending charge and tells the cashier.
TEST_F(CajaEnServidorTest, UnCobroAprobadoNoSePierdeAunqueSePierdaElServidor)
{
    auto v = VentaConTerminal();
    v->PausaDeReconexion = [](int) {};
    db::setDefaultReopenPause([](int) {});
    const auto pausaDeSiempre = qScopeGuard([] { db::setDefaultReopenPause({}); });
    Control<QPushButton>(*v, "Button31")->click();
    ASSERT_EQ(Lista(*v), QStringList{QStringLiteral("Tarjeta Débito $146.16")});
    const QString referencia = Control<QTreeWidget>(*v, "LstPagos")->topLevelItem(0)->text(3);
    EXPECT_EQ(Anotados(), 1) << "journalled the moment it was approved";

    proxy->refuseFor(600000);
    guion->expectMessage(); // the database's failure, whichever read or write met it first
    Control<QPushButton>(*v, "Button25")->click();
    EXPECT_EQ(guion->pending(), 0);
    EXPECT_EQ(v->Venta().Lineas(), 2);
    // The screen closes all the same, though the right to close with lines cannot be read; the
    // journal keeps the charge.
    guion.reset(); // the script it stands for goes first
    guion = std::make_unique<DialogScript>();
    guion->expectMessage();
    guion->expectMessage(QStringLiteral("Tienes productos capturados, estas seguro de querer cerrar la ventana?"))
        .answer(DialogResult::Yes);
    EXPECT_TRUE(v->close());
    EXPECT_EQ(guion->pending(), 0);
    v.reset();
    EXPECT_EQ(Anotados(), 1);

    proxy->refuseFor(0);
    EsperarAlServidor();
    EXPECT_EQ(Notas(), 0);
    EXPECT_EQ(CobrosPendientes(), 0);
    guion.reset(); // the script it stands for goes first
    guion = std::make_unique<DialogScript>();
    guion->expectMessageContaining(QStringLiteral("$146.16 (referencia ") + referencia + QStringLiteral(")"));
    auto siguiente = std::make_unique<TFrmVentas>();
    EXPECT_EQ(guion->pending(), 0);
    EXPECT_EQ(ValorPrincipal("SELECT Medio || '|' || Referencia || '|' || Importe FROM Tbl_App_CobrosTarjetaPendientes").toString(),
              QStringLiteral("Terminal|") + referencia + QStringLiteral("|146.16"));
    EXPECT_EQ(CobrosPendientes(), 1);
    EXPECT_EQ(Anotados(), 0);
}

// The child: a card charge approved on the panel's card buttons, and then it waits for the save
// it never reaches.
ZANT_CHILD_MODE(AprobarCobroSinGuardar)
{
    zant::test::EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    db::openConnection(QLatin1String(core::CnnEstacion), db::buildConnectionRule(arguments.value(2), QString()),
                       db::Placement::Workstation);
    TTarjetasDelPanel tarjetas(nullptr, [] { return QStringLiteral("venta-del-hijo"); });
    tarjetas.Cobro().setPasoConector(50, 100);
    if (!tarjetas.Cobrar(TMetodoPago::ZTTarjetaDebito, 146.16))
        return 1;
    zant::test::tellParent("aprobado");
    for (;;)
        QThread::msleep(100);
}

// Killed between the approval and the save: the next sales screen finds the charge and passes
// it on, once.
TEST_F(CajaEnServidorTest, UnaCajaMatadaTrasLaAprobacionDejaElCobroRegistrado)
{
    proxy.reset(); // the child reaches the server directly
    QProcess hijo;
    zant::test::startChild(hijo, "AprobarCobroSinGuardar",
                           {carpeta.path(), servidorDePrueba(), db::dataSource(QLatin1String(core::CnnEstacion))});
    ASSERT_TRUE(zant::test::killAfterLines(hijo, 1, 0)) << hijo.readAllStandardError().toStdString();
    ASSERT_EQ(Anotados(), 1);
    const QString referencia =
        db::scalar(core::Conexion(core::CnnEstacion), QStringLiteral("SELECT Referencia FROM Tbl_App_DiarioCobrosTarjeta"))
            .toString();
    guion->expectMessageContaining(QStringLiteral("(referencia ") + referencia + QStringLiteral(")"));
    auto siguiente = std::make_unique<TFrmVentas>();
    EXPECT_EQ(guion->pending(), 0);
    EXPECT_EQ(CobrosPendientes(), 1);
    EXPECT_EQ(Anotados(), 0);
    siguiente.reset();
    auto otra = std::make_unique<TFrmVentas>();
    EXPECT_EQ(guion->shownTexts().size(), 1) << "passed on once";
    EXPECT_EQ(CobrosPendientes(), 1);
}

} // namespace
