// Purchases saved by a workstation that dies at random moments, and by two workstations at once
// while a third sells: each purchase is whole or absent with its payable or expense and its lot,
// no number is taken twice, and the stock is the start plus what was bought less what was sold.

#include "ComprasFixture.h"

#include "backoffice/purchases/GuardadoCompra.h"
#include "backoffice/purchases/ProductosDeCompra.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/text/Refusal.h"
#include "products/Documento.h"
#include "products/ZANT_Producto.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace zant::test {
namespace compras_concurrentes_test {

// The child saves one line for each of these products in each purchase, and RevisarCoherencia
// multiplies by the same number to get the kardex lines it expects. Changing it moves both sides
// together.
constexpr int Productos = 50;
constexpr double ExistenciaInicial = 1000;
constexpr int Interrupciones = 100;

// The child: saves purchases of the 50 products numbered from argument 1 (their documents), up
// to argument 3 of them, one line to the parent after each: "guardada" or "rechazada". Odd ones
// on credit, every third into the warehouse; product 1 carries one lot.
ZANT_CHILD_MODE(GuardarCompras)
{
    // Arguments 0 and 2 are the folder and the server, at the same positions in both child modes;
    // the order here must match Argumentos.
    EstacionDePrueba estacion(arguments.value(0), arguments.value(2));
    const int desde = arguments.value(1).toInt();
    const int cuantas = arguments.value(3).toInt();
    // The products are read once, before "listo", so that what follows that line is purchases and
    // nothing else. SetUp must have stored products 1 to 50 by then, since the result of the read
    // is dereferenced at once.
    std::vector<backoffice::TProductoDeCompra> productos;
    for (int p = 1; p <= Productos; ++p)
        productos.push_back(*backoffice::ProductoDeCompra(p));
    // This line counts for killAfterLines: after one line the child is in its first purchase,
    // after two in its second.
    tellParent("listo");
    for (int n = desde; n < desde + cuantas; ++n) {
        backoffice::TCompraEnCurso compra(16, false, false);
        // The quantity follows from the document number, so an expected stock can be worked out by
        // hand: document 10 buys 2 of each product, 11 buys 3, 12 buys 1.
        for (const auto& p : productos)
            compra.Agregar(p, 1 + n % 3, 10, false);
        backoffice::TEncabezadoCompra e;
        e.Proveedor = 7;
        e.Documento = QString::number(n);
        // Credit and warehouse vary independently, so all four combinations occur: 1 is credit
        // without warehouse, 2 cash without, 3 credit into warehouse 3, 6 cash into it.
        e.Credito = n % 2 == 1;
        e.Fecha = QDateTime(QDate(2024, 3, 1), QTime(10, 0));
        e.Almacen = n % 3 == 0 ? 3 : 0;
        try {
            backoffice::GuardadoCompra(1).Guardar(compra.Compra(e, false, {{0, {{QStringLiteral("L%1").arg(n), QDate(2025, 1, 1)}}}}));
            tellParent("guardada");
        } catch (const text::Refusal&) {
            // A refusal is an expected outcome when another workstation already saved the
            // document, so the loop goes on to the next. A failed save instead ends the child with
            // exit code 2 and its message on stderr, where the parent picks it up.
            tellParent("rechazada");
        } catch (const core::EDocumentoNoGuardado& error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.Mensaje()));
            return 2;
        }
    }
    return 0;
}

// The third workstation: sells one of product 1 at a time, argument 1 times.
ZANT_CHILD_MODE(VenderUno)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(2));
    tellParent("listo");
    for (int n = 0; n < arguments.value(1).toInt(); ++n) {
        // The product is selected inside the saved document, with a fresh TProducto for each sale,
        // so a sale never starts from a stock read before the other workstations' purchases.
        core::GuardarDocumento(products::GuardadoDeDocumento(), [&](core::TDocumentoAbierto&) {
            TProducto producto;
            producto.SelProductoParaGuardarVenta(QStringLiteral("1"));
            producto.ModExistencia(TTipoMovimiento::ZTVenta, 0, -1, 0);
        });
        tellParent("vendida");
    }
    return 0;
}

