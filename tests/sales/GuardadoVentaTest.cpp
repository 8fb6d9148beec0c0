// The sale save on fresh databases: what each kind of sale writes, and that a failure anywhere
// leaves nothing behind.

#include "products/ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "products/EntornoProductos.h"
#include "sales/GuardadoVenta.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace {

using sales::TMetodoPago;

// Saves whole sales through the real save and then reads the tables back with SQL, so each check
// sees what was stored and not what the save reports. SetUp seeds two stocked products, a kit made
// of both and a credit client. A test adds its own rows and settings in sesion, builds a TVenta
// with Linea and Pago and passes it to Guardar. Total and Balance are worked out by hand in each
// test and must agree with the lines and payments. Failures are provoked in the database itself,
// with triggers or a deleted row, and must come out as EVentaNoGuardada with every table as it
// was.
class GuardadoVentaTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so without this check the inserts
        // below would still run.
        if (IsSkipped())
            return; // no test server in this run
        // Later checks count from these figures: stock 50 and 500, cost 60 and 1.
        Producto(1, {{"Nombre", "Martillo"}, {"Existencia", 50}, {"Costo", 60}, {"Precio1", 100}, {"Grabable", 0}});
        // Monedero 5 with MonederoTipo 2 gives 5 points per unit, not a percentage: 3 units earn
        // 15 in the wallet test.
        Producto(2, {{"Nombre", "Clavos"}, {"Existencia", 500}, {"Costo", 1}, {"Precio1", 2}, {"Grabable", 0},
                     {"Monedero", 5}, {"MonederoTipo", 2}});
        Producto(3, {{"Nombre", "Juego"}, {"TipoProducto", 3}, {"Grabable", 0}});
        // One kit takes 1 of product 1 and 10 of product 2, so it costs 1 × 60 + 10 × 1 = 70.
        EnPrincipal("INSERT INTO tbl_app_componentes (Producto, Componente, Cantidad) VALUES (3, 1, 1), (3, 2, 10)");
        // DiasCredito 30 is what the due date of the credit sale without a plan is checked
        // against.
        EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre, Credito, LimiteCredito, DiasCredito) "
                    "VALUES (7, 'Ferretería Juárez', 1, 100000, 30)");
    }

    // The discount is a percentage: 1 unit at 100 with 20 comes to 80. The line's name is made up
    // here and differs from the one in the product row.
    static sales::TLineaVenta Linea(int producto, double cantidad, double precio, double descuento = 0)
    {
        return {QString::number(producto), QStringLiteral("Producto %1").arg(producto), cantidad, precio, descuento, 0};
    }
    static sales::TPago Pago(TMetodoPago tipo, const char* importe)
    {
        return {tipo, QString::fromLatin1(importe), {}};
    }
    // Each call builds a new GuardadoVenta, so nothing carries over between sales but the database
    // and sesion. No reopening function is passed, unlike a save that must survive a lost
    // connection.
    sales::TVentaGuardada Guardar(const sales::TVenta& venta) { return sales::GuardadoVenta(1).Guardar(venta); }
    double Existencia(int producto)
    {
        return ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = :p", {{"p", producto}}).toDouble();
    }
    // A null converts to 0 here, so an expected 0 proves something only with COUNT, which never
    // gives null.
    int Cuenta(const char* sql) { return ValorPrincipal(QString::fromLatin1(sql)).toInt(); }
};

