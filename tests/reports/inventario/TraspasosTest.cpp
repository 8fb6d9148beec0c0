// Branch transfers to "Centro" and to a branch since removed; warehouse transfers into
// "Principal", "D'Ana" and "Bodega" around the end of March 2024.

#include "reports/inventario/ReportesInventarioFixture.h"

#include "reports/inventario/RepTraspasos.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"

#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace zant::test {
namespace traspasos_test {

// The period is given as plain days without a time, so whether the whole of the 31st counts is up
// to the report; the rows written in SetUp probe exactly that.
const QDate kDesde(2024, 3, 1);
const QDate kHasta(2024, 3, 31);

// Some rows sit on either side of the period's last midnight and others point to a parent that has
// no row, so the tests can tell a line dropped for its date from one dropped because a join found
// nothing.
class Traspasos : public ReportesInventarioFixture
{
protected:
    void SetUp() override
    {
        ReportesInventarioFixture::SetUp();
        exec("INSERT INTO tbl_app_sucursales (Id, Sucursal) VALUES (1, 'Centro')");
        // Transfer 1 falls on the last second of kHasta and transfer 3 on the first second after
        // it. Transfer 2 names branch 9, which has no row in tbl_app_sucursales, and must still be
        // listed.
        exec("INSERT INTO tbl_app_saldostraspasos (Id, Fecha, Cliente) VALUES (1, '2024-03-31 23:59:59', 1), (2, '2024-03-10 10:00:00', 9), "
             "(3, '2024-04-01 00:00:00', 1)");
        exec("INSERT INTO tbl_app_kardextraspasos (Saldo, Codigo, Nombre, Cantidad, Fecha) VALUES "
             "(1, 10, 'Tornillo', 5, '2024-03-31 23:59:59'), (1, 11, 'Tuerca', 7, '2024-03-31 23:59:59'), "
             "(2, 10, 'Tornillo', 1, '2024-03-10 10:00:00'), (3, 10, 'Tornillo', 2, '2024-04-01 00:00:00')");
        exec("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (1, 'Bodega'), (2, 'D''Ana')");
        exec("INSERT INTO Tbl_App_SaldosTraspasosAlmacenes (Id, Fecha, Usuario) VALUES (1, '2024-03-05 10:00:00', 1)");
        // The line of April 1 hangs from transfer 1, whose header is of March 5, so only its own
        // Fecha can leave it out. The line with Saldo 9 has no header and therefore no user to
        // name.
        exec("INSERT INTO tbl_app_kardextraspasosalmacenes (Saldo, Codigo, Producto, Cantidad, AlmacenOrigen, AlmacenDestino, Fecha) VALUES "
             "(1, 10, 'Tornillo', 3, 'Bodega', 'Principal', '2024-03-05 10:00:00'), (1, 11, 'Tuerca', 4, 'Principal', 'D''Ana', '2024-03-05 10:00:00'), "
             "(9, 12, 'Clavo', 1, 'Principal', 'Bodega', '2024-03-31 23:59:59'), (1, 10, 'Tornillo', 2, 'Bodega', 'Principal', '2024-04-01 00:00:00')");
    }
    void soloAlmacenes(TFrmRepTraspasos& pantalla, const QStringList& nombres)
    {
        Control<QRadioButton>(pantalla, "RbAlmacenes")->setChecked(true);
        marcar(pantalla, "LstAlmacenes", nombres);
    }
};

TEST_F(Traspasos, BranchNotesOfThePeriodToTheLastSecond)
{
    TFrmRepTraspasos pantalla;
    EXPECT_TRUE(Control<QRadioButton>(pantalla, "RbSucursales")->isChecked());
    EXPECT_FALSE(Control<QWidget>(pantalla, "xdestino")->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(pantalla, "CheckBox2")->isChecked());
    // The warehouse list plays no part here.
    marcar(pantalla, "LstAlmacenes", {});
    const QString texto = correr(pantalla, kDesde, kHasta);
    // There is one row per product line: transfer 2 has one line and transfer 1 has two, hence 2,
    // 1, 1.
    EXPECT_EQ(columna(pantalla, "DSTraspasos", "Saldo"), (QStringList{"2", "1", "1"}));
    EXPECT_EQ(columna(pantalla, "DSTraspasos", "NomSucursal"), (QStringList{"", "Centro", "Centro"}));
    EXPECT_EQ(columna(pantalla, "DSTraspasos", "A.Fecha").last(), "2024-03-31 23:59:59");
    EXPECT_TRUE(texto.contains("Tuerca")) << texto.toStdString();
    CompararConDorados(QStringLiteral("Traspasos"), DocumentoDe(pantalla.Reporte()));
}

TEST_F(Traspasos, WarehouseTransfersIntoTheCheckedDestinations)
{
    TFrmRepTraspasos pantalla;
    Control<QRadioButton>(pantalla, "RbAlmacenes")->setChecked(true);
    EXPECT_TRUE(Control<QWidget>(pantalla, "xdestino")->isEnabled());
    // "Principal" heads the list although SetUp writes only Bodega and D'Ana to tbl_app_almacenes.
    EXPECT_EQ(Control<QListWidget>(pantalla, "LstAlmacenes")->item(0)->text(), "Principal");
    // The list is left as it opens, and all three destinations are expected from it.
    correr(pantalla, kDesde, kHasta);
    EXPECT_EQ(columna(pantalla, "DSTraspasosAlmacenes", "AlmacenDestino"), (QStringList{"Bodega", "D'Ana", "Principal"}));
    EXPECT_EQ(columna(pantalla, "DSTraspasosAlmacenes", "NomUsuario"), (QStringList{"", "Administrador", "Administrador"}));
    CompararConDorados(QStringLiteral("TraspasosAlmacenes"), DocumentoDe(pantalla.Reporte()));

    // Two Tornillo lines go into Principal, but the second is of April 1, so a single row remains.
    soloAlmacenes(pantalla, {"Principal"});
    correr(pantalla, kDesde, kHasta);
    EXPECT_EQ(columna(pantalla, "DSTraspasosAlmacenes", "Producto"), (QStringList{"Tornillo"}));
    // The apostrophe has to survive the trip into the filter, or Tuerca, the one line sent to this
    // warehouse, would not be found.
    soloAlmacenes(pantalla, {"D'Ana"});
    correr(pantalla, kDesde, kHasta);
    EXPECT_EQ(columna(pantalla, "DSTraspasosAlmacenes", "Producto"), (QStringList{"Tuerca"}));
}

TEST_F(Traspasos, NoWarehouseCheckedShowsThePromptOnEveryEngine)
{
    TFrmRepTraspasos pantalla;
    Control<QRadioButton>(pantalla, "RbAlmacenes")->setChecked(true);
    Control<QCheckBox>(pantalla, "CheckBox2")->setChecked(false);
    DialogScript script;
    // The message is announced before the run because it appears while correr is working.
    script.expectMessage("Por favor selecciona el almacen o almacenes que deseas mostrar. Gracias!");
    correr(pantalla, kDesde, kHasta);
    EXPECT_TRUE(pantalla.ParametrosAbiertos());
    EXPECT_TRUE(pantalla.AcAceptar->isEnabled());
}

} // namespace traspasos_test
} // namespace zant::test
