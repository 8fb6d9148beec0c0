/*
 * Checks how payments, discounts and opening balances on customer credit are saved. The tests put
 * entries in the database, call GuardadoCredito and read the tables back with SQL, so they cover
 * what is stored as well as what is returned. Refusals are checked from both sides: the exception
 * is thrown, and balances, rows and counters stay as they were. A fixed clock stands in for the
 * current time, which makes due, future and settlement dates repeatable. The last tests cover the
 * plain functions that cut the payments file, read its dates and spell out amounts.
 */
#include "CreditoFixture.h"

#include "core/Conexiones.h"
#include "credit/GuardadoCredito.h"
#include "platform/db/DbValues.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::credit;

namespace {

// The clock the tests run on. The two due dates below lie before it, so the entries that use them
// are overdue.
const QDateTime Ahora(QDate(2024, 4, 10), QTime(12, 0));
const QDateTime Marzo(QDate(2024, 3, 1), QTime(0, 0));
const QDateTime Febrero(QDate(2024, 2, 1), QTime(0, 0));

class Pagos : public test::CreditoFixture
{
protected:
    void SetUp() override
    {
        CreditoFixture::SetUp();
        // A skip in the base's SetUp only returns from that function, so without this check the
        // inserts below would still run.
        if (IsSkipped())
            return; // no test server in this run
        ClienteConCredito(15, text::u8("Ferretería López"));
        // The customer owes 800 in all. The entry with the higher Id falls due first, so a payment
        // applied in Id order instead of by due date would show up in the balances.
        Entrada(1, 15, 101, 300, 300, Marzo);
        Entrada(2, 15, 102, 500, 500, Febrero);
    }

    TAbono Abono(double cantidad) const
    {
        TAbono a;
        a.Cliente = 15;
        a.Cantidad = cantidad;
        // One hour before the clock, so that a stored 11:00:00 can be told apart as the payment's
        // own date and not the moment of saving.
        a.Datos.Fecha = Ahora.addSecs(-3600);
        return a;
    }

    QString Status(int entrada)
    {
        return Valor(text::u8("SELECT Status FROM tbl_app_credito WHERE Id = :id"), {{text::u8("id"), entrada}}).toString();
    }
    double Saldo(int entrada)
    {
        return Valor(text::u8("SELECT saldo FROM tbl_app_credito WHERE Id = :id"), {{text::u8("id"), entrada}}).toDouble();
    }
    int Filas(const char* tabla)
    {
        // The table name is joined into the text because SQL does not accept a bound parameter in
        // its place.
        return Valor(text::u8("SELECT COUNT(*) FROM ") + text::u8(tabla)).toInt();
    }

    // Built together with the fixture object, before SetUp runs. The lambda replaces the system
    // clock with the fixed moment.
    GuardadoCredito guardado{1, text::u8("CAJA1"), [] { return Ahora; }};
};

TEST_F(Pagos, UnAbonoPagaPrimeroLaNotaQueVencePrimeroYDejaElRestoEnLaSiguiente)
{
    // Read before paying: counter 21 holds the folio the next payment will take, and must stand
    // one higher afterwards.
    const int folio = Consecutivo(21);
    // Of the 600, entry 2 takes its whole 500 because it falls due in February. The other 100 goes
    // to entry 1, which drops from 300 to 200.
    const TPagoGuardado pago = guardado.Abonar(Abono(600));

    EXPECT_EQ(pago.Folio, folio);
    EXPECT_EQ(Consecutivo(21), folio + 1);
    EXPECT_EQ(Status(2), text::u8("Nota Pagada"));
    EXPECT_DOUBLE_EQ(Saldo(2), 0);
    EXPECT_EQ(Valor(text::u8("SELECT Pagado FROM tbl_app_credito WHERE Id = 2")).toInt(), 1);
    // The settlement date is the payment's date, 11:00, not the clock's 12:00.
    EXPECT_EQ(Valor(text::u8("SELECT FechaLiquidacion FROM tbl_app_credito WHERE Id = 2")).toString(), text::u8("2024-04-10 11:00:00"));
    EXPECT_EQ(Status(1), text::u8("Nota Parcialmente Pagada, Adeudo: $200.00"));
    EXPECT_DOUBLE_EQ(Saldo(1), 200);
    // A note paid in part keeps a NULL settlement date; it gets one when its balance reaches zero.
    EXPECT_TRUE(Valor(text::u8("SELECT FechaLiquidacion FROM tbl_app_credito WHERE Id = 1")).isNull());

    // One row holds the payment as a whole, while the lines below hold one row for each note it
    // reached.
    EXPECT_EQ(Filas("Tbl_App_SaldosCredito"), 1);
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT Cantidad FROM Tbl_App_SaldosCredito")).toDouble(), 600);
    EXPECT_EQ(Valor(text::u8("SELECT FormaDePago FROM Tbl_App_SaldosCredito")).toString(), text::u8("01-Efectivo"));
    // The lines in the order they were applied, with the balances before and after.
    QSqlQuery q = installation().exec(text::u8("cnn"), text::u8("SELECT Credito, Cantidad, SaldoAnterior, SaldoActual, Status, Efectivo, "
                                                   "Tarjeta, Saldo FROM tbl_app_kardexcredito ORDER BY Id"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 500);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 500);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 0);
    EXPECT_EQ(q.value(4).toString(), text::u8("Nota Pagada"));
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 500);
    // The amount goes in the column of its own form of payment and the other one stays NULL, not
    // 0.
    EXPECT_TRUE(q.value(6).isNull());
    // In this table the Saldo column holds the folio of the payment, not a balance; the balances
    // are in SaldoAnterior and SaldoActual.
    EXPECT_EQ(q.value(7).toInt(), folio);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 100);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 200);
    EXPECT_FALSE(q.next());
}

