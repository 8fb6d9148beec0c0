// The finance writes as documents: bank movements, liabilities, income and expenses booked to a
// bank, cheques, assets and the exchange rate; balances agree with their movements and every
// change leaves one snapshot.

#include "ProductosFixture.h"

#include "backoffice/finance/FiltrosFinanzas.h"
#include "backoffice/finance/GuardadoFinanzas.h"
#include "core/HistorialDeSaldos.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "products/EntornoProductos.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

using namespace backoffice;
using products::TMovimientoBancario;
using products::TMovimientoPasivo;
using products::TTipoMovimientoPasivo;

// Calls the finance save functions directly and compares the balances, rows and snapshot counts
// they leave with figures worked out by hand. Saving under id 0 adds a row and returns its id;
// passing that id back changes the row. The balance tests are sequences in which each figure rests
// on the writes before it, so a step added or moved shifts the later numbers. Filters, sort
// orders, cheque colours and asset values are checked through what their functions return.
class FinanzasFixture : public ProductosFixture
{
protected:
    // A null value reads as 0 here, so an expected 0 does not by itself prove that the row exists.
    double Numero(const QString& sql, const QVariantMap& params = {}) { return ValorPrincipal(sql, params).toDouble(); }
    double Saldo(int cuenta)
    {
        return Numero(QStringLiteral("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = :c"), {{QStringLiteral("c"), cuenta}});
    }
    double SaldoPasivo(int pasivo)
    {
        return Numero(QStringLiteral("SELECT Saldo FROM tbl_app_pasivos WHERE Id = :p"), {{QStringLiteral("p"), pasivo}});
    }
    // A table name cannot be a bound parameter, so it is put into the text; the tests pass
    // literals.
    int Cuantos(const char* tabla)
    {
        return ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM %1").arg(text::u8(tabla))).toInt();
    }
    // The later figures build on 1000 and 500, which have no movements behind them.
    void DosCuentas()
    {
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Cuenta, Saldo) VALUES "
                                   "(1, 'Banco Uno', '111', 1000), (2, 'Banco Dos', '222', 500)"));
    }
    // The kind follows the sign: -100 becomes a withdrawal of -100, and 0 counts as a deposit.
    static TMovimientoBancario Movimiento(int cuenta, double cantidad)
    {
        TMovimientoBancario m;
        m.Cuenta = cuenta;
        m.Tipo = cantidad < 0 ? products::ZTRetiroBancario : products::ZTDepositoBancario;
        m.Cantidad = cantidad;
        m.Concepto = QStringLiteral("Movimiento");
        m.Fecha = QDateTime::currentDateTime();
        return m;
    }
};

using GuardadoFinanzasTest = FinanzasFixture;

