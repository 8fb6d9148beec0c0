// The products step through the import window: a version-6 catalogue with its Ids and the
// tables hanging on it, and an auto-parts catalogue numbered by IdUnico with its brands,
// currencies, vehicles and fitments, leaving the tables it does not own alone.
#include "VentanaDeImportacion.h"

#include "legacyimport/NumeracionDeProductos.h"
#include "platform/db/Connection.h"
#include "platform/files/InstallRoot.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <random>

namespace zant::test {
namespace importacion_productos_test {

using importacion::TFuenteEnMemoria;

// A table of rows given by column name; the columns are those the rows name.
void TablaPorNombre(TFuenteEnMemoria& fuente, const QString& tabla, const QList<QVariantMap>& filas)
{
    // Columns are collected in first-seen order. A QVariantMap iterates by key, so the first row
    // gives its names in alphabetical order and later rows append the ones they add. Names are
    // compared with case, so two spellings of a name would become two columns, and an empty list
    // of rows gives a table without columns.
    QStringList columnas;
    for (const QVariantMap& fila : filas) {
        for (auto i = fila.cbegin(); i != fila.cend(); ++i) {
            if (!columnas.contains(i.key()))
                columnas << i.key();
        }
    }
    // The maps go on whole, so a row may leave out a column another row names. Family 7 below
    // names neither MostrarVenGra nor Sincronizado, and the test finds 0 for both in the target.
    importacion::TablaConColumnas(fuente, tabla, columnas, filas);
}

// Fills a version-6 product whose uncopied fields hold values that would show if they were copied:
// Precio6 99, MayoreoP6 3, MayoreoP10 2, MayoreoP6Cantidad 12 and both synchronisation flags true.
// The test expects 0 in each of them. Familia 3 and Proveedor 4 are rows of the same source.
QVariantMap ProductoV6(int id)
{
    return {{"Id", id}, {"Nombre", QStringLiteral("Producto %1").arg(id)}, {"Costo", 10.5}, {"Precio1", 15},
            {"Precio6", 99}, {"Proveedor", 4}, {"Familia", 3}, {"Grabable", true}, {"Marca", "Acme"},
            {"Dolares", false}, {"MayoreoP2", 1}, {"MayoreoP6", 3}, {"MayoreoP10", 2}, {"MayoreoP6Cantidad", 12},
            {"Sincronizado", true}, {"ExSincronizado", true}, {"ClaveSAT", "50161800"}};
}

// A product of the auto-parts edition; `vehiculo` false leaves its own vehicle columns empty.
QVariantMap ProductoMotora(const QString& codigo, int marca, const QString& moneda, bool vehiculo = true)
{
    // The code is woven into the description, part number and original code (A-10 gives "BAL-A-10"
    // and "OR-A-10"), so a value that lands in the wrong column or row is recognisable. Bloqueado
    // is true for B-7 alone, which the test later finds as Inactivo 1. Familia 2 and Proveedor 6
    // are the Ids that SetUp gives the auto-parts catalogues.
    QVariantMap p = {{"Id", codigo}, {"Parte", "Parte " + codigo}, {"Medidas", "10x20"}, {"Costo1", 100},
                     {"Precio1", 150}, {"Precio2", 140}, {"Proveedor", 6}, {"Existencia", 4}, {"CodigoDeBarras", "7501"},
                     {"Familia", 2}, {"Minimo", 1}, {"Maximo", 9}, {"Unidad", 1}, {"CodigoParte", "BAL-" + codigo},
                     {"Precio1Porcentaje", 50}, {"Bloqueado", codigo == "B-7"}, {"MarcaProducto", marca},
                     {"Moneda", moneda}, {"UnidadSAT", "H87"}, {"ClaveSAT", "25174800"}, {"Equivalencia", "EQ"},
                     {"Bodega_Linea", "L1"}, {"Bodega_Anaquel", "A2"}, {"Bodega_Nivel", "N3"}, {"Marcado", 255},
                     {"CodigoOriginal", "OR-" + codigo}};
    // The columns the step reads that these products leave empty.
    for (const char* vacia : {"Precio3", "Precio4", "Precio5", "Precio2Porcentaje", "Precio3Porcentaje",
                              "Precio4Porcentaje", "Precio5Porcentaje"})
        p.insert(QString::fromLatin1(vacia), QVariant());
    // Marca here is the make of the vehicle and has nothing to do with MarcaProducto, the brand of
    // the part; the two refer to different catalogues.
    const QVariantMap propio = {
        {"Marca", 1}, {"Modelo", 1}, {"Ano", "2010-2012"}, {"AnoDesplegado", "2010,2011,2012"}, {"Motor", 1}};
    // Without a vehicle the keys still go in, with null values. TablaPorNombre takes its columns
    // from the keys, so leaving them out would drop the vehicle columns from a source in which no
    // product has one.
    for (auto i = propio.cbegin(); i != propio.cend(); ++i)
        p.insert(i.key(), vehiculo ? i.value() : QVariant());
    return p;
}

// Fixture with a small old catalogue in the target and two sources in memory, `v6` and `motora`.
// The Ids and counters of the old rows are chosen so that a replaced, an untouched and a half-done
// table can be told apart.
class ImportacionProductosTest : public importacion::TVentanaDeImportacionTest
{
protected:
    // Fills the target first and the two sources afterwards, then turns on the products switch.
    // The tests change single source tables on top of this before they start the import.
    void SetUp() override
    {
        // A skip raised in the base SetUp returns from that function alone, so this one has to ask
        // IsSkipped itself before it touches the database.
        TVentanaDeImportacionTest::SetUp();
        if (IsSkipped())
            return;
        // The catalogue before the import, and what hangs on it.
        Ejecutar("INSERT INTO tbl_app_productos (Id, Nombre) VALUES (1, 'Viejo'), (2, 'Otro viejo')");
        // The counter holds the next free number: the old products are 1 and 2, so it stands at 3.
        // Runs that are cancelled, refused or killed before the products are complete are
        // recognised by this 3.
        Ejecutar("UPDATE tbl_app_consecutivos SET Productos = 3");
        Ejecutar("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Vieja')");
        // From here on, one old row per dependent table. A version-6 run has to replace them,
        // while an auto-parts run has to leave them exactly as they are.
        Ejecutar("INSERT INTO tbl_app_componentes (Id, Producto, Componente, Cantidad) VALUES (1, 1, 2, 1)");
        Ejecutar("INSERT INTO Tbl_App_SubProductos (Id, Producto, FamiliaSubProductos) VALUES (1, 1, 1)");
        Ejecutar("INSERT INTO tbl_app_CodigosDeBarras (Id, Producto, Codigo) VALUES (1, 1, 'VIEJO')");
        // The history rows are inserted without an Id, so the tables number them on their own; the
        // version-6 test relies on that numbering for the rows it imports.
        Ejecutar("INSERT INTO Tbl_App_HistorialCostos (Producto, Costo) VALUES (1, 5), (2, 6)");
        Ejecutar("INSERT INTO Tbl_Hist_PreciosyCostos (Producto, Tipo, Valor) VALUES (1, 'Precio1', 7), (2, 'Costo', 8)");
        Ejecutar("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (1, 'Bodega vieja')");
        Ejecutar("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (1, 1, 5)");
        Ejecutar("INSERT INTO TblCat_Semejantes (Producto, Marca) VALUES (1, 1)");
        // Stores (8), extra barcodes (31), sub-products (32) and components (33) have one old row
        // with Id 1 each, so their next number is 2.
        for (int clase : {8, 31, 32, 33})
            Ejecutar("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 2 WHERE Id = :c", {{"c", clase}});

        // Setting 12 is where the run looks for the version of the source, and without an accepted
        // value the import is refused before it starts.
        v6->Tabla("Tbl_App_Configuracion", {"Id", "Nombre", "Valor"}, {{12, "Version", "6.5"}});
        // The Ids 3 and 7 leave gaps on purpose. The counter has to become 7 + 1 = 8, which a
        // count of the rows (2 + 1 = 3) would not give.
        TablaPorNombre(*v6, "tbl_app_familias",
                       {{{"Id", 3}, {"Nombre", "Abarrotes"}, {"Porcentaje", 10}, {"PorcentajeMonedero", 1.5},
                         {"MostrarVenGra", true}, {"Sincronizado", true}},
                        {{"Id", 7}, {"Nombre", "Limpieza"}, {"Porcentaje", 20}}});
        TablaPorNombre(*v6, "tbl_app_proveedores",
                       {{{"Id", 4}, {"Nombre", "Proveedor 4"}, {"Ciudad", "Puebla"}, {"Contacto_Celular", "222"},
                         {"Dias_Credito", 30}, {"Sincronizado", true}}});
        // Ids 5, 9 and 20 are far from 1, 2, 3, so a renumbered catalogue would break the
        // references that the tables below make to these products.
        TablaPorNombre(*v6, "tbl_app_productos", {ProductoV6(5), ProductoV6(9), ProductoV6(20)});
        TablaPorNombre(*v6, "Tbl_App_Componentes", {{{"Id", 2}, {"Producto", 5}, {"Componente", 9}, {"Cantidad", 2}}});
        TablaPorNombre(*v6, "Tbl_App_SubProductos",
                       {{{"Id", 4}, {"Producto", 20}, {"FamiliaSubProductos", 3}, {"CantidadMinima", 1},
                         {"CantidadMaxima", 2}}});
        TablaPorNombre(*v6, "Tbl_App_CodigosDeBarras", {{{"Id", 6}, {"Producto", 9}, {"Codigo", "750100"}}});
        const QDateTime fecha(QDate(2024, 3, 15), QTime(10, 20, 0));
        // The source Ids of histories and stock (70, 71, 80, 90, 91) lie far above what the target
        // would hand out next. An Id of 70 or more after the import means that the source's number
        // was carried over.
        TablaPorNombre(*v6, "Tbl_App_HistorialCostos",
                       {{{"Id", 70}, {"Producto", 5}, {"Fecha", fecha}, {"Costo", 10.5}, {"Compra", 12}, {"Proveedor", 4}},
                        {{"Id", 71}, {"Producto", 9}, {"Fecha", fecha}, {"Costo", 11}, {"Compra", 12}, {"Proveedor", 4}}});
        TablaPorNombre(*v6, "Tbl_Hist_PreciosyCostos",
                       {{{"Id", 80}, {"Producto", 20}, {"Fecha", fecha}, {"Tipo", "Precio1"}, {"Valor", 15},
                         {"Usuario", 2}, {"Modulo", "Productos"}}});
        TablaPorNombre(*v6, "Tbl_App_Almacenes", {{{"Id", 2}, {"Almacen", "Sucursal"}}, {{"Id", 5}, {"Almacen", "Matriz"}}});
        TablaPorNombre(*v6, "Tbl_App_Existencias",
                       {{{"Id", 90}, {"Producto", 5}, {"Almacen", 2}, {"Existencia", 7.5}},
                        {{"Id", 91}, {"Producto", 20}, {"Almacen", 5}, {"Existencia", 1}}});
        // Comes after the filled tables. A table the run reads and the source does not have ends
        // the import with an error, so the remaining ones have to be there even without rows.
        importacion::CompletarConTablasVacias(*v6, fuenteVersion6(QString()));

        TablaPorNombre(*motora, "TblCat_Familias", {{{"Id", 2}, {"Familia", "Frenos"}, {"Porcentaje", 15}}});
        TablaPorNombre(*motora, "TblCat_Proveedores",
                       {{{"Id", 6}, {"Nombre", "Refacciones del Norte"}, {"Telefono1", "811"}, {"Email", "ventas@rn.mx"},
                         {"DireccionComercial", "Av. Colón 5"}, {"Contacto_Nombre", "Rosa"}, {"Telefono2", "812"},
                         {"Contacto_Celular", "813"}, {"DiasCredito", 45}}});
        // Brands 1 and 2 exist and brand 4, which C-3 names, does not; this gives both outcomes of
        // the brand lookup.
        TablaPorNombre(*motora, "TblCat_MarcasProductos", {{{"Id", 1}, {"Marca", "Bosch"}}, {{"Id", 2}, {"Marca", "Gates"}}});
        // A-10 in pesos, B-7 with the word in capitals, C-3 of a brand that is not there, without a
        // currency and without a vehicle.
        Productos({ProductoMotora("A-10", 1, "Pesos"), ProductoMotora("B-7", 2, "PESOS"),
                   ProductoMotora("C-3", 4, "", false)});
        // Makes 1 and 3 leave a gap, so the counter of the makes has to end at 4 although there
        // are two rows.
        TablaPorNombre(*motora, "TblCat_Marcas", {{{"Id", 1}, {"Marca", "Nissan"}}, {{"Id", 3}, {"Marca", "Ford"}}});
        TablaPorNombre(*motora, "TblCat_Modelos",
                       {{{"Id", 1}, {"Marca", 1}, {"Modelo", "Tsuru"}}, {{"Id", 2}, {"Marca", 1}, {"Modelo", "Sentra"}}});
        TablaPorNombre(*motora, "TblCat_Motores", {{{"Id", 1}, {"Marca", 1}, {"Modelo", 1}, {"Motor", "1.6L"}}});
        // "a-10" differs from the product's code in case and must still find it, while "Z-9"
        // matches no product and must be kept with a null product.
        TablaPorNombre(*motora, "TblCat_Semejantes",
                       {{{"Id", 10}, {"Producto", "a-10"}, {"Marca", 3}, {"Modelo", 2}, {"Ano", "2015"},
                         {"AnoDesplegado", "2015"}, {"Motor", 1}},
                        {{"Id", 11}, {"Producto", "Z-9"}, {"Marca", 1}, {"Modelo", 1}, {"Ano", "2000"},
                         {"AnoDesplegado", "2000"}, {"Motor", 1}}});
        importacion::CompletarConTablasVacias(*motora, fuenteMotora());
        Encender("TSProductos");
    }

