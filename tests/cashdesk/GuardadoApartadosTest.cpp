// The layaway window's writes as they land: payments, pay-offs, cancellations, a product taken
// out and a payment cancelled, each whole, from a fresh read of the layaway.

#include "CajaFixture.h"

#include "cashdesk/GuardadoApartados.h"
#include "cashdesk/GuardadoCancelacion.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "products/EntornoProductos.h"
#include "sales/Apartados.h"
#include "sales/GuardadoApartado.h"
#include "sales/VentaEnCurso.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace {

using cashdesk::TFormaDeAbono;

// Drives the layaway operations against a small shop in the test database and reads back the rows
// and stock they leave. A test builds a layaway through the sales code, which stores its first
// payment as payment 1, then calls the cash desk's operations on it as a different user. Most
// checks follow the header, where Cambio is Abonado minus Total and so stays negative while money
// is owed. A flag given to both sides decides whether stock leaves when the layaway is made or
// when it is paid off. Refusals are compared by message, usually followed by a check that nothing
// moved.
class GuardadoApartadosTest : public CajaFixture
{
protected:
    void SetUp() override
    {
        CajaFixture::SetUp();
        // A skip raised in the base SetUp only leaves that function, so this one has to stop by
        // itself before it writes to a database that may not be there.
        if (IsSkipped())
            return;
        // The tax is added on top of the prices below: a hammer at 100 is charged at 116, while
        // the products with Grabable 0 stay at their price. Two hammers and five nails are
        // therefore 232 + 10 = 242, the total most balances here are worked from.
        sesion.ConfIVA = 16;
        Producto(1, {{"Nombre", "Martillo"}, {"Existencia", 50}, {"Costo", 60}, {"Precio1", 100}});
        Producto(2, {{"Nombre", "Clavos"}, {"Existencia", 500}, {"Costo", 1}, {"Precio1", 2}, {"Grabable", 0}});
        Producto(3, {{"Nombre", "Juego"}, {"TipoProducto", 3}, {"Grabable", 0}, {"Precio1", 150}});
        // One kit is made of one hammer and ten nails, so selling it moves the stock of products 1
        // and 2.
        EnPrincipal("INSERT INTO tbl_app_componentes (Producto, Componente, Cantidad) VALUES (3, 1, 1), (3, 2, 10)");
        Monedero(7, QStringLiteral("MN0001"), 1000);
    }

    // Two hammers and five boxes of nails (242), `abono` paid in cash.
    int Apartado(double abono, bool alPagar = false, bool conKit = false)
    {
        // The layaway is made by user 3 and worked on by user 4, so a Usuario of 4 in a row shows
        // that the cash desk wrote it. With the kit the total rises by 150, to 392.
        sales::TVentaEnCurso venta;
        sales::TClienteVenta cliente;
        cliente.Id = 5;
        venta.PonerCliente(cliente);
        venta.AgregarProducto(1, 2, 100);
        venta.AgregarProducto(2, 5, 2);
        if (conKit)
            venta.AgregarProducto(3, 1, 150);
        // A false result means the payment was accepted. The amount goes in as text, and it
        // becomes the layaway's first payment.
        EXPECT_FALSE(venta.AbrirCobro({}).AgregarPago(sales::TMetodoPago::ZTEfectivo, QString::number(abono)));
        return sales::GuardadoApartado(3, alPagar).Nuevo(venta, {});
    }
    // Each call builds a new object, so no state is carried from one operation to the next. A test
    // that makes its layaway with alPagar true passes true here as well, because both sides must
    // agree on when the stock leaves.
    cashdesk::GuardadoApartados Caja(bool alPagar = false) const { return cashdesk::GuardadoApartados(4, alPagar); }
    QVariant Valor(const QString& sql, const QVariantMap& p = {}) { return ValorPrincipal(sql, p); }
    // A column name cannot be bound as a parameter, so it is placed in the text and only the id is
    // bound. The default id fits because each test makes a single layaway, numbered 1. A NULL
    // column reads as 0.
    double Encabezado(const char* columna, int id = 1)
    {
        return Valor(QStringLiteral("SELECT %1 FROM tbl_app_saldosapartados WHERE Id = :id").arg(QLatin1String(columna)),
                     {{"id", id}})
            .toDouble();
    }
    // Gives the refusal's message, or an empty string when the operation went through, so a
    // missing refusal fails the comparison. Any other exception is not caught and fails the test.
    static QString Rechazo(const std::function<void()>& operacion)
    {
        try {
            operacion();
        } catch (const text::Refusal& r) {
            return r.message();
        }
        return {};
    }
};

