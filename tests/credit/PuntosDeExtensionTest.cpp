/*
 * Checks that an action in the customer catalogue and one in the sales screen open the credit
 * dialogs with the right context. SetUp registers the credit handlers and creates the two global
 * dialogs they work with; TearDown deletes the dialogs and empties both action points, since the
 * registry outlives a single test. Each dialog expectation is queued before trigger(), because the
 * modal runs inside that call.
 */
#include "CreditoFixture.h"

#include "core/AccionesDePantalla.h"
#include "core/RegistroDeVentanas.h"
#include "credit/AgregarSaldos.h"
#include "credit/Descuentos.h"
#include "credit/RegistroCredito.h"
#include "customers/ClienteAbierto.h"
#include "customers/Clientes.h"
#include "platform/text/Utf8.h"
#include "sales/VentaAbierta.h"
#include "sales/Ventas.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zant;
using test::Control;
using test::DialogScript;

namespace {

// The credit folder attaches to the customer catalogue and the sales screen through their
// published points only; these tests drive the lower screens as a user would and see the credit
// windows answer.
class PuntosDeExtension : public test::CreditoFixture
{
protected:
    void SetUp() override
    {
        CreditoFixture::SetUp();
        credit::RegistrarCredito();
        FrmAgregarSaldos = new TFrmAgregarSaldos;
        FrmDescuentos = new TFrmDescuentos;
    }
    void TearDown() override
    {
        delete FrmAgregarSaldos;
        FrmAgregarSaldos = nullptr;
        delete FrmDescuentos;
        FrmDescuentos = nullptr;
        // Registering an empty handler detaches the action, so a later test does not start with a
        // handler whose dialog has been deleted.
        core::RegistrarAccionDePantalla(customers::PantallaClientes,
                                        customers::AccionSaldosIniciales, {});
        core::RegistrarAccionDePantalla(sales::PantallaVentas, sales::AccionDescuentos, {});
        CreditoFixture::TearDown();
    }
};

TEST_F(PuntosDeExtension, LosSaldosInicialesDelCatalogoAbrenLaCapturaDelCliente)
{
    ClienteConCredito(15, text::u8("Ferretería López"));
    TFrmClientes catalogo;
    catalogo.show();
    catalogo.FormActivate();
    ASSERT_TRUE(catalogo.PosicionarEn(15));
    auto* accion = Control<QAction>(catalogo, "AcAgregarSaldosIniciales");
    ASSERT_TRUE(accion->isEnabled());
    // Starts at 0 so that the check against 15 fails if the dialog callback never runs.
    int clienteMostrado = 0;
    DialogScript script;
    script.expectModal(text::u8("FrmAgregarSaldos")).rejectModal([&](QDialog*) {
        clienteMostrado = FrmAgregarSaldos->Cliente;
    });
    accion->trigger();
    EXPECT_EQ(clienteMostrado, 15);

    // Without the credit folder the point has nothing attached and the action stays off.
    core::RegistrarAccionDePantalla(customers::PantallaClientes, customers::AccionSaldosIniciales,
                                    {});
    // The enabled state is checked after another activation, which gives the catalogue the chance
    // to look at its action points again.
    catalogo.FormActivate();
    EXPECT_FALSE(accion->isEnabled());
}

TEST_F(PuntosDeExtension, LosDescuentosDeLaVentaSeAplicanDesdeElElegidorDeCredito)
{
    En(text::u8("INSERT INTO tbl_app_productos (Id, Nombre, Precio1, Existencia, TipoProducto) "
         "VALUES (1, 'Refresco', 116, 50, 1)"));
    En(text::u8("INSERT INTO tbl_app_descuentos (Id, Nombre, Descuento) VALUES (3, 'Empleados', 10)"));
    sesion.ConfIVA = 16;
    TFrmVentas ventas;
    ventas.resize(1366, 768);
    ventas.show();
    ventas.FormActivate();
    auto* codigo = Control<QLineEdit>(ventas, "TxtCodigo");
    codigo->setText(text::u8("1"));
    QTest::keyClick(codigo, Qt::Key_Return);
    sales::IVentaAbierta& venta = ventas;
    ASSERT_EQ(venta.LineasDeLaVenta().size(), 1);

    auto* accion = Control<QAction>(ventas, sales::AccionDescuentos);
    ASSERT_TRUE(accion->isEnabled());
    DialogScript script;
    // An ASSERT inside this callback leaves only the callback, not the test, so the checks after
    // trigger() still run.
    script.expectModal(text::u8("FrmDescuentos")).acceptModal([](QDialog* dialogo) {
        auto* lista = Control<QListWidget>(dialogo, "LstDescuentos");
        // One discount is stored but two rows are listed: row 0 is the "none" entry, so row 1 is
        // the 10 percent discount.
        ASSERT_EQ(lista->count(), 2);
        EXPECT_TRUE(Control<QCheckBox>(dialogo, "ChkSoloSeleccionado")->isVisibleTo(dialogo));
        lista->setCurrentRow(1);
        Control<QPushButton>(dialogo, "BtnAplicar")->click();
    });
    accion->trigger();
    EXPECT_DOUBLE_EQ(venta.DescuentoDeLaVenta(), 10);
    ASSERT_EQ(venta.LineasDeLaVenta().size(), 1);
    // The per-line option was left untouched, so the 10 percent must reach the sale as a whole and
    // its single line as well.
    EXPECT_DOUBLE_EQ(venta.LineasDeLaVenta().first().Descuento, 10);
    EXPECT_EQ(FrmDescuentos->Venta, nullptr); // the chooser keeps no sale once closed
}

} // namespace
