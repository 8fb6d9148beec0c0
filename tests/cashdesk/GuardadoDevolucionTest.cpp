// Partial returns: the note's money and taxes, the line, the stock, the wallet and the returns
// tables; the refusals leave everything as it was.

#include "CajaFixture.h"

#include "cashdesk/DocumentosCaja.h"
#include "cashdesk/GuardadoCancelacion.h"
#include "cashdesk/GuardadoDevolucion.h"
#include "cashdesk/ReglasDevolucion.h"
#include "platform/text/Refusal.h"

using namespace zant;
using namespace zant::cashdesk;

namespace {

// Runs partial returns against the fixture's database and reads the tables back with plain
// queries. SetUp seeds two articles with stocks 10 and 20 and a wallet with 50 points, the figures
// the later sums start from. Each test builds notes with Nota, whose lines get ids of note times
// 100 plus their position (note 5 has 500 and 501), and then returns units through Devolver. A
// refusal comes out as a text::Refusal exception, so those tests catch it and then check the
// tables for changes.
class GuardadoDevolucionTest : public test::CajaFixture
{
protected:
    void SetUp() override
    {
        CajaFixture::SetUp();
        // A skip in the base SetUp only returns from the base, so without this check the seeding
        // would go on without a usable database.
        if (IsSkipped())
            return;
        Articulo(1, 10);
        Articulo(2, 20);
        Monedero(7, QStringLiteral("MON7"), 50);
    }

    // The 2 is the user the return is recorded under, which the first database test finds in the
    // Usuario column. Refusals pass through to the caller.
    TDevolucionGuardada Devolver(int nota, int renglon, double cantidad)
    {
        return GuardadoDevolucion(2).Devolver({nota, renglon, cantidad});
    }

