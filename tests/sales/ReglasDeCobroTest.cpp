/*
 * Checks the arithmetic of payments, store credit and the electronic wallet by calling functions
 * with fixed values, without a panel or a database. Payments are added into a balance or into a
 * summary by kind, and the summary yields the payment method text. Dates are passed in as
 * arguments, so no result depends on the clock.
 */
#include "sales/ReglasDeCobro.h"
#include "sales/ReglasDeCredito.h"

#include <gtest/gtest.h>

using namespace zant::sales;
using M = TMetodoPago;

namespace {

TPago pago(M tipo, const char* importe)
{
    return {tipo, QString::fromLatin1(importe), {}};
}

} // namespace

TEST(ReglasDeCobro, BalanceCuentaDolaresAlTipoDeCambio)
{
    const QList<TPago> pagos{pago(M::ZTEfectivo, "100"), pago(M::ZTEfectivo, "50.5"), pago(M::ZTDolares, "10")};
    // 10 dollars at 18.5 are 185 pesos, so 335.5 is paid against 300 and 35.5 is left over.
    EXPECT_DOUBLE_EQ(Balance(pagos, 18.5, 300), 100 + 50.5 + 185 - 300);
    // In doubles, 0.1 + 0.2 - 0.3 leaves about 5.6e-17, which this comparison does not take for 0,
    // so Balance has to round.
    EXPECT_DOUBLE_EQ(Balance({pago(M::ZTEfectivo, "0.1"), pago(M::ZTEfectivo, "0.2")}, 20, 0.3), 0);
    EXPECT_FALSE(PideCuenta(pagos));
    EXPECT_TRUE(PideCuenta({pago(M::ZTTransferencia, "1")}));
}