    // Gives `motora` a whole new product table rather than adding to the old one, so the list has
    // to repeat the earlier products that should stay.
    void Productos(const QList<QVariantMap>& productos) { TablaPorNombre(*motora, "TblCat_Productos", productos); }

    // This table keeps its counters as columns of one row, unlike Tbl_app_Consecutivos2, which has
    // one row per class.
    int ConsecutivoDeProductos() { return Valor("SELECT Productos FROM tbl_app_consecutivos").toInt(); }

    // The rows of a statement, each as its values joined by '|'.
    QStringList Filas(const QString& sql)
    {
        // A null is written as the word "null", which keeps it apart from an empty text. The
        // unknown brand of C-3 therefore reads "3||1|0", while the fitment of a product without a
        // vehicle reads "3|null|null|null|null|null".
        QStringList filas;
        QSqlQuery q = installation().exec("cnn", sql);
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < q.record().count(); ++i)
                valores << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
            filas << valores.join(u'|');
        }
        return filas;
    }

    // The tables an auto-parts run leaves alone, with their counters.
    QStringList Ajenas()
    {
        // The tables are read with SELECT * in Id order, so a changed value, a new Id, an extra
        // row or a deleted one makes the two snapshots differ. The four counters follow, because a
        // counter moved without its table would go unnoticed in the rows.
        QStringList filas;
        for (const char* tabla : {"tbl_app_componentes", "Tbl_App_SubProductos", "tbl_app_CodigosDeBarras",
                                  "Tbl_App_HistorialCostos", "Tbl_Hist_PreciosyCostos", "tbl_app_almacenes",
                                  "tbl_app_existencias"})
            filas << Filas(QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(tabla));
        filas << Filas("SELECT Id, Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id IN (8, 31, 32, 33) ORDER BY Id");
        return filas;
    }