// Account 1 goes 1000, 1250, 1134, 1184, 884, and account 2 goes 500, 400, 500, 400.
TEST_F(GuardadoFinanzasTest, LasCuentasSiguenASusMovimientosYSuHistoria)
{
    DosCuentas();
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_categoriasfinanzas (Id, Categoria) VALUES (3, 'Papelería')"));
    const qint64 deposito = GuardarMovimientoDeBanco(0, Movimiento(1, 250));
    EXPECT_EQ(Saldo(1), 1250);
    EXPECT_EQ(Saldo(2), 500);
    // One write dates its whole snapshot with a single moment and includes account 2, which did
    // not move: two rows, one date.
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(DISTINCT fecha) FROM tbl_hist_bancos")), 1);
    EXPECT_EQ(Cuantos("tbl_hist_bancos"), 2);

    const qint64 retiro = GuardarMovimientoDeBanco(0, Movimiento(2, -100));
    EXPECT_EQ(Numero(QStringLiteral("SELECT Cantidad FROM tbl_app_bancos WHERE Id = :id"), {{QStringLiteral("id"), retiro}}), -100);
    EXPECT_EQ(Saldo(2), 400);
    // The snapshots so far dated a moment of their own, apart from the later ones of this second.
    EnPrincipal(QStringLiteral("UPDATE tbl_hist_bancos SET fecha = '2026-01-01 10:00:00'"));

    // The amounts are given as positive and Tipo keeps its default. The save stores the row as
    // type 1 and turns all three amounts negative.
    TMovimientoFinanzas egreso;
    egreso.Titulo = QStringLiteral("Papel");
    egreso.Descripcion = QStringLiteral("Resmas");
    egreso.Categoria = 3;
    egreso.SubTotal = 100;
    egreso.IVA = 16;
    egreso.Total = 116;
    egreso.Fecha = QDateTime::currentDateTime();
    egreso.CuentaBancaria = 1;
    const qint64 id = GuardarMovimientoFinanzas(egreso);
    QSqlQuery fila = db::exec(products::ConexionPrincipal(),
                              QStringLiteral("SELECT Cantidad, SubTotal, IVA, Tipo FROM tbl_app_movimientosfinanzas WHERE Id = :id"),
                              {{QStringLiteral("id"), id}});
    ASSERT_TRUE(fila.next());
    EXPECT_EQ(fila.value(0).toDouble(), -116);
    EXPECT_EQ(fila.value(1).toDouble(), -100);
    EXPECT_EQ(fila.value(2).toDouble(), -16);
    EXPECT_EQ(fila.value(3).toInt(), 1);
    // The concept of the bank booking is the title and the description joined by a hyphen.
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT Concepto FROM tbl_app_bancos WHERE Cantidad = -116 AND Cuenta = 1")).toString(),
              QStringLiteral("Papel-Resmas"));
    EXPECT_EQ(Saldo(1), 1134);

    // The old amount is taken back and the new one applied: 1134 - 250 + 300 = 1184. The id stays
    // the same.
    TMovimientoBancario cambio = Movimiento(1, 300);
    EXPECT_EQ(GuardarMovimientoDeBanco(deposito, cambio), deposito);
    EXPECT_EQ(Saldo(1), 1184);
    EXPECT_EQ(Saldo(1) + Saldo(2), 1584);
    // Four writes so far, the deposit, the withdrawal, the expense and the change, with two
    // accounts each.
    EXPECT_EQ(Cuantos("tbl_hist_bancos"), 8);
    // Only the first two snapshots carry this redated moment, and both hold 1250 for account 1.
    // The later 1134 and 1184 must not show through.
    const QDateTime trasElRetiro(QDate(2026, 1, 1), QTime(10, 0));
    EXPECT_EQ(core::SaldosAl(products::ConexionPrincipal(), core::THistorialDeSaldos::Bancos, trasElRetiro).value(1), 1250);

    // Deleting a withdrawal gives its amount back: 400 + 100 = 500.
    BorrarMovimientoDeBanco(retiro);
    EXPECT_EQ(Saldo(2), 500);
    // One change moves the row to the other account and turns it into a withdrawal. Account 1
    // loses the 300 and account 2 loses 100.
    GuardarMovimientoDeBanco(deposito, Movimiento(2, -100));
    EXPECT_EQ(Saldo(1), 884);
    EXPECT_EQ(Saldo(2), 400);

    // The expense changed or deleted leaves its bank booking as it was.
    egreso.Id = id;
    // Had the bank followed this change, account 1 would read 950, and 1000 after the deletion.
    egreso.Total = 50;
    GuardarMovimientoFinanzas(egreso);
    BorrarMovimientoFinanzas(id);
    EXPECT_EQ(Saldo(1), 884);
    // The two rows are the first deposit, as changed, and the booking of the expense.
    EXPECT_EQ(Cuantos("tbl_app_bancos"), 2);
}