TEST_F(Pagos, ElAdeudoCompletoLiquidaCadaNota)
{
    // Exactly the debt, 300 + 500, is the largest amount accepted; one cent more is refused in the
    // next test.
    guardado.Abonar(Abono(800));
    EXPECT_EQ(Valor(text::u8("SELECT COUNT(*) FROM tbl_app_credito WHERE Pagado = 1 AND saldo = 0 AND Status = 'Nota Pagada' "
                      "AND FechaLiquidacion = '2024-04-10 11:00:00'"))
                  .toInt(),
              2);
}

TEST_F(Pagos, UnPagoRechazadoNoEscribeNadaNiMueveElFolio)
{
    struct Caso
    {
        const char* nombre;
        double cantidad;
        QDateTime fecha;
        const char* mensaje;
    };
    // Each case breaks one rule: 800.01 against a debt of 800, zero, a negative amount, which
    // shares the message for zero, and a date 60 seconds past the clock.
    const Caso casos[] = {
        {"un centavo de más", 800.01, Ahora, MensajeAdeudoMenor},
        {"cero", 0, Ahora, MensajeCantidadCero},
        {"negativa", -50, Ahora, MensajeCantidadCero},
        {"fecha futura", 100, Ahora.addSecs(60), MensajeFechaFutura},
    };
    const int folio = Consecutivo(21);
    for (const Caso& caso : casos) {
        TAbono a = Abono(caso.cantidad);
        a.Datos.Fecha = caso.fecha;
        try {
            guardado.Abonar(a);
            // Reached only if the call did not throw, so a payment accepted by mistake fails the
            // test by name.
            ADD_FAILURE() << caso.nombre << ": accepted";
        } catch (const text::Refusal& e) {
            EXPECT_EQ(e.message(), text::u8(caso.mensaje)) << caso.nombre;
        }
    }
    // Checked once after the four refusals: had one of them left a row or used a folio, it would
    // show here.
    EXPECT_EQ(Consecutivo(21), folio);
    EXPECT_EQ(Filas("Tbl_App_SaldosCredito"), 0);
    EXPECT_EQ(Filas("tbl_app_kardexcredito"), 0);
    EXPECT_DOUBLE_EQ(Saldo(1) + Saldo(2), 800);
}

TEST_F(Pagos, AbonarNotasElegidasLlegaSoloAEsas)
{
    // Due ten days before entry 2, so it is the customer's earliest. Together with entry 1 it owes
    // 50 + 300 = 350, exactly the payment.
    Entrada(3, 15, 103, 50, 50, Febrero.addDays(-10));
    TAbono a = Abono(350);
    a.Entradas = {1, 3};
    // The two chosen owe 350; the note due first of the customer (entry 3) is among them, entry 2 is not.
    guardado.Abonar(a);
    EXPECT_DOUBLE_EQ(Saldo(1), 0);
    EXPECT_DOUBLE_EQ(Saldo(3), 0);
    EXPECT_DOUBLE_EQ(Saldo(2), 500);
    // The chosen notes now owe nothing, so even one cent is too much: the limit is the debt of the
    // chosen entries, although entry 2 still owes 500.
    a.Cantidad = 0.01;
    EXPECT_THROW(guardado.Abonar(a), text::Refusal);
}