    // The name of the numbering file is derived from the path of the source, so it is the same
    // source file, and not the target, that ties two imports to the same numbers.
    QString Numeracion() { return legacyimport::ArchivoDeNumeracion(ArchivoMotora); }
};

// Follows one version-6 run through its whole products step: Ids kept where other tables refer to
// them, counters one past the highest Id, and fresh numbers for histories and stock, to which no
// other table here refers.
TEST_F(ImportacionProductosTest, UnaBaseV6ConservaLosIdsDeSuCatalogoYDaNuevosASusHistoriales)
{
    DialogScript script;
    Importar("Button1", ArchivoV6, script);
    ASSERT_EQ(script.pending(), 0);
    // The 18 are the 8 tables of the general step, which runs with any choice of switches, and the
    // 10 of the products step named below.
    EXPECT_EQ(Control<QProgressBar>(*ventana, "PB1")->maximum(), 18);
    EXPECT_EQ(Lista()->topLevelItemCount(), 18);
    for (const char* caption :
         {"Importación de catálogo de familias", "Importación de catálogo de proveedores",
          "Importación de catálogo de productos", "Importación de componentes", "Importación de subproductos",
          "Importación de códigos de barra extras", "Importación de historial de costos",
          "Importación de historial de precios y costos", "Importación de códigos de almacenes",
          "Importación de existencias almacenes"})
        EXPECT_EQ(Renglon(QString::fromUtf8(caption)).value(3), "Terminado con 0 errores.") << caption;

    EXPECT_EQ(Ids("tbl_app_productos"), (QList<qint64>{5, 9, 20}));
    // The highest Id is 20, so the next product is 21, whatever the gaps below it.
    EXPECT_EQ(ConsecutivoDeProductos(), 21);
    // Wholesale levels 6 to 10 and the synchronisation flags are never the source's; the price
    // levels the step does not copy keep the schema's default.
    EXPECT_EQ(Filas("SELECT MayoreoP6, MayoreoP7, MayoreoP8, MayoreoP9, MayoreoP10, Sincronizado, ExSincronizado, "
                    "Precio6, MayoreoP6Cantidad FROM tbl_app_productos ORDER BY Id"),
              QStringList(3, "0|0|0|0|0|0|0|0|0"));
    // Product 9 stands for the copied fields. The source booleans arrive as 1 and 0 in the
    // target's integer columns.
    EXPECT_EQ(Filas("SELECT Nombre, Familia, Proveedor, Grabable, Dolares, Marca, MayoreoP2, ClaveSAT, Costo "
                    "FROM tbl_app_productos WHERE Id = 9"),
              QStringList{"Producto 9|3|4|1|0|Acme|1|50161800|10.5"});

    EXPECT_EQ(Filas("SELECT Id, Nombre, Porcentaje, MostrarVenGra, Sincronizado FROM tbl_app_familias ORDER BY Id"),
              (QStringList{"3|Abarrotes|10|1|0", "7|Limpieza|20|0|0"}));
    // Class 1 counts the families (7 + 1) and class 2, further down, the suppliers (4 + 1).
    EXPECT_EQ(Consecutivo(1), 8);
    EXPECT_EQ(Filas("SELECT Id, Ciudad, Contacto_Celular, Dias_Credito, Sincronizado FROM tbl_app_proveedores"),
              QStringList{"4|Puebla|222|30|0"});
    EXPECT_EQ(Consecutivo(2), 5);

    // Components, sub-products, barcodes and stock still name products 5, 9 and 20.
    EXPECT_EQ(Filas("SELECT Id, Producto, Componente FROM tbl_app_componentes"), QStringList{"2|5|9"});
    EXPECT_EQ(Consecutivo(33), 3);
    EXPECT_EQ(Filas("SELECT Id, Producto, FamiliaSubProductos, CantidadMaxima FROM Tbl_App_SubProductos"),
              QStringList{"4|20|3|2"});
    EXPECT_EQ(Consecutivo(32), 5);
    EXPECT_EQ(Filas("SELECT Id, Producto, Codigo FROM tbl_app_CodigosDeBarras"), QStringList{"6|9|750100"});
    EXPECT_EQ(Consecutivo(31), 7);
    EXPECT_EQ(Filas("SELECT Id, Almacen FROM tbl_app_almacenes ORDER BY Id"), (QStringList{"2|Sucursal", "5|Matriz"}));
    EXPECT_EQ(Consecutivo(8), 6);
    EXPECT_EQ(Filas("SELECT Producto, Almacen, Existencia FROM tbl_app_existencias ORDER BY Producto"),
              (QStringList{"5|2|7.5", "20|5|1"}));

    // Histories and stock rows take the target's next numbers, after the rows it had.
    for (const char* tabla : {"Tbl_App_HistorialCostos", "Tbl_Hist_PreciosyCostos", "tbl_app_existencias"}) {
        // The three tables share the widest bounds that hold for them all: the stock table had a
        // single old row with Id 1, and the lowest source Id is 70. That the old rows are gone is
        // shown by the full listings, which contain imported rows alone.
        for (qint64 id : Ids(QString::fromLatin1(tabla))) {
            EXPECT_GT(id, 1) << tabla;
            EXPECT_LT(id, 70) << tabla;
        }
    }
    EXPECT_EQ(Filas("SELECT Producto, Fecha, Costo, Compra, Proveedor FROM Tbl_App_HistorialCostos ORDER BY Id"),
              (QStringList{"5|2024-03-15 10:20:00|10.5|12|4", "9|2024-03-15 10:20:00|11|12|4"}));
    EXPECT_EQ(Filas("SELECT Producto, Tipo, Valor, Usuario, Modulo FROM Tbl_Hist_PreciosyCostos"),
              QStringList{"20|Precio1|15|2|Productos"});

    // The log is compared as bytes because it is written in cp1252, where 0xF3 is the accented o.
    // The literal is split after \xF3 because a hex escape takes as many hex digits as follow it,
    // and the "d" of the next word would be read as one.
    EXPECT_TRUE(BytesDelLog().endsWith(
        "//////--------ImportarProductos\r\n--------familias\r\n--------Proveedores\r\n--------Productos\r\n"
        "--------Componentes\r\n--------subproductos\r\n--------C\xF3" "digos de Barra Extras\r\n"
        "--------Historial Costos\r\n--------Historial Precios y Costos\r\n--------Almacenes\r\n"
        "--------Existencias\r\n"));
}

