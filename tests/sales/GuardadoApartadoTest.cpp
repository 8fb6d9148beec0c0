// A layaway taken at the payment panel as its save writes it: the header, the first payment, the
// priced lines with their stock and the counters; the sale's lines added to an open layaway.

#include "products/ProductosFixture.h"

#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "products/EntornoProductos.h"
#include "sales/Apartados.h"
#include "sales/GuardadoApartado.h"
#include "sales/VentaEnCurso.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace {

using sales::TMetodoPago;

// Prepares a small catalogue and offers helpers that fill a sale, pay it and save it as a layaway,
// so that each test states just what differs. The amounts expected throughout follow from the
// prices, costs and stock set here.
class GuardadoApartadoTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // Returning from the base SetUp doesn't end this one, so a skipped test has to leave
        // before it touches the database.
        if (IsSkipped())
            return;
        // The rate behind the expected prices: a hammer at 100 is sold at 116. The nails and the
        // set are not taxable and keep their price.
        sesion.ConfIVA = 16;
        Producto(1, {{"Nombre", "Martillo"}, {"Existencia", 50}, {"Costo", 60}, {"Precio1", 100}, {"Proveedor", 4},
                     {"Unidad", 2}});
        Producto(2, {{"Nombre", "Clavos"}, {"Existencia", 500}, {"Costo", 1}, {"Precio1", 2}, {"Grabable", 0}});
        Producto(3, {{"Nombre", "Juego"}, {"TipoProducto", 3}, {"Grabable", 0}, {"Precio1", 150}});
        // A set holds one hammer and ten nails, so its cost is 60 + 10 x 1 = 70.
        EnPrincipal("INSERT INTO tbl_app_componentes (Producto, Componente, Cantidad) VALUES (3, 1, 1), (3, 2, 10)");
        EnPrincipal("UPDATE tbl_app_unidades SET Abreviatura = 'Kg' WHERE Id = 2");
        EnPrincipal("INSERT INTO Tbl_App_Monedero (CodigoMonedero, Cliente, Cantidad) VALUES ('MN0001', 5, 100)");
    }

    // Two hammers and five boxes of nails for customer 5.
    void Venta(sales::TVentaEnCurso& venta)
    {
        // The sale comes to 242: two hammers at 116 are 232, and five boxes of nails at 2 are 10.
        // Most totals below build on that figure.
        sales::TClienteVenta cliente;
        cliente.Id = 5;
        cliente.Nombre = QStringLiteral("Rosa Pérez");
        venta.PonerCliente(cliente);
        venta.AgregarProducto(1, 2, 100);
        venta.AgregarProducto(2, 5, 2);
    }
    // Opens the payment panel of the sale and adds the payments in the order given. AgregarPago
    // returns something that counts as false when it accepts a payment, so a refused one fails the
    // test here. The panel is returned by reference and belongs to the sale, which must outlive
    // it.
    sales::TPanelDePagos& Pagar(sales::TVentaEnCurso& venta, const QList<std::pair<TMetodoPago, const char*>>& pagos)
    {
        sales::TAjustesDeCobro ajustes;
        // One dollar counts as 18, so the 20 dollars paid in the first test are worth 360.
        ajustes.TipoDeCambio = 18;
        sales::TPanelDePagos& cobro = venta.AbrirCobro(ajustes);
        for (const auto& [tipo, importe] : pagos)
            EXPECT_FALSE(cobro.AgregarPago(tipo, QString::fromUtf8(importe), 100));
        return cobro;
    }
    // Saves the sale as a new layaway for user 3 and returns its number. With alPagar set, the
    // stock is left alone until the layaway is paid off.
    int Nuevo(const sales::TVentaEnCurso& venta, bool alPagar = false)
    {
        sales::TDatosDeApartado datos;
        datos.TipoDeCambio = 18;
        datos.InfoExtra = QStringLiteral("Recoge el sábado");
        return sales::GuardadoApartado(3, alPagar).Nuevo(venta, datos);
    }
    QVariant Valor(const QString& sql, const QVariantMap& p = {}) { return ValorPrincipal(sql, p); }
    double Existencia(int producto)
    {
        return Valor(QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = :p"), {{"p", producto}}).toDouble();
    }
    // Runs the query and stands on its first row, so callers can read values at once and call
    // next() for the following row.
    QSqlQuery Fila(const QString& sql)
    {
        QSqlQuery q = db::exec(products::ConexionPrincipal(), sql);
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions return without a value and
        // so can't be used in a function that returns one.
        EXPECT_TRUE(q.next()) << sql.toStdString();
        return q;
    }
};

