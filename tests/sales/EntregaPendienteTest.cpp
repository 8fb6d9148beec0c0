// A sale left pending of delivery and its goods handed over later: the stock moves once, at the
// sale or at the delivery, as ConfDescontarPendiente says.

#include "products/ProductosFixture.h"

#include "customers/GuardadoEntrega.h"
#include "sales/GuardadoVenta.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace {

class EntregaPendienteTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skip in the base SetUp returns here like any other call, so without this check the
        // insert below would still run.
        if (IsSkipped())
            return;
        Producto(1, {{"Nombre", "Cemento"}, {"Existencia", 50}, {"Precio1", 100}, {"Grabable", 0}});
    }
    double Existencia() { return ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 1").toDouble(); }
};

TEST_F(EntregaPendienteTest, ElInventarioSeMueveUnaSolaVez)
{
    // Five are sold and two delivered from a stock of 50. With "1" the sale leaves 50 and the
    // delivery takes 2, giving 48. With "0" the sale takes all 5, and the delivery must leave the
    // 45 alone.
    struct Caso
    {
        const char* descontarPendiente;
        double trasLaVenta, trasLaEntrega;
    } casos[] = {{"1", 50, 48}, {"0", 45, 45}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descontarPendiente);
        // Both rounds share one database, so the stock goes back to 50 before each.
        EnPrincipal("UPDATE tbl_app_productos SET Existencia = 50 WHERE Id = 1");
        sesion.ConfDescontarPendiente = QString::fromLatin1(caso.descontarPendiente);
        sales::TVenta v;
        v.Lineas = {{QStringLiteral("1"), QStringLiteral("Cemento"), 5, 100, 0, 0}};
        v.Total = 500;
        v.Pagos = {{sales::TMetodoPago::ZTEfectivo, QStringLiteral("500"), {}}};
        v.PendienteDeEntrega = true;
        const int nota = sales::GuardadoVenta(1).Guardar(v).Nota;
        EXPECT_DOUBLE_EQ(Existencia(), caso.trasLaVenta);
        // The delivery works on the sale's line, not on the note, so the line's id is found
        // through the note number kept in Saldo.
        const int linea = ValorPrincipal("SELECT Id FROM tbl_app_kardex WHERE Saldo = :n", {{"n", nota}}).toInt();
        // The five are noted as pending under both settings; the setting changes just when the
        // stock moves.
        EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT PendientesEntrega FROM tbl_app_kardex WHERE Id = :l", {{"l", linea}})
                             .toDouble(),
                         5);
        // The setting must be the one the sale was saved with, otherwise the goods would leave
        // twice or not at all.
        customers::GuardadoEntrega(1, sesion.ConfDescontarPendiente == QLatin1String("1")).Guardar({{linea, 2}});
        EXPECT_DOUBLE_EQ(Existencia(), caso.trasLaEntrega);
    }
}

} // namespace
} // namespace zant::test
