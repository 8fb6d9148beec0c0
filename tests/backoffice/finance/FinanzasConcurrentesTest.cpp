// The balance rules under a workstation that dies at any moment and under several that write at
// once: every balance stays its start plus the sum of its stored movements, and the last snapshot
// of each account and liability is its balance as it stands.

#include "ProductosFixture.h"

#include "backoffice/finance/GuardadoFinanzas.h"
#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "products/EntornoProductos.h"
#include "products/MovimientoBancario.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>
#include <QSqlQuery>
#include <QThread>

#include <random>

namespace zant::test {
namespace {

constexpr int Cuentas = 3;
constexpr int Pasivos = 2;
constexpr double SaldoInicial = 1000;
constexpr int Interrupciones = 100;
constexpr int EscriturasPorEstacion = 300;

QList<qint64> Ids(const char* sql)
{
    QSqlQuery q = db::exec(products::ConexionPrincipal(), QString::fromLatin1(sql));
    QList<qint64> ids;
    while (q.next())
        ids.append(q.value(0).toLongLong());
    return ids;
}

// The child: bank and liability movements added, changed and deleted in turn, one line to the
// parent after each.
ZANT_CHILD_MODE(MoverFinanzasSinFin)
{
    const EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    std::mt19937 azar(arguments.value(2).toUInt());
    for (;;) {
        const int cuenta = 1 + int(azar() % Cuentas);
        const double cantidad = double(1 + azar() % 50000) / 100;
        const bool retiro = azar() % 2;
        const products::TMovimientoBancario banco{cuenta, retiro ? products::ZTRetiroBancario : products::ZTDepositoBancario,
                                                  retiro ? -cantidad : cantidad, QStringLiteral("Movimiento"),
                                                  QDateTime::currentDateTime(), 0};
        const QList<qint64> bancos = Ids("SELECT Id FROM tbl_app_bancos");
        switch (azar() % 3) {
        case 0:
            backoffice::GuardarMovimientoDeBanco(0, banco);
            break;
        case 1:
            if (!bancos.isEmpty())
                backoffice::GuardarMovimientoDeBanco(bancos[azar() % bancos.size()], banco);
            break;
        default:
            if (!bancos.isEmpty())
                backoffice::BorrarMovimientoDeBanco(bancos[azar() % bancos.size()]);
        }
        const products::TMovimientoPasivo pasivo{1 + int(azar() % Pasivos),
                                                 azar() % 2 ? products::TTipoMovimientoPasivo::Aumento
                                                            : products::TTipoMovimientoPasivo::Pago,
                                                 cantidad, QDateTime::currentDateTime()};
        const QList<qint64> movimientos = Ids("SELECT Id FROM Tbl_App_MovimientosPasivos");
        switch (azar() % 3) {
        case 0:
            backoffice::GuardarMovimientoDePasivo(0, pasivo);
            break;
        case 1:
            if (!movimientos.isEmpty())
                backoffice::GuardarMovimientoDePasivo(movimientos[azar() % movimientos.size()], pasivo);
            break;
        default:
            if (!movimientos.isEmpty())
                backoffice::BorrarMovimientoDePasivo(movimientos[azar() % movimientos.size()]);
        }
        tellParent("hecho");
    }
}

// A workstation of its kind writing deposits on account 1: the finance dialog's save, or a
// document of its own that books the deposit by the same rule inside it, as the sale's and the
// credit payment's saves do.
ZANT_CHILD_MODE(DepositarEnUnaCuenta)
{
    const EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    const bool dialogo = arguments.value(2) == QLatin1String("dialogo");
    for (int i = 0; i < EscriturasPorEstacion; ++i) {
        const products::TMovimientoBancario deposito{1, products::ZTDepositoBancario, 10.25, arguments.value(2),
                                                     QDateTime::currentDateTime(), 0};
        if (dialogo) {
            backoffice::GuardarMovimientoDeBanco(0, deposito);
        } else {
            core::TGuardado guardado{products::ConexionPrincipal()};
            core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
                products::RegistrarMovimientoBancario(documento.Conexion(), deposito, QDateTime::currentDateTime());
            });
        }
    }
    return 0;
}

class FinanzasConcurrentesTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        for (int c = 1; c <= Cuentas; ++c)
            EnPrincipal(QStringLiteral("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Cuenta, Saldo) VALUES (:c, 'Banco', :c, :s)"),
                        {{QStringLiteral("c"), c}, {QStringLiteral("s"), SaldoInicial}});
        for (int p = 1; p <= Pasivos; ++p)
            EnPrincipal(QStringLiteral("INSERT INTO tbl_app_pasivos (Id, Nombre, Cantidad, Saldo) VALUES (:p, 'Deuda', :s, :s)"),
                        {{QStringLiteral("p"), p}, {QStringLiteral("s"), SaldoInicial}});
    }

    // Balances agree with the stored movements, and the last snapshot with the balances.
    void Revisar()
    {
        if (!testsOnServer()) {
            EXPECT_EQ(ValorPrincipal(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        }
        const struct
        {
            const char* saldos;
            const char* foto;
        } consultas[] = {
            {"SELECT COUNT(*) FROM tbl_app_cuentasbancos AS C WHERE ABS(C.Saldo - 1000 - COALESCE((SELECT SUM(B.Cantidad) "
             "FROM tbl_app_bancos AS B WHERE B.Cuenta = C.Id), 0)) > 0.00001",
             "SELECT COUNT(*) FROM tbl_app_cuentasbancos AS C WHERE (SELECT H.saldo FROM tbl_hist_bancos AS H WHERE "
             "H.cuenta = C.Id ORDER BY H.Id DESC LIMIT 1) <> C.Saldo"},
            {"SELECT COUNT(*) FROM tbl_app_pasivos AS P WHERE P.Cantidad <> 1000 OR ABS(P.Saldo - P.Cantidad + "
             "COALESCE((SELECT SUM(M.Cantidad) FROM Tbl_App_MovimientosPasivos AS M WHERE M.Pasivo = P.Id), 0)) > 0.00001",
             "SELECT COUNT(*) FROM tbl_app_pasivos AS P WHERE (SELECT H.Saldo FROM tbl_hist_pasivos AS H WHERE "
             "H.Pasivo = P.Id ORDER BY H.Id DESC LIMIT 1) <> P.Saldo"},
        };
        for (const auto& consulta : consultas) {
            EXPECT_EQ(ValorPrincipal(QString::fromLatin1(consulta.saldos)).toInt(), 0) << consulta.saldos;
            EXPECT_EQ(ValorPrincipal(QString::fromLatin1(consulta.foto)).toInt(), 0) << consulta.foto;
        }
        // Every snapshot whole: one row per account (liability), never a part of one.
        EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM tbl_hist_bancos")).toInt() % Cuentas, 0);
        EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM tbl_hist_pasivos")).toInt() % Pasivos, 0);
    }
};

TEST_F(FinanzasConcurrentesTest, UnaEstacionQueMuereNuncaDejaUnSaldoSinSuMovimiento)
{
    std::mt19937 azar(63);
    int hechos = 0;
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(ronda);
        QProcess hijo;
        startChild(hijo, "MoverFinanzasSinFin", {carpeta.path(), servidorDePrueba(), QString::number(azar())});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        ASSERT_TRUE(killAfterLines(hijo, 1 + int(azar() % 3), int(azar() % 20000)));
        waitForOtherServerSessions();
        Revisar();
        hechos = ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM tbl_hist_bancos")).toInt() / Cuentas;
    }
    EXPECT_GT(hechos, Interrupciones / 2) << "work landed in most rounds";
}

TEST_F(FinanzasConcurrentesTest, TresEstacionesDepositanEnUnaCuenta)
{
    QProcess estaciones[3];
    const char* tipos[3] = {"dialogo", "venta", "credito"};
    for (int i = 0; i < 3; ++i) {
        startChild(estaciones[i], "DepositarEnUnaCuenta", {carpeta.path(), servidorDePrueba(), QString::fromLatin1(tipos[i])});
        ASSERT_TRUE(estaciones[i].waitForStarted(10000));
    }
    for (QProcess& estacion : estaciones) {
        ASSERT_TRUE(estacion.waitForFinished(240000));
        EXPECT_EQ(estacion.exitCode(), 0) << estacion.readAllStandardError().toStdString();
    }
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM tbl_app_bancos")).toInt(), 3 * EscriturasPorEstacion);
    EXPECT_DOUBLE_EQ(ValorPrincipal(QStringLiteral("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = 1")).toDouble(),
                     SaldoInicial + 3 * EscriturasPorEstacion * 10.25);
    Revisar();
}

} // namespace
} // namespace zant::test
