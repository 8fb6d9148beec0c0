// The production data of a version-6 database imported through the window: categories,
// materials and orders with their numbers and counters, the lines pointing to them, empty tables
// leaving their counters alone, and an auto-parts run that has no production.
#include "VentanaDeImportacion.h"

#include "products/ConvencionesCatalogo.h"

#include <QProgressBar>

#include <gtest/gtest.h>

namespace zant::test {
namespace produccion_test {

using importacion::TVentanaDeImportacionJet;

// Drives whole imports through the window and compares the target database, the progress list and
// the log with known values. SetUp seeds the target with old rows and counters, each test fills
// the source or leaves it almost empty, then switches steps on with Encender before Importar runs
// them. The seeded counters 12 and 4 differ from the values a filled source produces, so a test
// can tell a counter that was set from one left alone.
class ProduccionTest : public TVentanaDeImportacionJet
{
protected:
    void SetUp() override
    {
        TVentanaDeImportacionJet::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it is checked again
        // here before the target is written to.
        if (IsSkipped())
            return;
        Ejecutar("UPDATE tbl_app_consecutivos SET OrdenesProduccion = 12");
        Ejecutar("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 4 WHERE Id IN (10, 13)");
        // Old rows that a run of the step must remove. Order 3 also shares its Id with a source
        // order, so its Lote shows which of the two is there afterwards.
        Ejecutar("INSERT INTO Tbl_App_CategoriasMateriales (Categoria) VALUES ('Vieja')");
        Ejecutar("INSERT INTO Tbl_App_SaldosOrdenesDeProduccion (Id, Lote) VALUES (3, 'L-viejo')");
    }

    int OrdenesProduccion()
    {
        return Valor("SELECT OrdenesProduccion FROM tbl_app_consecutivos").toInt();
    }

