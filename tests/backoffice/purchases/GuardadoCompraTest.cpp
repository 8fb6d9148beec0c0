// The save of a purchase: what lands of the worked purchase, cash and credit, the checks that
// refuse it before anything is written, and the lots, history and stock that go with it.

#include "ComprasFixture.h"

#include "backoffice/purchases/GuardadoCompra.h"
#include "platform/db/DbValues.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "products/EntornoProductos.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace {

using backoffice::GuardadoCompra;
using backoffice::TCompra;
using backoffice::TCompraEnCurso;
using backoffice::TEncabezadoCompra;

// Saves captured purchases through GuardadoCompra and reads the tables back with SQL. Each test
// captures into a TCompraEnCurso, joins it to a header from Encabezado by way of Compra, whose
// flag says whether the freight enters the total, and passes the result to Guardar. The purchase
// then shows up as a header row, a kardex row per line, new stock and costs, and either a cash
// movement or an account payable. All headers share one fixed moment, so the due dates can be
// checked exactly.
const QDateTime PrimeroDeMarzo(QDate(2024, 3, 1), QTime(10, 0));

class GuardadoCompraTest : public ComprasFixture
{
protected:
    // The warehouse is left at its default, which is stored as 0 and sends the goods to the
    // product's own stock. Tests that need another warehouse, supplier or series change the header
    // they get back.
    TEncabezadoCompra Encabezado(bool credito, const QString& documento = QStringLiteral("1500"))
    {
        TEncabezadoCompra e;
        e.Proveedor = Proveedor;
        e.Documento = documento;
        e.Serie = QStringLiteral("A");
        e.Credito = credito;
        e.Fecha = PrimeroDeMarzo;
        e.Categoria = Categoria;
        return e;
    }
    // The table name is put into the SQL text because a placeholder can bind only values, so pass
    // nothing but literal table names.
    int Contar(const char* tabla) { return Entero(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))); }
};