TEST_F(GuardadoVentaTest, VentaDeContadoEscribeNotaRenglonesExistenciaYEfectivo)
{
    // Both settings must be in place before the save: the running cash and the Tbl_Web_Acciones
    // row checked at the end go with them.
    sesion.ConfLimiteEfectivo = 5000;
    sesion.ConfNubeVentas = QStringLiteral("1");
    sales::TVenta v;
    // 2 × 100 + 10 × 2 + 1 × 150 = 370. The payments add up to 400, which leaves the positive
    // Balance of 30 as change; a negative Balance is what the client still owes.
    v.Lineas = {Linea(1, 2, 100), Linea(2, 10, 2), Linea(3, 1, 150)};
    v.Total = 370;
    v.Pagos = {Pago(TMetodoPago::ZTEfectivo, "300"), Pago(TMetodoPago::ZTTarjetaDebito, "100")};
    v.Balance = 30;
    const auto guardada = Guardar(v);
    EXPECT_EQ(guardada.Nota, 1);
    // The counter holds the next number to give out, so it reads 2 once note 1 is stored.
    EXPECT_EQ(Cuenta("SELECT Notas FROM tbl_app_consecutivos"), 2);
    const QVariantMap nota{{"n", guardada.Nota}};
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Total FROM tbl_app_saldos WHERE Id = :n", nota).toDouble(), 370);
    // The change comes off the cash: 300 handed over less 30 returned is 270, which with the 100
    // on the card makes the total.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT EfectivoPagado FROM tbl_app_saldos WHERE Id = :n", nota).toDouble(), 270);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cambio FROM tbl_app_saldos WHERE Id = :n", nota).toDouble(), 30);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Tarjeta FROM tbl_app_saldos WHERE Id = :n", nota).toDouble(), 100);
    EXPECT_EQ(ValorPrincipal("SELECT MetodoPago FROM tbl_app_saldos WHERE Id = :n", nota).toString(),
              QStringLiteral("01-Efectivo,28-Tarjeta de Débito"));
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT SubTotal FROM tbl_app_saldos WHERE Id = :n", nota).toDouble(), 370);
    // The kit is written as one line, not as its parts, and each line repeats the total of the
    // whole note.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_kardex WHERE Saldo = 1 AND Total = 370"), 3);
    // The kit's cost is its parts'; its stock moves on them.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Costo FROM tbl_app_kardex WHERE Codigo = 3").toDouble(), 70);
    // Each part moves twice, once on its own line and once through the kit: 47 and 480 are left.
    EXPECT_DOUBLE_EQ(Existencia(1), 50 - 2 - 1);
    EXPECT_DOUBLE_EQ(Existencia(2), 500 - 10 - 10);
    // ExAct is the stock just after its own line: 50 - 2 = 48. The kit comes later in the sale and
    // takes the last unit, so the product itself ends at 47.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT ExAct FROM tbl_app_kardex WHERE Codigo = 1").toDouble(), 48);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT CantidadAcumulada FROM tbl_tmp_efectivoacumulado WHERE Usuario = 1").toDouble(),
                     270);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Web_Acciones WHERE Id = 1 AND Tabla = 'Tbl_App_Saldos'"), 1);
    // Saving the same sale again is a new sale with its own number; nothing compares it with the
    // one before.
    EXPECT_EQ(Guardar(v).Nota, 2);
}

