// The finance balance rule must cost no more than its statements. One bank movement through the
// finance save (its row, the account's balance and the snapshot of 20 accounts, as one document)
// against the same three statements run bare in one transaction; and the balances at a past date
// read from 1,000,000 snapshot rows against 10,000 (the history is read through its index on
// account and date). On SQLite files and on the database server; prints the ratios of the medians
// (targets 1.5 and 1.2).

#include "backoffice/finance/GuardadoFinanzas.h"
#include "core/Conexiones.h"
#include "core/HistorialDeSaldos.h"
#include "core/Sesion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "Humo.h"
#include "Proporcion.h"
#include "ServidorDePrueba.h"

#include <QApplication>
#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace zant;

namespace {

// Accounts have Ids 1 to 20. The fills, the rotation of deposits and the check on the number of
// balances read all rely on it.
constexpr int Cuentas = 20;
const int Rondas = Medida(300, 3);
const int FilasGrandes = Medida(1000000, 2000);
const int FilasChicas = Medida(10000, 200);
const int Lecturas = Medida(50, 2);

using Reloj = std::chrono::steady_clock;

// Sorts its own copy, so the caller's order is kept. With an even count it takes the upper of the
// two middle values: of 300, the one at index 150. The list must not be empty.
double Mediana(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void LlenarCuentas(QSqlDatabase& cnn)
{
    db::TransactionGuard t(cnn);
    for (int c = 1; c <= Cuentas; ++c)
        db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Cuenta, Saldo) VALUES (:c, 'Banco', :c, 1000)"),
                 {{QStringLiteral("c"), c}});
    t.commit();
}

// `filas` snapshot rows, one per account in turn: the first half dated a year ago, the rest today.
// Their Ids given, as the server's key function, row by row, would outlast a statement's time.
void LlenarHistoria(QSqlDatabase& cnn, int filas)
{
    // The accounts are committed first, in their own transaction, and then one recursive statement
    // writes the whole history.
    LlenarCuentas(cnn);
    db::TransactionGuard t(cnn);
    // arg() leaves the doubled percent sign alone, and the final replace makes it the SQL modulo:
    // with 20 accounts, row 1 goes to account 2 and row 20 to account 1. Half of the rows must
    // cover every account for a past balance to exist in each; with 200 rows, the older 100 give
    // each account five.
    db::exec(cnn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO tbl_hist_bancos (Id, cuenta, saldo, fecha) SELECT i, 1 + (i %% %2), i, "
                                 "CASE WHEN i <= %3 THEN '2025-06-01 10:00:00' ELSE '2026-06-01 10:00:00' END FROM n")
                      .arg(filas)
                      .arg(Cuentas)
                      .arg(filas / 2)
                      .replace(QStringLiteral("%%"), QStringLiteral("%")));
    t.commit();
}

// Medians in milliseconds: Regla through the finance save, Sola for the bare statements. Both stay
// 0 when there was no database to measure on, and Medir tests for that.
struct TMovimiento
{
    double Regla = 0;
    double Sola = 0;
};