TEST_F(GuardadoCompraTest, LaCompraDeEjemploAlContadoGuardaSuEncabezadoRenglonesPreciosYEgreso)
{
    TCompraEnCurso compra(16, false, false);
    CapturarEjemplo(compra);
    compra.PonerPreciosAutomaticos(true);
    // The automatic prices must be in the lines before Compra takes them, as the prices stored
    // with the products are checked below.
    compra.Recalcular();
    const int numero = GuardadoCompra(1).Guardar(compra.Compra(Encabezado(false), false));
    EXPECT_EQ(numero, 1);
    // The counter holds the next number to give: 1 was used, so 2 is left.
    EXPECT_EQ(Entero(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 19")), 2);
    const QVariantMap n{{QStringLiteral("n"), numero}};
    // Without the flag the 100 of freight stays out: 450 + 14.4 + 59.904. It is still recorded in
    // the header's Flete column, which the next query checks.
    EXPECT_NEAR(Numero(QStringLiteral("SELECT Total FROM tbl_app_saldosCompras WHERE Id = :n"), n), 524.304, 1e-9);
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldosCompras WHERE Id = :n AND Tipo = 'Compra' "
                                    "AND Proveedor = 7 AND Documento = '1500' AND Serie = 'A' AND TipoPago = 'Contado' "
                                    "AND Almacen = 0 AND Usuario = 1 AND Flete = 100 AND OtrosGastos = 50 "
                                    "AND Descuento = 10 AND IVA = 16 AND ABS(IVATot - 59.904) < 1e-9 "
                                    "AND ABS(Subtotal - 450) < 1e-9 AND ABS(IEPS - 14.4) < 1e-9"),
                     n),
              1);
    const struct
    {
        // The cost is rounded to cents before it is multiplied: B's 57.1008 is stored as 57.10,
        // and 5 × 57.10 = 285.5. Prices are stored without their taxes, to four decimals: 34.94 /
        // 1.16 = 30.1207 and 71.38 / 1.24 = 57.5645. costoFactura keeps the invoice cost before
        // the discount.
        int producto;
        double precio, subtotal, costoFactura, precio1, existencia;
    } lineas[] = {{A, 26.88, 268.8, 20, 30.1207, 10}, {B, 57.10, 285.5, 40, 57.5645, 5}, {C, 60, 120, 50, 72, 2}};
    for (const auto& l : lineas) {
        SCOPED_TRACE(l.producto);
        const QVariantMap p{{QStringLiteral("p"), l.producto}, {QStringLiteral("n"), numero}};
        EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM tbl_app_kardexCompras WHERE Codigo = :p AND Saldo = :n "
                                        "AND ABS(Precio - %1) < 1e-9 AND ABS(Subtotal - %2) < 1e-9 "
                                        "AND ABS(Total - 524.304) < 1e-9 AND CostoFactura = %3 AND Corte = 0 "
                                        "AND ExAct = %4 AND Tipo = 'Compra' AND Usuario = 1")
                             .arg(l.precio)
                             .arg(l.subtotal)
                             .arg(l.costoFactura)
                             .arg(l.existencia),
                         p),
                  1);
        // For the statements that name the product but not the purchase, so that no value is bound
        // without a placeholder.
        const QVariantMap solo{{QStringLiteral("p"), l.producto}};
        EXPECT_NEAR(Numero(QStringLiteral("SELECT Precio1 FROM tbl_app_productos WHERE Id = :p"), solo), l.precio1, 1e-9);
        EXPECT_NEAR(Numero(QStringLiteral("SELECT Costo FROM tbl_app_productos WHERE Id = :p"), solo), l.precio, 1e-9);
        EXPECT_NEAR(Numero(QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = :p"), solo), l.existencia,
                    1e-9);
        EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_HistorialCostos WHERE Producto = :p AND Compra = :n "
                                        "AND Proveedor = 7 AND ABS(Costo - %1) < 1e-9")
                             .arg(l.precio),
                         p),
                  1);
        // One row for the cost and one for price 1, since this purchase changed both.
        EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_Hist_PreciosyCostos WHERE Producto = :p "
                                        "AND Modulo = 'Captura de Compras' AND Tipo IN ('Costo', 'Precio 1')"),
                         solo),
                  2);
    }
    // An expense is stored with negative amounts, so adding 524.304 must give 0. The description
    // joins the supplier's name and the document.
    EXPECT_EQ(Entero(text::u8("SELECT COUNT(*) FROM tbl_app_movimientosfinanzas WHERE Titulo = 'Compra de Mercancía' "
                              "AND Categoria = 4 AND Tipo = 1 AND ABS(Cantidad + 524.304) < 1e-9 "
                              "AND ABS(IVA + 59.904) < 1e-9 AND ABS(SubTotal + 450) < 1e-9 "
                              "AND Descripcion = 'Abarrotes del Norte - Documento: 1500' AND Fecha = :f"),
                     {{QStringLiteral("f"), db::dbDateTime(PrimeroDeMarzo)}}),
              1);
    // A cash purchase leaves a movement and no debt; the credit test checks the reverse.
    EXPECT_EQ(Contar("TblCtrl_CuentasxPagar"), 0);
}