    // Source rows whose links can be traced: material 2 belongs to category 6, the product line
    // uses material 8, and the three order lines belong to order 40.
    void Fuente()
    {
        for (int id = 1; id <= 6; ++id)
            fuente.fila("Tbl_App_CategoriasMateriales",
                        {{"Id", id}, {"Categoria", QStringLiteral("Categoría %1").arg(id)}});
        fuente.fila("Tbl_App_Materiales",
                    {{"Id", 2}, {"Nombre", "Harina"}, {"Categoria", 6}, {"Costo", 12.5}});
        fuente.fila("Tbl_App_Materiales",
                    {{"Id", 8}, {"Nombre", "Azúcar"}, {"Categoria", 1}, {"Costo", 3.25}});
        fuente.fila("Tbl_App_MaterialesProductos", {{"Id", 70},
                                                    {"Producto", 15},
                                                    {"Material", 8},
                                                    {"Cantidad", 0.5},
                                                    {"NomMaterial", "Azúcar"}});
        // The day id % 28 + 1 stays between 1 and 28, valid in May: order 27 starts on the 28th,
        // order 28 on the 1st. Liberado is 1 for odd Ids and 0 for even ones.
        for (int id = 1; id <= 40; ++id)
            fuente.fila("Tbl_App_SaldosOrdenesDeProduccion",
                        {{"Id", id},
                         {"Lote", QStringLiteral("L-%1").arg(id)},
                         {"Liberado", id % 2},
                         {"FechaInicio", QDateTime(QDate(2024, 5, id % 28 + 1), QTime(8, 0))}});
        // The line Ids start far above the number of rows, so a copied Id would stand out.
        // Producto runs from 18 to 20, which makes product 20 the line named "Pan 900".
        for (int id = 898; id <= 900; ++id)
            fuente.fila("Tbl_App_KardexOrdenesDeProduccion",
                        {{"Id", id},
                         {"Saldo", 40},
                         {"Producto", id - 880},
                         {"Cantidad", 10},
                         {"Conforme", 9},
                         {"Inconforme", 1},
                         {"NomProducto", QStringLiteral("Pan %1").arg(id)}});
    }
};

TEST_F(ProduccionTest, LasOrdenesYLosMaterialesConservanSusNumerosYFijanSusConsecutivos)
{
    if (IsSkipped())
        return;
    Fuente();
    // Switched on in a different order from the one the log must show, so the sequence checked at
    // the end can't come from the order of these calls.
    Encender("TSProduccion");
    Encender("TSHistorialVentas");
    Encender("TSClientes");
    DialogScript script;
    Importar(script);
    ASSERT_EQ(script.pending(), 0);

    auto* barra = Control<QProgressBar>(*ventana, "PB1");
    // The general step has 8 tables, the sales history 48, and customers and production 5 each: 66
    // in all.
    EXPECT_EQ(barra->maximum(), 8 + 48 + 5 + 5);
    EXPECT_EQ(barra->value(), barra->maximum());
    EXPECT_EQ(Ids("Tbl_App_CategoriasMateriales"), (QList<qint64>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Consecutivo(10), 7);
    EXPECT_EQ(Ids("Tbl_App_Materiales"), (QList<qint64>{2, 8}));
    // The counter follows the highest Id, not the row count: materials 2 and 8 give 8 + 1 = 9,
    // where two rows would have given 3.
    EXPECT_EQ(Consecutivo(13), 9);
    EXPECT_EQ(Valor("SELECT Categoria FROM Tbl_App_Materiales WHERE Id = 2").toInt(), 6);
    EXPECT_DOUBLE_EQ(Valor("SELECT Costo FROM Tbl_App_Materiales WHERE Id = 8").toDouble(), 3.25);
    EXPECT_EQ(Valor("SELECT Material FROM Tbl_App_MaterialesProductos WHERE Producto = 15").toInt(),
              8);
    // Product lines are renumbered, unlike categories and materials, so the row is looked up by
    // Producto above and its source Id 70 must be gone.
    EXPECT_NE(Valor("SELECT Id FROM Tbl_App_MaterialesProductos").toInt(), 70);

    // Orders 1 to 40: the next order made takes 41; its lines still point to order 40, with Ids of
    // their own.
    EXPECT_EQ(Ids("Tbl_App_SaldosOrdenesDeProduccion").size(), 40);
    // Order 3 existed in the target as "L-viejo"; reading "L-3" proves that the source row took
    // its place.
    EXPECT_EQ(Valor("SELECT Lote FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = 3").toString(),
              "L-3");
    EXPECT_EQ(Valor("SELECT Liberado FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = 3").toInt(),
              1);
    EXPECT_EQ(OrdenesProduccion(), 41);
    // Takes a number through the products module too, so the imported counter is proved where it
    // is used and not only in its column.
    EXPECT_EQ(products::TomarConsecutivo(cnn, products::TColumnaConsecutivo::OrdenesProduccion),
              41);
    EXPECT_EQ(
        Valor("SELECT COUNT(*) FROM Tbl_App_KardexOrdenesDeProduccion WHERE Saldo = 40").toInt(),
        3);
    EXPECT_EQ(
        Valor("SELECT COUNT(*) FROM Tbl_App_KardexOrdenesDeProduccion WHERE Id >= 898").toInt(), 0);
    EXPECT_EQ(Valor("SELECT NomProducto FROM Tbl_App_KardexOrdenesDeProduccion WHERE Producto = 20")
                  .toString(),
              "Pan 900");
    EXPECT_EQ(Renglon(QStringLiteral("Importación de órdenes de producción")).value(2), "40 de 40");
    EXPECT_EQ(Renglon(QStringLiteral("Importación de detalle de ordenes de producción")).value(3),
              "Terminado con 0 errores.");

    // The steps in the version-6 order: the sales history before the customers, production after.
    const QByteArray log = BytesDelLog();
    // indexOf gives -1 for a missing text, so the chain of comparisons below fails both when a
    // step is absent and when it is out of order.
    const qsizetype historial = log.indexOf("//////--------ImportarHistorialVentas\r\n");
    const qsizetype clientes = log.indexOf("//////--------ImportarClientes\r\n");
    // Searched as one text, so the five tables must be logged in this order with nothing between
    // them.
    const qsizetype produccion =
        log.indexOf("//////--------ImportarProduccion\r\n--------categorias materiales\r\n"
                    "--------Materiales\r\n--------MaterialesProductos\r\n"
                    "--------saldos ordenes produccion\r\n--------KardexORdenesDeProduccion\r\n");
    EXPECT_GT(historial, 0);
    EXPECT_GT(clientes, historial);
    EXPECT_GT(produccion, clientes);
}

// Only one material is in the source, so a single run shows both cases: its counter moves to 5 + 1
// = 6, while categories and orders keep the seeded 4 and 12. The empty tables still replace the
// target's: the seeded category and order are gone.
TEST_F(ProduccionTest, UnaTablaVaciaDejaSuConsecutivo)
{
    if (IsSkipped())
        return;
    fuente.fila("Tbl_App_Materiales", {{"Id", 5}, {"Nombre", "Sal"}});
    Encender("TSProduccion");
    DialogScript script;
    Importar(script);
    ASSERT_EQ(script.pending(), 0);
    // Tables without rows get their line in the list as well, so all 5 of the step are there after
    // the general step's 8.
    EXPECT_EQ(Lista()->topLevelItemCount(), 8 + 5);
    EXPECT_TRUE(Ids("Tbl_App_CategoriasMateriales").isEmpty());
    EXPECT_EQ(Consecutivo(10), 4);
    EXPECT_EQ(Consecutivo(13), 6);
    EXPECT_TRUE(Ids("Tbl_App_SaldosOrdenesDeProduccion").isEmpty());
    EXPECT_EQ(OrdenesProduccion(), 12);
    const QStringList ordenes = Renglon(QStringLiteral("Importación de órdenes de producción"));
    EXPECT_EQ(ordenes.value(2), "0 de 0");
    EXPECT_EQ(ordenes.value(3), "Terminado con 0 errores.");
}

// The auto-parts edition has no production: its switch changes nothing there.
TEST_F(ProduccionTest, UnaCorridaMotoraNoTocaLaProduccion)
{
    if (IsSkipped())
        return;
    // The source holds no production rows, so a step that ran would empty both tables, as the test
    // above shows; the seeded rows in this dump make that visible.
    const QString antes =
        VolcadoDe("Tbl_App_CategoriasMateriales") + VolcadoDe("Tbl_App_SaldosOrdenesDeProduccion");
    Encender("TSProduccion");
    DialogScript script;
    Importar(script, "Button3");
    ASSERT_EQ(script.pending(), 0);
    // A maximum of 1 leaves no room for the 5 production tables, even with their switch on.
    EXPECT_EQ(Control<QProgressBar>(*ventana, "PB1")->maximum(), 1);
    EXPECT_EQ(VolcadoDe("Tbl_App_CategoriasMateriales") +
                  VolcadoDe("Tbl_App_SaldosOrdenesDeProduccion"),
              antes);
    EXPECT_EQ(Consecutivo(10), 4);
    EXPECT_EQ(OrdenesProduccion(), 12);
}

} // namespace produccion_test
} // namespace zant::test