TEST_F(GuardadoApartadoTest, UnApartadoNuevoGuardaEncabezadoPrimerPagoRenglonesYExistencia)
{
    sales::TVentaEnCurso venta;
    Venta(venta);
    // 500 in cash and 20 dollars at 18 make 860, well over the 242 due, which gives change to
    // check.
    Pagar(venta, {{TMetodoPago::ZTEfectivo, "500"}, {TMetodoPago::ZTDolares, "20"}});
    const double total = venta.Venta({}).Total;
    EXPECT_DOUBLE_EQ(total, 242);
    EXPECT_EQ(Nuevo(venta), 1);
    // The counters hold the next number to hand out: the layaway took 1, so 2 is left. Counter 25
    // moves in the same save.
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 17").toInt(), 2);
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 25").toInt(), 2);

    QSqlQuery h = Fila("SELECT Total, Abonado, Cambio, Efectivo, Tarjeta, Cheque, Tipo, Cliente, Usuario, Almacen, "
                       "Factura, InfoExtra, FechaVencimiento, Cancelado FROM tbl_app_saldosapartados WHERE Id = 1");
    EXPECT_DOUBLE_EQ(h.value("Total").toDouble(), 242);
    // Abonado keeps the whole amount handed over, not the part that covers the total. Dollars
    // count as cash, so Efectivo is 860 as well.
    EXPECT_DOUBLE_EQ(h.value("Abonado").toDouble(), 860);
    EXPECT_DOUBLE_EQ(h.value("Efectivo").toDouble(), 860);
    // Change is what was paid less the total, 618 here. It is stored as a plain difference and
    // goes negative when the payment falls short, as the next test shows.
    EXPECT_DOUBLE_EQ(h.value("Cambio").toDouble(), 860 - 242);
    EXPECT_DOUBLE_EQ(h.value("Tarjeta").toDouble(), 0);
    EXPECT_EQ(h.value("Tipo").toString(), "Apartado");
    EXPECT_EQ(h.value("Cliente").toInt(), 5);
    EXPECT_EQ(h.value("Usuario").toInt(), 3);
    EXPECT_EQ(h.value("Factura").toInt(), 0);
    EXPECT_EQ(h.value("InfoExtra").toString(), QStringLiteral("Recoge el sábado"));
    // With no date set the column gets day zero of Delphi's date type, not NULL.
    EXPECT_EQ(h.value("FechaVencimiento").toString(), "1899-12-30 00:00:00") << "no due date was chosen";

    // The first payment has a row of its own, tied to the layaway by Apartado, and repeats the
    // header's amounts.
    QSqlQuery pago = Fila("SELECT Id, Apartado, Total, Efectivo, Cambio, Tipo, Nota, Cancelado FROM "
                          "tbl_app_saldospagosapartados");
    EXPECT_EQ(pago.value("Id").toInt(), 1);
    EXPECT_EQ(pago.value("Apartado").toInt(), 1);
    EXPECT_DOUBLE_EQ(pago.value("Total").toDouble(), 860);
    EXPECT_DOUBLE_EQ(pago.value("Efectivo").toDouble(), 860);
    EXPECT_DOUBLE_EQ(pago.value("Cambio").toDouble(), 618);
    EXPECT_TRUE(pago.value("Tipo").isNull());
    EXPECT_TRUE(pago.value("Nota").isNull());

    // Ordered by Id, the rows come in the order the products were added: hammers first, then
    // nails.
    QSqlQuery l = Fila("SELECT Codigo, Cantidad, PrecioSIVA, Precio, Subtotal, SubTotalIVA, Iva, TotalIVA, Costo, "
                       "Proveedor, Unidad, ExAct, Total, Tipo, Saldo FROM tbl_app_kardexapartados ORDER BY Id");
    EXPECT_EQ(l.value("Codigo").toInt(), 1);
    EXPECT_DOUBLE_EQ(l.value("PrecioSIVA").toDouble(), 100);
    EXPECT_DOUBLE_EQ(l.value("Precio").toDouble(), 116);
    // Subtotal carries the tax and SubTotalIVA doesn't: 2 x 116 = 232 against 2 x 100 = 200. Their
    // difference, 32, is TotalIVA, while Iva holds the rate.
    EXPECT_DOUBLE_EQ(l.value("Subtotal").toDouble(), 232);
    EXPECT_DOUBLE_EQ(l.value("SubTotalIVA").toDouble(), 200);
    EXPECT_DOUBLE_EQ(l.value("Iva").toDouble(), 16);
    EXPECT_DOUBLE_EQ(l.value("TotalIVA").toDouble(), 32);
    EXPECT_DOUBLE_EQ(l.value("Costo").toDouble(), 60);
    EXPECT_EQ(l.value("Proveedor").toInt(), 4);
    EXPECT_EQ(l.value("Unidad").toString(), "Kg");
    // ExAct is the stock left after this line: 50 - 2 = 48.
    EXPECT_DOUBLE_EQ(l.value("ExAct").toDouble(), 48);
    // Total on a line is that of the whole layaway, not of the line, so it has to be rewritten
    // when products are added later.
    EXPECT_DOUBLE_EQ(l.value("Total").toDouble(), 242);
    EXPECT_EQ(l.value("Tipo").toString(), "Apartado");
    ASSERT_TRUE(l.next());
    // The nails were entered without a unit and come out as "Pza", while the hammers take the
    // abbreviation given to unit 2.
    EXPECT_EQ(l.value("Unidad").toString(), "Pza");
    EXPECT_DOUBLE_EQ(l.value("Iva").toDouble(), 0);
    EXPECT_EQ(Existencia(1), 48);
    EXPECT_EQ(Existencia(2), 495);
}