// Cancelling in the middle of the products must keep the tables already finished, stop at the row
// reached and not begin the tables that come after.
TEST_F(ImportacionProductosTest, CancelarEnLosProductosV6DejaLasTablasSiguientesYSusConsecutivos)
{
    QList<QVariantMap> productos;
    for (int id = 1; id <= 1000; ++id)
        productos << QVariantMap{{"Id", id}, {"Nombre", QStringLiteral("P%1").arg(id)}};
    // A thousand products with few columns replace the three of SetUp, so that there is time to
    // cancel long before the table ends.
    TablaPorNombre(*v6, "tbl_app_productos", productos);
    const QString caption = QStringLiteral("Importación de catálogo de productos");
    // The hook is set before Importar, which returns when the run is over. The cancel button is
    // pressed while the row shows 300, and the count of 300 further down shows that no further row
    // is copied after it.
    AlProcesar([&] { return Renglon(caption).value(2) == "300 de 1000"; },
               [&] { Control<QPushButton>(*ventana, "Button2")->click(); });
    // Taken before the run, as the comparison has to be with the old components, barcodes,
    // histories, stores and stock.
    const QStringList ajenas = Ajenas();
    DialogScript script;
    Importar("Button1", ArchivoV6, script);

    EXPECT_EQ(Ids("tbl_app_familias"), (QList<qint64>{3, 7}));
    EXPECT_EQ(Consecutivo(1), 8);
    EXPECT_EQ(Ids("tbl_app_proveedores"), (QList<qint64>{4}));
    EXPECT_EQ(Consecutivo(2), 5);
    // Count and highest Id are both 300: the rows are 1 to 300 of the source, and the two old
    // products are gone.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_productos").toInt(), 300);
    EXPECT_EQ(Valor("SELECT MAX(Id) FROM tbl_app_productos").toInt(), 300);
    EXPECT_EQ(Renglon(caption).value(3), "¡¡Proceso cancelado por el usuario!!");
    // The counter still has its old value of 3, since it is written with a table that reaches its
    // end.
    EXPECT_EQ(ConsecutivoDeProductos(), 3);
    EXPECT_EQ(Ajenas(), ajenas);
    // The 8 general tables plus families, suppliers and the products that were cut short; the
    // later tables get no row in the list.
    EXPECT_EQ(Lista()->topLevelItemCount(), 8 + 3);
    EXPECT_TRUE(BytesDelLog().endsWith("--------Productos\r\n"));
}