TEST_F(GuardadoFinanzasTest, LoQueSeRehusaNoEscribeNada)
{
    DosCuentas();
    // Saved while account 2 still exists, so that the deletion below leaves a movement whose
    // account is gone.
    const qint64 id = GuardarMovimientoDeBanco(0, Movimiento(2, 50));
    EnPrincipal(QStringLiteral("DELETE FROM tbl_app_cuentasbancos WHERE Id = 2"));
    // Each of these lacks something its save demands: the expense a category, the asset a useful
    // life, the liability a name.
    TMovimientoFinanzas sinCategoria;
    sinCategoria.Total = 10;
    TActivo sinVida;
    sinVida.Nombre = QStringLiteral("Camioneta");
    sinVida.Precio = 10;
    TPasivo sinNombre;
    sinNombre.Cantidad = 10;
    const struct
    {
        const char* mensaje;
        std::function<void()> paso;
    } casos[] = {
        {MensajeCuentaQueYaNoExiste, [&] { GuardarMovimientoDeBanco(id, Movimiento(1, 80)); }},
        {MensajeSinCuenta, [&] { GuardarMovimientoDeBanco(0, Movimiento(0, 80)); }},
        {MensajeSinCategoria, [&] { GuardarMovimientoFinanzas(sinCategoria); }},
        {MensajeFaltanDatos, [&] { GuardarActivo(sinVida); }},
        {MensajeFaltanDatos, [&] { GuardarPasivo(sinNombre); }},
        {MensajeTipoDeCambioInvalido, [&] { GuardarTipoDeCambio(QStringLiteral("abc")); }},
    };
    // The failure line is reached only when nothing was thrown. An exception of another type
    // leaves the loop and fails the test.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensaje);
        try {
            caso.paso();
            ADD_FAILURE() << "not refused";
        } catch (const text::Refusal& rehusado) {
            EXPECT_EQ(rehusado.message(), text::u8(caso.mensaje));
        }
    }
    // The first case tried to move the row to account 1 with 80, so a half-done change would show
    // as 1080. The one movement and the two snapshot rows come from the setup deposit.
    EXPECT_EQ(Saldo(1), 1000);
    EXPECT_EQ(Cuantos("tbl_app_bancos"), 1);
    EXPECT_EQ(Cuantos("tbl_hist_bancos"), 2);
    EXPECT_EQ(Cuantos("tbl_app_movimientosfinanzas") + Cuantos("tbl_app_activos") + Cuantos("tbl_app_pasivos"), 0);
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 111")).toString(), QStringLiteral("1"));
    // A movement of an account that is gone can still be deleted.
    BorrarMovimientoDeBanco(id);
    // Deleting needs no account to give the amount back to, unlike the change refused above.
    EXPECT_EQ(Cuantos("tbl_app_bancos"), 0);
}

