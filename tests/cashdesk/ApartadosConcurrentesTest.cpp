// Two tills on one layaway at once: every payment lands once, the balance is the sum of the
// payments that stand and never passes the total; a payment cancelled by both is taken back once.

#include "CajaFixture.h"

#include "cashdesk/GuardadoApartados.h"
#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "support/TestEngine.h"
#include "platform/text/Refusal.h"
#include "sales/GuardadoApartado.h"
#include "sales/VentaEnCurso.h"
#include "support/ChildProcess.h"

#include <QProcess>

#include <QThread>

#include <cstdio>
#include <random>
#include <memory>
#include <vector>

namespace zant::test {
namespace {

// Two tills add 2 * 200 = 400 to the 10 already paid. That stays below the total of 1000, so no
// plain payment has a reason to be refused before a pay-off.
constexpr int Abonos = 200;

// The child: argument 1 "abonar" pays Abonos payments of 1 to layaway 1, then (argument 3 "liquidar")
// pays it off; "cancelar" cancels payment 1. One line per operation: "ok" or "rechazado".
ZANT_CHILD_MODE(OperarApartado)
{
    // Argument 0 is the test folder and argument 2 the server, in the order that Cajas passes
    // them.
    EstacionDePrueba estacion(arguments.value(0), arguments.value(2));
    const cashdesk::GuardadoApartados guardado(2, false);
    tellParent("listo");
    // A Refusal is a valid outcome when two tills compete, so it is reported and the child goes
    // on. A document that could not be saved ends the child with exit code 2, and Esperar shows
    // its stderr.
    const auto operar = [&](const std::function<void()>& operacion) {
        try {
            operacion();
            tellParent("ok");
        } catch (const text::Refusal&) {
            tellParent("rechazado");
        } catch (const core::EDocumentoNoGuardado& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Mensaje()));
            return false;
        }
        return true;
    };
    if (arguments.value(1) == QLatin1String("cancelar"))
        return operar([&] { guardado.CancelarPago(1); }) ? 0 : 2;
    for (int i = 0; i < Abonos; ++i)
        if (!operar([&] { guardado.Abonar(1, 1, cashdesk::TFormaDeAbono::Efectivo); }))
            return 2;
    // Both tills may reach this point. The one that comes second gets a refusal, which still
    // counts as a normal end.
    if (arguments.value(3) == QLatin1String("liquidar") && !operar([&] { guardado.PagarTotalmente(1, cashdesk::TFormaDeAbono::Efectivo); }))
        return 2;
    return 0;
}

// This counts layaway 1 from SetUp plus the 119 the test adds, ids 2 to 120.
constexpr int Preparados = 120;
// Far more than the 119 chairs that can leave, so stock never runs out during the test.
constexpr double ExistenciaInicial = 100000;

// The child: pays off the open layaways from the lowest, one line to the parent after each.
ZANT_CHILD_MODE(LiquidarApartados)
{
    // The flag is true here as it is in the GuardadoApartado that stores layaways 2 to 120.
    EstacionDePrueba estacion(arguments.value(0), arguments.value(2));
    const cashdesk::GuardadoApartados guardado(2, true);
    tellParent("listo");
    for (;;) {
        // The next layaway is looked up in the database each time, so a new child carries on where
        // a killed one stopped. With none open MIN gives NULL, which reads as 0 and ends the loop.
        const int id = db::scalar(core::Conexion(core::CnnPrincipal),
                                  QStringLiteral("SELECT MIN(Id) FROM tbl_app_saldosapartados WHERE Factura IS NULL"))
                           .toInt();
        if (id == 0)
            return 0;
        try {
            guardado.PagarTotalmente(id, cashdesk::TFormaDeAbono::Efectivo);
            tellParent("liquidado");
        } catch (const core::EDocumentoNoGuardado& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Mensaje()));
            return 2;
        }
    }
}