// Auto-parts products have text codes for Ids, so the run numbers them 1, 2, 3 in scan order,
// keeps the code in CodigoParte and translates the references that other tables make by code.
TEST_F(ImportacionProductosTest, UnaBaseMotoraNumeraSusProductosYTraduceSusColumnas)
{
    const QStringList ajenas = Ajenas();
    DialogScript script;
    Importar("Button3", ArchivoMotora, script);
    ASSERT_EQ(script.pending(), 0);
    // One table of the general step and eight of the products step.
    EXPECT_EQ(Control<QProgressBar>(*ventana, "PB1")->maximum(), 9);
    EXPECT_EQ(Lista()->topLevelItemCount(), 9);
    EXPECT_EQ(Renglon(QStringLiteral("Importación de catálogo de productos")).value(3), "Terminado con 0 errores.");
    // The numbering is written to a file beside the database work, and that file is what lets a
    // later import give the same codes the same Ids. An auto-parts run writes no log.
    EXPECT_TRUE(QFile::exists(Numeracion()));
    EXPECT_TRUE(ArchivoDeLog().isEmpty());

    EXPECT_EQ(Filas("SELECT Id, CodigoParte FROM tbl_app_productos ORDER BY Id"),
              (QStringList{"1|A-10", "2|B-7", "3|C-3"}));
    EXPECT_EQ(ConsecutivoDeProductos(), 4);
    // The part's code goes to the supplier's code and the measures; the measures to the
    // description.
    EXPECT_EQ(Filas("SELECT Nombre, Descripcion, Costo, Precio1, Precio2, Proveedor, Existencia, CodigoDeBarras, "
                    "Familia, Minimo, Maximo, TipoProducto, Unidad, Grabable, CodigoProveedor, PorcentajeGananciaP1, "
                    "Inactivo, UnidadSAT, ClaveSAT, Medidas, Equivalencia, Bodega, Pasillo, Nivel, Color, "
                    "CodigoOriginal, Sincronizado, ExSincronizado FROM tbl_app_productos WHERE Id = 1"),
              QStringList{"Parte A-10|10x20|100|150|140|6|4|7501|2|1|9|1|1|1|BAL-A-10|50|0|H87|25174800|BAL-A-10|"
                          "EQ|L1|A2|N3|255|OR-A-10|0|0"});
    // Only "Pesos" itself is the peso; a brand that is not there is no brand, and no error.
    EXPECT_EQ(Filas("SELECT Id, Marca, Dolares, Inactivo FROM tbl_app_productos ORDER BY Id"),
              (QStringList{"1|Bosch|0|0", "2|Gates|1|1", "3||1|0"}));

    EXPECT_EQ(Filas("SELECT Id, Nombre, Porcentaje, Sincronizado FROM tbl_app_familias"), QStringList{"2|Frenos|15|0"});
    EXPECT_EQ(Consecutivo(1), 3);
    EXPECT_EQ(Filas("SELECT Id, Nombre, Telefono, Correo, Direccion, Contacto_Nombre, Contacto_Telefono, "
                    "Contacto_Celular, Dias_Credito, Sincronizado FROM tbl_app_proveedores"),
              QStringList{"6|Refacciones del Norte|811|ventas@rn.mx|Av. Colón 5|Rosa|812|813|45|0"});
    EXPECT_EQ(Consecutivo(2), 7);
    EXPECT_EQ(Filas("SELECT Id, Marca FROM TblCat_Marcas ORDER BY Id"), (QStringList{"1|Nissan", "3|Ford"}));
    // Classes 35, 36 and 37 count makes, models and engines: 3 + 1, 2 + 1 and 1 + 1.
    EXPECT_EQ(Consecutivo(35), 4);
    EXPECT_EQ(Filas("SELECT Id, Marca, Modelo FROM TblCat_Modelos ORDER BY Id"), (QStringList{"1|1|Tsuru", "2|1|Sentra"}));
    EXPECT_EQ(Consecutivo(36), 3);
    EXPECT_EQ(Filas("SELECT Id, Marca, Modelo, Motor FROM TblCat_Motores"), QStringList{"1|1|1|1.6L"});
    EXPECT_EQ(Consecutivo(37), 2);

    // One fitment per product (C-3 without a vehicle too), then the source's: "a-10" is product
    // 1, "Z-9" no product.
    EXPECT_EQ(Filas("SELECT Producto, Marca, Modelo, Motor, Ano, AnoDesplegado FROM TblCat_Semejantes ORDER BY Id"),
              (QStringList{"1|1|1|1|2010-2012|2010,2011,2012", "2|1|1|1|2010-2012|2010,2011,2012",
                           "3|null|null|null|null|null", "1|3|2|1|2015|2015", "null|1|1|1|2000|2000"}));
    EXPECT_EQ(Ajenas(), ajenas);
}