TEST_F(Pagos, BorrarElPagoDevuelveAmbasNotasComoEstaban)
{
    const TPagoGuardado pago = guardado.Abonar(Abono(600));
    guardado.BorrarPago(pago.Folio);

    // Both entries are at their whole amount again: neither has a payment left.
    EXPECT_DOUBLE_EQ(Saldo(2), 500);
    EXPECT_EQ(Status(2), text::u8("Sin Pago"));
    EXPECT_DOUBLE_EQ(Saldo(1), 300);
    EXPECT_EQ(Status(1), text::u8("Sin Pago"));
    // Undoing a payment must also reopen the note that had been settled, with its paid mark at 0
    // and its settlement date back to NULL.
    EXPECT_EQ(Valor(text::u8("SELECT COUNT(*) FROM tbl_app_credito WHERE Pagado = 0 AND FechaLiquidacion IS NULL")).toInt(), 2);
    EXPECT_EQ(Filas("tbl_app_kardexcredito"), 0);
    EXPECT_EQ(Filas("Tbl_App_SaldosCredito"), 0);
    // The folio is not given again.
    EXPECT_EQ(guardado.Abonar(Abono(10)).Folio, pago.Folio + 1);
}

TEST_F(Pagos, BorrarUnSegundoPagoDejaLaNotaConElPrimero)
{
    guardado.Abonar(Abono(600));
    // The first payment left entry 1 owing 200, so these 150 bring it to 50. Deleting them must
    // give 200, not the original 300, since the first payment still counts.
    const TPagoGuardado segundo = guardado.Abonar(Abono(150));
    EXPECT_DOUBLE_EQ(Saldo(1), 50);
    guardado.BorrarPago(segundo.Folio);
    EXPECT_DOUBLE_EQ(Saldo(1), 200);
    // The status text carries the balance, so it has to be written again along with it.
    EXPECT_EQ(Status(1), text::u8("Nota Parcialmente Pagada, Adeudo: $200.00"));
    EXPECT_EQ(Status(2), text::u8("Nota Pagada"));
}

TEST_F(Pagos, ElDepositoDelPagoQuedaLigadoYSeRetiraAlBorrarlo)
{
    Cuenta(4, text::u8("Banorte"), text::u8("0123"), 1000);
    // This account takes no part in the payment. It is here to show that its balance stays put
    // while the history still records it.
    Cuenta(5, text::u8("BBVA"), text::u8("9876"), 50);
    TAbono a = Abono(600);
    a.Datos.CuentaBanco = 4;
    const TPagoGuardado pago = guardado.Abonar(a);

    // The deposit is found by the payment's folio, the link that lets a deletion find and withdraw
    // it.
    EXPECT_EQ(Valor(text::u8("SELECT Concepto FROM tbl_app_bancos WHERE PagoCredito = :f"), {{text::u8("f"), pago.Folio}}).toString(),
              text::u8("Abono a Crédito No. 1 Cliente: Ferretería López"));
    EXPECT_EQ(Valor(text::u8("SELECT Tipo FROM tbl_app_bancos")).toInt(), 2);
    // 1000 plus the deposit of 600.
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = 4")).toDouble(), 1600);
    EXPECT_EQ(Valor(text::u8("SELECT CuentaBeneficiaria FROM Tbl_App_SaldosCredito")).toString(), text::u8("0123"));
    EXPECT_EQ(Filas("tbl_hist_bancos"), 2);
    // The join keeps only history rows whose balance equals the account's current one, so a count
    // of 2 means both were recorded after the deposit. They carry the clock's time, not the
    // payment's date an hour earlier.
    EXPECT_EQ(Valor(text::u8("SELECT COUNT(*) FROM tbl_hist_bancos AS H JOIN tbl_app_cuentasbancos AS C ON C.Id = H.cuenta "
                      "AND C.Saldo = H.saldo WHERE H.fecha = :f"),
                    {{text::u8("f"), db::dbDateTime(Ahora)}})
                  .toInt(),
              2)
        << "every account's balance, as of the payment";

    guardado.BorrarPago(pago.Folio);
    EXPECT_EQ(Filas("tbl_app_bancos"), 0);
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = 4")).toDouble(), 1000);
    // The newest history row has to show the balance after the withdrawal; otherwise the history
    // would end at 1600 while the account holds 1000.
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT saldo FROM tbl_hist_bancos WHERE cuenta = 4 ORDER BY Id DESC LIMIT 1")).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = 5")).toDouble(), 50);
}

