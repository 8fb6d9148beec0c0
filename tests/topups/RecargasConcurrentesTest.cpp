// Two tills selling top-ups at the same time against one platform: every movement is charged
// once under its own PosTransactionId, answered once and linked to its own note.

#include "RecargasFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "sales/GuardadoVenta.h"
#include "sales/RecargasDeVenta.h"
#include "support/ChildProcess.h"
#include "support/Control.h"
#include "support/TestCertificates.h"
#include "topups/CapturaRecarga.h"
#include "topups/ConfRecargasyServicios.h"
#include "topups/RegistroRecargas.h"
#include "topups/ServicioRPM.h"

#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>

#include <random>

#include <gtest/gtest.h>

namespace zant::test {
namespace recargas_concurrentes_test {

constexpr int VentasPorCaja = 50;

// Builds the sale that goes with one captured movement: a single line, paid in exact cash. The 145
// is the product's 100 plus its extra charge of 45, as both tests seed it, so line price, total
// and payment must change together with those figures. The 16 matches the ConfIVA of the sessions.
sales::TVenta VentaDeLaRecarga(const topups::TProductoDeRecarga& producto, int movimiento)
{
    const sales::TLineaNueva l = topups::LineaDeRecarga(producto, QStringLiteral("5512345678"), 145, 16, movimiento);
    sales::TVenta v;
    // The movement number has to travel in the line: the first test later looks for a kardex row
    // that carries both the note and this number.
    v.Lineas = {{l.Codigo, l.Nombre, l.Cantidad, l.PrecioBruto, 0, l.Movimiento}};
    v.Total = 145;
    v.Pagos = {{sales::TMetodoPago::ZTEfectivo, QStringLiteral("145"), {}}};
    return v;
}

// The child: captures and sells `cuantas` top-ups (argument 1; 0 = without end) through the platform at argument
// 3 (account 2's address), trusting the CA of argument 4; one line to the parent after each.
ZANT_CHILD_MODE(VenderRecargas)
{
    // The child is a separate process, so nothing the fixture put in its own session reaches it.
    // Its root, session settings and CA path are set here again, before the hooks are registered.
    zant::testing::TemporaryInstallRoot raiz;
    EstacionDePrueba estacion(arguments.value(0), arguments.value(2));
    TSesion& s = estacion.sesion;
    s.ConfIVA = 16;
    s.ConfRecargas = QStringLiteral("1");
    s.Rec_ClienteIdServ2 = QStringLiteral("21");
    s.Rec_TiendaIdServ2 = QStringLiteral("22");
    s.Rec_PDVIdServ2 = QStringLiteral("23");
    s.Rec_CajeroCodigoServ2 = QStringLiteral("2222");
    s.Rec_TimeOutServ2 = QStringLiteral("30");
    s.Rec_UrlServ2 = arguments.value(3);
    s.Rec_WSDLServ2 = arguments.value(3) + QStringLiteral("?WSDL");
    topups::ConexionRecargas().caBundlePath = arguments.value(4);
    topups::RegistrarRecargas();
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // The parent must have inserted product 501 of carrier 7 on account 2 before starting the
    // child; otherwise the child ends with code 3.
    const auto producto = topups::ProductoDeRecarga(
        cnn, db::scalar(cnn, QStringLiteral("SELECT IdUnico FROM Tbl_Rec_Productos WHERE Id = 501")).toInt(), 7, 2);
    if (!producto)
        return 3;
    const int cuantas = arguments.value(1).toInt();
    for (int i = 0; cuantas == 0 || i < cuantas; ++i) {
        // The order matters for the kill test: the movement is stored first, then transmitted
        // under its Id, and the sale is saved last. A till killed between these steps leaves a
        // movement without a Nota, which is how the parent finds it.
        const int movimiento = topups::GuardarMovimiento(cnn, *producto, 100, {QStringLiteral("5512345678"), {}, {}}, 1);
        const sales::TRecargaTransmitida enviada = sales::TransmitirRecarga(movimiento);
        // Exit codes tell the parent where a till stopped: 3 for no product, 4 for a top-up not
        // approved, 2 for a sale not saved.
        if (!enviada.Aprobada)
            return 4;
        try {
            sales::GuardadoVenta(1).Guardar(VentaDeLaRecarga(*producto, movimiento));
        } catch (const sales::EVentaNoGuardada& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Mensaje()));
            return 2;
        }
        // Told only after the sale is stored, so the lines the parent counts are finished sales
        // and not attempts.
        tellParent("vendida");
    }
    return 0;
}

class RecargasConcurrentesTest : public RecargasFixture
{
};