    // A column name cannot be a bound parameter, so it is spliced into the text while the id is
    // bound. Pass only literal column names.
    QVariant DeLaNota(const char* columna, int nota)
    {
        return ValorPrincipal(QStringLiteral("SELECT %1 FROM tbl_app_saldos WHERE Id = :n").arg(QLatin1String(columna)),
                              {{QStringLiteral("n"), nota}});
    }
    QVariant DelRenglon(const char* columna, int renglon)
    {
        return ValorPrincipal(QStringLiteral("SELECT %1 FROM tbl_app_kardex WHERE Id = :r").arg(QLatin1String(columna)),
                              {{QStringLiteral("r"), renglon}});
    }
};

// Plain TEST, because these functions work on their arguments alone and need no database.
TEST(ReglasDevolucionTest, ImporteYPuntosProporcionales)
{
    EXPECT_DOUBLE_EQ(Reembolso(10, 1), 10);
    // The refund is not rounded to the cent: 12.345 x 3 stays 37.035.
    EXPECT_DOUBLE_EQ(Reembolso(12.345, 3), 37.035);
    // Points go back in proportion to the units: 6 points x 1 of 3 units = 2.
    EXPECT_DOUBLE_EQ(PuntosDevueltos(6, 3, 1), 2);
    EXPECT_DOUBLE_EQ(PuntosDevueltos(0, 3, 1), 0);
    // Price 100, 2 units, IVA 16 %, IEPS 8 %: the base is 200, IEPS is 16, and IVA is 16 % of 216,
    // which is 34.56.
    const TImpuestosDeRenglon t = ImpuestosDelRenglon(100, 2, 16, 8);
    EXPECT_DOUBLE_EQ(t.SubTotalIVA, 200);
    EXPECT_DOUBLE_EQ(t.TotalIEPS, 16);
    EXPECT_DOUBLE_EQ(t.TotalIVA, 34.56) << "IVA over the price with IEPS";
}

TEST_F(GuardadoDevolucionTest, UnoDeTresEnUnaNotaDeContado)
{
    // 3 at 10.00 and another line of 25.00; paid 100 in cash with 45 change.
    Nota(5, {{1, 3, 10, 6, 7}, {2, 1, 25}}, {{"Efectivo", 100}, {"EfectivoPagado", 55}, {"Cambio", 45}});
    const TDevolucionGuardada d = Devolver(5, 500, 1);
    EXPECT_EQ(d.Codigo, 1);
    EXPECT_EQ(d.Nota, 5);
    EXPECT_GT(d.Registro, 0);

    EXPECT_DOUBLE_EQ(DeLaNota("Total", 5).toDouble(), 45);
    EXPECT_DOUBLE_EQ(DeLaNota("EfectivoPagado", 5).toDouble(), 45);
    // The refund comes off both Efectivo and EfectivoPagado while Cambio stays, so 90 - 45 still
    // equals the 45 paid.
    EXPECT_DOUBLE_EQ(DeLaNota("Efectivo", 5).toDouble(), 90);
    EXPECT_DOUBLE_EQ(DeLaNota("Cambio", 5).toDouble(), 45);
    EXPECT_EQ(DeLaNota("Sincronizado", 5).toInt(), 0);
    EXPECT_DOUBLE_EQ(DelRenglon("Cantidad", 500).toDouble(), 2);
    EXPECT_DOUBLE_EQ(DelRenglon("Subtotal", 500).toDouble(), 20);
    EXPECT_DOUBLE_EQ(DelRenglon("Total", 501).toDouble(), 45) << "every line repeats the note total";
    // Unrounded, the net unit price is 8.6207 and two units make 17.2414. Rounding the unit price
    // first gives 17.24, and the 1e-4 tolerance below is tight enough to tell the two apart.
    const double siva = 10 / 1.16;
    // What is left is priced as a sale line: its unit price without taxes to the cent.
    EXPECT_NEAR(DelRenglon("SubTotalIVA", 500).toDouble(), 8.62 * 2, 1e-4);
    // The header's taxes are the sums of the lines left.
    EXPECT_NEAR(DeLaNota("SubTotal", 5).toDouble(), siva * 2 + 25 / 1.16, 0.006);
    // 45 - 38.7931 = 6.2069. The tolerance of about a cent absorbs the rounding of the separate
    // lines.
    EXPECT_NEAR(DeLaNota("TotalIVA", 5).toDouble(), 45 - (siva * 2 + 25 / 1.16), 0.011);

    // The history row keeps the id of the sale line but holds only the part returned.
    EXPECT_EQ(Cuantos("tbl_app_kardexdevoluciones", "Id = 500 AND Cantidad = 1 AND Subtotal = 10 AND FechaDevolucion IS NOT NULL"), 1);
    EXPECT_EQ(Cuantos("Tbl_App_KardexDevolucionesInv", "Saldo = 5 AND Tipo = 'Devolución' AND Usuario = 2 AND Precio = 10 AND Subtotal = 10"), 1)
        << "the price paid, which the return ticket prints";
    EXPECT_DOUBLE_EQ(Existencia(1), 11);
    // ExAct is the stock after the return, 10 + 1, not the stock before it.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT ExAct FROM Tbl_App_KardexDevolucionesInv").toDouble(), 11);
    // 6 points for 3 units: 2 back for 1.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cantidad FROM Tbl_App_Monedero WHERE Id = 7").toDouble(), 48);
    EXPECT_DOUBLE_EQ(DelRenglon("Monedero", 500).toDouble(), 4);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT CantidadAbonada FROM tbl_app_KardexMonedero").toDouble(), -2);
    // CantidadProducto is the line's quantity before the return, 3, not the 1 returned nor the 2
    // left.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT CantidadProducto FROM tbl_app_KardexMonedero").toDouble(), 3);
    EXPECT_EQ(Cuantos("Tbl_Web_Acciones"), 0) << "part of a line queues nothing";
}

TEST_F(GuardadoDevolucionTest, UnRenglonEnteroYLuegoElUltimo)
{
    Nota(6, {{1, 2, 10}, {2, 1, 25}});
    Devolver(6, 601, 1);
    EXPECT_EQ(Cuantos("tbl_app_kardex", "Saldo = 6"), 1);
    EXPECT_EQ(Cuantos("tbl_app_kardexdevoluciones", "Id = 601 AND Cantidad = 1 AND Subtotal = 25"), 1);
    // Unlike a partial return, a whole line leaves the sale table, and that is queued under the
    // line's id.
    EXPECT_EQ(Cuantos("Tbl_Web_Acciones", "Tabla = 'Tbl_App_Kardex' AND Accion = 'C' AND Registro = 601"), 1);
    EXPECT_DOUBLE_EQ(DeLaNota("Total", 6).toDouble(), 20);
    EXPECT_DOUBLE_EQ(Existencia(2), 21);
    try {
        // Both units of the only line left would empty the note, which is refused in favour of
        // cancelling the sale.
        Devolver(6, 600, 2);
        FAIL() << "the last line came back";
    } catch (const text::Refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral("Por favor cancela toda la venta!"));
    }
    EXPECT_EQ(Cuantos("tbl_app_kardex", "Saldo = 6"), 1);
}