TEST_F(Pagos, UnaCuentaDeBancoQueNoExisteSeRechazaSinEscribir)
{
    TAbono a = Abono(100);
    // No account has this Id. The refusal must leave neither a payment row nor a used folio, so
    // the counter is still at 1.
    a.Datos.CuentaBanco = 77;
    EXPECT_THROW(guardado.Abonar(a), text::Refusal);
    EXPECT_EQ(Filas("Tbl_App_SaldosCredito"), 0);
    EXPECT_EQ(Consecutivo(21), 1);
}

TEST_F(Pagos, NoSeBorraUnPagoConSuReciboDePagoTimbrado)
{
    const TPagoGuardado pago = guardado.Abonar(Abono(600));
    // Gives the payment a receipt number, which is what blocks its deletion.
    En(text::u8("UPDATE Tbl_App_SaldosCredito SET Factura = 'P-12' WHERE Id = :f"), {{text::u8("f"), pago.Folio}});
    EXPECT_THROW(guardado.BorrarPago(pago.Folio), text::Refusal);
    // The refused deletion must not undo anything: entry 2 stays settled and the two lines of the
    // payment remain.
    EXPECT_DOUBLE_EQ(Saldo(2), 0);
    EXPECT_EQ(Filas("tbl_app_kardexcredito"), 2);
}

TEST_F(Pagos, PagarUnaNotaConChequeAnotaLaFormaEnLaVenta)
{
    // The sale behind entry 2: same customer, and an Id equal to the entry's document number, 102.
    // Without it there would be no sale on which to record the form of payment.
    Nota(102, 15, 1, 500, 0);
    TDatosDePago d;
    d.Tipo = TTipoPagoCredito::Cheque;
    d.Fecha = Ahora;
    d.CuentaOrdenante = text::u8("4455");
    d.Referencia = text::u8("CH-881");
    // Takes the Id of the entry, not the number of the note, and no amount: it pays the entry's
    // whole balance, here 500.
    guardado.PagarNota(2, d);
    EXPECT_EQ(Valor(text::u8("SELECT MetodoPago FROM tbl_app_saldos WHERE Id = 102")).toString(), text::u8("02-Cheque Nominativo"));
    EXPECT_EQ(Valor(text::u8("SELECT Cuenta FROM tbl_app_saldos WHERE Id = 102")).toString(), text::u8("4455"));
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT Cheque FROM tbl_app_kardexcredito")).toDouble(), 500);
    EXPECT_TRUE(Valor(text::u8("SELECT Efectivo FROM tbl_app_kardexcredito")).isNull());
    EXPECT_EQ(Valor(text::u8("SELECT Referencia FROM tbl_app_kardexcredito")).toString(), text::u8("CH-881"));
    EXPECT_EQ(Status(2), text::u8("Nota Pagada"));
    // Entry 1 belongs to the same customer and keeps its 300, because this payment is for one note
    // and is not spread over the others.
    EXPECT_DOUBLE_EQ(Saldo(1), 300);
}

TEST_F(Pagos, LosRenglonesDelReciboSonDeCadaEstacion)
{
    // A second till with the same clock, to check that receipt rows are kept apart by station.
    GuardadoCredito otraCaja(1, text::u8("CAJA2"), [] { return Ahora; });
    const TPagoGuardado uno = guardado.Abonar(Abono(600));
    // The first payment left 200 on entry 1, so this one touches a single note and makes one
    // receipt row, against two for the first.
    const TPagoGuardado dos = otraCaja.Abonar(Abono(100));
    EXPECT_EQ(Valor(text::u8("SELECT COUNT(*) FROM tbl_tmp_Ticket WHERE Estacion = 'CAJA1' AND Saldo = :f"), {{text::u8("f"), uno.Folio}}).toInt(), 2);
    EXPECT_EQ(Valor(text::u8("SELECT COUNT(*) FROM tbl_tmp_Ticket WHERE Estacion = 'CAJA2' AND Saldo = :f"), {{text::u8("f"), dos.Folio}}).toInt(), 1);
    EXPECT_EQ(Filas("tbl_tmp_Ticket"), 3);
    // A receipt row: the line, the user, the note and the amount applied.
    EXPECT_EQ(Valor(text::u8("SELECT Codigo || '|' || CAST(Cantidad AS INTEGER) || '|' || Precio || '|' || Nombre FROM tbl_tmp_Ticket "
                      "WHERE Estacion = 'CAJA2'"))
                  .toString(),
              text::u8("1|101|100.0|Nota Parcialmente Pagada, Adeudo: $100.00"));
    // A reprint on the first till replaces only its own rows.
    guardado.LlenarRecibo(dos.Folio);
    // The reprint at CAJA1 was of the other till's payment, which has one line, so the two earlier
    // rows have given way to one. The rows of CAJA2 stay.
    EXPECT_EQ(Valor(text::u8("SELECT COUNT(*) FROM tbl_tmp_Ticket WHERE Estacion = 'CAJA1'")).toInt(), 1);
    EXPECT_EQ(Valor(text::u8("SELECT COUNT(*) FROM tbl_tmp_Ticket WHERE Estacion = 'CAJA2'")).toInt(), 1);
}

