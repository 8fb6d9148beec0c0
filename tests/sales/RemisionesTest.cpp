// Delivery notes and branch transfers as their saves write them, and as the sales screen reads a
// note back: numbers, headers, priced lines, a replaced note, the stock a transfer sends.

#include "products/ProductosFixture.h"

#include "platform/db/Query.h"
#include "platform/devices/Printing.h"
#include "platform/text/Refusal.h"
#include "products/EntornoProductos.h"
#include "sales/DocumentosDeEnvio.h"
#include "support/PlantillasDeLaTienda.h"
#include "sales/GuardadoRemision.h"
#include "sales/GuardadoTraspaso.h"
#include "sales/GuardadoVenta.h"
#include "sales/Remisiones.h"
#include "sales/VentaEnCurso.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

class RemisionesTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        if (IsSkipped())
            return; // no test server in this run
        sesion.ConfIVA = 16;
        // 100 before IVA, 116 with it; the kit takes one hammer and ten nails.
        Producto(1, {{"Nombre", "Martillo"}, {"Existencia", 50}, {"Costo", 60}, {"Precio1", 100},
                     {"CodigoDeBarras", "7501"}, {"Proveedor", 4}});
        // Grabable 0 leaves the price without IVA, so five at 2 add exactly 10.00 to a total.
        // Mixing this product with the hammer shows that tax is worked out line by line.
        Producto(2, {{"Nombre", "Clavos"}, {"Existencia", 500}, {"Costo", 1}, {"Precio1", 2}, {"Grabable", 0}});
        // The kit has no stock of its own here; its components are what a transfer takes out. It
        // is also untaxed, so it counts as 150 in the totals.
        Producto(3, {{"Nombre", "Juego"}, {"TipoProducto", 3}, {"Grabable", 0}, {"Precio1", 150}});
        EnPrincipal("INSERT INTO tbl_app_componentes (Producto, Componente, Cantidad) VALUES (3, 1, 1), (3, 2, 10)");
        EnPrincipal("INSERT INTO tbl_App_Sucursales (Id, Sucursal) VALUES (4, 'Sucursal Centro')");
    }

    // Names the line "Producto 1" where the catalogue says "Martillo". The difference lets a test
    // tell whether a document kept the line's own name or looked it up again.
    static sales::TLineaVenta Linea(int producto, double cantidad, double precio, double descuento = 0)
    {
        return {QString::number(producto), QStringLiteral("Producto %1").arg(producto), cantidad, precio, descuento, 0};
    }
    // Saves as user 3, the number that the header's Usuario column and the name on the ticket are
    // checked against.
    int Guardar(const sales::TRemision& r) { return sales::GuardadoRemision(3).Guardar(r); }
    QVariant Valor(const char* sql, const QVariantMap& p = {}) { return ValorPrincipal(QString::fromUtf8(sql), p); }
    double Existencia(int producto)
    {
        return Valor("SELECT Existencia FROM tbl_app_productos WHERE Id = :p", {{"p", producto}}).toDouble();
    }
};

