/*
 * Drives the import screen as a user would and checks the resulting tables, for products on one
 * tab and customers on the other. Each test writes a small workbook, opens it through a scripted
 * file dialog, maps columns to the screen's lists, accepts in one of the modes and compares rows
 * as text. Dialog answers must be queued before the click that raises the dialogs, because the
 * click returns only after they are answered. The tests cover the replace, update and add modes,
 * the undoing of failed imports, unreadable files, the remembered mapping and the colours of each
 * mode.
 */
#include "AjustesFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/report/ReportOutput.h"
#include "settings/importacion/Importar.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace zant::test {
namespace importacion_test {

using Renglones = QList<QVariantList>;

const QString Si = QStringLiteral("Si");

class ImportacionTest : public AjustesFixture
{
protected:
    // A skip in the base SetUp returns only from that function, so it is checked again here;
    // pantalla then stays null, which TearDown's reset accepts.
    void SetUp() override
    {
        AjustesFixture::SetUp();
        if (IsSkipped()) return;
        pantalla = std::make_unique<TFrmImportar>();
        pantalla->resize(1366, 768);
        // Qt reports a child of a hidden window as not visible, so the checks on isVisible() need
        // the screen shown.
        pantalla->show();
    }
    void TearDown() override
    {
        // The screen goes before the fixture's own tear-down; left to the member's destructor, it
        // would outlive it.
        pantalla.reset();
        AjustesFixture::TearDown();
    }

    QString Libro(const Renglones& renglones, const QString& nombre = QStringLiteral("catalogo.xls"))
    {
        const QString ruta = installation().root() + nombre;
        report::writeXlsSheets({{QStringLiteral("Hoja1"), renglones}}, ruta);
        return ruta;
    }

    // Opens the workbook on the tab (buscar: its "Buscar..." button).
    void Abrir(const char* buscar, const QString& ruta)
    {
        // The path is queued first because click() runs the button's handler, dialog included,
        // before it returns.
        script.expectFile().answerPath(ruta);
        Control<QPushButton>(*pantalla, buscar)->click();
    }

    void Mapear(const char* lista, const QString& columna)
    {
        // An unknown column gives index -1, which empties the list, and the assertion then names
        // the list. It ends only this helper: the test goes on with a fatal failure recorded.
        QComboBox* caja = Control<QComboBox>(*pantalla, lista);
        caja->setCurrentIndex(caja->findText(columna));
        ASSERT_EQ(caja->currentText(), columna) << lista;
    }

    // "Aceptar" of the tab in `modo`, both questions answered Yes, then the box expected.
    void Aceptar(const char* aceptar, const char* modo, const QString& mensaje, int preguntas = 2)
    {
        // The mode is set before the click because "Aceptar" acts on it. Zero pending answers at
        // the end prove that both questions and the closing box did appear; an import that stopped
        // early would leave some in the queue.
        Control<QRadioButton>(*pantalla, modo)->setChecked(true);
        for (int i = 0; i < preguntas; ++i) script.expectMessage().answer(ui::DialogResult::Yes);
        script.expectMessage(mensaje);
        Control<QPushButton>(*pantalla, aceptar)->click();
        EXPECT_EQ(script.pending(), 0);
    }

    // Each row becomes its fields joined with "|". NULL and an empty string both turn into empty
    // text, so queries that must tell NULL apart use COALESCE. Row order is only as firm as the
    // query's ORDER BY.
    QStringList Filas(const QString& sql)
    {
        QStringList filas;
        QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), sql);
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i) campos << q.value(i).toString();
            filas << campos.join(u'|');
        }
        return filas;
    }

    DialogScript script;
    std::unique_ptr<TFrmImportar> pantalla;
};