TEST_F(Pagos, LosAdeudosVencidoYCorriente)
{
    // Due five days after the clock, so it counts as not yet overdue: 300 + 500 are overdue, 70 is
    // not, and the total is 870.
    Entrada(3, 15, 103, 70, 70, Ahora.addDays(5));
    const TAdeudos a = GuardadoCredito::Adeudos(core::Conexion(core::CnnPrincipal), 15, Ahora);
    EXPECT_DOUBLE_EQ(a.Total, 870);
    EXPECT_DOUBLE_EQ(a.Vencido, 800);
    EXPECT_DOUBLE_EQ(a.Corriente, 70);
}

TEST_F(Pagos, UnSaldoInicialTomaElConsecutivoDeCredito)
{
    // The counter stands past the entries the fixture wrote by hand.
    En(text::u8("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 50 WHERE Id = 11"));
    // Counter 11 numbers the credit entries, as 21 does the payments; the new entry must take
    // exactly this value as its Id.
    const int consecutivo = Consecutivo(11);
    // Document 0 means that no sale note stands behind the balance.
    const int id = guardado.AgregarSaldo(15, 0, 1250.5, Ahora, Ahora.addDays(30));
    EXPECT_EQ(id, consecutivo);
    EXPECT_EQ(Consecutivo(11), consecutivo + 1);
    EXPECT_EQ(Valor(text::u8("SELECT Status || '|' || saldo || '|' || Documento FROM tbl_app_credito WHERE Id = :id"), {{text::u8("id"), id}})
                  .toString(),
              text::u8("Sin Pago|1250.5|0"));
    // An amount of zero is refused before the counter moves, so no entry number is lost.
    EXPECT_THROW(guardado.AgregarSaldo(15, 0, 0, Ahora, Ahora), text::Refusal);
    EXPECT_EQ(Consecutivo(11), consecutivo + 1);
}

// ---- The prompt-payment discount ----

class Descuento : public test::CreditoFixture
{
protected:
    void SetUp() override
    {
        CreditoFixture::SetUp();
        if (IsSkipped())
            return; // no test server in this run
        ClienteConCredito(15, text::u8("Ferretería López"));
        Nota(200, 15, 2, 100, 16);
        // The note totals 2 x 100 x 1.16 = 232 and its entry still owes 132, as if 100 had been
        // paid. The gap lets the tests tell a discount on the total from one on the balance.
        Entrada(7, 15, 200, 232, 132, Marzo);
        En(text::u8("INSERT INTO tbl_app_descuentos (Id, Nombre, Descuento) VALUES (3, 'Pronto pago', 10), (4, 'Liquidación', 90)"));
    }
    QString Fila(const QString& sql) { return Valor(sql).toString(); }

    GuardadoCredito guardado{1, text::u8("CAJA1"), [] { return Ahora; }};
};

TEST_F(Descuento, DiezPorCientoSobreElTotalDeLaNota)
{
    // Ten percent comes off the price before tax, 100 to 90, and the rest follows: unit price
    // 104.40, tax 28.80, total 208.80. The balance falls by the same 23.20, from 132 to 108.80;
    // ten percent of the balance alone would have left 118.80.
    guardado.DescuentoProntoPago(7, 3);
    EXPECT_EQ(Fila(text::u8("SELECT PrecioSIVA || '|' || TotalIVA || '|' || Precio || '|' || Subtotal || '|' || Total FROM "
                     "tbl_app_kardex WHERE Saldo = 200")),
              text::u8("90.0|28.8|104.4|208.8|208.8"));
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT Total FROM tbl_app_saldos WHERE Id = 200")).toDouble(), 208.8);
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT Cantidad FROM tbl_app_credito WHERE Id = 7")).toDouble(), 208.8);
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT saldo FROM tbl_app_credito WHERE Id = 7")).toDouble(), 108.8);
}

