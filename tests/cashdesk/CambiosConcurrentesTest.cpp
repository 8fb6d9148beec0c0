// Exchanges by a till that dies at random moments, and by two tills at once (also selling between
// exchanges): each exchange lands whole (its lines, its note, its stock, its counters and voucher
// number) or not at all, and no number is taken twice.

#include "CajaFixture.h"

#include "cashdesk/GuardadoCambio.h"
#include "core/GuardadoDeDocumento.h"
#include "sales/GuardadoVenta.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>
#include <QThread>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace zant::test {
namespace cambios_concurrentes_test {

// Large whole amounts keep the stock away from zero, and they are exact as doubles, so the sums in
// RevisarCoherencia can be compared for equality.
constexpr double ExistenciaInicial = 100000;
constexpr int Interrupciones = 100;

// The child: `arguments[1]` exchanges (0: without end) of 1 × product 1 at 80 for 1 × product 2
// at 50, one line to the parent after each; with `arguments[3]` "vende", a cash sale of one
// product 1 after every exchange.
ZANT_CHILD_MODE(HacerCambios)
{
    // Argument 0 is the parent's folder and argument 2 its server, so the child writes to the data
    // that the parent checks afterwards.
    EstacionDePrueba estacion(arguments.value(0), arguments.value(2));
    const cashdesk::GuardadoCambio guardado(1, 17, true, true);
    cashdesk::TCambioDeMercancia cambio;
    // Returned at 80 against taken at 50 gives 50 - 80 = -30, the Total that RevisarCoherencia
    // looks for in each exchange's note.
    cambio.Agregar(cashdesk::TLadoDelCambio::Devuelto, {1, QStringLiteral("Producto 1"), {}, 0, 80, 1});
    cambio.Agregar(cashdesk::TLadoDelCambio::Llevado, {2, QStringLiteral("Producto 2"), {}, 0, 50, 1});
    const bool vende = arguments.value(3) == QLatin1String("vende");
    const sales::GuardadoVenta venta(1);
    sales::TVenta unaPieza;
    unaPieza.Lineas.append({QStringLiteral("1"), QStringLiteral("Producto 1"), 1, 10, 0, 0});
    unaPieza.Total = 10;
    unaPieza.Pagos = {{sales::TMetodoPago::ZTEfectivo, QStringLiteral("10"), {}}};
    // A missing or non-numeric argument also gives 0, which runs until the process is killed.
    const int cuantos = arguments.value(1).toInt();
    tellParent("listo");
    for (int n = 0; cuantos == 0 || n < cuantos; ++n) {
        try {
            guardado.Guardar(cambio);
            // Sent after Guardar returns. A kill between the two leaves a saved exchange with no
            // line, so the parent counts rows in the tables and not lines.
            tellParent("cambio");
            if (vende)
                venta.Guardar(unaPieza);
        } catch (const core::EDocumentoNoGuardado& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Mensaje()));
            return 2;
        }
    }
    return 0;
}

class CambiosConcurrentesTest : public CajaFixture
{
protected:
    void SetUp() override
    {
        CajaFixture::SetUp();
        // A skip inside the base SetUp ends just that function, so it has to be looked at here
        // before touching the database.
        if (IsSkipped())
            return;
        Articulo(1, ExistenciaInicial);
        Articulo(2, ExistenciaInicial);
    }

    QStringList Argumentos(int cuantos, bool vende = false) const
    {
        // The positions are those HacerCambios reads: folder, count, server, mode. An empty mode
        // simply differs from "vende".
        return {carpeta.path(), QString::number(cuantos), servidorDePrueba(), vende ? QStringLiteral("vende") : QString()};
    }

    // Every exchange whole, its counters moved once, beside `ventas` one-piece sales; the number
    // of exchanges.
    int RevisarCoherencia(int ventas = 0)
    {
        if (!testsOnServer()) {
            EXPECT_EQ(ValorPrincipal("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        }
        const int cambios = Cuantos("tbl_app_saldoscambios");
        EXPECT_EQ(Cuantos("Tbl_App_KardexCambios"), 2 * cambios);
        EXPECT_EQ(Cuantos("tbl_app_saldos", "Total = -30"), cambios);
        EXPECT_EQ(Cuantos("tbl_app_kardex"), 5 * cambios + ventas) << "five line groups, one product in each list";
        EXPECT_EQ(Cuantos("tbl_app_saldos"), cambios + ventas) << "a note number taken twice leaves a note out";
        EXPECT_EQ(Cuantos("Tbl_Web_Acciones"), cambios);
        // This counter holds the next number and Vales the last one used: after 80 exchanges they
        // read 81 and 80.
        EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 18").toInt(), cambios + 1);
        EXPECT_EQ(ValorPrincipal("SELECT Vales FROM tbl_app_consecutivos").toInt(), cambios);
        // The two lines of an exchange share one Saldo. Two exchanges under the same number would
        // make this count fall short.
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(DISTINCT Saldo) FROM Tbl_App_KardexCambios").toInt(), cambios);
        // Product 1 comes back with each exchange and leaves with each sale: 80 exchanges and 40
        // sales give 100000 + 80 - 40 = 100040.
        EXPECT_DOUBLE_EQ(Existencia(1), ExistenciaInicial + cambios - ventas);
        EXPECT_DOUBLE_EQ(Existencia(2), ExistenciaInicial - cambios);
        return cambios;
    }
};

TEST_F(CambiosConcurrentesTest, UnaCajaQueMuereNuncaDejaUnCambioAMedias)
{
    // The fixed seed repeats the same draws in each run, though where the child really dies still
    // depends on the machine's timing.
    std::mt19937 azar(2034);
    int interrumpidas = 0;
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "HacerCambios", Argumentos(0));
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // "listo" is the first line, so 1 strikes during the first exchange and 2 after it was
        // reported.
        const int lineas = 1 + int(azar() % 2);
        ASSERT_TRUE(killAfterLines(hijo, lineas, int(azar() % 8000)));
        interrumpidas += hijo.exitStatus() == QProcess::CrashExit ? 1 : 0;
        RevisarCoherencia();
    }
    EXPECT_GT(interrumpidas, 0);
    // With no exchange at all the checks would hold as 0 = 0, so the test also asks that some were
    // saved.
    EXPECT_GT(RevisarCoherencia(), 0);
}

TEST_F(CambiosConcurrentesTest, DosCajasNoRepitenNumeros)
{
    constexpr int PorCaja = 40;
    // QProcess can be neither copied nor moved, hence the pointers.
    std::vector<std::unique_ptr<QProcess>> cajas;
    for (int c = 0; c < 2; ++c) {
        cajas.push_back(std::make_unique<QProcess>());
        // Both tills are started before either is waited for, so they overlap. The second one also
        // sells.
        startChild(*cajas.back(), "HacerCambios", Argumentos(PorCaja, /*vende=*/c == 1));
        ASSERT_TRUE(cajas.back()->waitForStarted(10000));
    }
    for (const auto& caja : cajas) {
        ASSERT_TRUE(caja->waitForFinished(300000));
        EXPECT_EQ(caja->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(caja->exitCode(), 0) << caja->readAllStandardError().toStdString() << " (no lock error)";
    }
    EXPECT_EQ(RevisarCoherencia(PorCaja), 2 * PorCaja);
    // 80 exchanges and 40 sales make 120 notes, each under its own Id.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(DISTINCT Id) FROM tbl_app_saldos").toInt(), 3 * PorCaja);
}

} // namespace cambios_concurrentes_test
} // namespace zant::test