// Each line keeps what its product row says: an inactive product's line keeps no cost, supplier
// or unit but moves its stock; the stock after the line counts every warehouse; the unit is the
// SAT unit's symbol, or its name when it has none (a unit shared by lines is the same on each).
// A sale pending delivery that moves no stock keeps the stock as it stands.
TEST_F(GuardadoVentaTest, CadaRenglonGuardaLoQueDiceSuProducto)
{
    db::exec(products::ConexionAnexa(),
             QStringLiteral("INSERT INTO Tbl_SAT_Unidades (ClaveUnidad, Nombre, Simbolo) VALUES ('ZZA', 'Pieza', 'pz'), "
                            "('ZZB', 'Caja', '')"));
    // Cost, supplier and unit are all filled in, so the empty values expected on its line can only
    // come from Inactivo.
    Producto(4, {{"Nombre", "Viejo"}, {"Existencia", 40}, {"Costo", 30}, {"Proveedor", 9}, {"Precio1", 50},
                 {"Grabable", 0}, {"Inactivo", 1}, {"UnidadSAT", "ZZA"}});
    Producto(5, {{"Nombre", "Cinta"}, {"Existencia", 10}, {"Costo", 4}, {"Proveedor", 9}, {"Precio1", 8},
                 {"Grabable", 0}, {"UnidadSAT", "ZZB"}});
    EnPrincipal("UPDATE tbl_app_productos SET UnidadSAT = 'ZZA' WHERE Id = 1");
    // These 5 units in another warehouse count in ExAct but are not part of the product's own
    // Existencia.
    EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (5, 2, 5)");
    sales::TVenta v;
    // Product 5 comes twice with another product in between, so its second line must start from
    // the stock the first one left: 10 - 2 = 8, then 7.
    v.Lineas = {Linea(4, 1, 50), Linea(5, 2, 8), Linea(1, 1, 100), Linea(5, 1, 8)};
    v.Total = 174;
    v.Pagos = {Pago(TMetodoPago::ZTEfectivo, "174")};
    Guardar(v);
    v.PendienteDeEntrega = true;
    v.Lineas = {Linea(5, 1, 8)};
    v.Total = 8;
    v.Pagos = {Pago(TMetodoPago::ZTEfectivo, "8")};
    // Set only now, so the first sale ran without it. Together with PendienteDeEntrega it leaves
    // the stock alone, though the line is still written.
    sesion.ConfDescontarPendiente = QStringLiteral("1");
    Guardar(v);

    struct Renglon
    {
        int codigo;
        double costo;
        int proveedor;
        double existencia;
        const char* unidad;
    };
    // In the order the lines were saved, both sales together. The sums in the fourth column are
    // the product's stock plus the 5 of the other warehouse; "Unidad" is what a line gets when no
    // unit is taken from its product.
    const Renglon esperados[] = {
        {4, 0, 0, 39, "Unidad"}, {5, 4, 9, 8 + 5, "Caja"}, {1, 60, 0, 49, "pz"}, {5, 4, 9, 7 + 5, "Caja"},
        {5, 4, 9, 7 + 5, "Caja"}, // pending: nothing moved
    };
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT Codigo, Costo, Proveedor, ExAct, Unidad FROM tbl_app_kardex ORDER BY Id"));
    for (const Renglon& e : esperados) {
        // Stops at the first missing row, as the values read after it would mean nothing.
        ASSERT_TRUE(q.next());
        SCOPED_TRACE(e.codigo);
        EXPECT_EQ(q.value(0).toInt(), e.codigo);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), e.costo);
        EXPECT_EQ(q.value(2).toInt(), e.proveedor);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), e.existencia);
        EXPECT_EQ(q.value(4).toString(), QString::fromUtf8(e.unidad));
    }
    // A sixth row would mean that a line was written twice.
    EXPECT_FALSE(q.next());
    EXPECT_DOUBLE_EQ(Existencia(4), 39);
    EXPECT_DOUBLE_EQ(Existencia(5), 7);
}

// With a plan the debt is split into one tbl_app_credito row per installment, all tied to the note
// through Documento.
TEST_F(GuardadoVentaTest, VentaACreditoConPlanQuincenalEscribeSusParcialidades)
{
    // An older debt under Documento 0: the query by note leaves it out, but it counts in the
    // client's balance, 500 before the sale and 1500 after it.
    EnPrincipal("INSERT INTO tbl_app_credito (Id, Cliente, Documento, Cantidad, Saldo, Pagado) VALUES (90, 7, 0, 500, 500, 0)");
    sales::TVenta v;
    v.Lineas = {Linea(1, 10, 100)};
    v.Total = 1000;
    v.Credito = true;
    v.Cliente = 7;
    v.Plan = sales::TPlanDeVenta{1, 3, 0, 0};
    v.TipoPagoCliente = QStringLiteral("Quincenal");
    // Nothing is paid at the till, so the whole total is owed.
    v.Balance = -1000;
    const auto guardada = Guardar(v);
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT Cantidad, Saldo, Status FROM tbl_app_credito WHERE Documento = :n ORDER BY Id"),
                      {{"n", guardada.Nota}});
    QList<double> cantidades;
    while (q.next()) {
        cantidades << q.value(0).toDouble();
        // No installment has been paid yet, so what is owed on each equals its amount.
        EXPECT_EQ(q.value(1).toDouble(), q.value(0).toDouble());
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("Sin Pago"));
    }
    // The plan's 3 with "Quincenal" makes six installments. 1000 / 6 = 166.67 goes up to 167, and
    // the last one takes what is left: 1000 - 5 × 167 = 165, so the sum stays exact.
    EXPECT_EQ(cantidades, (QList<double>{167, 167, 167, 167, 167, 165}));
    EXPECT_EQ(Cuenta("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 11"), 7);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT SaldoAnterior FROM tbl_app_saldos").toDouble(), 500);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT SaldoActual FROM tbl_app_saldos").toDouble(), 1500);
}