TEST_F(Descuento, UnaSolaVezPorNota)
{
    guardado.DescuentoProntoPago(7, 3);
    // A second discount would be taken from prices already lowered, so it is refused and the
    // balance stays at 108.80.
    EXPECT_THROW(guardado.DescuentoProntoPago(7, 3), text::Refusal);
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT saldo FROM tbl_app_credito WHERE Id = 7")).toDouble(), 108.8);
}

TEST_F(Descuento, NuncaDejaElSaldoBajoCeroNiLoSube)
{
    // 90 % takes 208.80 off a note that owes 132.00.
    guardado.DescuentoProntoPago(7, 4);
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT saldo FROM tbl_app_credito WHERE Id = 7")).toDouble(), 0);

    // "Ninguno" on a note whose lines were kept consistent changes nothing.
    Nota(201, 15, 1, 50, 16);
    Entrada(8, 15, 201, 58, 20, Marzo);
    // No discount with this Id was inserted. Working the line out again gives the same 58, so the
    // difference taken from the balance is 0 and the 20 stays.
    guardado.DescuentoProntoPago(8, 99999);
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT saldo FROM tbl_app_credito WHERE Id = 8")).toDouble(), 20);
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT Total FROM tbl_app_saldos WHERE Id = 201")).toDouble(), 58);
}

// A discount that takes the whole balance pays the entry off, on the day it was given.
TEST_F(Descuento, UnDescuentoQueDejaElSaldoEnCeroLiquidaLaEntrada)
{
    guardado.DescuentoProntoPago(7, 4);
    // No payment is involved here, so the settlement date comes from the clock, 12:00.
    EXPECT_EQ(Fila(text::u8("SELECT Pagado || '|' || Status || '|' || FechaLiquidacion FROM tbl_app_credito WHERE Id = 7")),
              text::u8("1|Nota Pagada|2024-04-10 12:00:00"));
    // A balance left above 0 leaves the entry open.
    Nota(201, 15, 1, 50, 16);
    Entrada(8, 15, 201, 58, 40, Marzo);
    // Ten percent of 58 is 5.80, which leaves 34.20 of the 40 owed, so the entry stays open with
    // its status unchanged.
    guardado.DescuentoProntoPago(8, 3);
    EXPECT_EQ(Fila(text::u8("SELECT Pagado || '|' || Status FROM tbl_app_credito WHERE Id = 8")), text::u8("0|Sin Pago"));
    EXPECT_TRUE(Valor(text::u8("SELECT FechaLiquidacion FROM tbl_app_credito WHERE Id = 8")).isNull());
}

// An opening balance whose document number is the Id of a note that is not its own (another
// customer's credit sale, a cash sale) never reaches that note: its discount is refused, and
// paying it off leaves the note's payment method and account as they were.
TEST_F(Descuento, SoloLaEntradaDeUnaVentaACreditoLlegaASuNota)
{
    ClienteConCredito(16, text::u8("Tlapalería Ruiz"));
    // Points at note 200, which belongs to customer 15, while the entry belongs to customer 16.
    Entrada(20, 16, 200, 1500, 1500, Marzo);
    Nota(300, 16, 1, 100, 16);
    // Marks both notes as cash sales with a known payment method, and the next line turns 200 back
    // into a credit sale. Each entry then fails for a single reason: entry 20 for the customer,
    // entry 21 because note 300 is not on credit.
    En(text::u8("UPDATE tbl_app_saldos SET Credito = 0, MetodoPago = '01-Efectivo', Cuenta = '' WHERE Id IN (200, 300)"));
    En(text::u8("UPDATE tbl_app_saldos SET Credito = 1 WHERE Id = 200"));
    Entrada(21, 16, 300, 500, 500, Marzo);
    for (const int entrada : {20, 21}) {
        SCOPED_TRACE(entrada);
        EXPECT_THROW(guardado.DescuentoProntoPago(entrada, 3), text::Refusal);
    }
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT Total FROM tbl_app_saldos WHERE Id = 200")).toDouble(), 232);
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT PrecioSIVA FROM tbl_app_kardex WHERE Saldo = 200")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT saldo FROM tbl_app_credito WHERE Id = 20")).toDouble(), 1500);

    TDatosDePago d;
    d.Tipo = TTipoPagoCredito::Cheque;
    d.Fecha = Ahora;
    d.CuentaOrdenante = text::u8("4455");
    // Paying is still allowed, unlike the discount: the entries are settled, but a cheque and
    // account 4455 must not appear on the two notes.
    for (const int entrada : {20, 21})
        guardado.PagarNota(entrada, d);
    EXPECT_EQ(Fila(text::u8("SELECT MetodoPago || '|' || Cuenta FROM tbl_app_saldos WHERE Id = 200")), text::u8("01-Efectivo|"));
    EXPECT_EQ(Fila(text::u8("SELECT MetodoPago || '|' || Cuenta FROM tbl_app_saldos WHERE Id = 300")), text::u8("01-Efectivo|"));
    EXPECT_EQ(Fila(text::u8("SELECT Status FROM tbl_app_credito WHERE Id = 20")), text::u8("Nota Pagada"));
    // The note's own entry still does.
    guardado.DescuentoProntoPago(7, 3);
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT Total FROM tbl_app_saldos WHERE Id = 200")).toDouble(), 208.8);
}

