// Physical counts stored by a workstation that dies at random moments: each count lands whole
// with its stock corrections or not at all, and no count number is taken twice.

#include "products/ProductosFixture.h"

#include "backoffice/inventory/GuardadoInventarioFisico.h"
#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>
#include <QThread>

#include <random>

namespace zant::test {
namespace inventario_concurrente_test {

// A child process stores large counts in a loop and the parent kills it after a random wait, round
// after round on the same database. After each kill the parent checks that every stored count is
// complete, that the counter is past the stored numbers and that stock and journal agree. Nothing
// is reset between rounds, so each check covers all counts stored so far. The child talks to the
// parent in lines of text, and the parent reads them to know when to start the wait.
constexpr int Lineas = 2000;
// This stock and the number of lines are written again as 1000000 and 2000 inside the SQL of the
// checks, so they have to change together.
constexpr int ExistenciaInicial = 1000000;
constexpr int Interrupciones = 100;

// The child: stores counts of every product, each one unit short, until it is killed; "guardado"
// to the parent after each.
ZANT_CHILD_MODE(GuardarConteos)
{
    // The arguments arrive in the order the parent passes them to startChild: the folder, then the
    // server.
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    backoffice::TInventarioFisico conteo;
    conteo.AjustarExistencias = true;
    // Each line counts 999999 against 1000000, a difference of -1. The same count is stored again
    // and again, and since the captured difference is what moves the stock, each whole count
    // lowers every product by exactly 1.
    for (int p = 1; p <= Lineas; ++p)
        conteo.Lineas << backoffice::TLineaInventario{p, {}, {}, QStringLiteral("Producto"), ExistenciaInicial - 1,
                                                      ExistenciaInicial, 2, QStringLiteral("Merma")};
    // Sent once the list is built, so that the parent's wait falls on the saving and not on the
    // preparation.
    tellParent("listo");
    // There is no way out of the loop on purpose; the parent's kill ends it.
    for (;;) {
        backoffice::GuardarInventarioFisico(conteo, 1);
        tellParent("guardado");
    }
}

class InventarioConcurrenteTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        if (IsSkipped())
            return;
        const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
        core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
            for (int p = 1; p <= Lineas; ++p)
                db::exec(cnn,
                         QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Existencia) VALUES (:id, 'Producto', :e)"),
                         {{QStringLiteral("id"), p}, {QStringLiteral("e"), ExistenciaInicial}});
        });
    }
    int Valor(const char* sql) { return ValorPrincipal(QString::fromUtf8(sql)).toInt(); }
};

TEST_F(InventarioConcurrenteTest, UnConteoInterrumpidoQuedaEnteroONadaYSuNumeroNoSeRepite)
{
    // The fixed seed repeats the same waits in every run, though the point a save has reached when
    // the kill comes still depends on the machine.
    std::mt19937 azar(2026);
    // A failure ends the rounds, because later ones would find the same damaged data and only
    // repeat it.
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "GuardarConteos", {carpeta.path(), servidorDePrueba()});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // Ready, and sometimes a count stored already: then a moment within the next one.
        const int lineas = 1 + int(azar() % 2);
        int leidas = 0;
        // One line is "listo" and a second is the first "guardado". The inner loop is needed
        // because one read may bring several lines; the outer one gives up if nothing arrives for
        // 10 seconds.
        while (leidas < lineas && hijo.waitForReadyRead(10000))
            while (leidas < lineas && hijo.canReadLine()) {
                hijo.readLine();
                ++leidas;
            }
        // Up to 0.3 seconds, in microseconds.
        QThread::usleep(azar() % 300000);
        hijo.kill();
        ASSERT_TRUE(hijo.waitForFinished(10000));
        // On a server, the session of the killed child can outlive its process, so the checks wait
        // for it to be gone.
        waitForOtherServerSessions();
        if (!testsOnServer()) {
            EXPECT_EQ(db::scalar(core::Conexion(core::CnnPrincipal), QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
        }
        // Every line has a difference, so a whole count has 2000 lines and also 2000 adjustments.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_SaldosInventarioFisico AS S "
                        "WHERE (SELECT COUNT(*) FROM tbl_app_kardexinventariofisico AS K WHERE K.Saldo = S.Id) <> 2000 "
                        "OR (SELECT COUNT(*) FROM tbl_app_kardexajustes AS A WHERE A.Saldo = S.Id) <> 2000"),
                  0)
            << "a count stored in part";
        // The check above starts from the documents and would miss lines whose document was never
        // stored; this one starts from the lines.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardexinventariofisico "
                        "WHERE Saldo NOT IN (SELECT Id FROM Tbl_App_SaldosInventarioFisico)"),
                  0);
        // The counter holds the next number to give. If it were equal to the highest stored one,
        // that number would be taken twice.
        EXPECT_GT(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 23"),
                  Valor("SELECT COALESCE(MAX(Id), 0) FROM Tbl_App_SaldosInventarioFisico"))
            << "the counter is past every stored number";
        // After 3 whole counts, for example, the journal of each product adds up to -3 and its
        // stock must be 999997.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_productos AS P WHERE P.Existencia <> 1000000 + "
                        "(SELECT COALESCE(SUM(A.Cantidad), 0) FROM tbl_app_kardexajustes AS A WHERE A.Codigo = P.Id)"),
                  0)
            << "the stock agrees with the journal";
    }
    // If no count were ever stored, all the checks above would pass on empty tables and prove
    // nothing.
    EXPECT_GT(Valor("SELECT COUNT(*) FROM Tbl_App_SaldosInventarioFisico"), 0) << "counts were stored before the kills";
}

} // namespace inventario_concurrente_test
} // namespace zant::test