// Without a plan there is a single credit row. It keeps the full 200 as its amount, and the 150
// paid only lowers its balance to 50, which the status text repeats.
TEST_F(GuardadoVentaTest, VentaACreditoSinPlanParcialmentePagada)
{
    sales::TVenta v;
    v.Lineas = {Linea(1, 2, 100)};
    v.Total = 200;
    v.Credito = true;
    v.Cliente = 7;
    v.Pagos = {Pago(TMetodoPago::ZTEfectivo, "150")};
    v.Balance = -50;
    Guardar(v);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cantidad FROM tbl_app_credito").toDouble(), 200);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Saldo FROM tbl_app_credito").toDouble(), 50);
    EXPECT_EQ(ValorPrincipal("SELECT Status FROM tbl_app_credito").toString(),
              QStringLiteral("Nota Parcialmente Pagada, Adeudo: $50.00"));
    const QDateTime vence = QDateTime::fromString(ValorPrincipal("SELECT FechaVencimiento FROM tbl_app_credito").toString(),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // daysTo counts calendar dates and not hours, so the time of day kept in the due date does not
    // matter.
    EXPECT_EQ(QDateTime::currentDateTime().daysTo(vence), 30);
}

// The wallet is used both ways on the same card, first to pay and then to earn. The sales build on
// each other: the balances and the note numbers 1 to 4 depend on their order.
TEST_F(GuardadoVentaTest, MonederoPagaOAbona)
{
    EnPrincipal("INSERT INTO Tbl_App_Monedero (CodigoMonedero, Cliente, Cantidad) VALUES ('M-1', 7, 500)");
    sales::TVenta v;
    // 100 less 20 % is 80, plus 3 × 2 = 6, makes 86.
    v.Lineas = {Linea(1, 1, 100, 20), Linea(2, 3, 2)};
    v.Total = 86;
    v.Monedero = QStringLiteral("M-1");
    v.Pagos = {Pago(TMetodoPago::ZTMonedero, "86")};
    Guardar(v);
    // Paid all with the wallet: nothing left to charge, no points, the lines at 100 % discount.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Total FROM tbl_app_saldos").toDouble(), 0);
    // Qt compares a null and an empty string as equal, so either one in the column passes.
    EXPECT_EQ(ValorPrincipal("SELECT MetodoPago FROM tbl_app_saldos").toString(), QString());
    // Descuento keeps the 20 the line was sold with; the wallet payment shows in the subtotals,
    // which come to 0.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT MAX(Descuento) FROM tbl_app_kardex").toDouble(), 20);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT SUM(Subtotal) FROM tbl_app_kardex").toDouble(), 0);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cantidad FROM Tbl_App_Monedero").toDouble(), 414);
    // Read without a WHERE because this is the only wallet movement so far; the next sale adds
    // more. A withdrawal is stored as a negative amount.
    EXPECT_EQ(ValorPrincipal("SELECT Tipo || ':' || CantidadAbonada || ':' || Saldo FROM tbl_app_KardexMonedero").toString(),
              QStringLiteral("Retiro:-86.0:414.0"));
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT SaldoMonedero FROM tbl_app_saldos").toDouble(), 414);

    // Paid in cash with the card read: points of 5 per unit on the second product.
    v.Pagos = {Pago(TMetodoPago::ZTEfectivo, "86")};
    const auto guardada = Guardar(v);
    // Only product 2 earns points: 3 units × 5 = 15 on top of the 414 left by the first sale.
    EXPECT_DOUBLE_EQ(*guardada.SaldoMonedero, 414 + 15);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_KardexMonedero WHERE Tipo = 'Abono'"), 2) << "points of 0 too";
    EXPECT_EQ(ValorPrincipal("SELECT Producto FROM tbl_app_KardexMonedero WHERE Tipo = 'Retiro'").toString(),
              QStringLiteral("Aplicación de Puntos"));
    // Saldo holds the note's number here, so this is the line of the second sale.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Monedero FROM tbl_app_kardex WHERE Saldo = 2 AND Codigo = 2").toDouble(), 15);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT SaldoMonedero FROM tbl_app_saldos WHERE Id = 2").toDouble(), 429);

    // Without a card the balance column is not written: it keeps the table's default.
    EnPrincipal("CREATE TABLE escrituras (Nota INTEGER)");
    // Fires when an UPDATE names the column, even if its value stays the same. The value alone
    // could not tell a column left untouched from one written with its default.
    EnPrincipal("CREATE TRIGGER saldomonedero AFTER UPDATE OF SaldoMonedero ON tbl_app_saldos "
                "BEGIN INSERT INTO escrituras VALUES (new.Id); END");
    v.Monedero.clear();
    const auto sinTarjeta = Guardar(v);
    EXPECT_FALSE(sinTarjeta.SaldoMonedero.has_value());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM escrituras WHERE Nota = 3"), 0);
    v.Monedero = QStringLiteral("M-1");
    Guardar(v);
    // The same sale with the card does fire the trigger, which shows that the 0 above was not a
    // trigger that never works.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM escrituras WHERE Nota = 4"), 1);
}