// Three runs from one source. The second must reproduce the numbers from the numbering file, and
// the third must append to it.
TEST_F(ImportacionProductosTest, OtraImportacionDeLaMismaBaseDaLosMismosIdsYElSiguienteAUnCodigoNuevo)
{
    DialogScript script;
    Importar("Button3", ArchivoMotora, script);
    ASSERT_EQ(Ids("tbl_app_productos"), (QList<qint64>{1, 2, 3}));
    Importar("Button3", ArchivoMotora, script);
    EXPECT_EQ(Filas("SELECT Id, CodigoParte FROM tbl_app_productos ORDER BY Id"),
              (QStringList{"1|A-10", "2|B-7", "3|C-3"}));
    // A code added in the source, first in its scan order, takes the next number.
    Productos({ProductoMotora("D-1", 1, "Pesos"), ProductoMotora("A-10", 1, "Pesos"), ProductoMotora("B-7", 2, "PESOS"),
               ProductoMotora("C-3", 4, "", false)});
    // D-1 is now first in the scan, so a numbering by position would give it 1 and push A-10 to 2.
    // As the known codes keep their numbers, D-1 gets 4 and the counter moves to 5.
    Importar("Button3", ArchivoMotora, script);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(Filas("SELECT Id, CodigoParte FROM tbl_app_productos ORDER BY Id"),
              (QStringList{"1|A-10", "2|B-7", "3|C-3", "4|D-1"}));
    EXPECT_EQ(ConsecutivoDeProductos(), 5);
    // One fitment for each of the four products and the two rows of the source; a third import
    // does not pile up on the earlier ones.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TblCat_Semejantes").toInt(), 4 + 2);
}