TEST_F(GuardadoApartadoTest, CadaFormaDePagoVaASuColumna)
{
    // Transfers share the cheque column and both kinds of card share another. The two unidentified
    // kinds fill none of the three columns, yet still count in abonado, so the columns can't be
    // added up to learn what was paid.
    struct Caso
    {
        TMetodoPago tipo;
        const char* importe;
        double efectivo, tarjeta, cheque, abonado;
    };
    const Caso casos[] = {
        {TMetodoPago::ZTTransferencia, "100", 0, 0, 100, 100},
        {TMetodoPago::ZTCheque, "100", 0, 0, 100, 100},
        {TMetodoPago::ZTTarjetaDebito, "100", 0, 100, 0, 100},
        {TMetodoPago::ZTTarjetaCredito, "100", 0, 100, 0, 100},
        {TMetodoPago::ZTNoIdentificado, "100", 0, 0, 0, 100},
        {TMetodoPago::ZTNoAplica, "100", 0, 0, 0, 100},
        {TMetodoPago::ZTEfectivo, "242", 242, 0, 0, 242},
        {TMetodoPago::ZTEfectivo, "300", 300, 0, 0, 300},
    };
    // Layaways pile up in one database from round to round, so each query filters by the number
    // just returned. Eight rounds take 16 hammers and 40 boxes of nails, which the starting stock
    // covers.
    for (const Caso& c : casos) {
        sales::TVentaEnCurso venta;
        Venta(venta);
        Pagar(venta, {{c.tipo, c.importe}});
        const int n = Nuevo(venta);
        const QVariantMap id{{"id", n}};
        SCOPED_TRACE(n);
        EXPECT_DOUBLE_EQ(Valor("SELECT Efectivo FROM tbl_app_saldosapartados WHERE Id = :id", id).toDouble(), c.efectivo);
        EXPECT_DOUBLE_EQ(Valor("SELECT Tarjeta FROM tbl_app_saldosapartados WHERE Id = :id", id).toDouble(), c.tarjeta);
        EXPECT_DOUBLE_EQ(Valor("SELECT Cheque FROM tbl_app_saldosapartados WHERE Id = :id", id).toDouble(), c.cheque);
        EXPECT_DOUBLE_EQ(Valor("SELECT Abonado FROM tbl_app_saldosapartados WHERE Id = :id", id).toDouble(), c.abonado);
        // Negative while something is owed: 100 paid on 242 stores -142, and 300 paid stores 58.
        EXPECT_DOUBLE_EQ(Valor("SELECT Cambio FROM tbl_app_saldosapartados WHERE Id = :id", id).toDouble(), c.abonado - 242);
        EXPECT_DOUBLE_EQ(Valor("SELECT Tarjeta FROM tbl_app_saldospagosapartados WHERE Apartado = :id", id).toDouble(),
                         c.tarjeta);
        EXPECT_DOUBLE_EQ(Valor("SELECT Total FROM tbl_app_saldospagosapartados WHERE Apartado = :id", id).toDouble(),
                         c.abonado);
    }
}