// Each row carries a case of its own: barcodes stored as numbers that must come out as plain
// digits, a lower-case "u" for the type, a row with no name, and a blank cost and supplier.
Renglones CatalogoDelAzucar()
{
    return {{"Codigo", "Nombre", "Precio", "Costo", "Familia", "Proveedor", "Gravable", "Tipo"},
            {7501000000017.0, "AZUCAR 1KG", 25.5, 20, "Abarrotes", "Dulces SA", "Si", "U"},
            {7501000000024.0, "CAFE 250G", 48, 30, "Abarrotes", "Dulces SA", "No", "u"},
            {7501000000099.0, QVariant(), 10, 5, "Otros", "Otro SA", "Si", "U"},
            {7501000000031.0, "JABON", 12, QVariant(), "Limpieza", QVariant(), "Si", "I"}};
}


TEST_F(ImportacionTest, BorrarTodoCargaElCatalogoConSusFamiliasYProveedores)
{
    // The old product and family must disappear, and the new Ids must start at 1 instead of
    // following 40 and 9.
    Ejecutar(QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre) VALUES (40, 'VIEJO')"));
    Ejecutar(QStringLiteral("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (9, 'Vieja')"));
    Abrir("AcBuscar", Libro(CatalogoDelAzucar()));
    Mapear("txtcodigobarras", "Codigo");
    Mapear("TxtProducto", "Nombre");
    Mapear("txtprecio", "Precio");
    Mapear("TxtCosto", "Costo");
    Mapear("txtfamilia", "Familia");
    Mapear("txtproveedor", "Proveedor");
    Mapear("TxtGravable", "Gravable");
    Mapear("TxtTipo", "Tipo");
    // Three of the four rows are added, as the one without a name is skipped.
    Aceptar("AcAceptar", "RbBorrar", QStringLiteral("Proceso Terminado Exitósamente! Se agregaron 3 Registros."));

    EXPECT_EQ(Filas(QStringLiteral("SELECT Id, CodigoDeBarras, Nombre, Precio1, Costo, Familia, Proveedor, Grabable, TipoProducto, "
                                   "Minimo, Maximo, UnidadSAT, Existencia, Fraccional, Unidad FROM tbl_app_productos ORDER BY Id")),
              (QStringList{"1|7501000000017|AZUCAR 1KG|25.5|20|1|1|1|1|5|10|H87|0|0|1",
                           "2|7501000000024|CAFE 250G|48|30|1|1|0|1|5|10|H87|0|0|1",
                           "3|7501000000031|JABON|12|0|2|0|1|4|5|10|H87|0|0|1"}));
    // "Otros" is missing because its only product was skipped: a row that is not imported must not
    // create its family, nor its supplier below. JABON has no supplier and keeps 0 in that field.
    EXPECT_EQ(Filas(QStringLiteral("SELECT Id, Nombre, Porcentaje FROM tbl_app_familias ORDER BY Id")),
              (QStringList{"1|Abarrotes|50", "2|Limpieza|50"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT Id, Nombre FROM tbl_app_proveedores ORDER BY Id")), (QStringList{"1|Dulces SA"}));
    // Each counter holds the next Id: 4 after three products, 3 after two families, 2 after one
    // supplier.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Productos FROM tbl_app_consecutivos")).toInt(), 4);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 1")).toInt(), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 2")).toInt(), 2);
}

TEST_F(ImportacionTest, ActualizarPorCodigoCambiaSoloLoMapeadoYCompara)
{
    // Cost, minimum, maximum, unit and tax flag differ from what a new product gets, so an update
    // that reset unmapped fields would show.
    Ejecutar(QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, CodigoDeBarras, Costo, Minimo, Maximo, UnidadSAT, Grabable, Precio1) "
                            "VALUES (7, 'AZUCAR', '7501000000017', 18, 2, 40, 'KGM', 1, 20)"));
    Ejecutar(QStringLiteral("UPDATE tbl_app_consecutivos SET Productos = 8"));
    Abrir("AcBuscar", Libro({{"Nombre", "Precio", "Codigo"},
                            {"AZUCAR ESTANDAR", 26, "7501000000017"},
                            {"OTRO", 5, "75%"}}));
    Mapear("TxtProducto", "Nombre");
    Mapear("txtprecio", "Precio");
    Mapear("txtcodigobarras", "Codigo");
    // The message counts only added products: the updated one is left out, hence 1. Product 7 goes
    // from price 20 to 26 but keeps the name AZUCAR, although the sheet says AZUCAR ESTANDAR. OTRO
    // is new and gets the defaults 5, 10 and H87.
    Aceptar("AcAceptar", "RbActualizar", QStringLiteral("Proceso Terminado Exitósamente! Se agregaron 1 Registros."));

    // "75%" is a barcode of its own, not a pattern matching product 7.
    EXPECT_EQ(Filas(QStringLiteral("SELECT Id, Nombre, Precio1, Costo, Minimo, Maximo, UnidadSAT, Grabable, CodigoDeBarras "
                                   "FROM tbl_app_productos ORDER BY Id")),
              (QStringList{"7|AZUCAR|26|18|2|40|KGM|1|7501000000017", "9|OTRO|5|0|5|10|H87|0|75%"}));
    // The added product took Id 9, so the next one is 10.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Productos FROM tbl_app_consecutivos")).toInt(), 10);
}

// In each mode a failure on a later line must also undo the lines before it, along with the
// families, suppliers and counters they touched.
TEST_F(ImportacionTest, UnRenglonQueFallaNoDejaNadaEnNingunModo)
{
    Ejecutar(QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, CodigoDeBarras, Precio1) VALUES (7, 'AZUCAR', '111', 20)"));
    Ejecutar(QStringLiteral("UPDATE tbl_app_consecutivos SET Productos = 8"));
    const QStringList antes = Filas(QStringLiteral("SELECT * FROM tbl_app_productos"));
    // Compares whole rows with the snapshot and also the side tables, since a family or counter
    // left behind would not show in the products.
    const auto comoEstaba = [&](const char* caso) {
        EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM tbl_app_productos")), antes) << caso;
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_familias")).toInt(), 0) << caso;
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_proveedores")).toInt(), 0) << caso;
        EXPECT_EQ(Valor(QStringLiteral("SELECT Productos FROM tbl_app_consecutivos")).toInt(), 8) << caso;
        EXPECT_EQ(Valor(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 1")).toInt(), 1) << caso;
    };
    const QString linea = QString::fromUtf8("Proceso interrumpido por error provocado en linea: ");
    for (const char* modo : {"RbActualizar", "RbBorrar", "RbAgregar"}) {
        Abrir("AcBuscar", Libro({{"Nombre", "Precio", "Codigo", "Familia"}, {"UNO", 1, "222", "Nueva"}, {"DOS", "abc", "333", "Nueva"}}));
        Mapear("TxtProducto", "Nombre");
        Mapear("txtprecio", "Precio");
        Mapear("txtcodigobarras", "Codigo");
        Mapear("txtfamilia", "Familia");
        Aceptar("AcAceptar", modo, linea + u'3');
        comoEstaba(modo);

        // A row the database refuses: the Ids of lines 2 and 4 are one.
        Abrir("AcBuscar", Libro({{"Id", "Nombre", "Precio", "Codigo"}, {50, "UNO", 1, "222"}, {51, "DOS", 2, "333"}, {50, "TRES", 3, "444"}}));
        // The delete-all mode hides this list, yet its import still uses the mapped Id, which is
        // why the repeated 50 fails there.
        Mapear("TxtId", "Id");
        Mapear("TxtProducto", "Nombre");
        Mapear("txtprecio", "Precio");
        Mapear("txtcodigobarras", "Codigo");
        // The add mode opens and maps this sheet but does not import it.
        if (QByteArray(modo) != "RbAgregar") {
            Aceptar("AcAceptar", modo, QByteArray(modo) == "RbActualizar" ? QStringLiteral("Proceso Terminado Exitósamente! Se agregaron 2 Registros.")
                                                                           : linea + u'4');
            if (QByteArray(modo) == "RbActualizar") {
                // Line 4 found line 2's product and changed it.
                EXPECT_EQ(Filas(QStringLiteral("SELECT Nombre, Precio1 FROM tbl_app_productos WHERE Id = 50")), QStringList{"UNO|3"});
                // This update succeeded and was kept, so products 50 and 51 and the counter are
                // put back by hand before the state is compared.
                Ejecutar(QStringLiteral("DELETE FROM tbl_app_productos WHERE Id IN (50, 51)"));
                Ejecutar(QStringLiteral("UPDATE tbl_app_consecutivos SET Productos = 8"));
            }
            comoEstaba(modo);
        }

        // "Precio 1" unmapped; a sheet with no row to import.
        Control<QPushButton>(*pantalla, "BitBtn8")->click();
        // With the mapping emptied, the screen refuses with a single box and asks neither
        // question.
        Control<QRadioButton>(*pantalla, modo)->setChecked(true);
        script.expectMessage(QStringLiteral("Por favor captura los nombres de las columnas obligatorias"));
        Control<QPushButton>(*pantalla, "AcAceptar")->click();
        // The only data row has no name, so nothing is left to import. That is noticed after both
        // questions are answered.
        Abrir("AcBuscar", Libro({{"Nombre", "Precio", "Codigo"}, {QVariant(), 4, "555"}}));
        Mapear("TxtProducto", "Nombre");
        Mapear("txtprecio", "Precio");
        Mapear("txtcodigobarras", "Codigo");
        Aceptar("AcAceptar", modo,
                QStringLiteral("La hoja seleccionada no tiene registros para importar, por favor revisa el archivo, gracias!"));
        // In the delete-all mode this matters most: an empty sheet must not wipe the products
        // already there.
        comoEstaba(modo);
    }
}

// Three damaged copies of a valid workbook's place are tried on the customers tab: one cut at 900
// bytes, one of 2048 equal bytes, and one with a record altered.
TEST_F(ImportacionTest, UnArchivoQueNoEsUnLibroSeRechazaConSuRuta)
{
    const QString bueno = Libro({{"Nombre"}, {"UNO"}});
    QFile archivo(bueno);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray libro = archivo.readAll();
    QByteArray protegido = libro;
    // The replacement has the same six bytes in length, so everything after it keeps its offset.
    protegido.replace(protegido.indexOf(QByteArray::fromHex("42000200b004")), 6, QByteArray::fromHex("2f0002000000"));
    const QList<std::pair<QString, QByteArray>> casos{
        {QStringLiteral("truncado.xls"), libro.left(900)},
        {QStringLiteral("azar.xls"), QByteArray(2048, '\x5a')},
        {QStringLiteral("protegido.xls"), protegido}};
    for (const auto& [nombre, contenido] : casos) {
        const QString ruta = installation().root() + nombre;
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        // Closing flushes the bytes to disk before the screen opens the file.
        f.close();
        script.expectFile().answerPath(ruta);
        // Two boxes follow in this order: first the one with the full path, then one whose text is
        // not checked.
        script.expectMessage(QStringLiteral("No se puede abrir el archivo %1 por favor revisa que este en el formato correcto. Gracias!").arg(ruta));
        script.expectMessage(); // the error itself
        Control<QPushButton>(*pantalla, "AcBuscarClientes")->click();
        EXPECT_EQ(script.pending(), 0) << nombre.toStdString();
        // A rejected file must leave no sheets to choose from.
        EXPECT_EQ(Control<QComboBox>(*pantalla, "LstHojas2")->count(), 0);
    }
}

TEST_F(ImportacionTest, ElMapeoSeRecuerdaPorNombreDeColumna)
{
    Abrir("AcBuscar", Libro({{"Nombre", "Precio", "Codigo"}, {"UNO", 1, "222"}}));
    Mapear("TxtProducto", "Nombre");
    Mapear("txtprecio", "Precio");
    // Answering No stops the import at the first question, but the mapping has been stored by
    // then.
    script.expectMessage().answer(ui::DialogResult::No);
    Control<QPushButton>(*pantalla, "AcAceptar")->click();
    // In SQL, NULL joined to text gives NULL, so the closing "|" shows that the unmapped barcode
    // was saved as an empty string.
    EXPECT_EQ(Valor(QStringLiteral("SELECT NombreProducto || '|' || Precio1 || '|' || CodigoBarras FROM Tbl_Hist_ImportacionExcel")).toString(),
              "Nombre|Precio|");

    // A new screen: "Aceptar" with no sheet keeps the mapping; a sheet with "Precio" renamed
    // leaves that field unmapped.
    pantalla = std::make_unique<TFrmImportar>();
    // The new screen was built before the old one was destroyed, so whatever it remembers was
    // stored at "Aceptar" and not on closing.
    script.expectMessage(QStringLiteral("Por favor captura los nombres de las columnas obligatorias"));
    Control<QPushButton>(*pantalla, "AcAceptar")->click();
    Abrir("AcBuscar", Libro({{"Nombre", "precio", "Codigo"}, {"UNO", 1, "222"}}));
    EXPECT_EQ(Control<QComboBox>(*pantalla, "TxtProducto")->currentText(), "Nombre");
    // "precio" and the remembered "Precio" differ only in case, and that is enough not to match.
    EXPECT_EQ(Control<QComboBox>(*pantalla, "txtprecio")->currentText(), "");
    // The list holds as many entries as the sheet has columns, even for a field that had no
    // mapping to recall.
    EXPECT_EQ(Control<QComboBox>(*pantalla, "txtcodigobarras")->count(), 3);
}

// Customers are looked up by Id: those found are changed, the others are added under new Ids, and
// the discounts, sellers and category they need are created.
TEST_F(ImportacionTest, ClientesPorIdCambianOSeAgreganConSusCatalogos)
{
    Ejecutar(QStringLiteral("INSERT INTO Tbl_App_CategoriasClientes (Id, Nombre) VALUES (4, 'Mayoristas')"));
    Ejecutar(QStringLiteral("INSERT INTO tbl_app_clientes (Id, Nombre, Categoria, Descuento, TipoDePagoPlazos, Credito) "
                            "VALUES (3, 'ANA', 4, 2, 'Mensual', 1), (20, 'LUIS', 4, 0, NULL, 0)"));
    // All three counters start at 7, so the first discount, seller and category created each get
    // Id 7, clear of the existing category 4.
    Ejecutar(QStringLiteral("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 7 WHERE Id IN (4, 5, 6)"));
    // The rows hold, in turn, a customer to change, an Id of "0", no Id, an Id that does not
    // exist, and no name.
    Abrir("AcBuscarClientes", Libro({{"Id", "Nombre", "Descuento", "Plazos", "Credito", "Vendedor"},
                                     {3, " ANA MARIA ", 10, "Q", "si", "pedro"},
                                     {"0", "BETO", 10, "X", "Si", "Pedro"},
                                     {QVariant(), "CARLA", 0, "S", "No", QVariant()},
                                     {99, "DIANA", -5, QVariant(), QVariant(), "Pedro"},
                                     {5, QVariant(), 10, "M", "Si", "Juan"}},
                                    QStringLiteral("clientes.xls")));
    Mapear("TxtCId", "Id");
    Mapear("TxtCNombre", "Nombre");
    Mapear("TxtCDescuento", "Descuento");
    Mapear("TxtCTipoPagoPlazos", "Plazos");
    Mapear("TxtCCredito", "Credito");
    Mapear("TxtCVendedor", "Vendedor");
    Aceptar("AcAceptarClientes", "RbCActualizar", QStringLiteral("Proceso de importación de clientes Terminado Exitósamente!"));

    // ANA's name loses its outer spaces and her category 4 stays. "Q" becomes Quincenal, "S"
    // Semanal, and the unknown "X" NULL. Only "Si" exactly grants credit: "si" turns ANA's 1 into
    // 0. DIANA's 99 is not kept; she follows as 23 after 21 and 22. LUIS is not in the sheet and
    // stays as he was.
    EXPECT_EQ(Filas(QStringLiteral("SELECT Id, Nombre, Categoria, Descuento, COALESCE(TipoDePagoPlazos, '-'), Credito, Vendedor "
                                   "FROM tbl_app_clientes ORDER BY Id")),
              (QStringList{"3|ANA MARIA|4|7|Quincenal|0|7", "20|LUIS|4|0|-|0|0", "21|BETO|7|7|-|1|7", "22|CARLA|7|0|Semanal|0|0",
                           "23|DIANA|7|0|-|0|7"}));
    // Descuento holds the Id of a discount, not the percentage: both tens share row 7, while 0 and
    // -5 create none and store 0.
    EXPECT_EQ(Filas(QStringLiteral("SELECT Id, Nombre, Descuento FROM tbl_app_descuentos ORDER BY Id")),
              (QStringList{"7|Agregado automático al importar clientes|10"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT Id, Nombre FROM Tbl_App_CategoriasClientes ORDER BY Id")), (QStringList{"4|Mayoristas", "7|General"}));
    // "pedro" and "Pedro" are one seller, spelled as first met. Juan is absent because his row has
    // no name.
    EXPECT_EQ(Filas(QStringLiteral("SELECT Id, Nombre FROM tbl_app_vendedores ORDER BY Id")), (QStringList{"7|pedro"}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Clientes FROM tbl_app_consecutivos")).toInt(), 24);
}

TEST_F(ImportacionTest, ClientesConUnDescuentoEnBlancoNoDejanNada)
{
    Ejecutar(QStringLiteral("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (3, 'ANA')"));
    const QStringList antes = Filas(QStringLiteral("SELECT * FROM tbl_app_clientes"));
    for (const char* modo : {"RbCActualizar", "RbCBorrar", "RbCAgregar"}) {
        Abrir("AcBuscarClientes", Libro({{"Id", "Nombre", "Descuento", "Limite"}, {3, "ANA", 10, 100}, {4, "BETO", QVariant(), 5}}));
        Mapear("TxtCId", "Id");
        Mapear("TxtCNombre", "Nombre");
        Mapear("TxtCDescuento", "Descuento");
        Aceptar("AcAceptarClientes", modo, QStringLiteral("Proceso interrumpido por error provocado en linea: 3"));
        Abrir("AcBuscarClientes", Libro({{"Id", "Nombre", "Limite"}, {3, "ANA", "abc"}}));
        Mapear("TxtCLimiteCredito", "Limite");
        Aceptar("AcAceptarClientes", modo, QStringLiteral("Proceso interrumpido por error provocado en linea: 2"));
        EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM tbl_app_clientes")), antes) << modo;
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_descuentos")).toInt(), 0) << modo;
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_CategoriasClientes")).toInt(), 0) << modo;
    }
    // Once the mapping is emptied, the update mode stops at once for lack of the Id column, before
    // any question.
    Control<QPushButton>(*pantalla, "BitBtn28")->click();
    Control<QRadioButton>(*pantalla, "RbCActualizar")->setChecked(true);
    script.expectMessage(QStringLiteral("Para la actualización de clientes, es indispensable el Id del cliente, por favor verífica los datos "
                                        "seleccionados, gracias!"));
    Control<QPushButton>(*pantalla, "AcAceptarClientes")->click();
}

// Replacing all customers also replaces their categories: Mayoristas goes, and the new customers
// share a General with Id 1.
TEST_F(ImportacionTest, BorrarTodosLosClientesDejaSoloLaCategoriaGeneral)
{
    Ejecutar(QStringLiteral("INSERT INTO Tbl_App_CategoriasClientes (Id, Nombre) VALUES (4, 'Mayoristas')"));
    Ejecutar(QStringLiteral("INSERT INTO tbl_app_clientes (Id, Nombre, Categoria) VALUES (3, 'ANA', 4)"));
    Abrir("AcBuscarClientes", Libro({{"Nombre", "Dias", "Precio"}, {"BETO", 15, QVariant()}, {"CARLA", QVariant(), 2}}));
    Mapear("TxtCNombre", "Nombre");
    Mapear("TxtCDiasCredito", "Dias");
    Mapear("TxtCPrecio", "Precio");
    Aceptar("AcAceptarClientes", "RbCBorrar", QStringLiteral("Proceso de importación de clientes Terminado Exitósamente!"));
    // With no Id column the numbering starts at 1. The -1 stands for NULL, showing that blank days
    // and prices are accepted and stay NULL instead of becoming 0.
    EXPECT_EQ(Filas(QStringLiteral("SELECT Id, Nombre, Categoria, COALESCE(DiasCredito, -1), COALESCE(Precio, -1) FROM tbl_app_clientes ORDER BY Id")),
              (QStringList{"1|BETO|1|15|-1", "2|CARLA|1|-1|2"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT Id, Nombre FROM Tbl_App_CategoriasClientes")), (QStringList{"1|General"}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Clientes FROM tbl_app_consecutivos")).toInt(), 3);
}


// Checks how each mode marks its required fields, on both tabs, by reading the style sheets. The
// order of the modes matters, as the update mode keeps the barcode colour set by the one before
// it.
TEST_F(ImportacionTest, LosModosPintanSusListasYEtiquetas)
{
    const auto estilo = [this](const char* nombre) { return Control<QWidget>(*pantalla, nombre)->styleSheet(); };
    EXPECT_TRUE(estilo("TxtProducto").contains("255, 151, 151"));
    for (const char* obligatoria : {"LblTxtProducto", "Lbltxtprecio", "Lbltxtcodigobarras"})
        EXPECT_TRUE(estilo(obligatoria).contains("red")) << obligatoria;
    EXPECT_FALSE(estilo("LblTxtMarca").contains("red"));
    EXPECT_TRUE(Control<QComboBox>(*pantalla, "TxtId")->isVisible());
    Control<QRadioButton>(*pantalla, "RbBorrar")->setChecked(true);
    // In the delete-all mode the barcode list changes to another colour and the Id list is hidden.
    EXPECT_TRUE(estilo("txtcodigobarras").contains("255, 255, 187"));
    EXPECT_FALSE(Control<QComboBox>(*pantalla, "TxtId")->isVisible());
    // The add mode restores the required colour first, so the update check below starts from it
    // and not from the delete-all colour.
    Control<QRadioButton>(*pantalla, "RbAgregar")->setChecked(true);
    EXPECT_TRUE(estilo("txtcodigobarras").contains("255, 151, 151"));
    Control<QRadioButton>(*pantalla, "RbActualizar")->setChecked(true);
    EXPECT_TRUE(estilo("txtcodigobarras").contains("255, 151, 151")); // update leaves it as it was
    EXPECT_TRUE(Control<QComboBox>(*pantalla, "TxtId")->isVisible());

    Control<QTabWidget>(*pantalla, "PageControl1")->setCurrentIndex(1);
    EXPECT_TRUE(estilo("LblTxtCNombre").contains("red"));
    EXPECT_TRUE(estilo("LblTxtCId").contains("red"));
    // Among customers, too, the delete-all mode does not require the Id: its label loses the red
    // and regains it in the update mode.
    Control<QRadioButton>(*pantalla, "RbCBorrar")->setChecked(true);
    EXPECT_FALSE(estilo("LblTxtCId").contains("red"));
    Control<QRadioButton>(*pantalla, "RbCActualizar")->setChecked(true);
    EXPECT_TRUE(estilo("LblTxtCId").contains("red"));
}

} // namespace importacion_test
} // namespace zant::test
