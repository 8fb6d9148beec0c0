// The cancellation of a stored purchase: its goods leave its warehouse with a stock record each,
// its lines are kept in the cancelled lines, and it goes with its payable (its payments stay);
// its number is not given again, and one cancelled meanwhile elsewhere changes nothing.

#include "DevolucionesFixture.h"

#include "backoffice/purchasereturns/GuardadoCancelacionCompra.h"
#include "backoffice/purchases/GuardadoCompra.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"

namespace zant::test {
namespace guardado_cancelacion_compra_test {

// Most purchases here come from the real save or the fixture's worked purchase 7, which also
// serves as the bystander that cancelling another one must leave alone.
class GuardadoCancelacionCompraTest : public DevolucionesFixture
{
protected:
    // A purchase of 10 A at 20 on credit into warehouse 2, through the purchase's own save.
    int GuardarDiezEnElAlmacen2(const QString& documento)
    {
        // Going through the real save means the cancellation undoes the payable, stock and number
        // that the save itself wrote, not rows imitated by the fixture.
        backoffice::TCompraEnCurso compra(16, false, false);
        compra.Agregar(Leer(A), 10, 20, false);
        backoffice::TEncabezadoCompra e;
        e.Proveedor = Proveedor;
        e.Documento = documento;
        e.Credito = true;
        e.Fecha = QDateTime(QDate(2024, 3, 2), QTime(9, 0));
        e.Almacen = Almacen2;
        return backoffice::GuardadoCompra(1).Guardar(compra.Compra(e, false));
    }
    // Returns the query's single integer, be it a count or an Id; :s is usually the purchase, but
    // the payments' query binds the payable's Id to it.
    int Cuantos(const QString& sql, int compra) { return Entero(sql, {{QStringLiteral("s"), compra}}); }
};

TEST_F(GuardadoCancelacionCompraTest, LaCompraSaleDeSuAlmacenQuedaEnLasCanceladasYSeVaConSuCuentaPeroNoSusPagos)
{
    // Stock that is not the purchase's, 5 in warehouse 0 and 3 in warehouse 2, shows that exactly
    // its 10 leave and only from its own warehouse: 3 + 10 = 13 before, 3 after, and the 5
    // unmoved.
    EnPrincipal(QStringLiteral("UPDATE tbl_app_productos SET Existencia = 5 WHERE Id = 101"));
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (101, 2, 3)"));
    const int compra = GuardarDiezEnElAlmacen2(QStringLiteral("900"));
    ASSERT_DOUBLE_EQ(Existencia(A, Almacen2), 13);
    // Read before cancelling, because the payment hangs from the payable's Id and the payable's
    // row will be gone when the payment is looked for.
    const int cuenta = Cuantos(QStringLiteral("SELECT Id FROM TblCtrl_CuentasxPagar WHERE Compra = :s"), compra);
    EnPrincipal(QStringLiteral("INSERT INTO TblCtrl_KardexCuentasxPagar (Cuenta, Proveedor, Cantidad, Fecha) VALUES (:c, 7, 50, "
                               "'2024-03-05 10:00:00')"),
                {{QStringLiteral("c"), cuenta}});
    // The line's Id, the cost and the count of history rows are also taken beforehand, to compare
    // with what is left afterwards.
    const int linea = Linea(compra, A);
    const double costo = Numero(QStringLiteral("SELECT Costo FROM tbl_app_productos WHERE Id = 101"));
    const int gastos = Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos"));

    // User 4 is not the user 1 who saved the purchase, so the record's Usuario must come from
    // whoever cancels.
    backoffice::GuardadoCancelacionCompra(4).Cancelar(compra);

    EXPECT_DOUBLE_EQ(Existencia(A, Almacen2), 3);
    EXPECT_DOUBLE_EQ(Existencia(A, 0), 5);
    const QVariantMap s{{QStringLiteral("s"), compra}};
    auto registro = [&](const char* columna) {
        // A column name cannot be a bound parameter, so it is put into the text, while the
        // purchase stays bound.
        return ValorPrincipal(QStringLiteral("SELECT %1 FROM Tbl_App_KardexComprasCanceladasInv WHERE Saldo = :s").arg(QLatin1String(columna)), s);
    };
    EXPECT_EQ(registro("Codigo").toInt(), A);
    EXPECT_EQ(registro("Nombre").toString(), QStringLiteral("Arroz"));
    EXPECT_DOUBLE_EQ(registro("Cantidad").toDouble(), 10);
    EXPECT_EQ(registro("Tipo").toString(), text::u8("Cancelación"));
    EXPECT_EQ(registro("Usuario").toInt(), 4);
    // ExAct is the stock once the goods have left: 5 + 3 + 10 = 18, where before the cancellation
    // it was 28.
    EXPECT_DOUBLE_EQ(registro("ExAct").toDouble(), 18) << "the stock over all warehouses: 5, 3 in 2 and purchase 7's 10 in 3";
    EXPECT_EQ(registro("Corte").toInt(), 0);
    EXPECT_FALSE(registro("Fecha").isNull());
    EXPECT_EQ(Cuantos(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexComprasCanceladasInv WHERE Saldo = :s"), compra), 1);
    // Counting the whole table as well shows that no record was written for another purchase.
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexComprasCanceladasInv")), 1);
    // The lines as they stood, by the purchase's number.
    EXPECT_EQ(Cuantos(QStringLiteral("SELECT Id FROM Tbl_App_KardexComprasCanceladas WHERE Saldo = :s"), compra), linea);
    // One number checks two columns: quantity 10 x 1000 + invoice cost 20 = 10020.
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT Cantidad * 1000 + CostoFactura FROM Tbl_App_KardexComprasCanceladas WHERE Saldo = :s"), s),
                     10020);
    EXPECT_EQ(Cuantos(QStringLiteral("SELECT COUNT(*) FROM tbl_app_kardexCompras WHERE Saldo = :s"), compra), 0);
    EXPECT_EQ(Cuantos(QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldosCompras WHERE Id = :s"), compra), 0);
    EXPECT_EQ(Cuantos(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_CuentasxPagar WHERE Compra = :s"), compra), 0);
    EXPECT_EQ(Cuantos(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_KardexCuentasxPagar WHERE Cuenta = :s"), cuenta), 1);
    // What the purchase set stays.
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT Costo FROM tbl_app_productos WHERE Id = 101")), costo);
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos")), gastos);
    // The other purchase is untouched, and the number is not given again.
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM tbl_app_kardexCompras WHERE Saldo = 7")), 2);
    // The cancelled header is no longer in the table, so a number drawn from the highest Id left
    // could repeat it; the next one has to be strictly greater.
    EXPECT_GT(GuardarDiezEnElAlmacen2(QStringLiteral("901")), compra);
}

TEST_F(GuardadoCancelacionCompraTest, UnaCompraDeContadoDejaSuEgresoYSusLotes)
{
    GuardarCompra(8, false, 0, {{C, 2, 50}}, 100);
    // Sets the stock to just the 2 units bought, whatever the product had before, so that
    // cancelling must bring it to 0.
    EnPrincipal(QStringLiteral("UPDATE tbl_app_productos SET Existencia = 2 WHERE Id = 103"));
    // The fixture's helper writes neither the expense of a cash purchase nor its lots, so both are
    // put in by hand.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_movimientosfinanzas (Titulo, Tipo, Cantidad, Fecha) VALUES ('Compra de Mercancía', "
                               "1, -100, '2024-03-01 10:00:00')"));
    EnPrincipal(QStringLiteral("INSERT INTO Tbl_App_Caducidades (Producto, Lote, Caducidad) VALUES (103, 'L1', '2025-01-01 00:00:00')"));
    backoffice::GuardadoCancelacionCompra(1).Cancelar(8);
    EXPECT_DOUBLE_EQ(Existencia(C, 0), 0);
    // The sum would change if the expense were deleted or if an entry were added to offset it;
    // -100 rules out both.
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT SUM(Cantidad) FROM tbl_app_movimientosfinanzas")), -100);
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Caducidades")), 1);
    // Purchase 8 has no payable of its own, and cancelling it must not take purchase 7's.
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_CuentasxPagar WHERE Compra = 7")), 1);
}

TEST_F(GuardadoCancelacionCompraTest, UnaCompraYaCanceladaEnOtraEstacionNoCambiaNada)
{
    backoffice::GuardadoCancelacionCompra(1).Cancelar(Compra7);
    // The first cancellation has taken out all 10 of A, so anything the second one took would show
    // below as negative stock.
    ASSERT_DOUBLE_EQ(Existencia(A, Almacen), 0);
    try {
        backoffice::GuardadoCancelacionCompra(1).Cancelar(Compra7);
        // Reached only if nothing was thrown; it records the failure without stopping, so the
        // checks on the tables still run.
        ADD_FAILURE() << "cancelled twice";
    } catch (const text::Refusal& e) {
        EXPECT_EQ(e.message(), text::u8(backoffice::MensajeCompraInexistente));
    }
    EXPECT_DOUBLE_EQ(Existencia(A, Almacen), 0);
    EXPECT_DOUBLE_EQ(Existencia(B, Almacen), 0);
    // Two rows in each table, one for A and one for B, all from the first cancellation.
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexComprasCanceladas")), 2);
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_KardexComprasCanceladasInv")), 2);
}

} // namespace guardado_cancelacion_compra_test
} // namespace zant::test
