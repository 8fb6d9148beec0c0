// Acceptances of incoming transfers and purchases killed at random moments (a power cut, a
// workstation switched off): whatever the moment, each document is either accepted with its
// stock, lines, counter and stock notices, or pending with none of them.

#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "products/GuardadoAutorizacion.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QMap>
#include <QPair>
#include <QProcess>
#include <QThread>

#include <random>

namespace zant::test {
namespace {

constexpr int Productos = 6;
// Large enough that warehouse 0 cannot run out: even if 600 transfers of 6 lines took 9 pieces
// each from one product, that is 32,400 of 100,000.
constexpr int ExistenciaInicial = 100000;
// Together with the purchases this makes 800 documents, and the last test expects some still
// pending after 50 rounds. Raising the rounds or the lines read per round may call for more
// documents.
constexpr int Traspasos = 600;
constexpr int Compras = 200;
constexpr int LineasPorDocumento = 6;
constexpr int Interrupciones = 50;

QList<int> pendientesDe(const char* tabla)
{
    // A table name cannot be a bound parameter, so it is put into the text; the callers pass
    // literals. The order by Id makes successive children take up the pending documents in the
    // same sequence.
    auto q = db::exec(core::Conexion(core::CnnComplementaria),
                      QStringLiteral("SELECT Id FROM %1 WHERE Aceptado = 0 ORDER BY Id").arg(QLatin1String(tabla)));
    QList<int> ids;
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

// The child: accepts the pending documents, a transfer and a purchase in turn, and tells the
// parent after each one.
ZANT_CHILD_MODE(AceptarEntrantes)
{
    const EstacionDePrueba estacion(arguments.value(0), QString());
    const products::GuardadoAutorizacion guardado(1);
    // Just the pending documents are listed, so a child started in a later round goes on from
    // where the killed one stopped.
    const QList<int> traspasos = pendientesDe("Tbl_App_Traspasos");
    const QList<int> compras = pendientesDe("Tbl_App_Compras");
    // Sent once the station is set up and the lists are read, so the parent's random delay falls
    // on acceptances and not on the start-up.
    tellParent("listo");
    // Runs to the longer list; the size checks inside let the 600 transfers go on alone once the
    // 200 purchases have run out. The parent hears of a document after its call has returned true.
    for (qsizetype i = 0; i < qMax(traspasos.size(), compras.size()); ++i) {
        if (i < traspasos.size() && guardado.Traspaso(traspasos[i]))
            tellParent("aceptado");
        if (i < compras.size() && guardado.Compra(compras[i]))
            tellParent("aceptado");
    }
    return 0;
}

// Fills both databases with products and pending documents, and can compute from the accepted
// documents what the rest of the data must hold. Nothing is reset between rounds, so the state
// builds up over the whole test.
class AceptacionInterrumpidaTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // Every decrease is at or below the minimum: each leaving line writes a stock notice to
        // the companion database inside the document.
        for (int p = 1; p <= Productos; ++p)
            Producto(p, {{"Nombre", QStringLiteral("Producto %1").arg(p)},
                         {"TipoProducto", 1},
                         {"Existencia", ExistenciaInicial},
                         {"Minimo", 10 * ExistenciaInicial}});
        AvisosInventarios("1", "1", "1", "Por cada producto", {1});
        // A fixed seed gives the same documents on each run; what varies between runs is the
        // moment of the kills.
        std::mt19937 azar(11);
        const QSqlDatabase com = core::Conexion(core::CnnComplementaria);
        // One transaction for the whole load spares a commit per row, and the documents appear
        // together at commit().
        db::TransactionGuard carga(com);
        for (int id = 1; id <= Traspasos + Compras; ++id) {
            // Transfers take Ids 1 to 600 and purchases 601 to 800.
            const bool traspaso = id <= Traspasos;
            if (traspaso)
                db::exec(com,
                         QStringLiteral("INSERT INTO Tbl_App_Traspasos (Id, Aviso, Aceptado, SucOrigen, SucDestino, "
                                        "AlmOrigen, AlmDestino, Tipo) VALUES (:id, 1, 0, 'A', 'B', :origen, :destino, :tipo)"),
                         {{"id", id}, {"origen", int(azar() % 3)}, {"destino", int(azar() % 3)},
                          {"tipo", azar() % 2 ? "S" : "E"}});
            else
                db::exec(com,
                         QStringLiteral("INSERT INTO Tbl_App_Compras (Id, Aviso, Aceptado, SucDestino, AlmDestino) "
                                        "VALUES (:id, 1, 0, 'B', :destino)"),
                         {{"id", id}, {"destino", int(azar() % 3)}});
            // Products are drawn from 1 to 6 with repetition, so one document may move the same
            // product on several lines.
            for (int l = 0; l < LineasPorDocumento; ++l)
                db::exec(com,
                         QStringLiteral("INSERT INTO %1 (%2, Producto, Cantidad) VALUES (:doc, :producto, :cantidad)")
                             .arg(traspaso ? "Tbl_App_TraspasosDetalle" : "Tbl_App_ComprasDetalle",
                                  traspaso ? "Traspaso" : "Compra"),
                         {{"doc", id}, {"producto", int(1 + azar() % Productos)}, {"cantidad", int(1 + azar() % 9)}});
        }
        carga.commit();
        // Read before a child has run: the later checks compare the growth of the counters, not
        // their absolute values. Row 26 counts transfers and row 19 purchases.
        consecutivoTraspasos = ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 26").toInt();
        consecutivoCompras = ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 19").toInt();
    }