TEST_F(GuardadoApartadoTest, DescuentoKitYExistenciaAlPagar)
{
    sales::TVentaEnCurso venta;
    Venta(venta);
    // The last value is a discount of 10 percent, taken from the price with tax.
    venta.AgregarLinea({QStringLiteral("1"), QStringLiteral("Martillo"), 1, 100, 10});
    venta.AgregarProducto(3, 1, 150);
    Pagar(venta, {{TMetodoPago::ZTEfectivo, "50"}});
    Nuevo(venta, true);
    // The discount is taken once from the line with taxes: 116 - 11.6, before taxes 90.
    QSqlQuery d = Fila("SELECT PrecioSIVA, Precio, Subtotal FROM tbl_app_kardexapartados WHERE Codigo = 1 AND Cantidad = 1");
    EXPECT_NEAR(d.value(0).toDouble(), 90, 0.0001);
    EXPECT_NEAR(d.value(2).toDouble(), 104.4, 0.0001);
    // The set's cost is the sum of its parts, one hammer at 60 and ten nails at 1, since the set
    // itself was entered without one.
    EXPECT_DOUBLE_EQ(Valor("SELECT Costo FROM tbl_app_kardexapartados WHERE Codigo = 3").toDouble(), 60 + 10);
    // No stock has moved yet, so no line has a remaining stock to record and ExAct stays NULL in
    // all of them.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardexapartados WHERE ExAct IS NOT NULL").toInt(), 0);
    EXPECT_EQ(Existencia(1), 50) << "the stock leaves at the pay-off";
    // 496.4 in all. A tolerance is used because 104.4 has no exact binary form.
    EXPECT_NEAR(Valor("SELECT Total FROM tbl_app_saldosapartados").toDouble(), 242 + 104.4 + 150, 0.0001);
}

TEST_F(GuardadoApartadoTest, ElMonederoPagaConSuMovimientoYSinColumnaDePago)
{
    sales::TVentaEnCurso venta;
    Venta(venta);
    // The card is read before the payment so that the sale knows which wallet to charge.
    venta.LeerMonedero(QStringLiteral("MN0001"));
    Pagar(venta, {{TMetodoPago::ZTMonedero, "40"}});
    if (venta.Monedero().isEmpty())
        GTEST_SKIP() << "the sale keeps no card without the wallet format";
    Nuevo(venta);
    // The 40 count as paid in the header although the payment row below has nothing in cash, card
    // or cheque.
    EXPECT_DOUBLE_EQ(Valor("SELECT Abonado FROM tbl_app_saldosapartados").toDouble(), 40);
    EXPECT_DOUBLE_EQ(Valor("SELECT Cheque + Efectivo + Tarjeta FROM tbl_app_saldospagosapartados").toDouble(), 0);
    // The wallet started with 100. The withdrawal is also written as a movement that names the
    // layaway, so the balance can be traced to it.
    EXPECT_DOUBLE_EQ(Valor("SELECT Cantidad FROM Tbl_App_Monedero").toDouble(), 60);
    EXPECT_EQ(Valor("SELECT Producto || '|' || Tipo FROM tbl_app_KardexMonedero").toString(),
              QStringLiteral("Abono Apartado 1|Retiro"));
}