TEST_F(RemisionesTest, UnaRemisionEscribeSuEncabezadoYSusRenglonesSinMoverExistencia)
{
    sales::TRemision r;
    r.Lineas = {Linea(1, 2, 100, 10), Linea(2, 5, 2)};
    // 208.80 for the two discounted hammers plus 10.00 for five untaxed nails. The caller supplies
    // the total, and the save stores it as given.
    r.Total = 218.8;
    r.Iva = 16;
    r.Cliente = 0;
    r.Vendedor = 6;
    r.DescuentoId = 2;
    // Ten percent of the 232.00 that two hammers cost with IVA. It is given as a positive amount
    // and stored negative.
    r.DescuentoMostrado = 23.2;
    r.Monedero = QStringLiteral("MON00012");
    r.InfoExtra = QStringLiteral("Entregar en bodega");
    EXPECT_EQ(Guardar(r), 1);
    // The counter holds the next number to hand out: it stood at 1, the note took 1, and it moved
    // on to 2.
    EXPECT_EQ(Valor("SELECT Remisiones FROM tbl_app_consecutivos").toInt(), 2);
    auto q = db::exec(products::ConexionPrincipal(),
                      QStringLiteral("SELECT Tipo, Activa, Nota, Usuario, Vendedor, Descuento, Efectivo, InfoDescuento, "
                                     "InfoExtra, Total, Credito, Corte, Cliente FROM tbl_app_saldosremisiones WHERE Id = 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("Tipo").toString(), "Activa");
    EXPECT_EQ(q.value("Activa").toInt(), 1);
    EXPECT_EQ(q.value("Nota").toInt(), 0);
    EXPECT_EQ(q.value("Usuario").toInt(), 3);
    EXPECT_EQ(q.value("Vendedor").toInt(), 6);
    // This column holds the discount's Id, not its percentage; the percentage is kept on the
    // lines.
    EXPECT_EQ(q.value("Descuento").toInt(), 2);
    // The discount label's amount, a negative number.
    EXPECT_DOUBLE_EQ(q.value("Efectivo").toDouble(), -23.2);
    EXPECT_EQ(q.value("InfoDescuento").toString(), "MON00012");
    EXPECT_EQ(q.value("InfoExtra").toString(), "Entregar en bodega");
    EXPECT_DOUBLE_EQ(q.value("Total").toDouble(), 218.8);
    // One sum covers three columns that must be zero. A null would also read as 0 here, so this
    // does not tell an empty column from a stored zero.
    EXPECT_EQ(q.value("Credito").toInt() + q.value("Corte").toInt() + q.value("Cliente").toInt(), 0);

    // The hammer at 10 %: 90 before IVA, 104.40 with it, 208.80 for two; Precio1 with its taxes.
    auto l = db::exec(products::ConexionPrincipal(),
                      QStringLiteral("SELECT Codigo, Cantidad, Iva, TotalIVA, PrecioSIVA, Precio, Subtotal, SubTotalIVA, "
                                     "Descuento, PrecioEspecial, Nombre, Total, Costo, ExAct FROM tbl_app_kardexremisiones "
                                     "WHERE Saldo = 1 ORDER BY Id"));
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value("Codigo").toInt(), 1);
    EXPECT_DOUBLE_EQ(l.value("Cantidad").toDouble(), 2);
    EXPECT_DOUBLE_EQ(l.value("Iva").toDouble(), 16);
    // The tax of the whole line, not of one unit: 2 × 90 × 0.16 = 28.80. SubTotalIVA, despite its
    // name, is the line before tax, 180, and Subtotal is the line with tax, 208.80.
    EXPECT_DOUBLE_EQ(l.value("TotalIVA").toDouble(), 28.8);
    EXPECT_DOUBLE_EQ(l.value("PrecioSIVA").toDouble(), 90);
    EXPECT_DOUBLE_EQ(l.value("Precio").toDouble(), 104.4);
    EXPECT_DOUBLE_EQ(l.value("Subtotal").toDouble(), 208.8);
    EXPECT_DOUBLE_EQ(l.value("SubTotalIVA").toDouble(), 180);
    EXPECT_DOUBLE_EQ(l.value("Descuento").toDouble(), 10);
    // The undiscounted price of one unit, 100, plus the tax of the whole discounted line, 28.80,
    // gives 128.80. The quantity therefore affects this column, and a change to either part would
    // show here.
    EXPECT_DOUBLE_EQ(l.value("PrecioEspecial").toDouble(), 100 + 28.8);
    EXPECT_EQ(l.value("Nombre").toString(), "Producto 1");
    // The total of the whole note is repeated on its lines; this line alone would be 208.80.
    EXPECT_DOUBLE_EQ(l.value("Total").toDouble(), 218.8);
    // Cost and resulting stock stay null on a note's lines, in keeping with the unchanged stock
    // checked below.
    EXPECT_TRUE(l.value("Costo").isNull());
    EXPECT_TRUE(l.value("ExAct").isNull());
    ASSERT_TRUE(l.next());
    EXPECT_DOUBLE_EQ(l.value("TotalIVA").toDouble(), 0);
    EXPECT_FALSE(l.next());
    EXPECT_DOUBLE_EQ(Existencia(1), 50);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_saldos").toInt(), 0);

    // Without a discount or a wallet card those columns stay empty.
    sales::TRemision sin;
    sin.Lineas = {Linea(2, 1, 2)};
    sin.Total = 2;
    // The second save without a typed number takes the 2 that the first one left in the counter.
    EXPECT_EQ(Guardar(sin), 2);
    EXPECT_TRUE(Valor("SELECT Descuento FROM tbl_app_saldosremisiones WHERE Id = 2").isNull());
    EXPECT_TRUE(Valor("SELECT InfoDescuento FROM tbl_app_saldosremisiones WHERE Id = 2").isNull());
    EXPECT_DOUBLE_EQ(Valor("SELECT Efectivo FROM tbl_app_saldosremisiones WHERE Id = 2").toDouble(), 0);
}

TEST_F(RemisionesTest, ReemplazarConservaElNumeroYNuncaDejaLaNotaSinRenglones)
{
    sales::TRemision r;
    r.Lineas = {Linea(1, 1, 100), Linea(2, 3, 2)};
    r.Total = 122;
    const int numero = Guardar(r);
    // Setting Reemplaza turns the same call into a replacement. The lines in the request are the
    // complete new set, not additions to the stored ones.
    r.Reemplaza = numero;
    r.Lineas = {Linea(2, 7, 2)};
    r.Total = 14;
    EXPECT_EQ(Guardar(r), numero);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_saldosremisiones").toInt(), 1);
    // Two lines were stored and one is sent, so a count of 1 shows that the old lines went away; 3
    // would mean the new one was merely added.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardexremisiones WHERE Saldo = :n", {{"n", numero}}).toInt(), 1);
    EXPECT_DOUBLE_EQ(Valor("SELECT Total FROM tbl_app_saldosremisiones WHERE Id = :n", {{"n", numero}}).toDouble(), 14);
    // The counter stays where the first save left it.
    EXPECT_EQ(Valor("SELECT Remisiones FROM tbl_app_consecutivos").toInt(), 2);

    // An empty grid is refused and the loaded note keeps its lines.
    r.Lineas.clear();
    // Reaching ADD_FAILURE means that no refusal came. It does not throw, so the test carries on
    // and still checks what was left in the tables.
    try {
        Guardar(r);
        ADD_FAILURE() << "an empty note was stored";
    } catch (const text::Refusal& e) {
        EXPECT_EQ(e.message(), "No hay productos capturados");
    }
    // The refusal must come before the old lines are deleted, or be rolled back with them;
    // otherwise the note would be left with a header and no lines.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardexremisiones WHERE Saldo = :n", {{"n", numero}}).toInt(), 1);
}

TEST_F(RemisionesTest, UnNumeroTecleadoSeUsaUnaVezYUnoOcupadoSeRechazaSinEscribir)
{
    sales::TRemision r;
    r.Lineas = {Linea(2, 1, 2)};
    r.Total = 2;
    r.Numero = 500;
    EXPECT_EQ(Guardar(r), 500);
    // A typed number leaves the counter alone, so automatic numbering would still continue from 1.
    EXPECT_EQ(Valor("SELECT Remisiones FROM tbl_app_consecutivos").toInt(), 1);
    try {
        Guardar(r);
        ADD_FAILURE() << "the number was taken twice";
    } catch (const text::Refusal& e) {
        EXPECT_TRUE(e.message().contains("500")) << e.message().toStdString();
    }
    // One line in the whole table: the refused second save left nothing beside the first note's
    // line.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardexremisiones").toInt(), 1);

    // What the number box takes.
    const struct
    {
        const char* tecleado;
        std::optional<int> numero;
    } casos[] = {{"", std::nullopt}, {"abc", std::nullopt}, {"0", std::nullopt}, {"-3", std::nullopt},
                 {"2.5", std::nullopt}, {" 17 ", 17}, {"1", 1}};
    for (const auto& c : casos)
        EXPECT_EQ(sales::NumeroDeRemisionTecleado(QString::fromUtf8(c.tecleado)), c.numero) << c.tecleado;
}

// Two tills that loaded one note: the first charge takes it, the second is refused naming the note
// and writes nothing (no sale, no stock); a note charged or cancelled meanwhile is not replaced,
// and the number of a cancelled note stays in use.
TEST_F(RemisionesTest, UnaRemisionSeCobraUnaVezYLaCobradaOCanceladaYaNoSeReemplaza)
{
    // Both numbering modes run through the same steps because they end differently: a charged note
    // stays as an inactive row in mode 0 and is deleted in mode 1. The second charge has to be
    // refused in both.
    for (const int idRem : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "ConfIdRem " << idRem);
        sesion.ConfIdRem = idRem;
        // Clears what the previous round left, so the counts below speak of this round's note.
        EnPrincipal("DELETE FROM tbl_app_saldosremisiones");
        EnPrincipal("DELETE FROM tbl_app_kardexremisiones");
        sales::TRemision r;
        r.Lineas = {Linea(2, 4, 2)};
        r.Total = 8;
        // Mode 1 needs a typed number, here 70. In mode 0 the zero means that the number is drawn
        // from the counter.
        r.Numero = idRem != 0 ? 70 : 0;
        const int numero = Guardar(r);
        sales::TVenta venta;
        venta.Lineas = r.Lineas;
        venta.Total = 8;
        venta.Pagos = {{sales::TMetodoPago::ZTEfectivo, QStringLiteral("8"), {}}};
        // This links the sale to the note. Both charges send the same object, as two tills would
        // after loading the note before either had charged it.
        venta.Remision = numero;
        sales::GuardadoVenta(1).Guardar(venta);
        // Taken after the first charge, so the comparison below measures the second charge alone,
        // whatever sales the earlier round left behind.
        const int notas = Valor("SELECT COUNT(*) FROM tbl_app_saldos").toInt();
        const double existencia = Existencia(2);
        try {
            sales::GuardadoVenta(1).Guardar(venta);
            ADD_FAILURE() << "the note was charged twice";
        } catch (const text::Refusal& e) {
            EXPECT_EQ(e.message(), sales::MensajeRemisionNoActiva(numero));
            EXPECT_TRUE(e.message().contains(QString::number(numero)));
        }
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_saldos").toInt(), notas);
        EXPECT_DOUBLE_EQ(Existencia(2), existencia);

        // Replacing the charged note brings nothing back.
        r.Numero = 0;
        r.Reemplaza = numero;
        EXPECT_THROW(Guardar(r), text::Refusal);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_saldosremisiones WHERE Activa = 1").toInt(), 0);
        // In mode 0 the charged note keeps its one original line; in mode 1 the line was deleted
        // with the note. A refused replacement must neither add to the first nor bring back the
        // second.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardexremisiones WHERE Saldo = :n", {{"n", numero}}).toInt(),
                  idRem != 0 ? 0 : 1);
    }

    // A cancelled note (copied away and deleted) is neither replaced nor its number typed again.
    sesion.ConfIdRem = 1;
    sales::TRemision r;
    r.Lineas = {Linea(2, 1, 2)};
    r.Total = 2;
    r.Numero = 80;
    ASSERT_EQ(Guardar(r), 80);
    // The cancellation is imitated by hand: a copy in the table of cancelled notes, then the
    // header and lines deleted. After that, the copy is the one trace of number 80.
    EnPrincipal("INSERT INTO Tbl_App_SaldosRemisionesCanceladas (Id, Total, Activa) VALUES (80, 2, 1)");
    EnPrincipal("DELETE FROM tbl_app_saldosremisiones WHERE Id = 80");
    EnPrincipal("DELETE FROM tbl_app_kardexremisiones WHERE Saldo = 80");
    try {
        Guardar(r);
        ADD_FAILURE() << "the number of a cancelled note was taken";
    } catch (const text::Refusal& e) {
        EXPECT_TRUE(e.message().contains("80")) << e.message().toStdString();
    }
    // The same cancelled note is now tried the other way, as a replacement. With no active row
    // under 80 it is refused, and the counts below show that no header or line was written.
    r.Numero = 0;
    r.Reemplaza = 80;
    EXPECT_THROW(Guardar(r), text::Refusal);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_saldosremisiones").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardexremisiones WHERE Saldo = 80").toInt(), 0);
}