TMovimiento MedirMovimiento(bench::Motor motor)
{
    bench::BaseDePrueba base(motor, QString::fromLatin1(core::CnnPrincipal), QStringLiteral("zb_finanzas_mov"), LlenarCuentas);
    if (!base.listo())
        return {};
    std::vector<double> regla, sola;
    // Both ways run in every round on the same database, so the growth of the snapshot table
    // weighs on both alike.
    for (int r = 0; r < Rondas; ++r) {
        // Rounds walk through the accounts: round 0 uses account 1, round 19 account 20, round 20
        // account 1 again. The amount and concept are written again as literals in the SQL below
        // and must be kept equal.
        const products::TMovimientoBancario deposito{1 + r % Cuentas, products::ZTDepositoBancario, 10.5,
                                                     QStringLiteral("Depósito"), QDateTime::currentDateTime(), 0};
        auto inicio = Reloj::now();
        backoffice::GuardarMovimientoDeBanco(0, deposito);
        regla.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());

        inicio = Reloj::now();
        {
            // The inner block ends the guard's life before the clock is read, so the commit and
            // the guard's cleanup are both timed.
            db::TransactionGuard t(base.cnn);
            db::exec(base.cnn, QStringLiteral("INSERT INTO tbl_app_bancos (Cuenta, Tipo, Cantidad, Concepto, Fecha) VALUES "
                                              "(:c, 2, 10.5, 'Depósito', :f)"),
                     {{QStringLiteral("c"), deposito.Cuenta}, {QStringLiteral("f"), db::dbDateTime(deposito.Fecha)}});
            db::exec(base.cnn, QStringLiteral("UPDATE tbl_app_cuentasbancos SET Saldo = Saldo + 10.5 WHERE Id = :c"),
                     {{QStringLiteral("c"), deposito.Cuenta}});
            // Must follow the update, so that the snapshot holds the new balance: 1000 is recorded
            // as 1010.5. It copies every account, not just the one that moved, adding 20 rows a
            // round.
            db::exec(base.cnn, QStringLiteral("INSERT INTO tbl_hist_bancos (cuenta, saldo, fecha) SELECT Id, Saldo, :f "
                                              "FROM tbl_app_cuentasbancos"),
                     {{QStringLiteral("f"), db::dbDateTime(deposito.Fecha)}});
            t.commit();
        }
        sola.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
    }
    return {Mediana(regla), Mediana(sola)};
}

double MedirHistoria(bench::Motor motor, int filas)
{
    // The lambda carries the row count, as the filling callback receives only the connection.
    bench::BaseDePrueba base(motor, QString::fromLatin1(core::CnnPrincipal), QStringLiteral("zb_finanzas_hist"),
                             [filas](QSqlDatabase& cnn) { LlenarHistoria(cnn, filas); });
    if (!base.listo())
        return 0;
    // Falls between the two snapshot dates, so only the older half of the history lies before it.
    const QDateTime antes(QDate(2025, 12, 1), QTime(0, 0));
    std::vector<double> ms;
    for (int r = 0; r < Lecturas; ++r) {
        const auto inicio = Reloj::now();
        const auto saldos = core::SaldosAl(base.cnn, core::THistorialDeSaldos::Bancos, antes);
        ms.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());
        // Checked after the time is taken. A wrong count is reported on stderr, but the
        // measurement goes on.
        if (saldos.size() != Cuentas)
            std::fprintf(stderr, "finanzas_bench: %d saldos, no %d\n", int(saldos.size()), Cuentas);
    }
    return Mediana(ms);
}

void Medir(bench::Motor motor, const char* nombre)
{
    const TMovimiento movimiento = MedirMovimiento(motor);
    // A zero here means MedirMovimiento returned early; leaving now also avoids dividing by it
    // below.
    if (movimiento.Sola == 0) {
        std::printf("%s: no se pudo medir (sin servidor); se omite\n", nombre);
        return;
    }
    std::printf("%s: un movimiento bancario %.3f ms por la regla, %.3f ms sus sentencias solas\n", nombre, movimiento.Regla,
                movimiento.Sola);
    ImprimirProporcion(std::string("movimiento bancario por la regla / sus sentencias, ") + nombre,
                       movimiento.Regla / movimiento.Sola, 1.5);
    // Each size gets its own database with the same 20 accounts, so both reads return as many
    // balances and only the length of the history differs.
    const double grande = MedirHistoria(motor, FilasGrandes);
    const double chica = MedirHistoria(motor, FilasChicas);
    std::printf("%s: saldos a una fecha %.3f ms sobre %d fotos, %.3f ms sobre %d\n", nombre, grande, FilasGrandes, chica,
                FilasChicas);
    ImprimirProporcion(std::string("saldos a una fecha, historia grande / chica, ") + nombre, grande / chica, 1.2);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TSesion sesion;
    sesion.ConfUsuario = 1;
    // Declared after sesion, so it is destroyed first and the session outlives its installation.
    core::TSesionInstalada instalada(sesion);
    std::printf("%d cuentas, %d movimientos, historia de %d y %d fotos (medianas)\n", Cuentas, Rondas, FilasGrandes, FilasChicas);
    Medir(bench::Archivo, "SQLite");
    // Without a server this prints that it was skipped, and the program still returns 0 with the
    // SQLite results already shown.
    Medir(bench::EnServidor, "PostgreSQL");
    return 0;
}