TEST_F(GuardadoApartadosTest, UnAbonoSubeLoAbonadoYSeGuardaEnSuColumna)
{
    const int a = Apartado(100); // owes 142
    // The down payment already took number 1, so the next payments are 2, 3 and 4.
    EXPECT_EQ(Caja().Abonar(a, 42, TFormaDeAbono::Efectivo), 2);
    EXPECT_EQ(Caja().Abonar(a, 10, TFormaDeAbono::Transferencia), 3);
    EXPECT_EQ(Caja().Abonar(a, 10, TFormaDeAbono::TarjetaCredito), 4);
    // 100 + 42 + 10 + 10 = 162 paid, and 162 - 242 leaves -80.
    EXPECT_DOUBLE_EQ(Encabezado("Abonado"), 162);
    EXPECT_DOUBLE_EQ(Encabezado("Cambio"), -80);
    QSqlQuery q = db::exec(products::ConexionPrincipal(),
                           QStringLiteral("SELECT Tipo, Total, Efectivo, Transferencia, Tarjeta, Cheque, Cambio, Usuario "
                                          "FROM tbl_app_saldospagosapartados WHERE Id > 1 ORDER BY Id"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("Tipo").toString(), "Abono");
    EXPECT_DOUBLE_EQ(q.value("Efectivo").toDouble(), 42);
    // The payment row keeps the balance as it stood right after that payment: 142 - 242 = -100.
    // Later payments change the header, not this row.
    EXPECT_DOUBLE_EQ(q.value("Cambio").toDouble(), -100);
    EXPECT_EQ(q.value("Usuario").toInt(), 4);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value("Transferencia").toDouble(), 10);
    EXPECT_DOUBLE_EQ(q.value("Cheque").toDouble(), 0);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value("Tarjeta").toDouble(), 10);
}

TEST_F(GuardadoApartadosTest, AbonosQueNoSePuedenNoGuardanNada)
{
    const int a = Apartado(100);
    // The debt is 242 - 100 = 142. A payment of exactly 142 is refused like a larger one: an
    // instalment must leave something owed, and settling the whole debt goes through
    // PagarTotalmente.
    const struct
    {
        double importe;
        const char* mensaje;
    } casos[] = {{0, "Por favor captura una cantidad mayor a cero para abonar, gracias!"},
                 {-5, sales::mensajes_apartado::AbonoCero},
                 {142, sales::mensajes_apartado::AbonoMayor},
                 {500, sales::mensajes_apartado::AbonoMayor}};
    for (const auto& c : casos)
        EXPECT_EQ(Rechazo([&] { Caja().Abonar(a, c.importe, TFormaDeAbono::Efectivo); }), QString::fromUtf8(c.mensaje))
            << c.importe;
    // A wallet payment needs the wallet's code. Leaving it out and giving an unknown one are
    // refused with different messages.
    EXPECT_EQ(Rechazo([&] { Caja().Abonar(a, 10, TFormaDeAbono::Monedero); }),
              QStringLiteral("Por favor lee el monedero del cliente antes de pagar con monedero, gracias!"));
    EXPECT_EQ(Rechazo([&] { Caja().Abonar(a, 10, TFormaDeAbono::Monedero, QStringLiteral("NOEXISTE")); }),
              QStringLiteral("El monedero no existe!, Gracias!"));
    // Six refusals later only the down payment exists. The counter is checked too, since a refusal
    // must not leave it advanced.
    EXPECT_EQ(Cuantos("tbl_app_saldospagosapartados"), 1);
    EXPECT_DOUBLE_EQ(Encabezado("Abonado"), 100);
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 25").toInt(), 2);
}