TEST_F(GuardadoDevolucionTest, LosRechazosNoCambianNada)
{
    // Note 7 owes only 5.00 of its credit, less than the 10.00 one unit would refund.
    Nota(7, {{1, 2, 10}, {2, 1, 25}}, {{"Credito", 1}});
    EnPrincipal("INSERT INTO Tbl_App_Credito (Documento, Cantidad, saldo) VALUES (7, 45, 5)");
    // Two credit rows make note 8 a sale in instalments. The refund of 10.00 would fit in either
    // balance, so the refusal comes from the instalments and not from the amount.
    Nota(8, {{1, 2, 10}, {2, 1, 25}}, {{"Credito", 1}});
    EnPrincipal("INSERT INTO Tbl_App_Credito (Documento, Cantidad, saldo) VALUES (8, 20, 20), (8, 25, 25)");
    Nota(9, {{1, 2, 10}, {2, 1, 25}});
    const struct
    {
        int nota, renglon;
        double cantidad;
        const char* mensaje;
    } casos[] = {
        {7, 700, 1, "El total de la devolución, excede el saldo del crédito, y no es posible hacer la devolución"},
        {8, 800, 1,
         "No se puede realizar una devolución en una venta a plazos, por favor cancela toda la venta y vuelve a "
         "realizar la venta para el correcto cálculo de intereses y abonos. Gracias!"},
        {9, 900, 3,
         "No puedes devolver mas productos de los capturados en la compra!, por favor revisa la cantidad e inténtalo "
         "de nuevo. Gracias!"},
        {9, 900, 0, "La cantidad a devolver debe ser mayor a 0, gracias!"},
        {9, 900, -1, MensajeDevolucionSinCantidad},
        {9, 999, 1,
         "El producto ya no está en la nota, posiblemente se devolvió o se canceló desde otra caja. Gracias!"},
        {10, 1000, 1, MensajeNotaInexistente}};
    for (const auto& caso : casos) {
        try {
            Devolver(caso.nota, caso.renglon, caso.cantidad);
            // ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "nota " << caso.nota << " devuelta";
        } catch (const text::Refusal& r) {
            // The expected texts hold accented letters as UTF-8 bytes, so they must be decoded as
            // such to compare equal.
            EXPECT_EQ(r.message(), QString::fromUtf8(caso.mensaje)) << caso.nota << " " << caso.cantidad;
        }
    }
    // Three notes of 45.00 each, untouched.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT SUM(Total) FROM tbl_app_saldos").toDouble(), 135);
    // 5 + 20 + 25, the balances as inserted.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT SUM(saldo) FROM Tbl_App_Credito").toDouble(), 50);
    EXPECT_DOUBLE_EQ(Existencia(1), 10);
    EXPECT_EQ(Cuantos("tbl_app_kardexdevoluciones") + Cuantos("Tbl_App_KardexDevolucionesInv"), 0);
}

// A weighed line comes back in parts to its very end: each rest is kept to the thousandth.
TEST_F(GuardadoDevolucionTest, UnRenglonPesadoSeDevuelveEnPartesHastaElFinal)
{
    Nota(14, {{1, 0.3, 10}, {2, 1, 25}});
    // In binary doubles 0.3 - 0.1 - 0.1 falls just under 0.1. If the rest were stored unrounded,
    // the third return would ask for more than the line holds.
    Devolver(14, 1400, 0.1);
    Devolver(14, 1400, 0.1);
    EXPECT_DOUBLE_EQ(DelRenglon("Cantidad", 1400).toDouble(), 0.1);
    Devolver(14, 1400, 0.1);
    EXPECT_EQ(Cuantos("tbl_app_kardex", "Id = 1400"), 0) << "the last 0.1 was the whole line";
    EXPECT_DOUBLE_EQ(Existencia(1), 10.3);
    EXPECT_DOUBLE_EQ(DeLaNota("Total", 14).toDouble(), 25);
}

