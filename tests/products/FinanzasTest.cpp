// The balance rules of the finance records: a bank movement and a liability movement move their
// balance by the stored amount and leave a snapshot of every account or liability; a past
// balance is read back from the snapshot written last.

#include "ProductosFixture.h"

#include "core/HistorialDeSaldos.h"
#include "platform/db/DbValues.h"
#include "platform/text/Utf8.h"
#include "products/EntornoProductos.h"
#include "products/MovimientoBancario.h"
#include "products/MovimientoPasivo.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace {

using products::TMovimientoBancario;
using products::TMovimientoPasivo;
using products::TTipoMovimientoPasivo;

// The movement tests offset this fixed moment by seconds or days, so no two writes in one test
// share a snapshot date and FotoCompleta can pick out the rows of one write by exact equality.
const QDateTime Lunes(QDate(2026, 3, 2), QTime(9, 30));

// The three aliases below all name this one fixture, which gives the bank, liability and history
// tests their own suite names over the same helpers. The helpers read the tables with plain SQL,
// so a stored value is checked without going through the functions under test.
class Finanzas : public ProductosFixture
{
protected:
    // QVariant converts NULL to 0, so a result of 0 does not tell an empty column from a stored
    // zero.
    double Numero(const char* sql, const QVariantMap& params = {}) { return ValorPrincipal(text::u8(sql), params).toDouble(); }
    int Filas(const QString& sql, const QVariantMap& params = {}) { return ValorPrincipal(sql, params).toInt(); }
    int Filas(const char* sql, const QVariantMap& params = {}) { return Filas(text::u8(sql), params); }

    // The snapshot rows dated `momento` match every row of `tabla` (its Id and Saldo) one by one.
    void FotoCompleta(const char* tabla, const char* historia, const char* columna, const QDateTime& momento)
    {
        // The moment is bound through the same conversion the tests use for the other stored
        // dates, because the snapshots are found by equality and a different form of the same
        // instant would match no row.
        const QVariantMap f{{text::u8("f"), db::dbDateTime(momento)}};
        const int filas = Filas(QStringLiteral("SELECT COUNT(*) FROM %1").arg(text::u8(tabla)));
        // This first count proves that no account or liability was left out of the snapshot and
        // that none was written twice, even those the movement did not touch.
        EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE fecha = :f").arg(text::u8(historia)), f), filas);
        // The second count keeps only snapshot rows whose balance equals the current one. In SQL,
        // NULL = NULL is not true, so both sides pass through COALESCE; otherwise an account whose
        // balance was never set would drop out of the count. The check must run right after the
        // write, since it compares with the balances as they stand now.
        EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM %1 AS H JOIN %2 AS T ON T.Id = H.%3 "
                                       "AND COALESCE(T.Saldo, -1) = COALESCE(H.saldo, -1) WHERE H.fecha = :f")
                            .arg(text::u8(historia), text::u8(tabla), text::u8(columna)),
                        f),
                  filas)
            << "every balance as it stood";
    }
};

using MovimientoBancarioTest = Finanzas;
using MovimientoPasivoTest = Finanzas;
using HistorialDeSaldosTest = Finanzas;

TEST_F(MovimientoBancarioTest, CadaMovimientoGuardaSuCantidadLaSumaASuCuentaYFotografiaTodas)
{
    // Account 2's balance was never set: it starts from 0.
    EnPrincipal(text::u8("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Cuenta, Saldo) VALUES (1, 'Banorte', '11', 1000), "
                  "(2, 'BBVA', '22', NULL), (3, 'HSBC', '33', 5)"));
    // The cases run in order on the same accounts, and the fourth builds on the first: 1000 +
    // 100.1235 = 1100.1235, then 1100.1235 - 0.1235 = 1100. Amounts carry their own sign, so a
    // withdrawal is passed as a negative number and simply added. The first case also shows the
    // rounding to four decimals: 100.123456 is stored as 100.1235, and the balance moves by that
    // rounded figure.
    const struct
    {
        int cuenta;
        products::TTipoMovimientoBancario tipo;
        double cantidad;
        double guardada;
        double saldo; // the account's afterwards
    } casos[] = {{1, products::ZTDepositoBancario, 100.123456, 100.1235, 1100.1235},
                 {2, products::ZTRetiroBancario, -20, -20, -20},
                 {3, products::ZTDepositoBancario, 0, 0, 5},
                 {1, products::ZTRetiroBancario, -0.1235, -0.1235, 1100}};
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(n);
        TMovimientoBancario m;
        m.Cuenta = caso.cuenta;
        m.Tipo = caso.tipo;
        m.Cantidad = caso.cantidad;
        m.Concepto = text::u8("Depósito ") + QString::number(n);
        // The movement's own date is a day before the moment of writing, so the checks can tell
        // the two apart: this one goes to the movement row, the other dates the snapshot.
        m.Fecha = Lunes.addDays(-1);
        // The increment gives each pass a later second, from 09:30:01 to 09:30:04, and so a
        // snapshot date of its own.
        const QDateTime momento = Lunes.addSecs(++n);
        const qint64 id = products::RegistrarMovimientoBancario(products::ConexionPrincipal(), m, momento);
        const QVariantMap fila{{text::u8("id"), id}};
        // One count over all the plain columns: a single wrong value makes it 0. PagoCredito is
        // expected as 0 although the test never sets it. The amount is left for the next check,
        // which compares it as a floating-point number.
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_bancos WHERE Id = :id AND Cuenta = :c AND Tipo = :t AND Concepto = :k "
                        "AND Fecha = :f AND PagoCredito = 0",
                        {{text::u8("id"), id},
                         {text::u8("c"), caso.cuenta},
                         {text::u8("t"), int(caso.tipo)},
                         {text::u8("k"), m.Concepto},
                         {text::u8("f"), db::dbDateTime(m.Fecha)}}),
                  1);
        EXPECT_DOUBLE_EQ(Numero("SELECT Cantidad FROM tbl_app_bancos WHERE Id = :id", fila), caso.guardada);
        EXPECT_DOUBLE_EQ(Numero("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = :c", {{text::u8("c"), caso.cuenta}}), caso.saldo);
        FotoCompleta("tbl_app_cuentasbancos", "tbl_hist_bancos", "cuenta", momento);
    }
    // Three accounts times four movements gives 12 rows, so the deposit of 0 also leaves its
    // snapshot.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_hist_bancos"), 3 * 4);
}

