// Payments of payables under a workstation that dies at any moment and under two that pay the
// same document at once: every balance stays its amount less its stored payments, and no document
// is paid beyond its balance.

#include "ProductosFixture.h"

#include "backoffice/finance/GuardadoCuentasxPagar.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "products/EntornoProductos.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>
#include <QSqlQuery>

#include <random>

namespace zant::test {
namespace {

using backoffice::GuardadoCuentasxPagar;
using backoffice::TPagoCuentaxPagar;

// Child processes act as workstations on the test's own data: the parent passes them the folder
// and the server, and each child mode opens an EstacionDePrueba with those two arguments before it
// pays. One test kills a single child in mid-work, round after round over the same documents; the
// other lets two children run to their end against document 1. Children report by lines on their
// output, which the parent uses to time the kill or to add up refusals. Revisar then compares the
// stored balances with the stored payments, so it has to run once the children are gone.
constexpr int Documentos = 20;
constexpr int InterrupcionesDePagos = 100;
constexpr int PagosPorEstacion = 200;
// Must stay below what both stations try to pay, 2 * 200 pesos, or nobody would be refused; and a
// whole number of pesos, since the expected counts divide it by 100.
constexpr int CentavosDelDocumento = 30000; // 300.00, paid a peso at a time

TPagoCuentaxPagar Pago(qint64 cuenta)
{
    return {cuenta, QDateTime::currentDateTime(), QStringLiteral("Proveedor")};
}

// The child: partial payments, total payments and cancellations on the documents in turn, one
// line to the parent after each.
ZANT_CHILD_MODE(PagarCuentasSinFin)
{
    const EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    // The seed comes from the parent, so each round draws its own sequence of documents and
    // operations.
    std::mt19937 azar(arguments.value(2).toUInt());
    for (;;) {
        // Gives 1 to 20, the ids that Documentos_ inserted.
        const qint64 cuenta = 1 + qint64(azar() % Documentos);
        const double saldo = db::scalar(products::ConexionPrincipal(), QStringLiteral("SELECT Saldo FROM TblCtrl_CuentasxPagar WHERE Id = :c"),
                                        {{QStringLiteral("c"), cuenta}})
                                 .toDouble();
        switch (azar() % 3) {
        case 0:
            // Below one centavo the modulus would be 0. A balance of 2.50 gives 250, so the
            // payment falls between 0.01 and 2.50; the cast truncates, which keeps the amount
            // within the balance.
            if (saldo >= 0.01)
                GuardadoCuentasxPagar::Abonar(Pago(cuenta), double(1 + azar() % qint64(saldo * 100)) / 100);
            break;
        case 1:
            // Skips documents already at 0, which would otherwise collect payments of 0.
            if (saldo > 0)
                GuardadoCuentasxPagar::PagarTotalmente(Pago(cuenta));
            break;
        default: {
            QList<qint64> pagos;
            {
                // The inner block destroys the query before CancelarPago writes on the connection.
                QSqlQuery q = db::exec(products::ConexionPrincipal(), QStringLiteral("SELECT Id FROM TblCtrl_KardexCuentasxPagar"));
                while (q.next())
                    pagos.append(q.value(0).toLongLong());
            }
            if (!pagos.isEmpty())
                GuardadoCuentasxPagar::CancelarPago(pagos[qsizetype(azar() % pagos.size())]);
        }
        }
        // Sent after the operation has returned, so a kill timed from this line tends to land in a
        // later one.
        tellParent("hecho");
    }
}

// A workstation paying a peso at a time on document 1; prints how many payments it was refused.
ZANT_CHILD_MODE(PagarUnDocumento)
{
    const EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    int rehusados = 0;
    for (int i = 0; i < PagosPorEstacion; ++i) {
        try {
            // Only a Refusal counts as a refused payment; another exception leaves the loop
            // instead of passing for one.
            GuardadoCuentasxPagar::Abonar(Pago(1), 1);
        } catch (const text::Refusal&) {
            ++rehusados;
        }
    }
    tellParent(QByteArray::number(rehusados).constData());
    return 0;
}

class CuentasxPagarConcurrentesTest : public ProductosFixture
{
protected:
    void Documentos_(int cuantos, double cantidad)
    {
        for (int c = 1; c <= cuantos; ++c)
            EnPrincipal(QStringLiteral("INSERT INTO TblCtrl_CuentasxPagar (Id, Proveedor, Documento, Cantidad, Saldo, Pagado) "
                                       "VALUES (:c, 1, :c, :s, :s, 0)"),
                        {{QStringLiteral("c"), c}, {QStringLiteral("s"), cantidad}});
    }

