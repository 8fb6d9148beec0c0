// A sale that carries a phone top-up, charged on the payment panel: the top-up goes to its
// platform before anything is written, a top-up not approved stops the sale with the panel open,
// and an approved one is linked to the note in the sale's own commit and printed on its ticket.

#include "CobroFixture.h"

#include "platform/db/DbError.h"
#include "sales/GuardadoVenta.h"
#include "sales/PanelDeCobro.h"
#include "sales/RecargasDeVenta.h"
#include "sales/VentaEnCurso.h"
#include "support/Control.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

class CobroConRecargaTest : public CobroTest
{
};

struct RecargaDePrueba
{
    bool aprobar = false;
    QList<int> enviadas;
    QList<QPair<int, int>> ligadas; // movement, note
};

TEST_F(CobroConRecargaTest, LaRecargaSeEnviaAntesYSinAprobacionNoHayVenta)
{
    RecargaDePrueba recarga;
    sales::RegistrarRecargasDeVenta(
        {[&recarga](int movimiento) {
             recarga.enviadas << movimiento;
             return recarga.aprobar ? sales::TRecargaTransmitida{true, QString::fromUtf8("Folio 987654 Autorización A1B2C3 Válido 30 días")}
                                    : sales::TRecargaTransmitida{};
         },
         [&recarga](const QSqlDatabase&, int movimiento, int nota) { recarga.ligadas.append({movimiento, nota}); }});
    const auto quitar = qScopeGuard([] { sales::RegistrarRecargasDeVenta({}); });

    TVentaEnCurso venta;
    TLineaNueva linea{QStringLiteral("-1"), QStringLiteral("TELCEL $100  ******678"), 1, 145 / 1.16};
    linea.Movimiento = 12;
    venta.AgregarLinea(linea);
    EXPECT_NEAR(venta.Totales().Total, 145, 0.005);
    QWidget pantalla;
    pantalla.resize(1366, 768);
    auto* panel = new TPanelDeCobro(venta, [] { return false; }, {}, &pantalla);
    panel->AplicarPermisos();
    QList<QString> tickets;
    QObject::connect(panel, &TPanelDeCobro::VentaGuardada, &pantalla,
                     [&](const TVenta& v, const TVentaGuardada&, const TResumenDePagos&) { tickets << v.MensajeRPM; });
    pantalla.show();
    panel->Abrir();
    QTest::keyClicks(Control<QLineEdit>(pantalla, "TxtCantidadCobro"), QStringLiteral("200e"));

    guion->expectMessage(QString::fromUtf8(sales::MensajeRecargaNoAprobada));
    Control<QPushButton>(pantalla, "Button25")->click();
    EXPECT_EQ(guion->pending(), 0);
    EXPECT_EQ(recarga.enviadas, QList<int>{12});
    EXPECT_EQ(Notas(), 0);
    EXPECT_TRUE(recarga.ligadas.isEmpty());
    EXPECT_TRUE(panel->isVisible()) << "the payment panel is shown again";

    // "Cobrar" again once the platform approves it: the same movement, linked to the stored note.
    recarga.aprobar = true;
    Control<QPushButton>(pantalla, "Button25")->click();
    EXPECT_EQ(recarga.enviadas, (QList<int>{12, 12}));
    ASSERT_EQ(Notas(), 1);
    ASSERT_EQ(recarga.ligadas.size(), 1);
    EXPECT_EQ(recarga.ligadas[0].first, 12);
    EXPECT_EQ(recarga.ligadas[0].second, DeLaNota("Id").toInt());
    EXPECT_DOUBLE_EQ(DeLaNota("Cambio").toDouble(), 55);
    EXPECT_EQ(tickets, QList<QString>{QString::fromUtf8("Folio 987654 Autorización A1B2C3 Válido 30 días")});
}

TEST_F(CobroConRecargaTest, UnaRecargaQueNoSePuedeLigarNoDejaNadaDeLaVenta)
{
    sales::RegistrarRecargasDeVenta({[](int) { return sales::TRecargaTransmitida{true, QStringLiteral("Folio 1")}; },
                                     [](const QSqlDatabase&, int, int) { throw db::DbError(QStringLiteral("ya ligada")); }});
    const auto quitar = qScopeGuard([] { sales::RegistrarRecargasDeVenta({}); });
    sales::TVenta v;
    v.Lineas = {{QStringLiteral("-1"), QStringLiteral("TELCEL"), 1, 125, 0, 12}};
    v.Total = 145;
    v.Pagos = {{TMetodoPago::ZTEfectivo, QStringLiteral("200"), {}}};
    v.Balance = 55;
    EXPECT_THROW(sales::GuardadoVenta(1).Guardar(v), sales::EVentaNoGuardada);
    EXPECT_EQ(Notas(), 0);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardex").toInt(), 0);
}

} // namespace