    // Stock, documents, counters and notices agree with the documents marked accepted.
    void RevisarCoherencia(int ronda)
    {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        const QSqlDatabase com = core::Conexion(core::CnnComplementaria);
        QMap<QPair<int, int>, double> esperada; // (product, warehouse) -> stock
        for (int p = 1; p <= Productos; ++p)
            esperada[{p, 0}] = ExistenciaInicial;
        // Counted while the expected stock is rebuilt, to be compared below with the movement rows
        // and the stock notices.
        int lineasTraspaso = 0, lineasCompra = 0, salidas = 0;
        auto t = db::exec(com, QStringLiteral("SELECT t.Tipo, t.AlmOrigen, t.AlmDestino, d.Producto, d.Cantidad "
                                              "FROM Tbl_App_Traspasos t JOIN Tbl_App_TraspasosDetalle d "
                                              "ON d.Traspaso = t.Id WHERE t.Aceptado = 1"));
        while (t.next()) {
            const auto movimiento =
                products::MovimientoDeTraspaso(t.value(0).toString(), t.value(1).toInt(), t.value(2).toInt());
            // MovimientoDeTraspaso turns the type and the two warehouses into the one warehouse
            // affected and the change in its stock. QMap's operator[] starts a missing pair at 0,
            // which suits warehouses 1 and 2, as they begin empty.
            esperada[{t.value(3).toInt(), movimiento.Almacen}] += movimiento.Existencia(t.value(4).toDouble());
            ++lineasTraspaso;
            salidas += movimiento.Salen ? 1 : 0;
        }
        auto c = db::exec(com, QStringLiteral("SELECT c.AlmDestino, d.Producto, d.Cantidad FROM Tbl_App_Compras c "
                                              "JOIN Tbl_App_ComprasDetalle d ON d.Compra = c.Id WHERE c.Aceptado = 1"));
        while (c.next()) {
            // A purchase always adds. AlmacenEntrante maps the document's destination to the
            // warehouse that receives the goods.
            esperada[{c.value(1).toInt(), products::AlmacenEntrante(c.value(0).toInt())}] += c.value(2).toDouble();
            ++lineasCompra;
        }
        for (int producto = 1; producto <= Productos; ++producto) {
            for (int almacen = 0; almacen <= 2; ++almacen) {
                // Warehouse 0 is kept in the product's own row, the others in tbl_app_existencias.
                // COALESCE turns a warehouse without rows into 0, and value() likewise gives 0 for
                // a pair no document touched.
                const double real =
                    almacen == 0
                        ? ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = :p", {{"p", producto}})
                              .toDouble()
                        : ValorPrincipal("SELECT COALESCE(SUM(Existencia), 0) FROM tbl_app_existencias "
                                         "WHERE Producto = :p AND Almacen = :a",
                                         {{"p", producto}, {"a", almacen}})
                              .toDouble();
                EXPECT_DOUBLE_EQ(real, esperada.value({producto, almacen})) << "producto " << producto << " almacén "
                                                                            << almacen;
            }
        }
        const int traspasos = ValorComplementaria("SELECT COUNT(*) FROM Tbl_App_Traspasos WHERE Aceptado = 1").toInt();
        const int compras = ValorComplementaria("SELECT COUNT(*) FROM Tbl_App_Compras WHERE Aceptado = 1").toInt();
        // The saldos tables hold one row per document and the kardex tables one per line: 10
        // accepted transfers mean 10 and 60 rows. A kill between two writes that left one of them
        // behind would break these equalities.
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldosTraspasos").toInt(), traspasos);
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexTraspasos").toInt(), lineasTraspaso);
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldosCompras").toInt(), compras);
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexCompras").toInt(), lineasCompra);
        EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 26").toInt(),
                  consecutivoTraspasos + traspasos);
        EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 19").toInt(),
                  consecutivoCompras + compras);
        // One notice in each of the two tables for each leaving line; arriving lines and purchases
        // write none.
        EXPECT_EQ(ValorComplementaria("SELECT COUNT(*) FROM tbl_app_AvisosInventarios").toInt(), salidas);
        EXPECT_EQ(ValorComplementaria("SELECT COUNT(*) FROM tbl_app_avisos WHERE Tipo = 2").toInt(), salidas);
        // Replaced, not added to: the counts already cover the earlier rounds.
        aceptados = traspasos + compras;
    }

    int consecutivoTraspasos = 0;
    int consecutivoCompras = 0;
    int aceptados = 0;
};

