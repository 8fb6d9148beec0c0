// Counts, batches and adjustments of March 2024 over family 1 "Lácteos".

#include "reports/inventario/ReportesInventarioFixture.h"

#include "reports/PeriodoDeReporte.h"
#include "reports/inventario/RepAjustesPorFecha.h"
#include "reports/inventario/RepCaducidades.h"
#include "reports/inventario/RepMermas.h"
#include "support/Dorados.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace mermas_caducidades_ajustes_test {

// Checks three period reports over recorded stock movements: physical counts, batch expiry dates
// and adjustments. Each test writes its own rows on top of the shared family, supplier and
// products, runs its screen for a period in March 2024 and reads the dataset. The rows fall
// inside, on the edge of and outside the period, and some carry code 99, which has no product, to
// show that they are still listed. Each test ends by comparing the document with a stored one.
class RegistrosDeExistencias : public ReportesInventarioFixture
{
protected:
    void SetUp() override
    {
        ReportesInventarioFixture::SetUp();
        exec("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Lácteos')");
        exec("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (1, 'Granja')");
        exec("INSERT INTO tbl_app_productos (Id, Nombre, Familia, Proveedor, Costo) VALUES (1, 'Leche', 1, 1, 20), (2, 'Queso', 1, 1, 80)");
    }
};

TEST_F(RegistrosDeExistencias, WasteListsEveryCountLineAsStored)
{
    // The stored names differ from the catalogue's ("Queso fresco" against "Queso"), so the test
    // can tell which of the two is printed. The line of 10 February lies outside the period.
    exec("INSERT INTO tbl_app_kardexinventariofisico (Saldo, Codigo, Nombre, Cantidad, Existencia, Diferencia, Costo, Total, Fecha) VALUES "
         "(1, 2, 'Queso fresco', 8, 10, -2, 80, -160, '2024-03-10 10:00:00'), (1, 1, 'Leche entera', 5, 5, 0, 20, 0, '2024-03-10 10:00:00'), "
         "(1, 99, 'Borrado', 1, 2, -1, 5, -5, '2024-03-10 10:00:00'), (2, 1, 'Leche entera', 1, 2, -1, 20, -20, '2024-02-10 10:00:00')");
    TFrmRepMermas pantalla;
    const QString texto = correr(pantalla, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(columna(pantalla, "FDMermas", "A.Nombre"), (QStringList{"Borrado", "Leche entera", "Queso fresco"}));
    EXPECT_EQ(columna(pantalla, "FDMermas", "Total"), (QStringList{"-5", "0", "-160"}));
    // Code 99 matches no product, so its family is empty, but the line is kept and counts in the
    // total.
    EXPECT_EQ(columna(pantalla, "FDMermas", "NomFamilia"), (QStringList{"", "Lácteos", "Lácteos"}));
    EXPECT_EQ(columna(pantalla, "FDMermas", "A.Costo"), (QStringList{"5", "20", "80"}));
    // -5 + 0 - 160 = -165, the sum of the stored totals.
    EXPECT_TRUE(texto.contains("-$165.00")) << texto.toStdString();
    CompararConDorados(QStringLiteral("Mermas"), DocumentoDe(pantalla.Reporte()));
}

TEST_F(RegistrosDeExistencias, ExpiryOfTheCurrentMonthOnThe15th)
{
    exec("INSERT INTO Tbl_App_Caducidades (Producto, Lote, Caducidad) VALUES (1, 'L-1', '2024-03-01 00:00:00'), "
         "(2, 'Q-7', '2024-03-15 00:00:00'), (1, 'L-2', '2024-03-16 00:00:00'), (99, 'X-1', '2024-03-05 00:00:00')");
    // What "Mes Actual" opens with on 15/03/2024.
    TPreferenciaReporte mes;
    mes.Valor1 = QStringLiteral("Mes Actual");
    // The current moment is passed in, so the start of the month doesn't depend on the day the
    // test runs.
    const QDate desde = InicioDePeriodo(mes, QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    EXPECT_EQ(desde, QDate(2024, 3, 1));
    TFrmRepCaducidades pantalla;
    correr(pantalla, desde, QDate(2024, 3, 15));
    // Both ends of the period count: L-1 expires on the 1st and Q-7 on the 15th, while L-2 on the
    // 16th is out. X-1 of the 5th comes before L-1 of the 1st, so the rows don't go by date alone;
    // the batch without a family leads.
    EXPECT_EQ(columna(pantalla, "DSCaducidades", "Lote"), (QStringList{"X-1", "L-1", "Q-7"}));
    EXPECT_EQ(columna(pantalla, "DSCaducidades", "NomFamilia"), (QStringList{"", "Lácteos", "Lácteos"}));
    EXPECT_EQ(columna(pantalla, "DSCaducidades", "B.Id"), (QStringList{"", "1", "2"}));
    EXPECT_EQ(columna(pantalla, "DSCaducidades", "NomProveedor").last(), "Granja");
    CompararConDorados(QStringLiteral("Caducidades"), DocumentoDe(pantalla.Reporte()));
}

TEST_F(RegistrosDeExistencias, AdjustmentsTotalledPerCodeAndName)
{
    // Code 1 was adjusted under two names, which must give two rows. The Queso line at midnight on
    // 1 April is just past the end of the period, 31/03 at 23:59:59.
    exec("INSERT INTO tbl_app_kardexajustes (Codigo, Nombre, Cantidad, Costo, Fecha) VALUES "
         "(1, 'Leche', 5, 10, '2024-03-02 10:00:00'), (1, 'Leche', -2, 12, '2024-03-03 10:00:00'), "
         "(1, 'Leche deslactosada', 1, 20, '2024-03-04 10:00:00'), (2, 'Queso', 4, 80, '2024-04-01 00:00:00')");
    TFrmRepAjustesPorFecha pantalla;
    const QString texto = correr(pantalla, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(columna(pantalla, "DSAjustes", "Nombre"), (QStringList{"Leche", "Leche deslactosada"}));
    EXPECT_EQ(columna(pantalla, "DSAjustes", "TotalAjustes"), (QStringList{"3", "1"}));
    // The plain average of the costs, not weighted by quantity: (10 + 12) / 2 = 11.
    EXPECT_EQ(columna(pantalla, "DSAjustes", "PromedioCosto"), (QStringList{"11", "20"}));
    // Each line is multiplied by its own cost before adding: 5 × 10 - 2 × 12 = 26. Net quantity
    // times average cost would give 3 × 11 = 33.
    EXPECT_EQ(columna(pantalla, "DSAjustes", "TotalAjustadoDinero"), (QStringList{"26", "20"}));
    // The family comes through the code, so both names get that of product 1.
    EXPECT_EQ(columna(pantalla, "DSAjustes", "NomFamilia2"), (QStringList{"Lácteos", "Lácteos"}));
    EXPECT_EQ(pantalla.Reporte().variable("Fecha1").toString(), "01/03/2024 00:00:00");
    EXPECT_EQ(pantalla.Reporte().variable("Fecha2").toString(), "31/03/2024 23:59:59");
    EXPECT_TRUE(texto.contains("De 01/03/2024 00:00:00 A: 31/03/2024 23:59:59")) << texto.toStdString();
    CompararConDorados(QStringLiteral("AjustesPorFecha"), DocumentoDe(pantalla.Reporte()));
}

} // namespace mermas_caducidades_ajustes_test
} // namespace zant::test