TEST_F(GuardadoApartadoTest, SinPagoOSinClienteNoSeGuardaNada)
{
    sales::TVentaEnCurso sinPago;
    Venta(sinPago);
    // The panel is open but holds no payment, which is not enough to save a layaway.
    sinPago.AbrirCobro({});
    EXPECT_THROW(Nuevo(sinPago), text::Refusal);
    sales::TVentaEnCurso sinCliente;
    // The second sale has a payment but no customer, so each refusal has a single cause.
    sinCliente.AgregarProducto(1, 1, 100);
    Pagar(sinCliente, {{TMetodoPago::ZTEfectivo, "10"}});
    EXPECT_THROW(Nuevo(sinCliente), text::Refusal);
    // A refused save leaves nothing behind: no header, no number used up and no stock moved. A
    // counter still at 1 means that the next layaway gets the number it would have had.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_saldosapartados").toInt(), 0);
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 17").toInt(), 1);
    EXPECT_EQ(Existencia(1), 50);
}

TEST_F(GuardadoApartadoTest, AgregarProductosRecalculaElApartadoYMueveSuAlmacen)
{
    sales::TVentaEnCurso venta;
    Venta(venta);
    Pagar(venta, {{TMetodoPago::ZTEfectivo, "100"}});
    const int n = Nuevo(venta);
    // The layaway was saved against the principal, which gave its two hammers. Moving it to
    // warehouse 11 by hand lets the test tell the layaway's warehouse from the principal when
    // products are added.
    EnPrincipal("UPDATE tbl_app_saldosapartados SET Almacen = 11 WHERE Id = 1");
    EnPrincipal("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (11, 'Bodega')");
    EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (1, 11, 5)");

    sales::TVentaEnCurso mas;
    mas.AgregarProducto(1, 1, 100);
    // Agregar returns the new total of the layaway, not that of the added lines: 242 plus one
    // hammer at 116 is 358.
    EXPECT_DOUBLE_EQ(sales::GuardadoApartado(3, false).Agregar(n, mas), 242 + 116);
    QSqlQuery h = Fila("SELECT Total, Abonado, Cambio, Efectivo FROM tbl_app_saldosapartados");
    EXPECT_DOUBLE_EQ(h.value(0).toDouble(), 358);
    // The difference is worked out again with the new total, from -142 to -258, while the cash
    // paid stays at 100.
    EXPECT_DOUBLE_EQ(h.value(2).toDouble(), 100 - 358);
    EXPECT_DOUBLE_EQ(h.value(3).toDouble(), 100);
    // All three lines carry the new total, so the two older ones were rewritten too.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardexapartados WHERE Total = 358").toInt(), 3);
    // The added hammer comes from the layaway's own warehouse: 5 - 1 = 4.
    EXPECT_DOUBLE_EQ(Valor("SELECT Existencia FROM tbl_app_existencias WHERE Producto = 1 AND Almacen = 11").toDouble(), 4);
    EXPECT_EQ(Existencia(1), 48) << "the principal gave only the first two";

    // The refusals: a sale with payments, a layaway that does not exist, one paid off.
    Pagar(mas, {{TMetodoPago::ZTEfectivo, "10"}});
    EXPECT_THROW(sales::GuardadoApartado(3, false).Agregar(n, mas), text::Refusal);
    // A sale without payments, so the two refusals that follow can't come from the rule just
    // tested.
    sales::TVentaEnCurso otra;
    otra.AgregarProducto(2, 1, 2);
    EXPECT_THROW(sales::GuardadoApartado(3, false).Agregar(99, otra), text::Refusal);
    // A Factura other than 0 marks the layaway as paid off; a new one is saved with 0.
    EnPrincipal("UPDATE tbl_app_saldosapartados SET Factura = 7");
    // Caught by hand and not with EXPECT_THROW because the wording of the message is checked as
    // well. ADD_FAILURE covers the case where nothing is thrown.
    try {
        sales::GuardadoApartado(3, false).Agregar(n, otra);
        ADD_FAILURE();
    } catch (const text::Refusal& r) {
        EXPECT_EQ(r.message(),
                  QStringLiteral(
                      "El apartado ya esta cobrado, por lo tanto ya no se le pueden agregar mas artículos. Gracias!"));
    }
    // Still the two first lines and the one added: none of the three refusals wrote a line.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardexapartados").toInt(), 3);
}

} // namespace
} // namespace zant::test