TEST_F(Descuento, SeRechazaEnNotasFacturadasYAPlazos)
{
    En(text::u8("UPDATE tbl_app_saldos SET Factura = 'A-77' WHERE Id = 200"));
    EXPECT_THROW(guardado.DescuentoProntoPago(7, 3), text::Refusal);
    // Back to '0', the value for a note without an invoice, so that the next refusal can only come
    // from the second instalment.
    En(text::u8("UPDATE tbl_app_saldos SET Factura = '0' WHERE Id = 200"));
    // A second instalment of the same note.
    Entrada(9, 15, 200, 116, 116, Marzo.addMonths(1));
    EXPECT_THROW(guardado.DescuentoProntoPago(7, 3), text::Refusal);
    // Neither refusal may leave the note half discounted: its total and its line price are the
    // original ones.
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT Total FROM tbl_app_saldos WHERE Id = 200")).toDouble(), 232);
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT PrecioSIVA FROM tbl_app_kardex WHERE Saldo = 200")).toDouble(), 100);
}

// ---- The payments file ----

class ArchivoDePagos : public Pagos
{
protected:
    // The payment details shared by the whole file. The client, day and amount come from each
    // line.
    TDatosDePago Datos() const
    {
        TDatosDePago d;
        d.Fecha = Ahora;
        return d;
    }
};

TEST_F(ArchivoDePagos, CadaLineaPagaAlClienteConLaFechaDelArchivo)
{
    ClienteConCredito(16, text::u8("Tlapalería Sol"));
    Entrada(3, 16, 103, 90, 90, Marzo);
    // The file mixes both kinds of line ending and has a fourth field on its second line, which is
    // ignored. Dates are read as day, month, year.
    const QList<TPagoGuardado> pagos = guardado.AplicarArchivo(text::u8("15\t03/04/2024\t250.50\r\n16\t04/04/2024\t90\textra\n"), Datos());
    ASSERT_EQ(pagos.size(), 2);
    // The 250.50 goes to the entry due first, 500 - 250.50 = 249.50, so the file follows the same
    // order as a payment made by hand.
    EXPECT_DOUBLE_EQ(Saldo(2), 249.5);
    EXPECT_DOUBLE_EQ(Saldo(1), 300);
    EXPECT_DOUBLE_EQ(Saldo(3), 0);
    // The day comes from the line, 3 April, and the time is 12:00, that of the date passed in with
    // the payment details.
    EXPECT_EQ(Valor(text::u8("SELECT Fecha FROM Tbl_App_SaldosCredito WHERE Cliente = 15")).toString(), text::u8("2024-04-03 12:00:00"));
}