// An IEPS per unit stays one on what is left: 4 at 20.00 with 3.00 a unit, 1 returned, leaves
// 3 x 3.00 of IEPS and IVA over 60.00 + 9.00; the header sums the lines left.
TEST_F(GuardadoDevolucionTest, UnIepsPorUnidadSeRecalculaPorUnidad)
{
    Producto(3, {{"Nombre", "Cerveza"}, {"Precio1", 20}, {"IEPS", 3}, {"TipoIEPS", 1}, {"Existencia", 10}});
    // 26.68 is (20.00 + 3.00) x 1.16, the price with both taxes.
    Nota(15, {{3, 4, 26.68}, {2, 1, 25}});
    // The line's taxes are set by hand to those of 4 units: 80 net, 12 of IEPS and 16 % of 92,
    // which is 14.72. Only the line is changed, so the header figures checked below must come from
    // summing the lines.
    EnPrincipal("UPDATE tbl_app_kardex SET PrecioSIVA = 20, IEPS = 3, SubTotalIVA = 80, TotalIEPS = 12, "
                "TotalIVA = 14.72 WHERE Id = 1500");
    Devolver(15, 1500, 1);
    EXPECT_DOUBLE_EQ(DelRenglon("SubTotalIVA", 1500).toDouble(), 60);
    // Read as a percentage, the 3 would give 1.80 on a base of 60 instead of 9.
    EXPECT_DOUBLE_EQ(DelRenglon("TotalIEPS", 1500).toDouble(), 9);
    EXPECT_DOUBLE_EQ(DelRenglon("TotalIVA", 1500).toDouble(), 11.04);
    EXPECT_DOUBLE_EQ(DeLaNota("TotalIEPS", 15).toDouble(), 9);
    EXPECT_NEAR(DeLaNota("TotalIVA", 15).toDouble(), 11.04 + 25 / 1.16 * 0.16, 0.006);
    EXPECT_DOUBLE_EQ(DeLaNota("Total", 15).toDouble(), 4 * 26.68 + 25 - 26.68);
}

TEST_F(GuardadoDevolucionTest, UnaNotaACreditoBajaSuCredito)
{
    Nota(11, {{1, 2, 10}, {2, 1, 25}}, {{"Credito", 1}, {"Efectivo", 0}, {"EfectivoPagado", 0}});
    // A single credit row with the whole 45.00 still owed, so the refund of 10.00 fits and lowers
    // both the amount and the balance to 35.
    EnPrincipal("INSERT INTO Tbl_App_Credito (Documento, Cantidad, saldo) VALUES (11, 45, 45)");
    Devolver(11, 1100, 1);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cantidad FROM Tbl_App_Credito").toDouble(), 35);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT saldo FROM Tbl_App_Credito").toDouble(), 35);
    EXPECT_DOUBLE_EQ(DeLaNota("Total", 11).toDouble(), 35);
    EXPECT_DOUBLE_EQ(DeLaNota("Efectivo", 11).toDouble(), 0) << "the cash columns stay";
}

TEST_F(GuardadoDevolucionTest, UnComprobanteParaTresDevolucionesDeDosNotas)
{
    Nota(12, {{1, 3, 10}, {2, 1, 25}}, {{"Efectivo", 100}});
    Nota(13, {{1, 2, 10}, {2, 2, 25}}, {{"Efectivo", 70}});
    // A braced list is evaluated from left to right, so the three returns are saved in the order
    // written. They refund 10, 25 and 10, the 45.00 on the ticket.
    const QList<int> registros{Devolver(12, 1200, 1).Registro, Devolver(13, 1301, 1).Registro,
                               Devolver(12, 1200, 1).Registro};
    ImprimirDevoluciones(registros);
    // ASSERT, because the next line takes the first preview and needs it to exist.
    ASSERT_EQ(previsualizados, QStringList{QStringLiteral("CancelacionMini.fr3")});
    const QString ticket = textosPrevisualizados.first();
    EXPECT_TRUE(ticket.contains(QStringLiteral("DEVOLUCIÓN"))) << ticket.toStdString();
    EXPECT_EQ(ticket.count(QStringLiteral("Producto 1")), 2);
    EXPECT_EQ(ticket.count(QStringLiteral("Producto 2")), 1);
    EXPECT_TRUE(ticket.contains(QStringLiteral("$45.00"))) << "the three refunds together";
}

} // namespace