TEST_F(RemisionesTest, LeerUnaRemisionActivaDevuelveSusRenglonesAlPrecioConDescuento)
{
    sales::TRemision r;
    r.Lineas = {Linea(1, 2, 100, 10)};
    r.Total = 208.8;
    r.Iva = 16;
    r.Cliente = 0;
    r.InfoExtra = QStringLiteral("x");
    const int numero = Guardar(r);
    const auto leida = sales::LeerRemision(numero);
    ASSERT_TRUE(leida);
    ASSERT_EQ(leida->Lineas.size(), 1);
    EXPECT_EQ(leida->Lineas[0].Codigo, "1");
    // The product's Id and its barcode joined by a slash. Neither was part of the saved line in
    // this form; the barcode comes from the product.
    EXPECT_EQ(leida->Lineas[0].CodigoExterno, "1/7501");
    // 100 less 10 %, still before IVA. The discount comes back as 0 because it is already in the
    // price; 10 % more would give 81.
    EXPECT_DOUBLE_EQ(leida->Lineas[0].PrecioBruto, 90);
    EXPECT_DOUBLE_EQ(leida->Lineas[0].Descuento, 0);
    EXPECT_EQ(leida->Lineas[0].Existencia, 50);
    EXPECT_EQ(leida->InfoExtra, "x");
    // A number with no note gives an empty result instead of an error, the same answer a charged
    // note gives below.
    EXPECT_FALSE(sales::LeerRemision(numero + 1));
    // Charged: no longer there to load.
    EnPrincipal("UPDATE tbl_app_saldosremisiones SET Activa = 0, Nota = 9");
    EXPECT_FALSE(sales::LeerRemision(numero));
}