TEST_F(GuardadoCompraTest, ACreditoDejaSuCuentaPorPagarConElFleteSiSeIncluye)
{
    TCompraEnCurso compra(16, false, false);
    CapturarEjemplo(compra);
    const int numero = GuardadoCompra(1).Guardar(compra.Compra(Encabezado(true), true));
    // Only the freight is added by the flag, not the 50 of other costs: 524.304 + 100 = 624.304.
    EXPECT_NEAR(Numero(QStringLiteral("SELECT Total FROM tbl_app_saldosCompras WHERE Id = :n"), {{QStringLiteral("n"), numero}}),
                624.304, 1e-9);
    // The whole total is owed at first, so Cantidad and Saldo are equal and Pagado is 0. The due
    // date is 15 days after the purchase, at the same hour.
    EXPECT_EQ(Entero(text::u8("SELECT COUNT(*) FROM TblCtrl_CuentasxPagar WHERE Id = 1 AND Proveedor = 7 AND Compra = :n "
                              "AND Documento = 1500 AND ABS(Cantidad - 624.304) < 1e-9 AND ABS(Saldo - 624.304) < 1e-9 "
                              "AND Pagado = 0 AND Status = 'Nota sin pago' AND Fecha = :f AND FechaVencimiento = :v"),
                     {{QStringLiteral("n"), numero},
                      {QStringLiteral("f"), db::dbDateTime(PrimeroDeMarzo)},
                      {QStringLiteral("v"), db::dbDateTime(QDateTime(QDate(2024, 3, 16), QTime(10, 0)))}}),
              1);
    // Accounts payable take their numbers from a counter of their own, apart from the one for
    // purchases.
    EXPECT_EQ(Entero(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 28")), 2);
    EXPECT_EQ(Contar("tbl_app_movimientosfinanzas"), 0);
    // A supplier without credit days: due when bought.
    TEncabezadoCompra contado = Encabezado(true, QStringLiteral("77"));
    contado.Proveedor = 8;
    // The same capture is saved a second time; the other supplier and document keep it from being
    // refused as a repeat. Its account takes the next number, 2.
    GuardadoCompra(1).Guardar(compra.Compra(contado, false));
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_CuentasxPagar WHERE Id = 2 AND Proveedor = 8 "
                                    "AND FechaVencimiento = :f"),
                     {{QStringLiteral("f"), db::dbDateTime(PrimeroDeMarzo)}}),
              1);
}

TEST_F(GuardadoCompraTest, ConCuatroDecimalesElCostoGuardadoEsElMostrado)
{
    TCompraEnCurso compra(16, false, false);
    // Set before the capture so that the lines are costed and stored at this precision: 57.1008
    // and not 57.10, hence 5 × 57.1008 = 285.504.
    compra.PonerCuatroDecimales(true);
    CapturarEjemplo(compra);
    GuardadoCompra(1).Guardar(compra.Compra(Encabezado(false), false));
    EXPECT_NEAR(Numero(QStringLiteral("SELECT Precio FROM tbl_app_kardexCompras WHERE Codigo = 102")), 57.1008, 1e-9);
    EXPECT_NEAR(Numero(QStringLiteral("SELECT Subtotal FROM tbl_app_kardexCompras WHERE Codigo = 102")), 285.504, 1e-9);
}