// The second account receives nothing. It is there to show that a deposit writes the balance of
// every account to tbl_hist_bancos, not just that of the one paid into.
TEST_F(GuardadoVentaTest, DepositoEnBanco)
{
    EnPrincipal("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Cuenta, Saldo) VALUES (1, 'Banorte', '123', 1000), "
                "(2, 'BBVA', '456', 5)");
    sales::TVenta v;
    v.Lineas = {Linea(1, 1, 100)};
    v.Total = 100;
    v.Cliente = 7;
    v.Pagos = {Pago(TMetodoPago::ZTTransferencia, "100")};
    v.CuentaBanco = 1;
    Guardar(v);
    EXPECT_EQ(ValorPrincipal("SELECT Concepto FROM tbl_app_bancos WHERE Tipo = 2 AND Cantidad = 100").toString(),
              QStringLiteral("Pago Nota No. 1 Cliente: Ferretería Juárez"));
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = 1").toDouble(), 1100);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_hist_bancos"), 2);
    // The movement and every account's balance as of the sale's own moment.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_bancos AS B JOIN tbl_app_saldos AS S ON S.Id = 1 AND S.Fecha = B.Fecha"), 1);
    // The join on C.Saldo needs the history to hold the balances after the deposit, 1100 and 5; a
    // row taken before it would not match and the count would drop to 1.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_hist_bancos AS H JOIN tbl_app_cuentasbancos AS C ON C.Id = H.cuenta "
                     "AND C.Saldo = H.saldo JOIN tbl_app_saldos AS S ON S.Id = 1 AND S.Fecha = H.fecha"),
              2);
}