TEST_F(MovimientoBancarioTest, BorrarQuitaLaCantidadGuardadaDeSuCuenta)
{
    EnPrincipal(text::u8("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Cuenta, Saldo) VALUES (1, 'Banorte', '11', 1000), "
                  "(2, 'BBVA', '22', 50)"));
    // The type is left at its default here, since only the amount matters: 50 + 300.55 = 350.55
    // after the entry, and deleting it must bring the account back to 50.
    TMovimientoBancario m;
    m.Cuenta = 2;
    m.Cantidad = 300.55;
    m.Fecha = Lunes;
    const qint64 id = products::RegistrarMovimientoBancario(products::ConexionPrincipal(), m, Lunes);
    const QDateTime despues = Lunes.addDays(1);
    products::BorrarMovimientoBancario(products::ConexionPrincipal(), id, despues);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_bancos"), 0);
    EXPECT_DOUBLE_EQ(Numero("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = 2"), 50);
    EXPECT_DOUBLE_EQ(Numero("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = 1"), 1000);
    FotoCompleta("tbl_app_cuentasbancos", "tbl_hist_bancos", "cuenta", despues);

    // A movement already gone changes nothing and leaves no snapshot.
    products::BorrarMovimientoBancario(products::ConexionPrincipal(), id, despues.addDays(1));
    EXPECT_DOUBLE_EQ(Numero("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = 2"), 50);
    // Two accounts photographed by the entry and again by the first deletion make 4 rows; the
    // repeated deletion adds none.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_hist_bancos"), 4);
}

// A liability's balance is what is still owed, and each movement is stored with the sign that is
// subtracted from it: an increase of 200 is kept as -200, a payment of 300 as 300. Undoing a
// movement is therefore adding its stored amount back, whatever its type. The steps below share
// the same rows and must stay in this order.
TEST_F(MovimientoPasivoTest, AumentosYPagosMuevenElSaldoYGuardanSuCantidadAlReves)
{
    EnPrincipal(text::u8("INSERT INTO tbl_app_pasivos (Id, Nombre, Cantidad, Saldo) VALUES (1, 'Préstamo', 1000, 1000), "
                  "(2, 'Camioneta', 50, 50)"));
    // An id of 0 adds a movement; any other id passed here rewrites that row. The amount is given
    // as a positive number and the type decides the stored sign.
    const auto guardar = [](qint64 id, int pasivo, TTipoMovimientoPasivo tipo, double cantidad, const QDateTime& momento) {
        return products::GuardarMovimientoPasivo(products::ConexionPrincipal(), id, {pasivo, tipo, cantidad, Lunes}, momento);
    };
    const auto saldo = [this](int pasivo) {
        return Numero("SELECT Saldo FROM tbl_app_pasivos WHERE Id = :p", {{text::u8("p"), pasivo}});
    };
    const auto guardada = [this](qint64 id) {
        return Numero("SELECT Cantidad FROM Tbl_App_MovimientosPasivos WHERE Id = :id", {{text::u8("id"), id}});
    };

    const qint64 aumento = guardar(0, 1, TTipoMovimientoPasivo::Aumento, 200, Lunes.addSecs(1));
    EXPECT_DOUBLE_EQ(saldo(1), 1200);
    EXPECT_DOUBLE_EQ(guardada(aumento), -200);
    EXPECT_EQ(ValorPrincipal(text::u8("SELECT Tipo FROM Tbl_App_MovimientosPasivos WHERE Id = :id"), {{text::u8("id"), aumento}}).toString(),
              text::u8("Aumento"));
    FotoCompleta("tbl_app_pasivos", "tbl_hist_pasivos", "Pasivo", Lunes.addSecs(1));

    const qint64 pago = guardar(0, 1, TTipoMovimientoPasivo::Pago, 300, Lunes.addSecs(2));
    EXPECT_DOUBLE_EQ(saldo(1), 900);
    EXPECT_DOUBLE_EQ(guardada(pago), 300);

    // Changing the payment from 300 to 250 leaves the balance 50 higher, on the same row.
    EXPECT_EQ(guardar(pago, 1, TTipoMovimientoPasivo::Pago, 250, Lunes.addSecs(3)), pago);
    EXPECT_DOUBLE_EQ(saldo(1), 950);
    EXPECT_DOUBLE_EQ(guardada(pago), 250);
    FotoCompleta("tbl_app_pasivos", "tbl_hist_pasivos", "Pasivo", Lunes.addSecs(3));

    // Deletion adds back the amount now stored, 250 and not the original 300: 950 + 250 = 1200.
    products::BorrarMovimientoPasivo(products::ConexionPrincipal(), pago, Lunes.addSecs(4));
    EXPECT_DOUBLE_EQ(saldo(1), 1200);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM Tbl_App_MovimientosPasivos WHERE Id = :id", {{text::u8("id"), pago}}), 0);
    FotoCompleta("tbl_app_pasivos", "tbl_hist_pasivos", "Pasivo", Lunes.addSecs(4));

    // The increase moved to the other liability as a payment: undone on the first, applied on the
    // second; a payment above the balance is taken and the balance goes negative.
    guardar(aumento, 2, TTipoMovimientoPasivo::Pago, 80, Lunes.addSecs(5));
    EXPECT_DOUBLE_EQ(saldo(1), 1000);
    EXPECT_DOUBLE_EQ(saldo(2), -30);
    EXPECT_DOUBLE_EQ(guardada(aumento), 80);
    // Movements change only Saldo; the liability's original Cantidad stays at 1000.
    EXPECT_DOUBLE_EQ(Numero("SELECT Cantidad FROM tbl_app_pasivos WHERE Id = 1"), 1000);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_hist_pasivos"), 2 * 5);
}

