/*
 * Runs a start-up with the products steps registered and checks its effect on the daily stock
 * notice: today's date is stored in the configuration and the notice is no longer due.
 */
#include "CoreFixture.h"

#include "products/AvisoDelDia.h"
#include "products/RegistroProductos.h"
#include "support/DialogScript.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::test;

namespace {

// The main window's start-up with the steps the products folder hands it.
class ArranqueConProductos : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // Registered before the test calls Arrancar(), so that the start-up finds the products
        // steps in place.
        products::RegistrarProductos();
    }
};

TEST_F(ArranqueConProductos, AvisoDeExistenciasUnaVezPorDia)
{
    EnPrincipal(QStringLiteral("UPDATE tbl_app_ConfAvisos SET Dato4 = 'Al inicio del día' WHERE Id = 2"));
    DialogScript guion;
    ASSERT_TRUE(Arrancar());
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(ValorEnPrincipal(QStringLiteral("SELECT Dato1 FROM tbl_app_ConfiguracionV2 WHERE Id = 1")).toString(), hoy);
    EXPECT_FALSE(products::AvisoExistenciasDelDiaPendiente());
}

} // namespace