TEST_F(ArchivoDePagos, UnaLineaMalaDetieneTodoElArchivoYLaNombra)
{
    struct Caso
    {
        const char* archivo;
        const char* motivo;
    };
    // In several cases the first line is good and a later one is not, to show that good lines are
    // not saved either. In the last case each line fits the debt of 800 on its own, but 700 +
    // 100.01 passes it, so a line is checked against what the earlier ones leave.
    const Caso casos[] = {
        {"15\t03/04/2024\t100\n15\t31/02/2024\t50\n", "Línea 2: la fecha \"31/02/2024\" no es válida."},
        {"15\t03/04/2024\t100\n99\t03/04/2024\t50\n", "Línea 2: no se encontró el cliente No. 99."},
        {"15\t03/04/2024\t100\n\n15\t03/04/2024\t50\n", "Línea 2: está vacía."},
        {"15\t03/04/2024\tcien\n", "Línea 1: la cantidad \"cien\" no es un número."},
        {"15\t03/04/2024\n", "Línea 1: La cantidad a pagar debe ser mayor a 0, gracias!"},
        {"15\t11/04/2024\t10\n", "Línea 1: La fecha de pago no puede ser una fecha futura, gracias!"},
        // Two lines that together pass the customer's debt of 800.00.
        {"15\t03/04/2024\t700\n15\t03/04/2024\t100.01\n",
         "Línea 2: La cantidad de pago es mayor al adeudo del cliente, por favor corrige la cantidad, gracias"},
    };
    for (const Caso& caso : casos) {
        try {
            guardado.AplicarArchivo(text::u8(caso.archivo), Datos());
            ADD_FAILURE() << caso.archivo << ": accepted";
        } catch (const text::Refusal& e) {
            // The message is the general notice, a line break, and then the reason with the number
            // of the failing line, counted from 1.
            EXPECT_EQ(e.message(), text::u8("Hubo en error al momento de la carga, por favor verifica la estructura de tu "
                                     "archivo de texto, gracias!") +
                                       text::u8("\n") + text::u8(caso.motivo))
                << caso.archivo;
        }
    }
    // After all the cases there must be no payment, no used folio and no changed balance: the file
    // is applied whole or not at all.
    EXPECT_EQ(Filas("Tbl_App_SaldosCredito"), 0);
    EXPECT_EQ(Consecutivo(21), 1);
    EXPECT_DOUBLE_EQ(Saldo(1) + Saldo(2), 800);
}

TEST(CortarArchivoDePagos, LosCamposEntreTabuladores)
{
    // The text starts with a UTF-8 byte order mark and has spaces around its fields; both must be
    // gone from the result. The blank last line is kept and marked as such, so that line numbers
    // match the file, but the final line break does not add a fifth.
    const auto lineas = CortarArchivoDePagos(text::u8("\xEF\xBB\xBF 15 \t 03/04/2024 \t 250.50 \tnota\n15\t03/04/2024\nsolo texto\n\n"));
    ASSERT_EQ(lineas.size(), 4);
    EXPECT_EQ(lineas[0].Cliente, text::u8("15"));
    EXPECT_EQ(lineas[0].Fecha, text::u8("03/04/2024"));
    EXPECT_EQ(lineas[0].Cantidad, text::u8("250.50"));
    EXPECT_EQ(lineas[1].Fecha, text::u8("03/04/2024"));
    // A missing amount is read as "0", which the payment rules later refuse as an amount that must
    // be above zero.
    EXPECT_EQ(lineas[1].Cantidad, text::u8("0"));
    EXPECT_EQ(lineas[2].Cliente, QString());
    // Without a tab the text ends up in the date field and the client stays empty.
    EXPECT_EQ(lineas[2].Fecha, text::u8("solo texto"));
    EXPECT_TRUE(lineas[3].Vacia);
    EXPECT_EQ(lineas[3].Numero, 4);
}

TEST(LeerFechaCorta, DiaMesYAnioDelFormatoDeLaEstacion)
{
    EXPECT_EQ(LeerFechaCorta(text::u8("03/04/2024")), QDate(2024, 4, 3));
    // Single digits are accepted, and a two-digit year is taken as 20xx, so 24 gives 2024.
    EXPECT_EQ(LeerFechaCorta(text::u8("3/4/24")), QDate(2024, 4, 3));
    // A day that does not exist, another order and separator, a missing year, letters, and no
    // text: each gives an empty result instead of a wrong date.
    for (const char* mala : {"31/02/2024", "2024-04-03", "03/04", "aa/bb/cccc", ""})
        EXPECT_FALSE(LeerFechaCorta(text::u8(mala)).has_value()) << mala;
}

TEST(CantidadConLetra, ImporteYLetraDelRecibo)
{
    // Cents are not spelled out but written over 100, and they appear even for a round amount, as
    // 00/100 below.
    EXPECT_EQ(CantidadConLetra(1234.56), text::u8("$1,234.56(MIL DOSCIENTOS TREINTA Y CUATRO PESOS 56/100 M.N.)"));
    EXPECT_EQ(CantidadConLetra(600), text::u8("$600.00(SEISCIENTOS PESOS 00/100 M.N.)"));
}

} // namespace