TEST_F(GuardadoApartadosTest, ElMonederoPagaYSuPagoCanceladoRegresa)
{
    const int a = Apartado(100);
    const int pago = Caja().Abonar(a, 40, TFormaDeAbono::Monedero, QStringLiteral("MN0001"));
    // 1000 - 40 = 960. The payment still counts towards Abonado, 100 + 40 = 140, although its
    // money columns add up to zero.
    EXPECT_DOUBLE_EQ(Valor("SELECT Cantidad FROM Tbl_App_Monedero WHERE Id = 7").toDouble(), 960);
    EXPECT_DOUBLE_EQ(Valor("SELECT Efectivo + Tarjeta + Cheque + Transferencia FROM tbl_app_saldospagosapartados WHERE "
                           "Id = :p",
                           {{"p", pago}})
                         .toDouble(),
                     0)
        << "the cut expects no money for it";
    EXPECT_DOUBLE_EQ(Encabezado("Abonado"), 140);
    Caja().CancelarPago(pago);
    EXPECT_DOUBLE_EQ(Valor("SELECT Cantidad FROM Tbl_App_Monedero WHERE Id = 7").toDouble(), 1000);
    // Cancelling does not erase the withdrawal: the -40 row stays and a +40 row is added, carrying
    // the restored balance of 1000.
    EXPECT_EQ(Cuantos("tbl_app_KardexMonedero", "Tipo = 'Retiro' AND CantidadAbonada = -40"), 1);
    EXPECT_EQ(Cuantos("tbl_app_KardexMonedero", "Tipo = 'Cancelación' AND CantidadAbonada = 40 AND Saldo = 1000"), 1);
    EXPECT_DOUBLE_EQ(Encabezado("Abonado"), 100);
    // The second attempt must stop before touching the header, or Abonado would fall from 100 to
    // 60.
    EXPECT_EQ(Rechazo([&] { Caja().CancelarPago(pago); }),
              QStringLiteral("El pago ya fue cancelado anteriormente, gracias!"));
    EXPECT_DOUBLE_EQ(Encabezado("Abonado"), 100) << "lowered once";
}