TEST_F(RemisionesTest, UnTraspasoSacaLaExistenciaYEscribeSuDocumentoConElConsecutivo26)
{
    // A start of 40 keeps the transfer's number apart from the values near 1 that other counters
    // hold, so a number drawn from the wrong counter would show.
    EnPrincipal("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 40 WHERE Id = 26");
    // Five more hammers in another warehouse. They are not part of the 50 on the product and
    // appear only in the ExAct figure checked below.
    EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (1, 2, 5)");
    sales::TVentaEnCurso venta;
    venta.AgregarProducto(1, 2, 100);
    venta.AgregarProducto(3, 1, 150);
    // Turns the sale on screen into the request that is saved; 4 is the branch that receives the
    // goods.
    const sales::TTraspaso t = sales::TraspasoDeVenta(venta, 4);
    EXPECT_EQ(sales::GuardadoTraspaso(3).Guardar(t), 40);
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 26").toInt(), 41);
    EXPECT_EQ(Valor("SELECT Cliente FROM tbl_app_saldosTraspasos WHERE Id = 40").toInt(), 4);
    EXPECT_EQ(Valor("SELECT Tipo FROM tbl_app_saldosTraspasos WHERE Id = 40").toString(), "Venta");
    // Two hammers with IVA, 2 × 116 = 232, plus the untaxed kit at 150.
    EXPECT_DOUBLE_EQ(Valor("SELECT total FROM tbl_app_saldosTraspasos WHERE Id = 40").toDouble(), 232 + 150);
    // Two hammers and the kit's one; its nails go through the kit.
    EXPECT_DOUBLE_EQ(Existencia(1), 50 - 2 - 1);
    EXPECT_DOUBLE_EQ(Existencia(2), 500 - 10);
    auto l = db::exec(products::ConexionPrincipal(),
                      QStringLiteral("SELECT Codigo, Nombre, Vendedor, Cantidad, Precio, Subtotal, Saldo, Costo, Proveedor, "
                                     "Usuario, ExAct FROM tbl_app_kardexTraspasos ORDER BY Id"));
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value("Codigo").toInt(), 1);
    EXPECT_EQ(l.value("Nombre").toString(), "Martillo");
    EXPECT_EQ(l.value("Vendedor").toInt(), 4);
    // The price is for one unit before IVA, while the subtotal next to it covers both units with
    // IVA: 2 × 100 × 1.16 = 232.
    EXPECT_DOUBLE_EQ(l.value("Precio").toDouble(), 100);
    EXPECT_DOUBLE_EQ(l.value("Subtotal").toDouble(), 232);
    EXPECT_EQ(l.value("Saldo").toInt(), 40);
    EXPECT_DOUBLE_EQ(l.value("Costo").toDouble(), 60);
    EXPECT_EQ(l.value("Proveedor").toInt(), 4);
    EXPECT_EQ(l.value("Usuario").toInt(), 3);
    // The stock after it: the principal's and the other warehouses'.
    EXPECT_DOUBLE_EQ(l.value("ExAct").toDouble(), 48 + 5);
    ASSERT_TRUE(l.next());
    // The kit is written as one line under its own code, although the stock that moved was that of
    // its components.
    EXPECT_EQ(l.value("Codigo").toInt(), 3);
}