class ApartadosConcurrentesTest : public CajaFixture
{
protected:
    void SetUp() override
    {
        // A skip in the base SetUp does not stop this one, so it has to be checked before touching
        // the database.
        CajaFixture::SetUp();
        if (IsSkipped())
            return;
        Articulo(1, ExistenciaInicial);
        // One layaway of 1000 with 10 paid.
        sales::TVentaEnCurso venta;
        // The line has code 0, a generic article, so this layaway moves no stock even when paid
        // off.
        sales::TClienteVenta cliente;
        cliente.Id = 5;
        venta.PonerCliente(cliente);
        venta.AgregarLinea({QStringLiteral("0"), QStringLiteral("Mueble"), 1, 1000, 0});
        EXPECT_FALSE(venta.AbrirCobro({}).AgregarPago(sales::TMetodoPago::ZTEfectivo, QStringLiteral("10")));
        // The children and the queries below name layaway 1 directly, so any other id would make
        // the tests meaningless.
        ASSERT_EQ(sales::GuardadoApartado(1, false).Nuevo(venta, {}), 1);
    }

    // All tills are started before any is waited for, so that their work overlaps. The same extra
    // argument goes to each of them.
    std::vector<std::unique_ptr<QProcess>> Cajas(const QStringList& modos, const QString& extra = {})
    {
        std::vector<std::unique_ptr<QProcess>> cajas;
        for (const QString& modo : modos) {
            cajas.push_back(std::make_unique<QProcess>());
            startChild(*cajas.back(), "OperarApartado", {carpeta.path(), modo, servidorDePrueba(), extra});
            EXPECT_TRUE(cajas.back()->waitForStarted(10000));
        }
        return cajas;
    }
    // Outputs are joined till by till, not in order of time, so callers can count words but not
    // read a sequence from them.
    QByteArray Esperar(std::vector<std::unique_ptr<QProcess>>& cajas)
    {
        QByteArray salida;
        for (const auto& caja : cajas) {
            EXPECT_TRUE(caja->waitForFinished(300000));
            EXPECT_EQ(caja->exitCode(), 0) << caja->readAllStandardError().toStdString();
            salida += caja->readAllStandardOutput();
        }
        return salida;
    }
    // Adds up the payment rows themselves, while Abonado reads the running balance. Comparing both
    // shows an update that one till overwrote.
    double Vigentes() { return ValorPrincipal("SELECT SUM(Total) FROM tbl_app_saldospagosapartados WHERE Cancelado = 0").toDouble(); }
    double Abonado() { return ValorPrincipal("SELECT Abonado FROM tbl_app_saldosapartados WHERE Id = 1").toDouble(); }
};

TEST_F(ApartadosConcurrentesTest, DosCajasAbonanElMismoApartadoSinPerderNiDoblarPagos)
{
    auto cajas = Cajas({QStringLiteral("abonar"), QStringLiteral("abonar")});
    const QByteArray salida = Esperar(cajas);
    // The "listo" line does not contain "ok", so the count covers operations alone: 400 here. The
    // balance must then be 410, Cambio 410 - 1000 = -590, and there are 401 payment ids.
    EXPECT_EQ(salida.count("ok"), 2 * Abonos);
    EXPECT_DOUBLE_EQ(Abonado(), 10 + 2 * Abonos);
    EXPECT_DOUBLE_EQ(Abonado(), Vigentes());
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cambio FROM tbl_app_saldosapartados").toDouble(), Abonado() - 1000);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(DISTINCT Id) FROM tbl_app_saldospagosapartados").toInt(), 1 + 2 * Abonos);
}

TEST_F(ApartadosConcurrentesTest, UnaCajaLiquidaMientrasOtraAbona)
{
    // If one till pays off after its 200 payments while the other has made 150, the balance is 360
    // and the pay-off adds 640. The other till's last 50 payments and its own pay-off are then
    // refused.
    auto cajas = Cajas({QStringLiteral("abonar"), QStringLiteral("abonar")}, QStringLiteral("liquidar"));
    Esperar(cajas);
    // Whatever the order, the layaway ends paid off at its total, never above it.
    EXPECT_DOUBLE_EQ(Abonado(), 1000);
    EXPECT_DOUBLE_EQ(Vigentes(), 1000);
    EXPECT_EQ(Cuantos("tbl_app_saldos"), 1) << "one pay-off; the other is refused";
}

TEST_F(ApartadosConcurrentesTest, DosCajasCancelanElMismoPagoUnaVez)
{
    // Payment 1 is the 10 paid in SetUp. Taken back twice it would leave -10 instead of 0.
    auto cajas = Cajas({QStringLiteral("cancelar"), QStringLiteral("cancelar")});
    const QByteArray salida = Esperar(cajas);
    EXPECT_EQ(salida.count("ok"), 1);
    EXPECT_EQ(salida.count("rechazado"), 1);
    EXPECT_DOUBLE_EQ(Abonado(), 0);
}

