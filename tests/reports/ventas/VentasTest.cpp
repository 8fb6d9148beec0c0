/*
 * Checks the general sales report and its two tax breakdowns. SetUp writes three notes over two
 * days, with two warehouses, two media and lines for only two of the notes, so that each filter
 * changes the figures. Tests set the controls, run the screen and read its datasets by name, with
 * the exclusion boxes, warehouse, user and kind of report affecting what is filled or enabled. The
 * last test runs nothing: it compares the fields the templates mention with those the datasets
 * declare.
 */
#include "support/Control.h"
#include "ReportesVentasFixture.h"

#include "reports/ventas/RepVentas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>

using zant::test::Control;

namespace {

class Ventas : public zant::test::ReportesVentasFixture
{
protected:
    void SetUp() override
    {
        ReportesVentasFixture::SetUp();
        exec("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes')");
        exec("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (5, 'Bodega')");
        producto(1, "Arroz", 20, 10, 1);
        producto(2, "Frijol", 30, 15);
        nota(1, 60, "2024-01-02 10:00:00", 0, "Radio");
        linea(1, 1, 3, 60, 10, "2024-01-02 10:00:00");
        nota(2, 90, "2024-02-01 11:00:00", 5, "Radio");
        linea(2, 2, 3, 90, 15, "2024-02-01 11:00:00");
        // linea stores no warehouse, so the line is moved here to the one its note has.
        exec("UPDATE tbl_app_kardex SET Almacen = 5 WHERE Saldo = 2");
        // It has no product lines either, so it adds to the day's money and purchases but to no
        // product or family.
        nota(3, 30, "2024-02-01 00:00:00", 0, "Volante"); // stamped at the first instant of a day
    }
    // Every note belongs to user 1; the warehouse 0 is the one the screen calls "Principal".
    void nota(int id, double total, const QString& fecha, int almacen, const QString& medio)
    {
        exec("INSERT INTO tbl_app_saldos (Id, Total, Tipo, Fecha, Almacen, Usuario, Mercadotecnia) VALUES (:i, :t, 'Venta', :f, :a, 1, :m)",
             {{"i", id}, {"t", total}, {"f", fecha}, {"a", almacen}, {"m", medio}});
    }
};

TEST_F(Ventas, TheGeneralRunFillsEveryPartAndTheExclusionsEmptyThem)
{
    TFrmRepVentas p;
    const QString texto = correr(p, QDate(2024, 1, 1), QDate(2024, 2, 29));
    EXPECT_TRUE(texto.contains("Reporte de Ventas"));
    EXPECT_TRUE(texto.contains("$180.00")) << texto.toStdString(); // the total of the days
    // The largest total comes first, and products without a family are gathered under an empty
    // name.
    EXPECT_EQ(columna(p, "FDVentas", "nombre"), (QStringList{"", "Abarrotes"})); // Frijol has no family: 90 before 60
    EXPECT_EQ(columna(p, "FDTop20", "producto"), (QStringList{"Arroz", "Frijol"}));
    // By date although the text is day first: 2 January before 1 February.
    EXPECT_EQ(columna(p, "FDPromedioClientes", "fecha2"), (QStringList{"02/01/2024", "01/02/2024"}));
    // 1 February has notes 2 and 3, hence two purchases.
    EXPECT_EQ(columna(p, "FDPromedioClientes", "compras"), (QStringList{"1", "2"}));
    EXPECT_EQ(columna(p, "FDMercadotecnia", "totalventas").size(), 2);
    // Zero because this part is excluded when the screen opens; unchecking its box below brings
    // the figure.
    EXPECT_EQ(columna(p, "FDPRomedioProds", "PromedioProductosPorNota"), QStringList{"0"});

    for (QCheckBox* c : {Control<QCheckBox>(p, "ChkFamilia"), Control<QCheckBox>(p, "ChkTop"), Control<QCheckBox>(p, "ChkMerca")}) c->setChecked(true);
    Control<QCheckBox>(p, "ChkPromedioProds")->setChecked(false);
    correr(p, QDate(2024, 1, 1), QDate(2024, 2, 29));
    // An excluded family or top part still gives one blank row, with a total of 0, while the
    // excluded marketing parts give no rows at all.
    EXPECT_EQ(columna(p, "FDVentas", "nombre"), QStringList{""});
    EXPECT_EQ(columna(p, "FDVentas", "total"), QStringList{"0"});
    EXPECT_EQ(columna(p, "FDTop20", "producto"), QStringList{""});
    // Even the note stamped at the first instant of the period is out.
    EXPECT_TRUE(columna(p, "FDMercadotecnia", "totalventas").isEmpty());
    EXPECT_TRUE(columna(p, "FDMercadotecniaxcantidad", "totalventas").isEmpty());
    // Notes 1 and 2 have 3 units each, an average of 3. Note 3 has no lines and does not count;
    // with it the result would be 6 / 3 = 2.
    EXPECT_EQ(columna(p, "FDPRomedioProds", "PromedioProductosPorNota"), QStringList{"3"});

    correr(p, QDate(2020, 1, 1), QDate(2020, 1, 31));
    EXPECT_TRUE(columna(p, "FDVVentasDia", "venta").isEmpty());
}

TEST_F(Ventas, TheWarehouseAndTheKindsFilterAsChosen)
{
    TFrmRepVentas p;
    // The later choices go by position, so the order of the list is settled first.
    ASSERT_EQ(Control<QComboBox>(p, "CmbAlmacenes")->itemText(1), "Principal");
    EXPECT_EQ(Control<QComboBox>(p, "CmbAlmacenes")->itemText(2), "Bodega");
    Control<QComboBox>(p, "CmbAlmacenes")->setCurrentIndex(1);
    correr(p, QDate(2024, 1, 1), QDate(2024, 2, 29));
    // Notes 1 and 3, one on each day; the 90 of note 2 belongs to Bodega.
    EXPECT_EQ(columna(p, "FDVVentasDia", "venta"), (QStringList{"60", "30"}));
    EXPECT_EQ(columna(p, "FDTop20", "producto"), QStringList{"Arroz"});
    // The marketing media take no warehouse.
    EXPECT_EQ(columna(p, "FDMercadotecniaxcantidad", "totalventas").size(), 2);

    // Chosen before the kind is switched, to see below that the switch leaves it alone.
    Control<QComboBox>(p, "CmbUsuarios")->setCurrentIndex(1);
    Control<QRadioButton>(p, "rbiva")->setChecked(true);
    EXPECT_FALSE(Control<QComboBox>(p, "CmbAlmacenes")->isEnabled());
    // The warehouse filter is put back to its first entry as well as disabled, so the earlier
    // choice cannot go on filtering unseen.
    EXPECT_EQ(Control<QComboBox>(p, "CmbAlmacenes")->currentIndex(), 0);
    // The window is never shown, so isVisible() would be false in any case; isVisibleTo tells
    // whether the panel itself was hidden.
    EXPECT_FALSE(Control<QWidget>(p, "PanelExcluir")->isVisibleTo(&p));
    EXPECT_EQ(Control<QComboBox>(p, "CmbUsuarios")->currentIndex(), 1); // the breakdowns keep the user
    Control<QComboBox>(p, "CmbUsuarios")->setCurrentIndex(0);
    const QString iva = correr(p, QDate(2024, 1, 1), QDate(2024, 2, 29));
    EXPECT_TRUE(iva.contains("Desglose de IVA"));
    EXPECT_TRUE(iva.contains("Usuario: Todos")) << iva.toStdString();
    Control<QRadioButton>(p, "RbPorP")->setChecked(true);
    const QString porProducto = correr(p, QDate(2024, 1, 1), QDate(2024, 2, 29));
    EXPECT_TRUE(porProducto.contains("Usuario: Todos"));
    EXPECT_TRUE(porProducto.contains("$90.00")) << porProducto.toStdString();
    // Going back to the general kind does the reverse: the user returns to the first entry and the
    // warehouse can be chosen again.
    Control<QComboBox>(p, "CmbUsuarios")->setCurrentIndex(1);
    Control<QRadioButton>(p, "rbgeneral")->setChecked(true);
    EXPECT_EQ(Control<QComboBox>(p, "CmbUsuarios")->currentIndex(), 0);
    EXPECT_TRUE(Control<QComboBox>(p, "CmbAlmacenes")->isEnabled());
}

// Every field the shipped templates of the screen read is declared before any run, so the designer
// lists it.
TEST_F(Ventas, EachDatasetDeclaresTheColumnsItsTemplatesRead)
{
    TFrmRepVentas p;
    zant::report::Report& reporte = p.Reporte();
    // Matches a name, a point and a quoted field: FDVentas."total" gives FDVentas and total. The
    // raw string needs its own delimiter because the pattern contains a parenthesis followed by a
    // quote, which would end a plain one.
    static const QRegularExpression campo(QStringLiteral(R"re(([A-Za-z0-9_]+)\."([^"]+)")re"));
    for (const char* plantilla : {"Ventas.fr3", "DesgloseIVA.fr3", "DesgloseIVAPorProducto.fr3"}) {
        QFile archivo(QStringLiteral(ZANT_SOURCE_DIR "/templates/") + QLatin1String(plantilla));
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly)) << plantilla;
        const QString texto = QString::fromUtf8(archivo.readAll());
        int leidos = 0;
        for (const auto& m : campo.globalMatch(texto)) {
            zant::report::ReportDataset* conjunto = reporte.dataset(m.captured(1));
            // A match whose first part is not a dataset of this screen is skipped.
            if (!conjunto) continue;
            ++leidos;
            EXPECT_TRUE(conjunto->declaredFields().contains(m.captured(2), Qt::CaseInsensitive))
                << plantilla << ": " << m.captured(0).toStdString();
        }
        // Without this count a template in which nothing matched would pass with no field checked.
        EXPECT_GT(leidos, 0) << plantilla;
    }
    // Covers the datasets that none of the three templates mention.
    for (const QString& nombre : reporte.datasetNames())
        EXPECT_FALSE(reporte.dataset(nombre)->declaredFields().isEmpty()) << nombre.toStdString();
}

} // namespace