// A line that cannot be written: the header, the lines before it, their stock, the running cash
// and the number are all given back.
TEST_F(GuardadoVentaTest, UnRenglonQueFallaNoDejaNada)
{
    sesion.ConfLimiteEfectivo = 5000;
    // Only product 2 is refused, so the first line is already written when the sale fails. ABORT
    // undoes just the failing statement and leaves the transaction open: the rest goes away only
    // if the save rolls it back.
    EnPrincipal("CREATE TRIGGER falla AFTER INSERT ON tbl_app_kardex WHEN new.Codigo = 2 "
                "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    sales::TVenta v;
    v.Lineas = {Linea(1, 2, 100), Linea(2, 10, 2)};
    v.Total = 220;
    v.Pagos = {Pago(TMetodoPago::ZTEfectivo, "220")};
    try {
        Guardar(v);
        FAIL() << "the sale was stored";
    } catch (const sales::EVentaNoGuardada& e) {
        EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("Error: 4346"))) << e.Mensaje().toStdString();
    }
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_saldos"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_kardex"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_tmp_efectivoacumulado"), 0);
    EXPECT_EQ(Cuenta("SELECT Notas FROM tbl_app_consecutivos"), 1);
    EXPECT_DOUBLE_EQ(Existencia(1), 50);
    EXPECT_DOUBLE_EQ(Existencia(2), 500);
    // A failed save that left its transaction open would still hold the database against other
    // writers.
    EXPECT_TRUE(OtraEstacionPuedeEscribir());
    EnPrincipal("DROP TRIGGER falla");
    // The sale object can be charged again as it is, once the cause is gone.
    EXPECT_EQ(Guardar(v).Nota, 1) << "the number was not used";
}

// A line with a negative price puts its goods back and takes its amount off the totals.
TEST_F(GuardadoVentaTest, UnRenglonConPrecioNegativoRegresaLaExistencia)
{
    sales::TVenta v;
    // The quantity stays positive and the sign of the price makes it a return: 3 × 100 - 5 × 2 =
    // 290, and the stock of product 2 goes from 500 up to 505.
    v.Lineas = {Linea(1, 3, 100), Linea(2, 5, -2)};
    v.Total = 290;
    v.Pagos = {Pago(TMetodoPago::ZTEfectivo, "290")};
    Guardar(v);
    EXPECT_DOUBLE_EQ(Existencia(1), 47);
    EXPECT_DOUBLE_EQ(Existencia(2), 505);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT ExAct FROM tbl_app_kardex WHERE Codigo = 2").toDouble(), 505);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Subtotal FROM tbl_app_kardex WHERE Codigo = 2").toDouble(), -10);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT SubTotal FROM tbl_app_saldos").toDouble(), 290);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Total FROM tbl_app_saldos").toDouble(), 290);
}

// The line's commission by the product's kind and amount, with the salesperson's extra.
TEST_F(GuardadoVentaTest, ComisionPorTipoYSobrecomision)
{
    EnPrincipal("INSERT INTO tbl_app_vendedores (Id, Nombre, Sobrecomision) VALUES (1, 'Con extra', 5), (2, 'Sin extra', 0)");
    Producto(10, {{"Nombre", "Sin comisión"}, {"Precio1", 100}, {"Existencia", 10}, {"Grabable", 0}, {"ComisionCant", 0}});
    Producto(11, {{"Nombre", "Por porcentaje"}, {"Precio1", 100}, {"Existencia", 10}, {"Grabable", 0},
                  {"ComisionTipo", 1}, {"ComisionCant", 3}});
    // With ComisionTipo 2 the amount is money per unit, and the extra is a percentage of that
    // amount, not of the price.
    Producto(12, {{"Nombre", "Por cantidad"}, {"Precio1", 100}, {"Existencia", 10}, {"Grabable", 0},
                  {"ComisionTipo", 2}, {"ComisionCant", 4}});
    // Without the extra the same rules give 0, then 100 × 3 % × 2 = 6, then 4 × 2 = 8.
    const struct
    {
        int producto, vendedor;
        double comision;
    } casos[] = {
        {10, 1, 10},  // 100 × 5 % × 2: only the extra
        {11, 1, 16},  // 100 × (3 + 5) % × 2
        {12, 1, 8.4}, // (4 + 4 × 5 %) × 2
        {10, 2, 0},
        {11, 2, 6},
        {12, 2, 8},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.producto) + "/" + std::to_string(caso.vendedor));
        sales::TVenta v;
        v.Lineas = {Linea(caso.producto, 2, 100)};
        v.Total = 200;
        v.Vendedor = caso.vendedor;
        v.Pagos = {Pago(TMetodoPago::ZTEfectivo, "200")};
        const int nota = Guardar(v).Nota;
        // The sales pile up in one database, so the line is looked up by the note just stored.
        EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Comision FROM tbl_app_kardex WHERE Saldo = :n", {{"n", nota}}).toDouble(),
                         caso.comision);
    }
}

