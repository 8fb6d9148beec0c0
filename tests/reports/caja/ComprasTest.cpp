// A purchase from Dulces SA on 04/03/2024 of 300: product 10 (family Dulces) 10 × 20 and product
// 12 (no family) 5 × 20; on the 5th a line of another kind: product 10, 4 × 25.

#include "RenglonesDelReporte.h"

#include "reports/caja/RepCompras.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace zant::test {
namespace compras_test {

// Runs the purchases report against a small March 2024 data set and checks its general and
// detailed forms. The fixture loads the rows, a test chooses the form through its radio button,
// and the run then fills the data sets that the assertions read back as joined strings, next to
// the printed text. One test unticks the family box and expects the report to be refused, and the
// last compares both forms with stored golden documents. Options must be set before the run,
// because the results are read only after it.
const QDate kDesde(2024, 3, 1);
const QDate kHasta(2024, 3, 31);

class Compras : public ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        exec("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Dulces')");
        exec("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Dulces SA')");
        producto(10, "Chocolate", 30, 20, 1);
        producto(12, "Chicle", 30, 20);
        // Headers and lines are joined by hand: Saldo in the kardex rows is the Id here. Header 1
        // is 200 + 100 = 300 and header 2 is 4 × 25 = 100, so a changed line needs its header
        // changed too.
        exec("INSERT INTO tbl_app_saldoscompras (Id, total, Fecha, Tipo, Proveedor, Usuario) VALUES "
             "(1, 300, '2024-03-04 10:00:00', 'Compra', 1, 1), (2, 100, '2024-03-05 10:00:00', 'Ajuste', 1, 1)");
        exec("INSERT INTO tbl_app_kardexcompras (Codigo, Nombre, Cantidad, Precio, Subtotal, Total, Fecha, Tipo, Saldo, Usuario) VALUES "
             "(10, 'Chocolate', 10, 20, 200, 200, '2024-03-04 10:00:00', 'Compra', 1, 1), "
             "(12, 'Chicle', 5, 20, 100, 100, '2024-03-04 10:00:00', 'Compra', 1, 1), "
             "(10, 'Chocolate', 4, 25, 100, 100, '2024-03-05 10:00:00', 'Ajuste', 2, 1)");
    }
};

TEST_F(Compras, GeneralPerDayPerSupplierAndTheLinesOfTheFamilies)
{
    TFrmRepCompras pantalla;
    const QString texto = correr(pantalla, kDesde, kHasta);
    EXPECT_EQ(RenglonesDe(pantalla, "FDComprasDia", {"dia", "mes", "ano", "venta"}), QStringList{"4 3 2024 300"});
    EXPECT_EQ(RenglonesDe(pantalla, "FDComprasProveedortot", {"nombre", "total"}), QStringList{"Dulces SA 300"});
    // The product without a family is left out of the lines, the other kind's purchase too.
    EXPECT_EQ(RenglonesDe(pantalla, "FDComrasProveedor", {"Codigo", "Saldo", "B.Total", "NomProveedor"}), QStringList{"10 1 300 Dulces SA"});
    EXPECT_TRUE(texto.contains("Compra No. 1")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("marzo 04, 2024"));
}

TEST_F(Compras, DetailedPerProductWhateverThePurchaseKind)
{
    TFrmRepCompras pantalla;
    Control<QRadioButton>(pantalla, "RbDetallado")->setChecked(true);
    correr(pantalla, kDesde, kHasta);
    // The quantity is 10 + 4 = 14 and the total 200 + 100 = 300. The cost is the plain mean of the
    // two line prices, (20 + 25) / 2 = 22.5; weighting by quantity would give about 21.43.
    EXPECT_EQ(RenglonesDe(pantalla, "DSDetallado", {"IdProd", "NomFamilia", "CantComprada", "PromCosto", "SumTotal"}),
              QStringList{"10 Dulces 14 22.5 300"});
}

TEST_F(Compras, NoFamilyTickedRunsNothing)
{
    for (const char* tipo : {"RbGeneral", "RbDetallado"}) {
        TFrmRepCompras pantalla;
        Control<QRadioButton>(pantalla, tipo)->setChecked(true);
        Control<QCheckBox>(pantalla, "CheckBox1")->setChecked(false);
        // The page count is taken before the action, so an equal count afterwards shows that the
        // refused run added no pages.
        const int paginas = pantalla.Reporte().prepared().pageCount();
        DialogScript script;
        script.expectMessage("Por favor selecciona una familia, gracias!");
        pantalla.AcActualizar->trigger();
        EXPECT_TRUE(pantalla.ParametrosAbiertos());
        EXPECT_EQ(pantalla.Reporte().prepared().pageCount(), paginas);
    }
}

TEST_F(Compras, Dorados)
{
    for (const char* tipo : {"RbGeneral", "RbDetallado"}) {
        TFrmRepCompras pantalla;
        Control<QRadioButton>(pantalla, tipo)->setChecked(true);
        // Fixes the report's Date variable before the run, so the golden comparison does not
        // depend on the day the test is executed.
        pantalla.Reporte().setVariable(QStringLiteral("Date"), kHasta);
        correr(pantalla, kDesde, kHasta);
        const TDocumentoImpreso documento = DocumentoDe(pantalla.Reporte());
        CompararConDorados(QFileInfo(documento.plantilla).completeBaseName(), documento);
    }
}

} // namespace compras_test
} // namespace zant::test