    // Every balance is its amount less its payments; a document is paid exactly when nothing is owed.
    void Revisar()
    {
        if (!testsOnServer()) {
            EXPECT_EQ(ValorPrincipal(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        }
        // Amount 1000 with payments of 400 needs a balance of 600: 600 - 1000 + 400 = 0. A balance
        // lowered without its payment row would give -400 and be counted. COALESCE matters for
        // documents with no payments, whose NULL sum would hide them from the count.
        EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_CuentasxPagar AS C WHERE ABS(C.Saldo - C.Cantidad + "
                                                "COALESCE((SELECT SUM(K.Cantidad) FROM TblCtrl_KardexCuentasxPagar AS K "
                                                "WHERE K.Cuenta = C.Id), 0)) > 0.00001"))
                      .toInt(),
                  0);
        // Counts both mismatches: marked paid while something is owed, and at 0 without the mark.
        EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_CuentasxPagar WHERE Saldo < 0 OR "
                                                "(Pagado <> 0) <> (ABS(Saldo) < 0.00001)"))
                      .toInt(),
                  0);
    }
};

TEST_F(CuentasxPagarConcurrentesTest, UnaEstacionQueMuereNuncaDejaUnSaldoSinSuPago)
{
    Documentos_(Documentos, 1000);
    std::mt19937 azar(166);
    // Data carries over from round to round, so the loop stops at the first failure rather than
    // report the same damage again.
    for (int ronda = 1; ronda <= InterrupcionesDePagos && !HasFailure(); ++ronda) {
        SCOPED_TRACE(ronda);
        QProcess hijo;
        startChild(hijo, "PagarCuentasSinFin", {carpeta.path(), servidorDePrueba(), QString::number(azar())});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        ASSERT_TRUE(killAfterLines(hijo, 1 + int(azar() % 3), int(azar() % 20000)));
        waitForOtherServerSessions();
        Revisar();
    }
    // With no payments at all Revisar would pass too, so this shows that the rounds did some work.
    EXPECT_GT(ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_KardexCuentasxPagar")).toInt(), 0) << "payments landed";
}

TEST_F(CuentasxPagarConcurrentesTest, DosEstacionesPaganElMismoDocumento)
{
    Documentos_(1, CentavosDelDocumento / 100.0);
    QProcess estaciones[2];
    // Both are started before either is waited for, so that their payments overlap.
    for (QProcess& estacion : estaciones) {
        startChild(estacion, "PagarUnDocumento", {carpeta.path(), servidorDePrueba()});
        ASSERT_TRUE(estacion.waitForStarted(10000));
    }
    int rehusados = 0;
    for (QProcess& estacion : estaciones) {
        ASSERT_TRUE(estacion.waitForFinished(240000));
        EXPECT_EQ(estacion.exitCode(), 0) << estacion.readAllStandardError().toStdString();
        rehusados += estacion.readAllStandardOutput().trimmed().split('\n').last().toInt();
    }
    // 400 attempts less the 300 pesos owed leave 100 refusals, however the two stations share
    // them.
    EXPECT_EQ(rehusados, 2 * PagosPorEstacion - CentavosDelDocumento / 100);
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_KardexCuentasxPagar")).toInt(), CentavosDelDocumento / 100);
    EXPECT_DOUBLE_EQ(ValorPrincipal(QStringLiteral("SELECT Saldo FROM TblCtrl_CuentasxPagar WHERE Id = 1")).toDouble(), 0);
    Revisar();
}

} // namespace
} // namespace zant::test