// Each step that fails names itself as the system does, and says that nothing was stored.
TEST_F(GuardadoVentaTest, CadaPasoFallidoDiceSuMensajeYQueNadaSeGuardo)
{
    const QString nada = QStringLiteral("\nLa venta no se guardó y no quedó registrado nada de ella, puedes cobrarla de nuevo.");
    // Each case holds the SQL that breaks one step, the SQL that mends it and how the message must
    // begin. They go from the number to the header, the stock and the line. The first three give
    // the whole text; the last stops at "Mensaje: ", where the cause follows.
    const struct
    {
        const char* falla;
        const char* deshacer;
        QString mensaje;
    } casos[] = {
        {"DELETE FROM tbl_app_consecutivos", "INSERT INTO tbl_app_consecutivos (Id, Notas) VALUES (1, 1)",
         QStringLiteral("Posible error con la base de datos en el post de consecutivo de saldos, por favor reporta este "
                        "error a soporte ZANT México, Gracias!")
             + nada},
        {"CREATE TRIGGER falla AFTER INSERT ON tbl_app_saldos BEGIN SELECT RAISE(ABORT, 'disco lleno'); END",
         "DROP TRIGGER falla",
         QStringLiteral("Posible error con la base de datos en el post de saldos, por favor reporta este error a "
                        "soporte ZANT México, Gracias!")
             + nada},
        {"CREATE TRIGGER falla AFTER UPDATE ON tbl_app_productos BEGIN SELECT RAISE(ABORT, 'disco lleno'); END",
         "DROP TRIGGER falla",
         QStringLiteral("Posible error con la base de datos en el post de existencias, por favor reporta este error a "
                        "soporte ZANT México, Gracias!")
             + nada},
        {"CREATE TRIGGER falla AFTER INSERT ON tbl_app_kardex BEGIN SELECT RAISE(ABORT, 'disco lleno'); END",
         "DROP TRIGGER falla",
         QStringLiteral("Error ocurrido en el proceso, por favor, reinicia la ventana de ventas, recaptura la venta y si "
                        "el problema persiste, envía a soporte técnico ZANT una impresión de pantalla sobre este error, "
                        "Gracias! Error: 4346\nEDatabaseError Error generado en el proceso de venta. Mensaje: ")},
    };
    sales::TVenta v;
    v.Lineas = {Linea(1, 2, 100)};
    v.Total = 200;
    v.Pagos = {Pago(TMetodoPago::ZTEfectivo, "200")};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.falla);
        EnPrincipal(QString::fromLatin1(caso.falla));
        try {
            Guardar(v);
            // Does not leave the test, unlike FAIL, so the repair below still runs and the next
            // case starts from a working database.
            ADD_FAILURE() << "the sale was stored";
        } catch (const sales::EVentaNoGuardada& e) {
            EXPECT_TRUE(e.Mensaje().startsWith(caso.mensaje)) << e.Mensaje().toStdString();
            EXPECT_TRUE(e.Mensaje().endsWith(nada)) << e.Mensaje().toStdString();
        }
        // Must run before the next case: the triggers share one name, and a step still broken
        // would answer with the wrong message.
        EnPrincipal(QString::fromLatin1(caso.deshacer));
        // Holds for the late failures too, where the header was already written when the stock or
        // the line was refused.
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_saldos"), 0);
        EXPECT_DOUBLE_EQ(Existencia(1), 50);
    }
}

} // namespace
} // namespace zant::test