TEST_F(AceptacionInterrumpidaTest, NuncaQuedaExistenciaMovidaConElDocumentoPendiente)
{
    std::mt19937 azar(2024);
    int interrumpidos = 0;
    // A failed EXPECT does not end the test, so HasFailure() stops the rounds at the first
    // incoherent state and leaves it undisturbed by later children.
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        QProcess hijo;
        startChild(hijo, "AceptarEntrantes", {carpeta.path()});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // Each round dies during the first acceptance or a few documents later, at a random
        // moment of the one then running. The child's first line says it is ready, then one
        // line per accepted document.
        const int lineas = 1 + int(azar() % 3);
        int leidas = 0;
        // One wake-up may bring several lines or part of one, hence the inner loop with
        // canReadLine(). If nothing comes within ten seconds or the child ends, the round goes on
        // to the kill.
        while (leidas < lineas && hijo.waitForReadyRead(10000)) {
            while (leidas < lineas && hijo.canReadLine()) {
                hijo.readLine();
                ++leidas;
            }
        }
        // From 0 to 19,999 microseconds, so just under 20 ms.
        QThread::usleep(azar() % 20000);
        hijo.kill();
        // The child must be gone before the check, or it could still be writing while the counts
        // are read.
        ASSERT_TRUE(hijo.waitForFinished(10000));
        waitForOtherServerSessions();
        // A killed child reports CrashExit; one that had already returned does not count as
        // interrupted.
        interrumpidos += hijo.exitStatus() == QProcess::CrashExit ? 1 : 0;
        RevisarCoherencia(ronda);
    }
    // Not a vacuous run: the children were stopped while there was work left, and some work landed.
    EXPECT_GT(interrumpidos, Interrupciones / 2);
    EXPECT_GT(aceptados, 0);
    // Documents must remain: once none are pending, the children would have nothing to be
    // interrupted in.
    EXPECT_LT(aceptados, Traspasos + Compras);
}

} // namespace
} // namespace zant::test
