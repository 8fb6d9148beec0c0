// The cash desk reaches the sales screen only through its published points: its side menu opens
// the withdrawal and cancellation windows, and a withdrawal lets a cashier the cash limit stopped
// go on selling.

#include "CajaFixture.h"

#include "cashdesk/CorteDeCaja.h"
#include "cashdesk/Retiros.h"
#include "cashdesk/RegistroCaja.h"
#include "core/AccionesDePantalla.h"
#include "core/Conexiones.h"
#include "core/RegistroDeVentanas.h"
#include "platform/db/Connection.h"
#include "sales/VentaAbierta.h"
#include "sales/Ventas.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

using namespace zant;
using test::Control;
using test::DialogScript;

namespace {

// Drives the sales window with the cash desk's actions registered on it, as the program has them.
// SetUp opens the station connection, grants the rights, registers the cash desk and creates the
// global withdrawal window that the side menu opens. The tests then trigger the menu actions and
// check the windows that appear and their effect on the sale. These registrations and globals
// outlive a test, so TearDown undoes them before the fixture closes.
class PuntosDeLaVentaTest : public test::CajaFixture
{
protected:
    void SetUp() override
    {
        CajaFixture::SetUp();
        if (IsSkipped())
            return;
        db::openConnection(QLatin1String(core::CnnEstacion),
                           db::buildConnectionRule(carpeta.filePath(QStringLiteral("ZANT_Caja.mdb")), QString()));
        for (int m : {3, 10, 91, 187})
            EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)", {{"m", m}});
        EnPrincipal("INSERT INTO tbl_app_categoriasfinanzas (Id, Categoria) VALUES (4, 'Depósito bancario')");
        // Puts the cash desk's handlers on the sales screen and registers its windows by name. It
        // must come before a TFrmVentas is built, as the tests expect its actions to be enabled.
        cashdesk::RegistrarCaja();
        FrmRetiros = new TFrmRetiros;
    }

    void TearDown() override
    {
        // The pointer is global, so it is cleared after the delete to keep later tests from
        // reaching a destroyed window.
        delete FrmRetiros;
        FrmRetiros = nullptr;
        // An empty handler replaces each one set by RegistrarCaja, so sales windows in other tests
        // do not open cash desk windows.
        core::RegistrarAccionDePantalla(sales::PantallaVentas, sales::AccionCancelaciones, {});
        core::RegistrarAccionDePantalla(sales::PantallaVentas, sales::AccionRetiroDeEfectivo, {});
        core::RegistrarAccionDePantalla(sales::PantallaVentas, sales::AccionCorte, {});
        // The station database lies in the fixture's folder, so its connection is closed before
        // the base tears down.
        db::closeConnection(QLatin1String(core::CnnEstacion));
        CajaFixture::TearDown();
    }
};

TEST_F(PuntosDeLaVentaTest, UnRetiroDejaSeguirVendiendoYLasCancelacionesSeAbren)
{
    sesion.ConfLimiteEfectivo = 500;
    // 800 accumulated against a limit of 500, so the sales window opens already stopped.
    EnPrincipal("INSERT INTO tbl_tmp_efectivoacumulado (Usuario, CantidadAcumulada) VALUES (1, 800)");
    Nota(5, {{0, 1, 10}});
    // Declared outside the block so that the window outlives the script, which is needed only
    // while the window is built and shown.
    std::unique_ptr<TFrmVentas> ventas;
    {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("Por favor realiza un retiro de efectivo para poder continuar. Gracias!"));
        ventas = std::make_unique<TFrmVentas>();
        ventas->resize(1366, 768);
        ventas->show();
    }
    auto* aceptar = Control<QPushButton>(*ventas, "BtnAceptar");
    EXPECT_FALSE(aceptar->isVisibleTo(ventas.get())) << "stopped by the limit";

    auto* retiro = Control<QAction>(*ventas, sales::AccionRetiroDeEfectivo);
    ASSERT_TRUE(retiro->isEnabled());
    {
        DialogScript guion;
        // The steps are handed over beforehand because trigger() does not return until the modal
        // window closes.
        guion.expectModal(QStringLiteral("FrmRetiros")).acceptModal([](QDialog* dialogo) {
            // 800 - 400 leaves 400, under the limit of 500, so the sale can go on.
            Control<QLineEdit>(dialogo, "txtcantidad")->setText(QStringLiteral("400"));
            Control<QLineEdit>(dialogo, "txtresponsable")->setText(QStringLiteral("Gerente"));
            Control<QListWidget>(dialogo, "LstMotivos")->setCurrentRow(0);
            Control<QPushButton>(dialogo, "BtnAceptar")->click();
        });
        retiro->trigger();
    }
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT CantidadAcumulada FROM tbl_tmp_efectivoacumulado").toDouble(), 400);
    EXPECT_TRUE(aceptar->isVisibleTo(ventas.get())) << "the limit checked again";

    auto* cancelaciones = Control<QAction>(*ventas, sales::AccionCancelaciones);
    ASSERT_TRUE(cancelaciones->isEnabled());
    // Starts at -1, so a dialog that never opened cannot pass for an empty list.
    int notas = -1;
    {
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmCancelaciones")).rejectModal([&notas](QDialog* dialogo) {
            notas = Control<QTableWidget>(dialogo, "GridNotas")->rowCount();
        });
        cancelaciones->trigger();
    }
    EXPECT_EQ(notas, 1);
}

// "Corte de Caja" of the side menu opens a new cut window each time, as the main window's does.
TEST_F(PuntosDeLaVentaTest, ElCorteDeCajaSeAbreNuevoCadaVez)
{
    ASSERT_TRUE(core::PantallaRegistrada(QStringLiteral("TFrmCorteDeCaja")));
    TFrmVentas ventas;
    ventas.resize(1366, 768);
    ventas.show();
    auto* corte = Control<QAction>(ventas, sales::AccionCorte);
    ASSERT_TRUE(corte->isEnabled());
    // Finds the cut windows among the application's top-level widgets, since the action returns
    // nothing to hold them by.
    const auto abiertas = [] {
        QList<TFrmCorteDeCaja*> ventanas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<TFrmCorteDeCaja*>(w))
                ventanas << c;
        return ventanas;
    };
    corte->trigger();
    corte->trigger();
    const QList<TFrmCorteDeCaja*> ventanas = abiertas();
    EXPECT_EQ(ventanas.size(), 2);
    // The test deletes the cut windows itself, so they do not stay open for the tests that follow.
    qDeleteAll(ventanas);
}

} // namespace