TEST_F(HistorialDeSaldosTest, UnSaldoPasadoEsElDeLaFotoEscritaAlUltimo)
{
    // Account 1's third snapshot came from a workstation whose clock ran behind; account 2 was
    // deleted; account 3 has no snapshot until April.
    EnPrincipal(text::u8("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Saldo) VALUES (1, 'Banorte', 0), (3, 'HSBC', 0)"));
    EnPrincipal(text::u8("INSERT INTO tbl_hist_bancos (Id, cuenta, saldo, fecha) VALUES "
                  "(1, 1, 1000, '2026-03-01 10:00:00'), (2, 1, 1500, '2026-03-20 10:00:00'), "
                  "(3, 1, 1200, '2026-03-15 10:00:00'), (4, 2, 77, '2026-03-01 10:00:00'), "
                  "(5, 3, 40, '2026-04-02 10:00:00'), (6, 1, 9, '2026-04-20 10:00:00')"));
    EnPrincipal(text::u8("INSERT INTO tbl_app_pasivos (Id, Nombre, Saldo) VALUES (1, 'Préstamo', 0)"));
    // Both snapshots carry the same second, so only the Id can decide between them: 350, from the
    // higher one, is expected.
    EnPrincipal(text::u8("INSERT INTO tbl_hist_pasivos (Id, Pasivo, Saldo, Fecha) VALUES (1, 1, 400, '2026-03-10 10:00:00'), "
                  "(2, 1, 350, '2026-03-10 10:00:00')"));
    const QDateTime marzo(QDate(2026, 3, 31), QTime(23, 59, 59));
    const struct
    {
        core::THistorialDeSaldos historial;
        QDateTime hasta;
        // An account with no snapshot up to the requested moment is absent from the result, not
        // present with 0. The hashes are compared exactly, which works because these balances are
        // whole numbers.
        QHash<int, double> saldos;
    } casos[] = {{core::THistorialDeSaldos::Bancos, QDateTime(QDate(2026, 2, 28), QTime(0, 0)), {}},
                 {core::THistorialDeSaldos::Bancos, QDateTime(QDate(2026, 3, 1), QTime(10, 0)), {{1, 1000}}},
                 {core::THistorialDeSaldos::Bancos, QDateTime(QDate(2026, 3, 16), QTime(0, 0)), {{1, 1200}}},
                 {core::THistorialDeSaldos::Bancos, marzo, {{1, 1200}}},
                 {core::THistorialDeSaldos::Bancos, marzo.addDays(30), {{1, 9}, {3, 40}}},
                 {core::THistorialDeSaldos::Pasivos, marzo, {{1, 350}}}};
    // The second case asks for the exact second of a snapshot, so the limit is inclusive, and it
    // leaves out account 2, whose snapshot has that same date. At the end of March, rows 1, 2 and
    // 3 qualify for account 1 and the highest Id wins: 1200, although row 2 has a later date.
    // Thirty days on, row 6 gives 9 and account 3 appears with 40.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.hasta.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(core::SaldosAl(products::ConexionPrincipal(), caso.historial, caso.hasta), caso.saldos);
    }
}

} // namespace
} // namespace zant::test