class ComprasConcurrentesTest : public ComprasFixture
{
protected:
    void SetUp() override
    {
        ComprasFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it touches the database.
        if (IsSkipped())
            return;
        for (int p = 1; p <= Productos; ++p)
            Producto(p, {{"Nombre", QStringLiteral("Producto %1").arg(p)}, {"Existencia", ExistenciaInicial}, {"Costo", 10},
                         {"Grabable", 1}, {"Caducidad", p == 1 ? 1 : 0}});
    }

    QStringList Argumentos(int desde, int cuantas) const
    {
        // The positions are those GuardarCompras reads: folder, first document, server, how many.
        return {carpeta.path(), QString::number(desde), servidorDePrueba(), QString::number(cuantas)};
    }
    int Cuantos(const QString& sql) { return Entero(sql); }

    // Every purchase whole; the stock is the start plus what landed (less `vendidas` of product 1).
    // The purchases stored.
    int RevisarCoherencia(int vendidas = 0)
    {
        if (!testsOnServer()) {
            EXPECT_EQ(ValorPrincipal(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        }
        const int compras = Cuantos(QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldosCompras"));
        // The total catches lines that belong to no purchase; the next check catches uneven ones.
        // Two purchases with 49 and 51 lines would add up to the right 100, yet the second query
        // counts both.
        EXPECT_EQ(Cuantos(QStringLiteral("SELECT COUNT(*) FROM tbl_app_kardexCompras")), Productos * compras);
        EXPECT_EQ(Cuantos(QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldosCompras AS S WHERE (SELECT COUNT(*) FROM "
                                         "tbl_app_kardexCompras AS K WHERE K.Saldo = S.Id) <> %1")
                              .arg(Productos)),
                  0);
        const int credito = Cuantos(QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldosCompras WHERE TipoPago <> 'Contado'"));
        EXPECT_EQ(Cuantos(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_CuentasxPagar WHERE Compra IN "
                                         "(SELECT Id FROM tbl_app_saldosCompras WHERE TipoPago <> 'Contado')")),
                  credito);
        // Counting all payables, not just those joined to a credit purchase, exposes one left
        // behind by a purchase that is absent or was paid in cash.
        EXPECT_EQ(Cuantos(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_CuentasxPagar")), credito);
        EXPECT_EQ(Cuantos(QStringLiteral("SELECT COUNT(*) FROM tbl_app_movimientosfinanzas")), compras - credito);
        EXPECT_EQ(Cuantos(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Caducidades")), compras);
        // No number is taken twice: each counter stands past every number it gave.
        EXPECT_GT(Cuantos(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 19")),
                  Cuantos(QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM tbl_app_saldosCompras")));
        // The comparison is strict but one-sided, so gaps in the numbering pass. With no payables
        // the maximum is taken as 0 and the counter must still be above it.
        EXPECT_GT(Cuantos(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 28")),
                  Cuantos(QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM TblCtrl_CuentasxPagar")));
        // Product 1 has the lots and the sales, product 2 has neither, and the last one is the
        // final line of each purchase, the likeliest to be lost in a cut save.
        for (const int p : {1, 2, Productos}) {
            const QVariantMap id{{QStringLiteral("p"), p}};
            // Purchases with Almacen 0 raise the product's own stock. With documents 1 to 12, the
            // eight that are not multiples of 3 buy 20 in all, so after 60 sales product 1 stands
            // at 1000 - 60 + 20 = 960 and product 2 at 1020.
            EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = :p"), id),
                             ExistenciaInicial - (p == 1 ? vendidas : 0)
                                 + Numero(QStringLiteral("SELECT COALESCE(SUM(K.Cantidad), 0) FROM tbl_app_kardexCompras AS K "
                                                         "JOIN tbl_app_saldosCompras AS S ON S.Id = K.Saldo "
                                                         "WHERE K.Codigo = :p AND S.Almacen = 0"),
                                          id))
                << "producto " << p;
            // Purchases into warehouse 3 raise this other table instead; documents 3, 6, 9 and 12
            // add 1 each, so 4. Both sums fall back to 0 while no such purchase has landed.
            EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT COALESCE(SUM(Existencia), 0) FROM tbl_app_existencias "
                                                   "WHERE Producto = :p AND Almacen = 3"),
                                    id),
                             Numero(QStringLiteral("SELECT COALESCE(SUM(K.Cantidad), 0) FROM tbl_app_kardexCompras AS K "
                                                   "JOIN tbl_app_saldosCompras AS S ON S.Id = K.Saldo "
                                                   "WHERE K.Codigo = :p AND S.Almacen = 3"),
                                    id))
                << "producto " << p;
        }
        return compras;
    }
};

TEST_F(ComprasConcurrentesTest, UnaEstacionQueMuereNuncaDejaUnaCompraAMedias)
{
    // A fixed seed repeats the same draws in each run, though where the kill lands still depends
    // on the machine's timing.
    std::mt19937 azar(1958);
    int interrumpidas = 0;
    // The database is kept from round to round, so each check also covers the purchases of earlier
    // rounds. The loop stops at the first failure, before another round can blur it.
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        QProcess hijo;
        // Round 1 uses documents 10 to 14, round 2 uses 20 to 24, so rounds never share a number.
        // Five purchases leave the child work to do after the second line.
        startChild(hijo, "GuardarCompras", Argumentos(ronda * 10, 5));
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // Dies during the first purchase or the next, at a random moment of it.
        ASSERT_TRUE(killAfterLines(hijo, 1 + int(azar() % 2), int(azar() % 60000)));
        // A child that finished before the kill is not counted; without at least one real
        // interruption the test would have proved nothing.
        interrumpidas += hijo.exitStatus() == QProcess::CrashExit ? 1 : 0;
        RevisarCoherencia();
    }
    EXPECT_GT(interrumpidas, 0);
    EXPECT_GT(RevisarCoherencia(), 0);
}

TEST_F(ComprasConcurrentesTest, DosEstacionesGuardanLosMismosDocumentosUnaVezMientrasOtraVende)
{
    constexpr int Documentos = 12;
    constexpr int Ventas = 60;
    std::vector<std::unique_ptr<QProcess>> estaciones;
    for (int c = 0; c < 2; ++c) {
        estaciones.push_back(std::make_unique<QProcess>());
        // Both workstations get the same documents of the same supplier, so each of the 12 is
        // tried twice and should be saved once and refused once.
        startChild(*estaciones.back(), "GuardarCompras", Argumentos(1, Documentos));
    }
    estaciones.push_back(std::make_unique<QProcess>());
    startChild(*estaciones.back(), "VenderUno", {carpeta.path(), QString::number(Ventas), servidorDePrueba()});
    int guardadas = 0, rechazadas = 0, vendidas = 0;
    // The children run side by side; waiting for one in turn does not hold back the others.
    for (const auto& estacion : estaciones) {
        ASSERT_TRUE(estacion->waitForFinished(300000));
        EXPECT_EQ(estacion->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(estacion->exitCode(), 0) << estacion->readAllStandardError().toStdString();
        const QByteArray salida = estacion->readAllStandardOutput();
        // None of the three words contains another, so counting substrings counts lines of each
        // kind, and "listo" falls outside them all.
        guardadas += int(salida.count("guardada"));
        rechazadas += int(salida.count("rechazada"));
        vendidas += int(salida.count("vendida"));
    }
    EXPECT_EQ(guardadas, Documentos);
    EXPECT_EQ(rechazadas, Documentos) << "the other workstation was refused each";
    EXPECT_EQ(vendidas, Ventas);
    EXPECT_EQ(RevisarCoherencia(Ventas), Documentos);
}

} // namespace compras_concurrentes_test
} // namespace zant::test