// A till killed at random moments while it pays off layaways (their stock leaving at the pay-off):
// each layaway is open with no note, or paid off with its note, line, payment and stock; no
// counter number is used twice.
TEST_F(ApartadosConcurrentesTest, UnaCajaQueMuereNuncaDejaUnaLiquidacionAMedias)
{
    for (int i = 2; i <= Preparados; ++i) {
        sales::TVentaEnCurso venta;
        sales::TClienteVenta cliente;
        cliente.Id = 5;
        venta.PonerCliente(cliente);
        venta.AgregarLinea({QStringLiteral("1"), QStringLiteral("Silla"), 1, 100, 0});
        EXPECT_FALSE(venta.AbrirCobro({}).AgregarPago(sales::TMetodoPago::ZTEfectivo, QStringLiteral("10")));
        sales::GuardadoApartado(1, true).Nuevo(venta, {});
    }
    // Leaves layaway 1 open with 1 to pay; Cambio stays equal to Abonado minus Total.
    EnPrincipal("UPDATE tbl_app_saldosapartados SET Cambio = -1, Total = 11, Abonado = 10 WHERE Id = 1");
    // These rules must hold after every kill, whatever the child was doing. Each pay-off shows in
    // several tables at once, so a half-stored one makes some count differ from liquidados.
    const auto revisar = [&] {
        if (!testsOnServer()) {
            EXPECT_EQ(ValorPrincipal("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        }
        const int liquidados = Cuantos("tbl_app_saldosapartados", "Factura IS NOT NULL");
        EXPECT_EQ(Cuantos("tbl_app_saldosapartados", "Factura IS NULL AND Cambio < 0"), Preparados - liquidados);
        EXPECT_EQ(Cuantos("tbl_app_saldosapartados", "Factura IS NOT NULL AND Cambio = 0 AND Abonado = Total"), liquidados);
        EXPECT_EQ(Cuantos("tbl_app_saldos", "Apartado = 1"), liquidados);
        EXPECT_EQ(Cuantos("tbl_app_saldos s", "EXISTS (SELECT 1 FROM tbl_app_saldosapartados a WHERE a.Factura = s.Id)"),
                  liquidados);
        EXPECT_EQ(Cuantos("tbl_app_saldospagosapartados", "Nota IS NOT NULL"), liquidados);
        EXPECT_EQ(Cuantos("tbl_app_kardex"), liquidados) << "one line each";
        // Both counters hold the next number to give. After 7 pay-offs there are 127 payments, so
        // this one stands at 128 and Notas at 8. A number lost or used twice breaks the match.
        EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 25").toInt(),
                  Cuantos("tbl_app_saldospagosapartados") + 1);
        EXPECT_EQ(ValorPrincipal("SELECT Notas FROM tbl_app_consecutivos").toInt(), liquidados + 1);
        return liquidados;
    };
    // The fixed seed repeats the same draws in each run, though the exact point of each kill still
    // depends on the machine.
    std::mt19937 azar(3271);
    // The check runs in the loop condition, so the state left by one kill is examined before the
    // next child starts. HasFailure comes first and stops at the first broken state.
    for (int ronda = 1; ronda <= 100 && !HasFailure() && revisar() < Preparados; ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        QProcess hijo;
        // The empty argument keeps the server in position 2, where the child reads it.
        startChild(hijo, "LiquidarApartados", {carpeta.path(), QString(), servidorDePrueba()});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // The first line is "listo", so one line means a kill around the first pay-off, and two a
        // kill after at least one has been reported.
        const int lineas = 1 + int(azar() % 2);
        ASSERT_TRUE(killAfterLines(hijo, lineas, int(azar() % 8000)));
    }
    const int liquidados = revisar();
    // Without this, a run in which no child ever finished a pay-off would pass all the checks
    // above.
    EXPECT_GT(liquidados, 0);
    // Layaway 1 has a generic line; every other moved one chair at its pay-off.
    const int conGenerico = Cuantos("tbl_app_saldosapartados", "Id = 1 AND Factura IS NOT NULL");
    // With 50 paid off, layaway 1 among them, 49 chairs have left and 99951 remain.
    EXPECT_DOUBLE_EQ(Existencia(1), ExistenciaInicial - (liquidados - conGenerico));
}

} // namespace
} // namespace zant::test