TEST_F(RecargasConcurrentesTest, DosCajasALaVezCobranCadaRecargaUnaVezYLaLiganASuNota)
{
    // Seeded before either till starts, since both children look the product up in the shared
    // database.
    ProductoRecarga(501, 7, 2, QStringLiteral("TELCEL $100"), 100, 45);
    std::vector<std::unique_ptr<QProcess>> cajas;
    // Both tills are started before the parent waits for either, so that their sales overlap.
    for (int c = 0; c < 2; ++c) {
        cajas.push_back(std::make_unique<QProcess>());
        startChild(*cajas.back(), "VenderRecargas",
                   {carpeta.path(), QString::number(VentasPorCaja), servidorDePrueba(), rpm->url(2),
                    TestCertificates::instance().caPath()});
        ASSERT_TRUE(cajas.back()->waitForStarted(10000));
    }
    for (const auto& caja : cajas) {
        ASSERT_TRUE(caja->waitForFinished(300000));
        EXPECT_EQ(caja->exitCode(), 0) << caja->readAllStandardError().toStdString();
        EXPECT_EQ(caja->readAllStandardOutput().count("vendida"), VentasPorCaja);
    }
    // With 50 sales per till the total is 100, and each count below must reach exactly that.
    const int total = 2 * VentasPorCaja;
    QSet<int> posiciones;
    for (const FakeRecargas::Cobro& c : rpm->cobros())
        posiciones.insert(c.PosTransactionId);
    // The two sizes work together: 100 charges with 100 distinct ids leave no room for an id
    // charged twice or a movement never charged.
    EXPECT_EQ(rpm->cobros().size(), total);
    EXPECT_EQ(posiciones.size(), total);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Movimientos"), total);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Respuestas WHERE ResponseCode = '000'"), total);
    // Counting distinct notes shows that no two movements share one; 99 would mean a shared or a
    // missing note.
    EXPECT_EQ(Cuenta("SELECT COUNT(DISTINCT Nota) FROM Tbl_Rec_Movimientos WHERE COALESCE(Nota, 0) <> 0"), total);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_saldos"), total);
    // Counts movements with no kardex row matching both their note and their Id, so a link to the
    // other till's sale would show up here.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Movimientos M WHERE NOT EXISTS (SELECT 1 FROM tbl_app_kardex K "
                     "WHERE K.Saldo = M.Nota AND K.Movimiento = M.Id)"),
              0);
}

// A till killed at any moment of a top-up sale: the owner's history lists what it left behind,
// and charging that sale again charges nobody twice and stores it once, with its link.
TEST_F(RecargasConcurrentesTest, UnaCajaMatadaALaMitadNoCobraDosVecesAlCobrarDeNuevo)
{
    const int idUnico = ProductoRecarga(501, 7, 2, QStringLiteral("TELCEL $100"), 100, 45);
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    const auto producto = topups::ProductoDeRecarga(cnn, idUnico, 7, 2);
    ASSERT_TRUE(producto);
    // User 1 receives modules 321 to 334 before the settings form is built.
    for (int modulo = 321; modulo <= 334; ++modulo)
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)"), {{"m", modulo}});
    std::unique_ptr<TFrmConfRecargasyServicios> ajustes;
    {
        // The form shows its notice while it is being built or shown. The inner block ends this
        // script there, before the rounds below create their own.
        DialogScript guion;
        guion.expectMessageContaining(QStringLiteral("NOTA IMPORTANTE"));
        ajustes = std::make_unique<TFrmConfRecargasyServicios>();
        ajustes->show();
    }
    auto* historial = Control<QTableWidget>(ajustes.get(), "GridHistorial");
    // A fixed seed repeats the same draws in each run, though the exact step a kill hits still
    // depends on the timing of the processes.
    std::mt19937 azar(2026);
    for (int vuelta = 0; vuelta < 100; ++vuelta) {
        QProcess caja;
        startChild(caja, "VenderRecargas",
                   {carpeta.path(), QStringLiteral("0"), servidorDePrueba(), rpm->url(2), TestCertificates::instance().caPath()});
        ASSERT_TRUE(caja.waitForStarted(10000));
        // The child was started with 0 and would sell without end, so the kill is what stops it.
        // The draws pick 0 or 1 finished sales and then a further delay from 0 to 199999.
        ASSERT_TRUE(killAfterLines(caja, int(azar() % 2), int(azar() % 200000)));
        // What the cashier does next: the sale on the screen is charged again.
        QSqlQuery pendientes = db::exec(cnn, QStringLiteral("SELECT Id FROM Tbl_Rec_Movimientos WHERE COALESCE(Nota, 0) = 0"));
        // The ids are collected first because saving the sales below fills in Nota and so changes
        // what the query matches. The list is empty if the till died with no sale half done.
        QList<int> movimientos;
        while (pendientes.next())
            movimientos << pendientes.value(0).toInt();
        // The owner looks at the history while the till is down: every movement is there.
        Control<QPushButton>(ajustes.get(), "BtnActualizar")->click();
        QSet<int> listados;
        for (int fila = 0; fila < historial->rowCount(); ++fila)
            listados.insert(historial->item(fila, 0)->text().toInt());
        // Equal counts rule out missing and extra rows; the loop after it then names any pending
        // movement that is not listed.
        EXPECT_EQ(historial->rowCount(), Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Movimientos"));
        for (int m : movimientos)
            EXPECT_TRUE(listados.contains(m)) << "movimiento " << m;
        for (int m : movimientos) {
            DialogScript guion;
            // The same movement Id is sent again, never a new one. Approval is required whether
            // the killed till had already charged it or had not yet sent it.
            ASSERT_TRUE(sales::TransmitirRecarga(m).Aprobada) << m;
            sales::GuardadoVenta(1).Guardar(VentaDeLaRecarga(*producto, m));
        }
    }
    QMap<int, int> cargos;
    for (const FakeRecargas::Cobro& c : rpm->cobros())
        ++cargos[c.PosTransactionId];
    // The total depends on how far each till got, so it is read from the table instead of being
    // fixed as in the first test.
    const int movimientos = Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Movimientos");
    // As many charged ids as movements, each with a count of 1, means one charge per movement over
    // the 100 rounds.
    EXPECT_EQ(cargos.size(), movimientos);
    for (auto c = cargos.cbegin(); c != cargos.cend(); ++c)
        EXPECT_EQ(c.value(), 1) << "movimiento " << c.key();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Respuestas WHERE ResponseCode = '000'"), movimientos);
    EXPECT_EQ(Cuenta("SELECT COUNT(DISTINCT Nota) FROM Tbl_Rec_Movimientos WHERE COALESCE(Nota, 0) <> 0"), movimientos);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM tbl_app_saldos"), movimientos);
    if (!testsOnServer()) {
        EXPECT_EQ(ValorPrincipal(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
}

} // namespace recargas_concurrentes_test
} // namespace zant::test