TEST(ReglasDeCobro, MetodoPagoDelResumen)
{
    struct Caso
    {
        const char* nombre;
        QList<TPago> pagos;
        const char* esperado;
    };
    // Kinds are listed from the largest amount to the smallest, and a tie keeps cash before debit.
    // Dollars are converted first: 10 at 20 are 200 in cash, ahead of the cheque for 150. A single
    // peso of "no aplica" or "por definir" replaces the whole list, and the former wins over the
    // latter.
    const Caso casos[] = {
        {"efectivo igual a débito: orden fijo", {pago(M::ZTEfectivo, "50"), pago(M::ZTTarjetaDebito, "50")},
         "01-Efectivo,28-Tarjeta de Débito"},
        {"débito mayor va primero", {pago(M::ZTEfectivo, "50"), pago(M::ZTTarjetaDebito, "60")},
         "28-Tarjeta de Débito,01-Efectivo"},
        {"dólares cuentan como efectivo",
         {pago(M::ZTDolares, "10"), pago(M::ZTCheque, "150"), pago(M::ZTTransferencia, "1")},
         "01-Efectivo,02-Cheque Nominativo,03-Transferencia electrónica de fondos"},
        {"no aplica gana a todo", {pago(M::ZTEfectivo, "500"), pago(M::ZTNoAplica, "1"), pago(M::ZTNoIdentificado, "1")},
         "NA"},
        {"por definir", {pago(M::ZTTarjetaCredito, "500"), pago(M::ZTNoIdentificado, "1")}, "99-Por Definir"},
        {"lista vacía: todo por definir", {}, "99-Por Definir"},
        {"sólo monedero: vacío", {pago(M::ZTMonedero, "100")}, ""},
        {"crédito", {pago(M::ZTTarjetaCredito, "3"), pago(M::ZTEfectivo, "2")}, "04-Tarjeta de Crédito,01-Efectivo"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(MetodoPagoSAT(ResumirPagos(c.pagos, 20, 100)), QString::fromUtf8(c.esperado)) << c.nombre;
}

TEST(ReglasDeCobro, ResumenSumaCadaTipo)
{
    const auto r = ResumirPagos({pago(M::ZTEfectivo, "10"), pago(M::ZTDolares, "2"), pago(M::ZTEfectivo, "5"),
                                 pago(M::ZTTarjetaDebito, "1"), pago(M::ZTMonedero, "7")},
                                20, 999);
    EXPECT_DOUBLE_EQ(r.Efectivo, 15);
    EXPECT_DOUBLE_EQ(r.Dolares, 2);
    // Cash received includes the dollars in pesos, 15 + 2 * 20, while Dolares stays in dollars.
    EXPECT_DOUBLE_EQ(r.EfectivoRecibido, 55);
    EXPECT_DOUBLE_EQ(r.TarjetaDebito, 1);
    EXPECT_DOUBLE_EQ(r.Monedero, 7);
    // The payments fall short of the 999 passed as total, yet the difference is not counted as
    // undefined.
    EXPECT_DOUBLE_EQ(r.PorDefinir, 0);
}

// The middle argument is the balance of the sale, so a debt arrives as a negative number and is
// added to the open balance.
TEST(ReglasDeCredito, LimiteDeCredito)
{
    // Open balance 900, limit 1000, sale of 200.
    EXPECT_FALSE(ExcedeLimiteDeCredito(900, -50, 1000)) << "150 paid: 950";
    EXPECT_TRUE(ExcedeLimiteDeCredito(900, -200, 1000)) << "nothing paid: 1100";
    EXPECT_FALSE(ExcedeLimiteDeCredito(900, -100, 1000)) << "exactly at the limit";
    EXPECT_FALSE(ExcedeLimiteDeCredito(900, 20, 1000)) << "change given owes nothing";
}

TEST(ReglasDeCredito, NotasVencidas)
{
    const QDateTime ahora(QDate(2026, 5, 20), QTime(12, 0));
    const QDateTime hace10(QDate(2026, 5, 10), QTime(12, 0));
    EXPECT_EQ(DiasVencidos(hace10, ahora), 10);
    // A due date still ahead gives 0, not a negative count.
    EXPECT_EQ(DiasVencidos(ahora.addDays(3), ahora), 0);
    EXPECT_FALSE(VencidaDeMas(hace10, 0, ahora)) << "0 days tolerated: no limit";
    // The tolerance is inclusive: 10 days late passes with 10 tolerated and fails with 9.
    EXPECT_FALSE(VencidaDeMas(hace10, 10, ahora));
    EXPECT_TRUE(VencidaDeMas(hace10, 9, ahora));
    // Without an unpaid note there is nothing overdue, whatever the tolerance.
    EXPECT_FALSE(VencidaDeMas(std::nullopt, 1, ahora));
}

TEST(ReglasDeCredito, PlanConInteresesYEnganche)
{
    // Interest comes first: the down payment is 25 % of 1100, not of 1000.
    const auto plan = PlanConIntereses(1000, 10, 25);
    EXPECT_DOUBLE_EQ(plan.TotalConIntereses, 1100);
    EXPECT_DOUBLE_EQ(plan.Enganche, 275);
    // Exact halves go to the even neighbour.
    EXPECT_DOUBLE_EQ(PlanConIntereses(100, 0, 2.5).Enganche, 2);
    EXPECT_DOUBLE_EQ(PlanConIntereses(100, 0, 3.5).Enganche, 4);
}

TEST(ReglasDeCredito, Parcialidades)
{
    const QDateTime ahora(QDate(2026, 1, 31), QTime(10, 0));
    struct Caso
    {
        const char* nombre;
        double adeudo;
        int meses;
        const char* tipo;
        QList<double> cantidades;
    };
    // A month makes one, two or four instalments. Each is rounded to a whole peso and the last
    // takes the rest: 1000 / 6 gives 167, five of them are 835, and 165 remain. Rounding up can
    // finish early: 10 / 12 becomes 1, so ten instalments are enough.
    const Caso casos[] = {
        {"mensual: el resto en la última", 1000, 3, "", {333, 333, 334}},
        {"quincenal", 1000, 3, "Quincenal", {167, 167, 167, 167, 167, 165}},
        {"semanal", 100, 1, "Semanal", {25, 25, 25, 25}},
        {"menos de un peso", 0.40, 3, "", {0.40}},
        {"se completa antes de la última", 10, 12, "", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"centavos en la última", 100.5, 2, "", {50, 50.5}},
        {"nada que deber", 0, 3, "", {}},
    };
    for (const Caso& c : casos) {
        const auto plan = Parcialidades(c.adeudo, c.meses, QString::fromLatin1(c.tipo), ahora);
        QList<double> cantidades;
        double suma = 0;
        for (const auto& p : plan) {
            cantidades.append(p.Cantidad);
            suma += p.Cantidad;
            EXPECT_GT(p.Cantidad, 0) << c.nombre;
        }
        EXPECT_EQ(cantidades, c.cantidades) << c.nombre;
        EXPECT_NEAR(suma, c.adeudo, 1e-9) << c.nombre;
    }
    const auto mensual = Parcialidades(1000, 3, {}, ahora);
    EXPECT_EQ(mensual[0].Vencimiento.date(), QDate(2026, 2, 28));
    // Each date is counted from the sale, not from the previous instalment: going on from February
    // 28 would give April 28.
    EXPECT_EQ(mensual[2].Vencimiento.date(), QDate(2026, 4, 30));
    const auto quincenal = Parcialidades(1000, 3, QStringLiteral("Quincenal"), ahora);
    // Fortnights are 15 days and weeks 7, not fractions of a month: the sixth fortnight falls on
    // day 90.
    EXPECT_EQ(ahora.daysTo(quincenal[0].Vencimiento), 15);
    EXPECT_EQ(ahora.daysTo(quincenal[5].Vencimiento), 90);
    EXPECT_EQ(ahora.daysTo(Parcialidades(100, 1, QStringLiteral("Semanal"), ahora)[1].Vencimiento), 14);
}

TEST(ReglasDeCredito, StatusDeLaNotaACredito)
{
    // The second argument is what is still owed; when it equals the total, nothing has been paid.
    EXPECT_EQ(StatusDeCredito(200, 200), QStringLiteral("Sin Pago"));
    EXPECT_EQ(StatusDeCredito(200, 50), QStringLiteral("Nota Parcialmente Pagada, Adeudo: $50.00"));
}

TEST(ReglasDeMonedero, PuntosDeLosDosTipos)
{
    // Kind 2 gives 5 * 3 units = 15, and kind 1 gives 5 % of 200 * 3 = 30. A product value of 0
    // falls back to the family's 2 %: 2 % of 100 * 2 = 4. A negative value gives no points.
    EXPECT_DOUBLE_EQ(PuntosDeMonedero(5, 2, 0, 200, 3), 15) << "fixed amount per unit";
    EXPECT_DOUBLE_EQ(PuntosDeMonedero(5, 1, 0, 200, 3), 30) << "percent of the price";
    EXPECT_DOUBLE_EQ(PuntosDeMonedero(0, 1, 2, 100, 2), 4) << "the family's percent";
    EXPECT_DOUBLE_EQ(PuntosDeMonedero(-1, 2, 0, 100, 2), 0);
}

TEST(ReglasDeMonedero, ParticipacionSeComponeConElDescuento)
{
    EXPECT_DOUBLE_EQ(ParticipacionDelMonedero(0, 100), 0);
    EXPECT_DOUBLE_EQ(ParticipacionDelMonedero(25, 100), 0.25);
    // The wallet's share is a fraction from 0 to 1, but the discount is a percentage: half of the
    // 80 left is 40, and 20 + 40 = 60.
    EXPECT_DOUBLE_EQ(DescuentoConMonedero(0, 10), 10);
    EXPECT_DOUBLE_EQ(DescuentoConMonedero(0.5, 20), 60) << "half of what the 20 % left: not 70 %";
    EXPECT_DOUBLE_EQ(DescuentoConMonedero(1, 30), 100) << "the wallet pays everything: never past 100 %";
}
