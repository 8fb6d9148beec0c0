// The balance rules under a workstation that dies at any moment and under several that write at
// once: every balance stays its start plus the sum of its stored movements, and the last snapshot
// of each account and liability is its balance as it stands.

#include "ProductosFixture.h"

#include "backoffice/finance/GuardadoFinanzas.h"
#include "core/Conexiones.h"
#include "credit/GuardadoCredito.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "products/EntornoProductos.h"
#include "products/MovimientoBancario.h"
#include "sales/GuardadoVenta.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>
#include <QSqlQuery>
#include <QThread>

#include <cstdio>
#include <random>

namespace zant::test {
namespace {

// Checks that the finance and sales saves keep stored balances, movements and snapshots in
// agreement while child processes write to the same database. One child mode writes in an endless
// loop until it is killed; the other makes a fixed count of deposits and reports how it went by
// its exit code. The fixture must seed accounts and liabilities before a child starts, because the
// children draw ids from 1 up to these constants. The parent then reads the database back through
// Revisar, after each kill or once the depositors have exited.
constexpr int Cuentas = 3;
constexpr int Pasivos = 2;
// The queries in Revisar carry this 1000 as a literal, so the two must change together.
constexpr double SaldoInicial = 1000;
constexpr int Interrupciones = 100;
// Three stations make 900 deposits of 10.25, which is 9225 on account 1.
constexpr int EscriturasPorEstacion = 300;

// Reads the first column of each row. An empty table gives an empty list, which callers must test
// before they take a remainder by its size.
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
    // The seed comes from the parent, so each round's child draws a different sequence.
    std::mt19937 azar(arguments.value(2).toUInt());
    for (;;) {
        const int cuenta = 1 + int(azar() % Cuentas);
        // From 0.01 to 500.00 and never zero: a draw of 249 gives 250 / 100 = 2.50.
        const double cantidad = double(1 + azar() % 50000) / 100;
        const bool retiro = azar() % 2;
        // A withdrawal goes in with its amount already negative, so Revisar can add the plain sum
        // of the rows to the starting balance.
        const products::TMovimientoBancario banco{cuenta, retiro ? products::ZTRetiroBancario : products::ZTDepositoBancario,
                                                  retiro ? -cantidad : cantidad, QStringLiteral("Movimiento"),
                                                  QDateTime::currentDateTime(), 0};
        // Read again on each pass, because the pass before may have added or deleted a row.
        const QList<qint64> bancos = Ids("SELECT Id FROM tbl_app_bancos");
        // A change writes the freshly drawn account over the old one, so it can move a movement
        // between accounts and touch two balances. With no rows yet, change and delete do nothing.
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
        // The amount is positive for both kinds, unlike the bank movement above; the kind alone
        // tells the save which way the balance goes. A braced list is evaluated left to right, so
        // the draws keep a fixed order.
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
        // Sent after both writes have returned, so a line means one whole pass is done. A kill
        // after it lands somewhere in a later pass.
        tellParent("hecho");
    }
}

// 10.25 is exact in binary, so 900 additions gather no rounding error and the parent can compare
// the final balances as doubles. The parent's count query repeats the figure as a literal.
constexpr double Deposito = 10.25;
constexpr int ClienteConCredito = 15;

// A workstation of its kind writing deposits on account 1 through its own save: the finance
// dialog's bank movement, a sale paid by transfer into the account, or a credit payment deposited
// in it. Each books the deposit and the snapshot by the one bank rule, inside its own document.
ZANT_CHILD_MODE(DepositarEnUnaCuenta)
{
    const EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    // Chooses the save to use and, for the dialog, is also the concept written to the row, by
    // which the parent finds those deposits.
    const QString tipo = arguments.value(2);
    const sales::GuardadoVenta venta(1);
    const credit::GuardadoCredito credito(1, QStringLiteral("CAJA1"));
    for (int i = 0; i < EscriturasPorEstacion; ++i) {
        try {
            if (tipo == QLatin1String("dialogo")) {
                backoffice::GuardarMovimientoDeBanco(0, {1, products::ZTDepositoBancario, Deposito, tipo,
                                                         QDateTime::currentDateTime(), 0});
            } else if (tipo == QLatin1String("venta")) {
                // The line, the total and the transfer all carry the same amount, so the payment
                // covers the sale exactly.
                sales::TVenta v;
                v.Lineas = {{QStringLiteral("1"), QStringLiteral("Producto 1"), 1, Deposito, 0, 0}};
                v.Total = Deposito;
                v.Pagos = {{sales::TMetodoPago::ZTTransferencia, QString::number(Deposito), {}}};
                v.CuentaBanco = 1;
                venta.Guardar(v);
            } else {
                // Whatever is neither "dialogo" nor "venta" ends here, so a mistyped kind would
                // run as a credit payment.
                credit::TAbono abono;
                abono.Cliente = ClienteConCredito;
                abono.Cantidad = Deposito;
                abono.Datos.Tipo = credit::TTipoPagoCredito::Transferencia;
                abono.Datos.Fecha = QDateTime::currentDateTime();
                abono.Datos.CuentaBanco = 1;
                credito.Abonar(abono);
            }
        } catch (const text::Refusal& e) {
            // The first failure ends the child. The parent shows this text beside the exit code,
            // where 2 is a refusal and 3 a database error.
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 2;
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 3;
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
        // A skip in the base SetUp returns only from that function, so without this check the
        // inserts would still run.
        if (IsSkipped())
            return;
        for (int c = 1; c <= Cuentas; ++c)
            EnPrincipal(QStringLiteral("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Cuenta, Saldo) VALUES (:c, 'Banco', :c, :s)"),
                        {{QStringLiteral("c"), c}, {QStringLiteral("s"), SaldoInicial}});
        // Cantidad and Saldo start equal. Revisar requires Cantidad to stay at 1000, since
        // movements may change only Saldo.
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
        // Each query counts the rows that break a rule, so 0 passes. Bank sums are added and
        // liability sums subtracted: a payment of 200 leaves 800 - 1000 + 200 = 0. The tolerance
        // absorbs rounding in the sums, while snapshots must match exactly. An account with no
        // snapshot yet compares with NULL and is not counted.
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

// The database is kept between rounds, so each check also covers what earlier kills left behind.
TEST_F(FinanzasConcurrentesTest, UnaEstacionQueMuereNuncaDejaUnSaldoSinSuMovimiento)
{
    std::mt19937 azar(63);
    int hechos = 0;
    // Stops at the first failing round, so that later children do not write over the state that
    // failed.
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(ronda);
        QProcess hijo;
        startChild(hijo, "MoverFinanzasSinFin", {carpeta.path(), servidorDePrueba(), QString::number(azar())});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        ASSERT_TRUE(killAfterLines(hijo, 1 + int(azar() % 3), int(azar() % 20000)));
        // Must come before Revisar: a server may still be ending the killed child's session and
        // undoing its open transaction.
        waitForOtherServerSessions();
        Revisar();
        // A snapshot has one row per account, so 600 rows mean 200 bank writes. The figure is a
        // running total, not this round's share.
        hechos = ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM tbl_hist_bancos")).toInt() / Cuentas;
    }
    // Without this bar, children that died before writing anything would pass every round.
    EXPECT_GT(hechos, Interrupciones / 2) << "work landed in most rounds";
}

TEST_F(FinanzasConcurrentesTest, TresEstacionesDepositanEnUnaCuenta)
{
    // The stock is far above the 300 units the sales station takes, so no sale can run short.
    Producto(1, {{"Nombre", QStringLiteral("Producto 1")}, {"Existencia", 1000000}, {"Grabable", 0}});
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_clientes (Id, Nombre, Credito, LimiteCredito) VALUES (:c, 'Ferretería López', 1, 100000)"),
                {{QStringLiteral("c"), ClienteConCredito}});
    // The debt of 50000 is larger than the 3075 paid in, so it stays open to the last payment.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_credito (Id, Cliente, Documento, Cantidad, saldo, Fecha, FechaVencimiento, "
                               "Pagado, Status, Usuario, Corte) VALUES (1, :c, 101, 50000, 50000, '2024-03-01 00:00:00', "
                               "'2024-04-01 00:00:00', 0, 'Sin Pago', 1, 0)"),
                {{QStringLiteral("c"), ClienteConCredito}});
    QProcess estaciones[3];
    const char* tipos[3] = {"dialogo", "venta", "credito"};
    // All three are started before the first wait, so that their writes overlap.
    for (int i = 0; i < 3; ++i) {
        startChild(estaciones[i], "DepositarEnUnaCuenta", {carpeta.path(), servidorDePrueba(), QString::fromLatin1(tipos[i])});
        ASSERT_TRUE(estaciones[i].waitForStarted(10000));
    }
    for (QProcess& estacion : estaciones) {
        ASSERT_TRUE(estacion.waitForFinished(240000));
        EXPECT_EQ(estacion.exitCode(), 0) << estacion.readAllStandardError().toStdString();
    }
    // Each save booked every one of its deposits, with what ties the deposit to its document.
    const struct
    {
        // What marks a deposit as coming from its own save: the concept, a sale payment with the
        // same date, or the id of a stored credit payment.
        const char* condicion;
        const char* estacion;
    } depositos[] = {
        {"Concepto = 'dialogo'", "dialogo"},
        {"Concepto LIKE 'Pago Nota No. %' AND EXISTS (SELECT 1 FROM tbl_app_saldos AS S WHERE S.Fecha = tbl_app_bancos.Fecha)",
         "venta"},
        {"PagoCredito IN (SELECT Id FROM Tbl_App_SaldosCredito)", "credito"},
    };
    for (const auto& deposito : depositos)
        EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM tbl_app_bancos WHERE Cuenta = 1 AND Tipo = 2 AND "
                                                "ABS(Cantidad - 10.25) < 0.00001 AND ")
                                 + QString::fromLatin1(deposito.condicion))
                      .toInt(),
                  EscriturasPorEstacion)
            << deposito.estacion;
    // With 300 found for each kind, a total of 900 leaves no row unaccounted for.
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM tbl_app_bancos")).toInt(), 3 * EscriturasPorEstacion);
    // 1000 + 900 * 10.25 = 10225. A station that overwrote another's balance would leave less.
    EXPECT_DOUBLE_EQ(ValorPrincipal(QStringLiteral("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = 1")).toDouble(),
                     SaldoInicial + 3 * EscriturasPorEstacion * Deposito);
    // 50000 - 300 * 10.25 = 46925.
    EXPECT_DOUBLE_EQ(ValorPrincipal(QStringLiteral("SELECT saldo FROM tbl_app_credito WHERE Id = 1")).toDouble(),
                     50000 - EscriturasPorEstacion * Deposito);
    Revisar();
}

} // namespace
} // namespace zant::test