// A numbering that can be neither read nor made: the products keep their table and counter, and
// the run ends with the reason; the tables before them were replaced.
TEST_F(ImportacionProductosTest, UnaNumeracionQueNoSePuedeLeerDejaLosProductosComoEstaban)
{
    // `danar` puts something unusable at the path of the numbering file, and `mensaje` builds the
    // expected text from that path, which is known at run time.
    struct Caso
    {
        const char* nombre;
        std::function<void(const QString&)> danar;
        std::function<QString(const QString&)> mensaje;
    };
    const std::vector<Caso> casos = {
        {"archivo dañado",
         [](const QString& archivo) {
             QFile f(archivo);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("basura\n");
         },
         [](const QString& archivo) {
             return QStringLiteral("El archivo de numeración de productos %1 está dañado (renglón 1).").arg(archivo);
         }},
        {"una carpeta en su lugar", [](const QString& archivo) { ASSERT_TRUE(QDir().mkpath(archivo)); },
         [](const QString& archivo) {
             return QStringLiteral("No ha sido posible leer el archivo %1: es una carpeta").arg(archivo);
         }},
    };
    GuardarFuentes();
    const QString archivo = Numeracion();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // QFile::remove deletes a file and removeRecursively a folder; calling both clears
        // whatever the previous case left at the path, so each case starts from nothing.
        QFile::remove(archivo);
        QDir(archivo).removeRecursively();
        caso.danar(archivo);
        // The first case already imports family 2. Emptying the table makes the check below prove
        // that this case's own run wrote it again.
        Ejecutar("DELETE FROM tbl_app_familias");
        DialogScript script;
        script.expectFile().answerPath(ArchivoMotora);
        script.expectMessage(importacion::Primera).answer(ui::DialogResult::Yes);
        script.expectMessage(importacion::Segunda).answer(ui::DialogResult::Yes);
        // The reason takes the place of the message that the import has finished; a further dialog
        // would not be in the script.
        script.expectMessage(caso.mensaje(archivo));
        Control<QPushButton>(*ventana, "Button3")->click();
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(Filas("SELECT Id, Nombre FROM tbl_app_productos ORDER BY Id"), (QStringList{"1|Viejo", "2|Otro viejo"}));
        EXPECT_EQ(ConsecutivoDeProductos(), 3);
        EXPECT_EQ(Ids("tbl_app_familias"), (QList<qint64>{2}));
        EXPECT_EQ(Filas("SELECT Producto, Marca FROM TblCat_Semejantes"), QStringList{"1|1"});
        EXPECT_TRUE(Control<QWidget>(*ventana, "Panel1")->isEnabled());
    }
}

// The modulus of CodigoGrande as well as the size. 7919 shares no factor with 5000, so the 5,000
// positions give 5,000 different codes: positions 0, 1 and 2 give P-0, P-2919 and P-838. A size
// that is a multiple of 7919 would make every code the same.
constexpr int ProductosGrandes = 5000;

// The codes of the large auto-parts source in its scan order: not the order of their names.
QString CodigoGrande(int posicion) { return QStringLiteral("P-%1").arg((posicion * 7919) % ProductosGrandes); }