TEST_F(GuardadoFinanzasTest, ElPasivoSigueASusAumentosYPagos)
{
    // Read before the save, because the new liability takes the counter's present value as its id.
    const int siguiente = ValorPrincipal(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 15")).toInt();
    TPasivo pasivo;
    pasivo.Nombre = QStringLiteral("Préstamo");
    pasivo.Cantidad = 10000;
    pasivo.Fecha = QDateTime::currentDateTime();
    pasivo.Id = GuardarPasivo(pasivo);
    EXPECT_EQ(pasivo.Id, siguiente);
    EXPECT_EQ(Numero(QStringLiteral("SELECT Cantidad FROM tbl_app_pasivos")), 10000);
    EXPECT_EQ(SaldoPasivo(pasivo.Id), 10000);
    EXPECT_EQ(Cuantos("tbl_hist_pasivos"), 1);

    // Takes a positive amount for both kinds. It captures the liability by reference and so uses
    // the id assigned above.
    const auto mover = [&](qint64 id, TTipoMovimientoPasivo tipo, double cantidad) {
        TMovimientoPasivo m;
        m.Pasivo = pasivo.Id;
        m.Tipo = tipo;
        m.Cantidad = cantidad;
        m.Fecha = QDateTime::currentDateTime();
        return GuardarMovimientoDePasivo(id, m);
    };
    const qint64 pago = mover(0, TTipoMovimientoPasivo::Pago, 2500);
    EXPECT_EQ(SaldoPasivo(pasivo.Id), 7500);
    // An increase is stored negative, since the balance falls by the sum of its movements: 7500 +
    // 1000 = 8500.
    const qint64 aumento = mover(0, TTipoMovimientoPasivo::Aumento, 1000);
    EXPECT_EQ(SaldoPasivo(pasivo.Id), 8500);
    EXPECT_EQ(Numero(QStringLiteral("SELECT Cantidad FROM Tbl_App_MovimientosPasivos WHERE Id = :id"), {{QStringLiteral("id"), aumento}}), -1000);
    // The old payment is returned before the new one is taken: 8500 + 2500 - 3000 = 8000.
    mover(pago, TTipoMovimientoPasivo::Pago, 3000);
    EXPECT_EQ(SaldoPasivo(pasivo.Id), 8000);
    // The same row changes kind, so 3000 comes back and 500 is added: 11500.
    mover(pago, TTipoMovimientoPasivo::Aumento, 500);
    EXPECT_EQ(SaldoPasivo(pasivo.Id), 11500);
    // Editing the original amount of a liability does not recompute its balance, which stays at
    // 11500.
    pasivo.Cantidad = 12000;
    GuardarPasivo(pasivo);
    EXPECT_EQ(SaldoPasivo(pasivo.Id), 11500);
    EXPECT_EQ(Numero(QStringLiteral("SELECT Cantidad FROM tbl_app_pasivos")), 12000);
    BorrarMovimientoDePasivo(aumento);
    EXPECT_EQ(SaldoPasivo(pasivo.Id), 10500);
    // One row per write with a single liability: its creation, two movements, two changes, the
    // edit of its amount and one deletion.
    EXPECT_EQ(Cuantos("tbl_hist_pasivos"), 7);
    BorrarPasivo(pasivo.Id);
    EXPECT_EQ(Cuantos("Tbl_App_MovimientosPasivos"), 1) << "its movements stay";
}

TEST_F(GuardadoFinanzasTest, ElFiltroDeEgresosLigaCadaValor)
{
    // The rows sit on the edges of the day filter: the last second of March 3 and the first moment
    // of March 4.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_categoriasfinanzas (Id, Categoria) VALUES (3, 'Luz'), (4, 'Agua')"));
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_movimientosfinanzas (Id, Titulo, Categoria, Tipo, Cantidad, Descripcion, Fecha) VALUES "
                               "(1, 'Recibo', 3, 1, -150, 'luz de marzo', '2026-03-02 10:00:00'), "
                               "(2, 'Venta de cajas', 4, 2, 80, 'cajas', '2026-03-03 23:59:59'), "
                               "(3, 'O''Brien', 4, 1, -250, 'agua', '2026-03-04 00:00:00')"));
    // Adds its own sort to the builder's text, so that text must end without an "order by".
    const auto ids = [&](const TFiltroFinanzas& filtro) {
        const TConsulta consulta = ConsultaEgresos(filtro);
        QSqlQuery q = db::exec(products::ConexionPrincipal(), consulta.Sql + QStringLiteral(" order by a.id"), consulta.Parametros);
        QList<int> lista;
        while (q.next())
            lista.append(q.value(0).toInt());
        return lista;
    };
    TFiltroFinanzas todo;
    // Finds only the row of -150, so the range compares sizes without the sign; 80 and 250 fall
    // outside.
    TFiltroFinanzas rango = todo;
    rango.CantidadDe = QStringLiteral("100");
    rango.CantidadA = QStringLiteral("200");
    // A lower bound alone filters nothing: even the row of 80 is still listed.
    TFiltroFinanzas soloDe = todo;
    soloDe.CantidadDe = QStringLiteral("100");
    // An empty list means that no category is chosen and gives no rows; a filter whose list is not
    // set takes them all.
    TFiltroFinanzas ninguna = todo;
    ninguna.Categorias = QList<int>{};
    TFiltroFinanzas agua = todo;
    agua.Categorias = QList<int>{4};
    TFiltroFinanzas dias = todo;
    dias.Del = QDate(2026, 3, 3);
    dias.Al = QDate(2026, 3, 4);
    // The apostrophe would end a quoted SQL string early; as a bound value it is plain text and
    // matches part of the title.
    TFiltroFinanzas comilla = todo;
    comilla.Titulo = QStringLiteral("O'B");
    TFiltroFinanzas ingresos = todo;
    ingresos.Tipo = TTipoFiltrado::Ingreso;
    TFiltroFinanzas porId = todo;
    porId.Id = QStringLiteral("2");
    TFiltroFinanzas descripcion = todo;
    descripcion.Descripcion = QStringLiteral("marzo");
    const struct
    {
        const char* nombre;
        TFiltroFinanzas filtro;
        QList<int> esperados;
    } casos[] = {{"todo", todo, {1, 2, 3}},     {"De y A", rango, {1}},          {"solo De", soloDe, {1, 2, 3}},
                 {"ninguna", ninguna, {}},      {"agua", agua, {2, 3}},          {"dias", dias, {2, 3}},
                 {"comilla", comilla, {3}},     {"ingresos", ingresos, {2}},     {"id", porId, {2}},
                 {"descripcion", descripcion, {1}}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(ids(caso.filtro), caso.esperados);
    }
    // The builder adds an id that no category has after the chosen ones, so 4 is v0 and this is
    // v1. The list in the SQL is thus never empty.
    EXPECT_EQ(ConsultaEgresos(agua).Parametros.value(QStringLiteral("v1")).toLongLong(), CategoriaQueNoExiste);

    // The calls share this flag and flip it: descending at 0, ascending at 1. A change of column
    // does not reset it, so the last call comes out ascending.
    int orden = 0;
    EXPECT_EQ(OrdenDeEgresos(QStringLiteral("cantidad"), orden), QStringLiteral(" order by a.cantidad desc"));
    EXPECT_EQ(OrdenDeEgresos(QStringLiteral("cantidad"), orden), QStringLiteral(" order by a.cantidad"));
    EXPECT_EQ(OrdenDeEgresos(QStringLiteral("fecha"), orden), QStringLiteral(" order by a.fecha desc"));
    EXPECT_EQ(OrdenDeMovimientosCuentas(QStringLiteral("Cuenta"), orden), QStringLiteral(" order by b.banco, b.cuenta"));
}