TEST_F(GuardadoApartadosTest, PagarTotalmenteHaceLaNotaYElPagoDelResto)
{
    const int a = Apartado(42); // owes 200
    Caja().Abonar(a, 100, TFormaDeAbono::Efectivo);
    ASSERT_DOUBLE_EQ(Encabezado("Cambio"), -100);
    // No amount is passed: the pay-off works out the rest from the header, 242 - 142 = 100, and
    // returns it with the new note and payment numbers.
    const cashdesk::TLiquidacion l = Caja().PagarTotalmente(a, TFormaDeAbono::Transferencia);
    EXPECT_EQ(l.Nota, 1);
    EXPECT_DOUBLE_EQ(l.Restante, 100);
    QSqlQuery n = db::exec(products::ConexionPrincipal(),
                           QStringLiteral("SELECT Total, Efectivo, EfectivoPagado, Tarjeta, Cheque, Tipo, Apartado, "
                                          "MetodoPago, Cliente, Usuario FROM tbl_app_saldos WHERE Id = 1"));
    ASSERT_TRUE(n.next());
    // The note carries the whole layaway, 242, and not just the last 100. The full amount stands
    // in Efectivo even though the final payment was a transfer, while EfectivoPagado stays at 0.
    EXPECT_DOUBLE_EQ(n.value("Total").toDouble(), 242);
    EXPECT_DOUBLE_EQ(n.value("Efectivo").toDouble(), 242);
    EXPECT_DOUBLE_EQ(n.value("EfectivoPagado").toDouble(), 0);
    EXPECT_EQ(n.value("Apartado").toInt(), 1);
    EXPECT_EQ(n.value("MetodoPago").toString(), "99-Otros");
    EXPECT_EQ(n.value("Cliente").toInt(), 5);
    EXPECT_EQ(Cuantos("tbl_app_kardex", "Saldo = 1 AND Tipo = 'Venta'"), 2);
    // A pay-off by transfer is read from Cheque, whereas an instalment by transfer is read from
    // Transferencia.
    EXPECT_DOUBLE_EQ(Valor("SELECT Cheque FROM tbl_app_saldospagosapartados WHERE Id = :p", {{"p", l.Pago}}).toDouble(), 100);
    EXPECT_EQ(Valor("SELECT Nota FROM tbl_app_saldospagosapartados WHERE Id = :p", {{"p", l.Pago}}).toInt(), 1);
    // Unlike an instalment, the pay-off row leaves its balance NULL.
    EXPECT_TRUE(Valor("SELECT Cambio FROM tbl_app_saldospagosapartados WHERE Id = :p", {{"p", l.Pago}}).isNull());
    EXPECT_DOUBLE_EQ(Encabezado("Abonado"), 242);
    EXPECT_DOUBLE_EQ(Encabezado("Cambio"), 0);
    // Factura in the header holds the number of the note that settled the layaway.
    EXPECT_DOUBLE_EQ(Encabezado("Factura"), 1);
    EXPECT_EQ(Existencia(1), 48) << "taken when the layaway was made";
    EXPECT_EQ(Cuantos("Tbl_App_KardexApartadosCanceladosInv"), 0);

    // Paid off: neither paid again, cancelled nor cut down.
    const QString liquidado =
        QStringLiteral("El apartado ya está liquidado, no se puede volver a pagar ni cancelar. Gracias!");
    EXPECT_EQ(Rechazo([&] { Caja().PagarTotalmente(a, TFormaDeAbono::Efectivo); }), liquidado);
    EXPECT_EQ(Rechazo([&] { Caja().Cancelar(a); }), liquidado);
    // Any line of the layaway will do here, since the refusal depends on the layaway being paid
    // off.
    const int linea = Valor("SELECT MIN(Id) FROM tbl_app_kardexapartados").toInt();
    EXPECT_EQ(Rechazo([&] { Caja().EliminarProducto(a, linea); }),
              QStringLiteral("No puedes cancelar productos de apartados cobrados. Gracias!"));
    EXPECT_EQ(Cuantos("tbl_app_saldos"), 1);
}

TEST_F(GuardadoApartadosTest, ConExistenciaAlPagarLaLiquidacionLaMueveYSuCancelacionLaRegresaUnaVez)
{
    const int a = Apartado(100, true);
    // With alPagar true, making the layaway leaves the stock at 50. The pay-off then takes the two
    // hammers and five nails, giving 48 and 495.
    ASSERT_EQ(Existencia(1), 50);
    const cashdesk::TLiquidacion l = Caja(true).PagarTotalmente(a, TFormaDeAbono::Efectivo);
    EXPECT_EQ(Existencia(1), 48);
    EXPECT_EQ(Existencia(2), 495);
    // In this mode the pay-off writes one inventory row for each of the two products. When the
    // stock left earlier, it writes none.
    EXPECT_EQ(Cuantos("Tbl_App_KardexApartadosCanceladosInv", "Tipo = 'Cancelación' AND Saldo = 1"), 2);
    EXPECT_EQ(Cuantos("tbl_app_kardex", "ExAct IS NOT NULL"), 2);
    EXPECT_EQ(Valor("SELECT MetodoPago FROM tbl_app_saldos").toString(), "01-Efectivo");

    // Cancelling the pay-off payment undoes the note with it: stock returns, the note and its
    // lines move to the cancelled tables under user 4, and the layaway owes 242 - 100 = 142 again.
    Caja(true).CancelarPago(l.Pago);
    EXPECT_EQ(Existencia(1), 50);
    EXPECT_EQ(Existencia(2), 500);
    EXPECT_EQ(Cuantos("tbl_app_saldos"), 0);
    EXPECT_EQ(Cuantos("tbl_app_kardex"), 0);
    EXPECT_EQ(Cuantos("tbl_app_saldoscanceladas", "Id = :n AND Usuario = 4", {{"n", l.Nota}}), 1);
    EXPECT_EQ(Cuantos("Tbl_App_KardexCanceladas", "Saldo = :n", {{"n", l.Nota}}), 2);
    EXPECT_DOUBLE_EQ(Encabezado("Cambio"), -142);
    EXPECT_DOUBLE_EQ(Encabezado("Abonado"), 100);
    EXPECT_DOUBLE_EQ(Encabezado("Factura"), l.Nota) << "kept";

    // It owes again, so it can be paid off again; the stock leaves once more.
    const cashdesk::TLiquidacion otra = Caja(true).PagarTotalmente(a, TFormaDeAbono::TarjetaDebito);
    // The cancelled note's number is not reused, although its row has left tbl_app_saldos.
    EXPECT_EQ(otra.Nota, l.Nota + 1);
    EXPECT_EQ(Existencia(1), 48);
    EXPECT_EQ(Valor("SELECT MetodoPago FROM tbl_app_saldos").toString(), QStringLiteral("28-Tarjeta de Débito"));
}

