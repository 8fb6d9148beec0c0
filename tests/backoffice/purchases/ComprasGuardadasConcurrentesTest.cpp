// A workstation that dies while it parks a capture over a name: the name holds the old capture or
// the new one, whole, and no line is left without its capture.

#include "ComprasFixture.h"

#include "backoffice/purchases/CompraGuardada.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>

#include <random>

namespace zant::test {
namespace compras_guardadas_concurrentes_test {

constexpr int Interrupciones = 40;
const QString Nombre = QStringLiteral("Semana");

// Version `n` of the capture: n as its document and in every line, 3 lines when n is even, else 5.
backoffice::TCompraGuardada Version(int n)
{
    backoffice::TCompraGuardada c;
    c.Nombre = Nombre;
    c.Fecha = QDateTime::currentDateTime();
    c.Documento = QString::number(n);
    c.IVA = QStringLiteral("16");
    for (int i = 0; i < (n % 2 == 0 ? 3 : 5); ++i) {
        backoffice::TLineaGuardada l;
        l.Celdas.fill(QString::number(n));
        c.Lineas << l;
    }
    return c;
}

// The child: parks versions from argument 1 on, one line to the parent after each.
ZANT_CHILD_MODE(ParquearSinFin)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(2));
    tellParent("listo");
    for (int n = arguments.value(1).toInt();; ++n) {
        backoffice::GuardarCompraGuardada(Version(n));
        tellParent("guardada");
    }
}

class ComprasGuardadasConcurrentesTest : public ComprasFixture
{
};

TEST_F(ComprasGuardadasConcurrentesTest, UnaEstacionQueMuereDejaLaCapturaViejaOLaNuevaEntera)
{
    std::mt19937 azar(1964);
    int interrumpidas = 0;
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "ParquearSinFin", {carpeta.path(), QString::number(ronda * 100), servidorDePrueba()});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        ASSERT_TRUE(killAfterLines(hijo, 2 + int(azar() % 2), int(azar() % 20000)));
        interrumpidas += hijo.exitStatus() == QProcess::CrashExit ? 1 : 0;
        waitForOtherServerSessions();
        if (!testsOnServer()) {
            EXPECT_EQ(ValorPrincipal(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        }
        ASSERT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ComprasGuardadas")), 1);
        const int version = Entero(QStringLiteral("SELECT CAST(Documento AS INTEGER) FROM Tbl_App_ComprasGuardadas"));
        EXPECT_GE(version, ronda * 100);
        EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ComprasGuardadasDetalle AS D JOIN "
                                        "Tbl_App_ComprasGuardadas AS G ON G.Id = D.Saldo WHERE D.Precio5 = G.Documento")),
                  version % 2 == 0 ? 3 : 5);
        EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_ComprasGuardadasDetalle")), version % 2 == 0 ? 3 : 5);
    }
    EXPECT_GT(interrumpidas, 0);
}

} // namespace compras_guardadas_concurrentes_test
} // namespace zant::test