TEST_F(GuardadoFinanzasTest, ElChequeSeColoreaPorSuCuentaYSuVencimiento)
{
    // A fixed moment keeps the ages in days independent of the clock.
    const QDateTime ahora(QDate(2026, 3, 10), QTime(12, 0));
    const struct
    {
        const char* nombre;
        QDateTime vence;
        double saldo;
        std::optional<QColor> color;
    } casos[] = {{"sin fondos", ahora.addDays(1), 4000, ColorEgreso},
                 {"cubierto", ahora.addDays(1), 5000, ColorIngreso},
                 {"hace cuatro dias", ahora.addDays(-4), 0, ColorEgreso},
                 {"hace seis dias", ahora.addDays(-6), 0, std::nullopt}};
    // The cheque is for 5000: a balance of 4000 falls short, and exactly 5000 covers it. One four
    // days overdue still gets a colour, one six days overdue gets none.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(ColorDeCheque(caso.vence, caso.saldo, 5000, ahora), caso.color);
    }
}

TEST_F(GuardadoFinanzasTest, ActivoYTipoDeCambio)
{
    TActivo activo;
    activo.Nombre = QStringLiteral("Refrigerador");
    activo.Precio = 12000;
    activo.PrecioReVenta = 2000;
    activo.TiempoVida = 20;
    activo.Fecha = QDateTime(QDate::currentDate().addMonths(-10), QTime(9, 0));
    // The loss is spread evenly over the 20 months of life: (12000 - 2000) / 20 = 500 a month, so
    // after ten months 12000 - 5000 = 7000.
    EXPECT_EQ(ValorDeActivoAl(activo, QDate::currentDate()), 7000);
    activo.Id = GuardarActivo(activo);
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT TiempoVida FROM tbl_app_activos")).toInt(), 20);

    // The number is returned as 17.5, but the text is stored as typed, with its final zero.
    EXPECT_EQ(GuardarTipoDeCambio(QStringLiteral("17.50")), 17.5);
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 111")).toString(), QStringLiteral("17.50"));
}

} // namespace
} // namespace zant::test