TEST_F(RemisionesTest, ConDescuentoElPrecioDelTraspasoEsElDescontadoYElSubtotalElDeLaRejilla)
{
    EnPrincipal("INSERT INTO tbl_app_descuentos (Id, Nombre, Descuento) VALUES (2, 'Diez', 10)");
    sales::TVentaEnCurso venta;
    venta.AgregarProducto(1, 1, 100);
    venta.AplicarDescuento(2);
    const sales::TTraspaso t = sales::TraspasoDeVenta(venta, 4);
    ASSERT_EQ(t.Lineas.size(), 1);
    // A transfer carries the percentage, 10, where a delivery note's header stores the discount's
    // Id, 2.
    EXPECT_DOUBLE_EQ(t.Descuento, 10);
    EXPECT_DOUBLE_EQ(t.Lineas[0].Precio, 90);
    // The discounted price with its tax: 90 × 1.16 = 104.40, while Precio stays before tax.
    EXPECT_DOUBLE_EQ(t.Lineas[0].Subtotal, 104.4);
    sales::GuardadoTraspaso(3).Guardar(t);
    EXPECT_DOUBLE_EQ(Valor("SELECT Descuento FROM tbl_app_saldosTraspasos").toDouble(), 10);
    EXPECT_DOUBLE_EQ(Valor("SELECT Precio FROM tbl_app_kardexTraspasos").toDouble(), 90);
}

