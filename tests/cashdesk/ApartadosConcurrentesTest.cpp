// Two tills on one layaway at once: every payment lands once, the balance is the sum of the
// payments that stand and never passes the total; a payment cancelled by both is taken back once.

#include "CajaFixture.h"

#include "cashdesk/GuardadoApartados.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/text/Refusal.h"
#include "sales/GuardadoApartado.h"
#include "sales/VentaEnCurso.h"
#include "support/ChildProcess.h"

#include <QProcess>

#include <cstdio>
#include <memory>
#include <vector>

namespace zant::test {
namespace {

constexpr int Abonos = 200;

// The child: argument 1 "abonar" pays Abonos payments of 1 to layaway 1, then (argument 3 "liquidar")
// pays it off; "cancelar" cancels payment 1. One line per operation: "ok" or "rechazado".
ZANT_CHILD_MODE(OperarApartado)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(2));
    const cashdesk::GuardadoApartados guardado(2, false);
    tellParent("listo");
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
    if (arguments.value(3) == QLatin1String("liquidar") && !operar([&] { guardado.PagarTotalmente(1, cashdesk::TFormaDeAbono::Efectivo); }))
        return 2;
    return 0;
}

class ApartadosConcurrentesTest : public CajaFixture
{
protected:
    void SetUp() override
    {
        CajaFixture::SetUp();
        if (IsSkipped())
            return;
        Articulo(1, 100000);
        // One layaway of 1000 with 10 paid.
        sales::TVentaEnCurso venta;
        sales::TClienteVenta cliente;
        cliente.Id = 5;
        venta.PonerCliente(cliente);
        venta.AgregarLinea({QStringLiteral("0"), QStringLiteral("Mueble"), 1, 1000, 0});
        EXPECT_FALSE(venta.AbrirCobro({}).AgregarPago(sales::TMetodoPago::ZTEfectivo, QStringLiteral("10")));
        ASSERT_EQ(sales::GuardadoApartado(1, false).Nuevo(venta, {}), 1);
    }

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
    double Vigentes() { return ValorPrincipal("SELECT SUM(Total) FROM tbl_app_saldospagosapartados WHERE Cancelado = 0").toDouble(); }
    double Abonado() { return ValorPrincipal("SELECT Abonado FROM tbl_app_saldosapartados WHERE Id = 1").toDouble(); }
};

TEST_F(ApartadosConcurrentesTest, DosCajasAbonanElMismoApartadoSinPerderNiDoblarPagos)
{
    auto cajas = Cajas({QStringLiteral("abonar"), QStringLiteral("abonar")});
    const QByteArray salida = Esperar(cajas);
    EXPECT_EQ(salida.count("ok"), 2 * Abonos);
    EXPECT_DOUBLE_EQ(Abonado(), 10 + 2 * Abonos);
    EXPECT_DOUBLE_EQ(Abonado(), Vigentes());
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cambio FROM tbl_app_saldosapartados").toDouble(), Abonado() - 1000);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(DISTINCT Id) FROM tbl_app_saldospagosapartados").toInt(), 1 + 2 * Abonos);
}

TEST_F(ApartadosConcurrentesTest, UnaCajaLiquidaMientrasOtraAbona)
{
    auto cajas = Cajas({QStringLiteral("abonar"), QStringLiteral("abonar")}, QStringLiteral("liquidar"));
    Esperar(cajas);
    // Whatever the order, the layaway ends paid off at its total, never above it.
    EXPECT_DOUBLE_EQ(Abonado(), 1000);
    EXPECT_DOUBLE_EQ(Vigentes(), 1000);
    EXPECT_EQ(Cuantos("tbl_app_saldos"), 1) << "one pay-off; the other is refused";
}

TEST_F(ApartadosConcurrentesTest, DosCajasCancelanElMismoPagoUnaVez)
{
    auto cajas = Cajas({QStringLiteral("cancelar"), QStringLiteral("cancelar")});
    const QByteArray salida = Esperar(cajas);
    EXPECT_EQ(salida.count("ok"), 1);
    EXPECT_EQ(salida.count("rechazado"), 1);
    EXPECT_DOUBLE_EQ(Abonado(), 0);
}

} // namespace
} // namespace zant::test