// A pay-off note is cancelled only with its payment, in the layaway's payment history: the
// cancellation window refuses it and changes nothing. A copy that an earlier cancellation left
// keeps who cancelled it and when.
TEST_F(GuardadoApartadosTest, LaNotaDeLiquidacionSoloSeCancelaConSuPago)
{
    const int a = Apartado(100, true);
    const cashdesk::TLiquidacion l = Caja(true).PagarTotalmente(a, TFormaDeAbono::Efectivo);
    EXPECT_EQ(Rechazo([&] { cashdesk::GuardadoCancelacion(4).Cancelar(l.Nota, {}); }),
              QString::fromUtf8(cashdesk::MensajeNotaDeApartado));
    EXPECT_EQ(Cuantos("tbl_app_saldos", "Id = :n", {{"n", l.Nota}}), 1);
    EXPECT_EQ(Cuantos("tbl_app_saldoscanceladas"), 0);
    EXPECT_EQ(Existencia(1), 48);

    // As an earlier version left it: the note already cancelled from the window.
    EnPrincipal("INSERT INTO tbl_app_saldoscanceladas (Id, Total, Usuario, UsuarioCancelacion, FechaCancelacion) "
                "SELECT Id, Total, 9, 9, '2026-01-02 10:00:00' FROM tbl_app_saldos WHERE Id = :n",
                {{"n", l.Nota}});
    EnPrincipal("DELETE FROM tbl_app_kardex WHERE Saldo = :n", {{"n", l.Nota}});
    // The note goes last, because the copy above is selected from its row. What remains is a
    // pay-off payment that points to a note no longer in the sales table.
    EnPrincipal("DELETE FROM tbl_app_saldos WHERE Id = :n", {{"n", l.Nota}});
    Caja(true).CancelarPago(l.Pago);
    // User 9 and the fixed date differ from what user 4's cancellation would write, so a replaced
    // or updated copy would not match.
    EXPECT_EQ(Cuantos("tbl_app_saldoscanceladas",
                      "Id = :n AND Usuario = 9 AND UsuarioCancelacion = 9 AND FechaCancelacion = '2026-01-02 10:00:00'",
                      {{"n", l.Nota}}),
              1);
    EXPECT_DOUBLE_EQ(Encabezado("Cambio"), -142);
}