// A negative quantity would put the goods into this store's stock.
TEST_F(RemisionesTest, UnRenglonSinCantidadPositivaDetieneElTraspasoSinEscribirNada)
{
    for (const double cantidad : {0.0, -2.0}) {
        sales::TTraspaso t;
        t.Sucursal = 4;
        // The faulty line comes second, after a valid one for three nails. If lines were written
        // as they are checked, the nails would have left the stock before the refusal.
        t.Lineas = {{QStringLiteral("2"), QStringLiteral("Clavos"), 3, 2, 6},
                    {QStringLiteral("1"), QStringLiteral("Martillo"), cantidad, 100, 0}};
        try {
            sales::GuardadoTraspaso(3).Guardar(t);
            ADD_FAILURE() << "stored with " << cantidad;
        } catch (const text::Refusal& e) {
            EXPECT_TRUE(e.message().contains("Martillo")) << e.message().toStdString();
            // The line number in the message counts from 1, as a user would count it, so index 1
            // is reported as 2.
            EXPECT_TRUE(e.message().contains("renglón 2")) << e.message().toStdString();
        }
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_saldosTraspasos").toInt(), 0);
    // The counter still stands at 1 after two refusals, so a refused transfer does not use up a
    // number.
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 26").toInt(), 1);
    EXPECT_DOUBLE_EQ(Existencia(1), 50);
    EXPECT_DOUBLE_EQ(Existencia(2), 500);
}

// Runs the external pdftotext tool, where "-layout" keeps the columns in place and "-" sends the
// text to standard output. If the tool cannot start, the result is empty and the callers' text
// checks fail.
QString TextoDelPdf(const QString& archivo)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

class TicketsDeEnvioTest : public RemisionesTest
{
protected:
    // Adds printing to the base fixture: templates in the temporary folder, jobs caught as PDF
    // files, and the names that a ticket shows for user 3 and seller 6.
    void SetUp() override
    {
        RemisionesTest::SetUp();
        if (IsSkipped())
            return;
        // The path ends in a slash, and the templates are copied to that same path so that
        // printing finds them there.
        sesion.RutaSistema = carpeta.path() + QLatin1Char('/');
        CopiarPlantillas(sesion.RutaSistema);
        ASSERT_TRUE(captura.isValid());
        devices::setPrintCaptureFolder(captura.path());
        // The list of captured jobs is shared by the whole process, so leftovers from an earlier
        // test would break the count of one job.
        devices::clearCapturedJobs();
        EnPrincipal("UPDATE Tbl_App_Configuracion SET Valor = 'Ferretería El Clavo' WHERE Id = 2");
        EnPrincipal("INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario) VALUES (3, 'Marta Ruiz', 'marta')");
        EnPrincipal("INSERT INTO tbl_app_vendedores (Id, Nombre) VALUES (6, 'Pedro Luna')");
    }
    // Puts printing back to its normal state for the tests that follow, since the capture folder
    // is a global setting and this one is removed with the fixture.
    void TearDown() override
    {
        devices::setPrintCaptureFolder({});
        devices::clearCapturedJobs();
        RemisionesTest::TearDown();
    }
    // The text of the only job printed since the last call, on that printer.
    QString Impreso(const char* impresora)
    {
        const auto trabajos = devices::capturedJobs();
        devices::clearCapturedJobs();
        EXPECT_EQ(trabajos.size(), 1u);
        // The expectation above does not stop the function, so this return keeps an empty list
        // from being indexed.
        if (trabajos.size() != 1)
            return {};
        EXPECT_EQ(trabajos[0].job.printerName, QString::fromLatin1(impresora));
        return TextoDelPdf(trabajos[0].pdfPath);
    }
    QTemporaryDir captura;
};

TEST_F(TicketsDeEnvioTest, ElTicketDeLaRemisionLlevaSusRenglonesSuTotalYSuCodigo)
{
    sales::TRemision r;
    r.Lineas = {Linea(1, 10, 100), Linea(2, 5, 2)};
    // Ten hammers with IVA, 10 × 116 = 1,160, plus five untaxed nails at 2, 10. The ticket must
    // show both line amounts and their sum, also written out in words.
    r.Total = 1170;
    r.Iva = 16;
    r.Vendedor = 6;
    const int numero = Guardar(r);
    // The note has its own printer, copies and on/off settings, and with ConfHImpRemision at 0
    // nothing would print.
    sesion.ConfImpRemision = 1;
    sesion.ConfNImpRemision = QStringLiteral("Tickets");
    sesion.ConfCImpRemision = 1;
    sesion.ConfHImpRemision = 1;
    sesion.ConfImpVenta = 2; // the sale's own settings play no part
    sales::TDocumentosDeEnvio documentos(sesion);
    documentos.ImprimirRemision(numero, false);
    const QString ticket = Impreso("Tickets");
    // The names of the user and the seller are looked up from the numbers stored with the note, 3
    // and 6. RR1RR is the code that loads note 1 when it is scanned on the sales screen.
    for (const char* esperado : {"Ferretería El Clavo", "REMISIÓN", "Producto 1", "Producto 2", "$1,160.00", "$10.00",
                                 "$1,170.00", "MIL CIENTO SETENTA PESOS 00/100 M.N.", "Marta Ruiz", "Pedro Luna",
                                 "RR1RR"})
        EXPECT_TRUE(ticket.contains(QString::fromUtf8(esperado))) << esperado << "\n" << ticket.toStdString();

    // "2da. Imp.": the page template for this note only, on the same printer.
    documentos.ImprimirRemision(numero, true);
    const QString carta = Impreso("Tickets");
    // The page count and the barcode are what this check uses to tell the page template apart, as
    // both jobs go to the same printer.
    EXPECT_TRUE(carta.contains(QStringLiteral("Página 1 de 1"))) << carta.toStdString();
    EXPECT_TRUE(carta.contains(QStringLiteral("7501"))) << carta.toStdString();
}

TEST_F(TicketsDeEnvioTest, ElTicketDelTraspasoNombraLaSucursal)
{
    sales::TVentaEnCurso venta;
    venta.AgregarProducto(1, 2, 100);
    const int numero = sales::GuardadoTraspaso(3).Guardar(sales::TraspasoDeVenta(venta, 4));
    sesion.ConfImpTraspaso = 1;
    sesion.ConfNImpTraspaso = QStringLiteral("Bodega");
    sesion.ConfCImpTraspaso = 1;
    sesion.ConfHImpTraspaso = 1;
    // The branch name is passed in by the caller, so the ticket prints the text it is given beside
    // the lines it reads by number.
    sales::TDocumentosDeEnvio(sesion).ImprimirTraspaso(numero, QStringLiteral("Sucursal Centro"));
    const QString ticket = Impreso("Bodega");
    // The 232.00 is two hammers with IVA, and R1 is the letter R followed by the transfer's
    // number.
    for (const char* esperado : {"TRASPASO", "Martillo", "$232.00", "Sucursal Centro", "R1"})
        EXPECT_TRUE(ticket.contains(QString::fromUtf8(esperado))) << esperado << "\n" << ticket.toStdString();
    // Nothing by ConfHImpTraspaso 0.
    sesion.ConfHImpTraspaso = 0;
    sales::TDocumentosDeEnvio(sesion).ImprimirTraspaso(numero, QStringLiteral("Sucursal Centro"));
    EXPECT_TRUE(devices::capturedJobs().empty());
}

// The reprint window's transfer ticket keeps three old differences from the one printed at the
// save; both show the unit's abbreviation.
TEST_F(RemisionesTest, ElTicketDelTraspasoReimpresoDifiereEnUsuarioCodigoEIeps)
{
    EnPrincipal("UPDATE tbl_app_unidades SET Abreviatura = 'pza' WHERE Id = 1");
    EnPrincipal("UPDATE tbl_app_productos SET Unidad = 1");
    EnPrincipal("INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario) VALUES (3, 'Marta Ruiz', 'marta')");
    sales::TVentaEnCurso venta;
    venta.AgregarProducto(1, 1, 100);
    venta.AgregarProducto(2, 3, 2);
    const int numero = sales::GuardadoTraspaso(3).Guardar(sales::TraspasoDeVenta(venta, 4));
    // Wraps a ticket query as a subquery and reads one column of its first row, so the row order
    // matters as well as the values. The transfer's number is bound to the :n inside the query.
    const auto primero = [&](const QString& consulta, const char* columna) {
        return ValorPrincipal(QStringLiteral("SELECT %1 FROM (%2) t").arg(QLatin1String(columna), consulta), {{"n", numero}});
    };
    using sales::TTicketTraspaso;
    const QString alGuardar = sales::ConsultaTicketTraspaso(true, TTicketTraspaso::AlGuardar);
    const QString reimpreso = sales::ConsultaTicketTraspaso(true, TTicketTraspaso::Reimpresion);
    // Nails were added second yet come first here, ahead of the hammer. The checks that follow on
    // this query therefore read the nails' row, and those on the reprint read the hammer's.
    EXPECT_EQ(primero(alGuardar, "Nombre").toString(), QStringLiteral("Clavos")) << "alphabetical at the save";
    EXPECT_EQ(primero(alGuardar, "NomUsuario").toString(), QStringLiteral("Marta Ruiz"));
    // At the save the code identifies the document, R and its number; on a reprint the same column
    // holds the product's barcode.
    EXPECT_EQ(primero(alGuardar, "Barcode").toString(), QStringLiteral("R%1").arg(numero));
    EXPECT_DOUBLE_EQ(primero(alGuardar, "IEPS").toDouble(), 0.0001);
    EXPECT_EQ(primero(alGuardar, "Unidad").toString(), QStringLiteral("pza"));
    EXPECT_EQ(primero(reimpreso, "Nombre").toString(), QStringLiteral("Martillo")) << "line order on a reprint";
    EXPECT_EQ(primero(reimpreso, "NomUsuario").toString(), QStringLiteral("Admin"));
    EXPECT_EQ(primero(reimpreso, "Barcode").toString(), QStringLiteral("7501"));
    EXPECT_DOUBLE_EQ(primero(reimpreso, "IEPS").toDouble(), 0.001);
    EXPECT_DOUBLE_EQ(primero(reimpreso, "TotalIEPS").toDouble(), 0.001);
    EXPECT_EQ(primero(reimpreso, "Unidad").toString(), QStringLiteral("pza"));
    // The delivery note's query is checked for the unit too. It takes its number through the same
    // :n parameter, so it can be wrapped in the same way.
    sales::TRemision remision;
    remision.Lineas = {Linea(1, 1, 100)};
    remision.Total = 116;
    const int nota = Guardar(remision);
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT Unidad FROM (%1) t").arg(sales::ConsultaTicketRemision(false)),
                             {{"n", nota}})
                  .toString(),
              QStringLiteral("pza"));
}

} // namespace
} // namespace zant::test