TEST_F(GuardadoCompraTest, LoQueSeRechazaNoEscribeNada)
{
    TCompraEnCurso compra(16, false, false);
    CapturarEjemplo(compra);
    const struct
    {
        const char* caso;
        bool credito;
        const char* documento;
        const char* mensaje;
    } casos[] = {{"credit with a document that is no whole number", true, "F-15", backoffice::MensajeDocumentoNoEntero},
                 {"credit with a decimal document", true, "15.5", backoffice::MensajeDocumentoNoEntero},
                 {"the same supplier document again", false, "900", backoffice::MensajeCompraExistente}};
    // This save takes document 900 so that the third case repeats it. The counts and the stock are
    // read afterwards and are the state each refusal must leave.
    GuardadoCompra(1).Guardar(compra.Compra(Encabezado(false, QStringLiteral("900")), false));
    const int compras = Contar("tbl_app_saldosCompras"), renglones = Contar("tbl_app_kardexCompras");
    const double existencia = Numero(QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = 101"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // ADD_FAILURE reports a save that goes through, which would otherwise skip the message
        // check in the catch.
        try {
            GuardadoCompra(1).Guardar(compra.Compra(Encabezado(c.credito, QString::fromLatin1(c.documento)), false));
            ADD_FAILURE() << "stored";
        } catch (const text::Refusal& r) {
            EXPECT_EQ(r.message(), text::u8(c.mensaje));
        }
        EXPECT_EQ(Contar("tbl_app_saldosCompras"), compras);
        EXPECT_EQ(Contar("tbl_app_kardexCompras"), renglones);
        EXPECT_EQ(Numero(QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = 101")), existencia);
        // A refused save must not use up a purchase number: the counter stays at 2, where the
        // first save left it.
        EXPECT_EQ(Entero(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 19")), 2);
    }
    // Another series of the same document is another purchase.
    TEncabezadoCompra otraSerie = Encabezado(false, QStringLiteral("900"));
    otraSerie.Serie = QStringLiteral("B");
    // A repeat needs the same supplier, document and series, so changing the series alone is
    // enough to store it.
    EXPECT_NO_THROW(GuardadoCompra(1).Guardar(compra.Compra(otraSerie, false)));
}

TEST_F(GuardadoCompraTest, UnAlmacenLotesYPreciosConImpuestosSinCambios)
{
    Producto(500, {{"Nombre", "Yogur"}, {"Grabable", 1}, {"Costo", 10}, {"Precio1", 100}, {"Caducidad", 1}});
    TCompraEnCurso compra(16, false, false);
    compra.PonerCostosConImpuestos(false);
    compra.Agregar(Leer(500), 4, 10, false);
    // Typed with its taxes, 116 / 1.16 is the 100 already stored, so the save must see no price
    // change.
    compra.CambiarPrecio(0, 0, 116);
    // The same product on a second line, to show that stock adds up across the lines of one
    // purchase.
    compra.Agregar(Leer(500), 1, 10, false);
    TEncabezadoCompra e = Encabezado(false);
    e.Almacen = Almacen;
    // The save accepts a purchase without a supplier; it is the screen that insists on one.
    e.Proveedor = 0;
    // The first number is the position of the line, counted from 0, that the lots belong to. The
    // two equal L1 entries must be stored as two rows and not merged, which makes three rows in
    // all.
    std::vector<backoffice::TLotesDeRenglon> lotes{
        {0, {{QStringLiteral("L1"), QDate(2025, 1, 31)}, {QStringLiteral("L1"), QDate(2025, 1, 31)}}},
        {1, {{QString(), QDate(2025, 6, 30)}}}};
    GuardadoCompra(1).Guardar(compra.Compra(e, false, lotes));
    // Goods bought into a warehouse count there, 4 + 1 = 5, and leave the product's own stock at
    // 0.
    EXPECT_EQ(Numero(QStringLiteral("SELECT Existencia FROM tbl_app_existencias WHERE Producto = 500 AND Almacen = 3")), 5);
    EXPECT_EQ(Numero(QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = 500")), 0);
    // ExAct is the stock after each line, so the second one reaches 5.
    EXPECT_EQ(Numero(QStringLiteral("SELECT MAX(ExAct) FROM tbl_app_kardexCompras")), 5);
    EXPECT_EQ(Numero(QStringLiteral("SELECT Precio1 FROM tbl_app_productos WHERE Id = 500")), 100);
    // 116 with taxes is the 100 already stored, at the cost already stored: no history.
    EXPECT_EQ(Contar("Tbl_Hist_PreciosyCostos"), 0);
    EXPECT_EQ(Contar("Tbl_App_HistorialCostos"), 0);
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Caducidades WHERE Producto = 500 AND Lote = 'L1' "
                                    "AND Caducidad = :c"),
                     {{QStringLiteral("c"), db::dbDateTime(QDate(2025, 1, 31).startOfDay())}}),
              2);
    EXPECT_EQ(Contar("Tbl_App_Caducidades"), 3);
}

TEST_F(GuardadoCompraTest, UnaCompraSinRenglonesSeGuardaConElFleteQueSeIncluye)
{
    TCompraEnCurso compra(16, false, false);
    compra.PonerFlete(100);
    compra.Recalcular();
    // There is no line to carry the freight, so it reaches the total only through the flag: 0 +
    // 100, paid in cash as -100.
    GuardadoCompra(1).Guardar(compra.Compra(Encabezado(false), true));
    EXPECT_EQ(Numero(QStringLiteral("SELECT Total FROM tbl_app_saldosCompras")), 100);
    EXPECT_EQ(Numero(QStringLiteral("SELECT Cantidad FROM tbl_app_movimientosfinanzas")), -100);
}

} // namespace
} // namespace zant::test