// Imports the products of an auto-parts source of 5,000 products kept at argument 3 into the
// installation of arguments 0 (root), 1 (main database) and 2 (its server database).
ZANT_CHILD_MODE(ImportarProductosMotoraGrandes)
{
    // The child is a process of its own and inherits nothing from the fixture, so it sets the
    // root, the server database and the "cnn" connection before anything uses them.
    files::setInstallRoot(arguments.value(0));
    if (testsOnServer())
        useTestServer(arguments.value(2));
    db::openConnection(QStringLiteral("cnn"), db::buildConnectionRule(arguments.value(1), QString()));
    const QString ruta = arguments.value(3);
    legacyimport::TCorridaDeImportacion corrida(legacyimport::TTipoDeFuente::Motora, [ruta](const QString&,
                                                                                          const QString&) {
        auto fuente = std::make_unique<TFuenteEnMemoria>();
        // The path decides the name of the numbering file. It has to be the one the parent passes,
        // or the parent would look for the numbering somewhere else.
        fuente->Ruta(ruta);
        QList<QVariantMap> productos;
        for (int i = 0; i < ProductosGrandes; ++i)
            productos << ProductoMotora(CodigoGrande(i), 1, QStringLiteral("Pesos"), i % 2 == 0);
        TablaPorNombre(*fuente, QStringLiteral("TblCat_Productos"), productos);
        importacion::CompletarConTablasVacias(*fuente, fuenteMotora());
        return fuente;
    });
    // Abrir answers with the reason for a refusal and with an empty text on success. Exit code 2
    // lets the parent tell a refused source from a finished run.
    if (!corrida.Abrir(ruta).isEmpty())
        return 2;
    // Reports the progress to the parent as lines of output, which are what killAfterLines counts
    // to choose the moment of the kill.
    importacion::TProgresoAlPadre progreso;
    corrida.Ejecutar({QStringLiteral("TSProductos")}, QSqlDatabase::database(QStringLiteral("cnn")), progreso,
                     QDateTime::currentDateTime());
    tellParent("fin");
    return 0;
}

// Killed at any moment, the products are the old ones with their counter or all of the source's
// with theirs, the numbering whole or not there; run again, the products get the numbers an
// uninterrupted run gives them.
TEST_F(ImportacionProductosTest, UnaImportacionMotoraInterrumpidaDejaLosProductosViejosOCompletosYSusNumeros)
{
    const QStringList argumentos = {installation().root(), installation().mainDatabase(),
                                    installation().serverDatabase(), ArchivoMotora};
    // The fixed seed repeats the same series of cuts from run to run, and SCOPED_TRACE names the
    // one that failed.
    std::mt19937 azar(71);
    // The products and their fitments are 5,000 rows each, so the range reaches cuts inside either
    // table and a little beyond.
    std::uniform_int_distribution<int> fila(1, 2 * ProductosGrandes + 10);
    const int cortes = testsOnServer() ? 6 : 25;
    // The installation is not reset between cuts. A run that got through the products leaves 5,001
    // in the counter, and the cuts after it start from the complete state, which the checks accept
    // as well.
    for (int corte = 0; corte < cortes; ++corte) {
        QProcess hijo;
        startChild(hijo, "ImportarProductosMotoraGrandes", argumentos);
        const int lineas = fila(azar);
        SCOPED_TRACE(lineas);
        ASSERT_TRUE(killAfterLines(hijo, lineas, 0));
        // Waits for the killed child's session to be gone from the server, so that the counts are
        // not read while its last transaction is still being undone.
        waitForOtherServerSessions();
        const int productos = Valor("SELECT COUNT(*) FROM tbl_app_productos").toInt();
        const int siguiente = ConsecutivoDeProductos();
        // Rows and counter must change together: 2 with 3 is the old state and 5,000 with 5,001
        // the new one. Mixed pairs such as 5,000 with 3 would hand out numbers already taken.
        EXPECT_TRUE((productos == 2 && siguiente == 3) || (productos == ProductosGrandes && siguiente == ProductosGrandes + 1))
            << productos << " productos, consecutivo " << siguiente;
        // Fitments are checked apart from the products, since a kill between the two tables may
        // leave new products with the single old fitment.
        const int semejantes = Valor("SELECT COUNT(*) FROM TblCat_Semejantes").toInt();
        EXPECT_TRUE(semejantes == 1 || semejantes == ProductosGrandes) << semejantes;
        QFile numeracion(Numeracion());
        // The file may not exist after an early kill. If it does, it needs one line per product
        // and a final line end; a shorter file would number the remaining codes differently next
        // time.
        if (numeracion.open(QIODevice::ReadOnly)) {
            const QByteArray contenido = numeracion.readAll();
            EXPECT_EQ(contenido.count('\n'), ProductosGrandes);
            EXPECT_TRUE(contenido.endsWith('\n'));
        }
        if (!testsOnServer()) {
            EXPECT_EQ(Valor("PRAGMA integrity_check").toString(), "ok");
        }
    }
    QProcess hijo;
    startChild(hijo, "ImportarProductosMotoraGrandes", argumentos);
    ASSERT_TRUE(hijo.waitForFinished(300000));
    EXPECT_EQ(hijo.exitCode(), 0);
    // Id i + 1 belongs to the code at scan position i, so the list starts "1|P-0", "2|P-2919",
    // "3|P-838". It is what a first, uninterrupted import would give.
    QStringList esperados;
    for (int i = 0; i < ProductosGrandes; ++i)
        esperados << QStringLiteral("%1|%2").arg(i + 1).arg(CodigoGrande(i));
    EXPECT_EQ(Filas("SELECT Id, CodigoParte FROM tbl_app_productos ORDER BY Id"), esperados);
    EXPECT_EQ(ConsecutivoDeProductos(), ProductosGrandes + 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TblCat_Semejantes").toInt(), ProductosGrandes);
}

} // namespace importacion_productos_test
} // namespace zant::test