TEST_F(GuardadoApartadosTest, CancelarRegresaLaExistenciaYGuardaLosRenglones)
{
    const int a = Apartado(100, false, true);
    // 50 - 2 - 1 = 47: two hammers sold directly and one inside the kit.
    ASSERT_EQ(Existencia(1), 47);
    Caja().Cancelar(a);
    EXPECT_EQ(Existencia(1), 50);
    EXPECT_EQ(Existencia(2), 500);
    EXPECT_EQ(Cuantos("tbl_app_saldosapartados"), 0);
    EXPECT_EQ(Cuantos("tbl_app_kardexapartados"), 0);
    // All three lines are kept, the kit's included, but only the two products sold directly get an
    // inventory row. The kit's components still return to stock.
    EXPECT_EQ(Cuantos("tbl_app_kardexApartadosCancelados", "Saldo = :a", {{"a", a}}), 3);
    EXPECT_EQ(Cuantos("Tbl_App_KardexApartadosCanceladosInv"), 2) << "the kit writes no row";
    EXPECT_EQ(Cuantos("tbl_app_saldospagosapartados"), 1) << "payments stay";
    // The header was deleted, so a second cancellation finds no layaway instead of returning the
    // stock twice.
    EXPECT_EQ(Rechazo([&] { Caja().Cancelar(a); }), QString::fromUtf8(sales::mensajes_apartado::NoExiste));
}

TEST_F(GuardadoApartadosTest, EliminarElUnicoProductoDejaElApartadoEnCero)
{
    sales::TVentaEnCurso venta;
    sales::TClienteVenta cliente;
    cliente.Id = 5;
    venta.PonerCliente(cliente);
    venta.AgregarProducto(1, 2, 100);
    EXPECT_FALSE(venta.AbrirCobro({}).AgregarPago(sales::TMetodoPago::ZTEfectivo, QStringLiteral("50")));
    const int a = sales::GuardadoApartado(3, false).Nuevo(venta, {});
    // The layaway has this single line, worth 232. Removing it leaves a Total of 0 with 50 already
    // paid, so Cambio turns positive: 50 - 0 = 50 in the customer's favour.
    Caja().EliminarProducto(a, Valor("SELECT Id FROM tbl_app_kardexapartados").toInt());
    EXPECT_DOUBLE_EQ(Encabezado("Total"), 0);
    EXPECT_DOUBLE_EQ(Encabezado("Cambio"), 50);
    EXPECT_DOUBLE_EQ(Encabezado("Efectivo"), 50);
    EXPECT_EQ(Existencia(1), 50);
    EXPECT_EQ(Cuantos("Tbl_App_KardexApartadosCanceladosInv", "Codigo = 1 AND Cantidad = 2"), 1);
    EXPECT_EQ(Cuantos("tbl_app_kardexApartadosCancelados"), 0) << "a removed line is not kept";
}

TEST_F(GuardadoApartadosTest, CancelarUnPagoBajaLoAbonado)
{
    const int a = Apartado(200); // owes 42
    // These header figures deliberately disagree with the single payment of 200. The result, 500 -
    // 200 = 300 and 300 - 800 = -500, shows that the amount is subtracted from the stored header
    // and not summed again from the payments, which would give 0.
    EnPrincipal("UPDATE tbl_app_saldosapartados SET Total = 800, Abonado = 500, Cambio = -300");
    Caja().CancelarPago(1);
    EXPECT_DOUBLE_EQ(Encabezado("Abonado"), 300);
    EXPECT_DOUBLE_EQ(Encabezado("Cambio"), -500);
    EXPECT_EQ(Cuantos("tbl_app_saldospagosapartados", "Cancelado = 1"), 1);
    // A payment of a layaway cancelled since changes no header and is still marked.
    const int pago = Caja().Abonar(a, 100, TFormaDeAbono::Efectivo);
    // Cancelling the layaway deletes its header but keeps its payments, so the next call works on
    // a payment whose layaway is gone. It must still mark it, which makes two cancelled payments.
    Caja().Cancelar(a);
    Caja().CancelarPago(pago);
    EXPECT_EQ(Cuantos("tbl_app_saldospagosapartados", "Cancelado = 1"), 2);
}

} // namespace
} // namespace zant::test
