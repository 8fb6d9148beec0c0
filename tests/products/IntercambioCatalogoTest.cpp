/*
 * Tests the text format in which a product catalogue travels between branches, from single lines
 * up to a full round trip. The first tests call the tag stripper and the record reader on literal
 * text, without a database. IntercambioCatalogoTest exports to a local FTP server, changes the
 * database so that it stands for another branch, and imports the same files back.
 * AplicacionCatalogoTest leaves the server out: text goes through LeerCatalogo, which refuses bad
 * values, and the result goes to AplicarCatalogo, which writes it. Expected dialogs are queued
 * before the call that shows them, and the results are then read back with SQL.
 */
#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "core/EsperaSubiendoDatos.h"
#include "platform/db/Query.h"
#include "platform/files/InstallRoot.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Refusal.h"
#include "products/intercambio/ActualizacionCatalogo.h"
#include "products/intercambio/ArchivoCatalogo.h"
#include "products/intercambio/IntercambioCatalogo.h"
#include "support/DialogScript.h"
#include "support/ServidorFtp.h"

#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

using namespace zant;
using namespace zant::products;

namespace {

// A file that can't be opened gives an empty array, the same as an empty file, so a missing upload
// shows up as a failed text comparison in the test that reads it.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ArchivoCatalogoTest, StripTagsQuitaParesYDejaLoQueNoCierra)
{
    // Stripping works from left to right, and each "<" is paired with the next ">", whatever lies
    // between. In "<a>x<b>y</b>" three pairs go and "xy" stays. A ">" alone is plain text, and
    // blanks and tabs at both ends are trimmed.
    const struct { const char* entrada; const char* salida; } casos[] = {
        {"\t<Nombre>Café</Nombre>", "Café"},
        {"<a>x<b>y</b>", "xy"},
        {"a < b", "a < b"},        // a "<" without ">" after it stops the stripping
        {"<Nombre>A<B</Nombre>", "A"}, // the "<" takes everything up to the next ">"
        {"  sin etiquetas \t", "sin etiquetas"},
        {"a>b", "a>b"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(StripTags(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.salida)) << c.entrada;
}

// Lines from outside may be long and full of tags: the result is the same whatever their size
// (also run under the sanitizers).
TEST(ArchivoCatalogoTest, StripTagsDeUnaLineaLargaDejaSuTexto)
{
    // The first entry is 8 characters repeated 262144 times, 2097152 in all, and keeps one "a"
    // from each repeat. The second removes 100000 closed tags before it meets an open one, which
    // must stay. The third has a single "<" that is searched for its ">" through 1048576
    // characters and is kept with all of them.
    const struct { const char* nombre; QString entrada; QString salida; } casos[] = {
        {"2 MB de etiquetas", QStringLiteral("<b>a</b>").repeated(262144), QString(262144, u'a')},
        {"etiquetas sin cierre al final", QStringLiteral("<i>x").repeated(100000) + QStringLiteral("<sin"),
         QString(100000, u'x') + QStringLiteral("<sin")},
        {"un < sin > en 1 MB", QStringLiteral("<").repeated(1) + QString(1048576, u'z'), QStringLiteral("<") + QString(1048576, u'z')},
    };
    for (const auto& c : casos)
        EXPECT_EQ(StripTags(c.entrada), c.salida) << c.nombre;
}

TEST(ArchivoCatalogoTest, UnaLineaFijaSoloElCampoConQueEmpieza)
{
    // The defaults also serve as the list of known fields: a tag such as Otro that isn't among
    // them is dropped, and a field the record never sets keeps the value given here.
    const TRegistroDeArchivo predeterminados{{"Nombre", ""}, {"Descripcion", ""}, {"Costo", "0"}};
    // The lines cover what the reader must pass over: text before the first record, the second
    // line of a value, a tag that doesn't open its line, an unknown field and blank lines.
    const QStringList lineas{
        "basura antes", "\t<registro>", "\t<Nombre>A<B > C</Nombre>", "\t<Descripcion>primera",
        "segunda</Descripcion>", "\tx <Costo>5</Costo>", "\t<Otro>1</Otro>", "", "\t</registro>", "",
        "\t<registro>", "\t<Costo>2.5</Costo>", "\t</registro>"};
    const QList<TRegistroDeArchivo> r = LeerRegistros(lineas, predeterminados);
    ASSERT_EQ(r.size(), 2);
    // Only the field's own opening and closing tags are removed. StripTags on the same line would
    // also take "<B >" and leave "A C".
    EXPECT_EQ(r[0]["Nombre"], "A<B > C");
    // "segunda</Descripcion>" doesn't start with a field's tag, so a value that spans lines keeps
    // just its first one.
    EXPECT_EQ(r[0]["Descripcion"], "primera");
    EXPECT_EQ(r[0]["Costo"], "0"); // the tag is inside the line, not at its start
    EXPECT_FALSE(r[0].contains("Otro"));
    // Every record starts again from the defaults; the name read in the first one must not carry
    // over.
    EXPECT_EQ(r[1]["Nombre"], "");
    EXPECT_EQ(r[1]["Costo"], "2.5");
}

// Fixture for the whole trip: a running FTP server, session credentials that point to it, scripted
// dialogs and the waiting window. Both directions run against the same database, so a test changes
// the rows between export and import to play the second branch.
class IntercambioCatalogoTest : public test::ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before anything is built on top of it.
        if (IsSkipped() || HasFatalFailure())
            return;
        files::setInstallRoot(carpeta.path());
        QString porque;
        ASSERT_TRUE(servidor.Iniciar(porque)) << porque.toStdString();
        // The port is known only once the server has started, which is why the host is put
        // together after the assertion on Iniciar.
        sesion.FtpHost = QString("127.0.0.1:%1").arg(servidor.Puerto());
        sesion.FtpUsuario = servidor.Usuario();
        sesion.FtpPassword = servidor.Password();
        sesion.NombreUsuario = "Cajero Uno";
        ventana = std::make_unique<TFrmEsperaSubiendoDatos>();
        // The global only borrows the window; ventana owns it and must outlive every export or
        // import of the test.
        FrmEsperaSubiendoDatos = ventana.get();
    }
    // GoogleTest calls this even when SetUp stopped early, so ventana may still be null here;
    // resetting a null unique_ptr does nothing.
    void TearDown() override
    {
        ventana.reset();
        files::setInstallRoot({});
        ProductosFixture::TearDown();
    }

    void Exportar() { ExportarCatalogo(); }
    void Actualizar() { ActualizarCatalogo(); }

    QString Remoto(const char* nombre) const { return servidor.Catalogo() + "/" + nombre; }
    // The files on the server are in Windows-1252, so they are decoded before being compared with
    // literals that hold accents.
    QString TextoRemoto(const char* nombre) const { return text::decodeCp1252(leer(Remoto(nombre))); }
    // Used for any integer read as a single value, such as a family's Id, and not just for counts.
    int Filas(const QString& sql) { return ValorPrincipal(sql).toInt(); }

    test::ServidorFtp servidor;
    test::DialogScript dialogos;
    std::unique_ptr<TFrmEsperaSubiendoDatos> ventana;
};

// Export, change of branch and import in one test. Product 10 exists on both sides and must be
// updated; product 11 is deleted in between and must be inserted again.
TEST_F(IntercambioCatalogoTest, ElCatalogoVaPorElServidorYVuelveComoLaOtraSucursalLoEspera)
{
    EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre, Porcentaje, PorcentajeMonedero, MostrarVenGra) "
                "VALUES (3, 'Abarrotes', 25, 1.5, 1)");
    EnPrincipal("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (4, 'La Costeña')");
    // The values are chosen to strain the format: a ">" in the name, a line break in the
    // description, decimals, and a minimum, maximum and stock that differ from those the other
    // branch will have.
    Producto(10, {{"Nombre", "Café > molido"}, {"Descripcion", "Bolsa\nde 1 kg"}, {"Costo", 12.5},
                  {"Precio1", 20}, {"Familia", 3}, {"Proveedor", 4}, {"Minimo", 2}, {"Maximo", 9},
                  {"Existencia", 7}, {"Fraccional", 1}, {"CodigoDeBarras", "7501"}});
    Producto(11, {{"Nombre", "Tornillo 1<2"}, {"Familia", 0}, {"Proveedor", 0}});
    EnPrincipal("INSERT INTO tbl_app_componentes (Id, Producto, Componente, Cantidad) VALUES (1, 10, 11, 2.5)");

    // The message is queued before the export because the dialog is answered during the call;
    // pending() at 0 afterwards proves that it was shown.
    dialogos.expectMessage("¡Transmisión de Catálogo de Productos Exitoso!");
    Exportar();
    EXPECT_EQ(dialogos.pending(), 0);

    // Line ends are reduced to "\n" so that the expected blocks can be written plainly.
    const QString productos = TextoRemoto("productos.zantxml").replace("\r\n", "\n");
    EXPECT_TRUE(productos.startsWith("\t<registro>\n\t<Id>10</Id>\n\t<Nombre>Café > molido</Nombre>\n"
                                     "\t<Descripcion>Bolsa\nde 1 kg</Descripcion>\n\t<Costo>12.5</Costo>\n"
                                     "\t<Precio1>20</Precio1>\n"))
        << productos.left(300).toStdString();
    // The product's 1 is written as True, while the family's flag below keeps its 1: the two
    // fields have different forms in the file.
    EXPECT_TRUE(productos.contains("\t<Fraccional>True</Fraccional>\n"));
    // The family and the supplier travel by name, with the family's percentages beside them, since
    // their Ids may differ in the other branch.
    EXPECT_TRUE(productos.contains("\t<NomFamilia>Abarrotes</NomFamilia>\n\t<NomProveedor>La Costeña</NomProveedor>\n"
                                   "\t<PorFamilia>25</PorFamilia>\n\t<PorMFamilia>1.5</PorMFamilia>\n"
                                   "\t<MosVenGraFamilia>1</MosVenGraFamilia>\n\n\t</registro>\n\n"));
    // The product without family nor supplier has no name lines.
    const QString segundo = productos.mid(productos.indexOf("<Id>11</Id>"));
    EXPECT_FALSE(segundo.contains("<NomFamilia>"));
    EXPECT_FALSE(segundo.contains("<NomProveedor>"));
    EXPECT_TRUE(TextoRemoto("productoscomp.zantxml").contains("<Cantidad>2.5</Cantidad>"));
    // The ".subiendo" name may exist only while the upload lasts; after a good export the file
    // must be there under its final name alone.
    EXPECT_FALSE(QFile::exists(Remoto("productos.zantxml.subiendo")));

    // The other branch: the same product Ids with its own minimum, maximum and stock.
    EnPrincipal("DELETE FROM tbl_app_componentes");
    EnPrincipal("DELETE FROM tbl_app_familias");
    EnPrincipal("DELETE FROM tbl_app_proveedores");
    // Every value differs from the exported one, so the checks can tell what the import overwrites
    // (the name) from what it leaves to the branch (1, 3 and 40, not 2, 9 and 7).
    EnPrincipal("UPDATE tbl_app_productos SET Nombre = 'Otro', Minimo = 1, Maximo = 3, Existencia = 40 WHERE Id = 10");
    EnPrincipal("DELETE FROM tbl_app_productos WHERE Id = 11");
    // The same family under another Id, in capitals: the import must find it by name and not
    // create a second one.
    EnPrincipal("INSERT INTO tbl_app_familias (Id, Nombre, Porcentaje) VALUES (8, 'ABARROTES', 5)");

    dialogos.expectMessage("Proceso Terminado!");
    Actualizar();
    EXPECT_EQ(dialogos.pending(), 0);

    EXPECT_EQ(ValorPrincipal("SELECT Nombre FROM tbl_app_productos WHERE Id = 10").toString(), "Café > molido");
    // The file holds both lines of the description, but the reader keeps the line with the tag, so
    // "de 1 kg" is lost on the way.
    EXPECT_EQ(ValorPrincipal("SELECT Descripcion FROM tbl_app_productos WHERE Id = 10").toString(), "Bolsa");
    EXPECT_EQ(ValorPrincipal("SELECT Minimo FROM tbl_app_productos WHERE Id = 10").toDouble(), 1.0);
    EXPECT_EQ(ValorPrincipal("SELECT Maximo FROM tbl_app_productos WHERE Id = 10").toDouble(), 3.0);
    EXPECT_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 10").toDouble(), 40.0);
    EXPECT_EQ(Filas("SELECT Familia FROM tbl_app_productos WHERE Id = 10"), 8); // whole name, case ignored
    EXPECT_EQ(Filas("SELECT Fraccional FROM tbl_app_productos WHERE Id = 10"), 1);
    EXPECT_EQ(ValorPrincipal("SELECT Nombre FROM tbl_app_productos WHERE Id = 11").toString(), "Tornillo 1<2");
    // A product new to the branch starts without stock.
    EXPECT_EQ(Filas("SELECT Existencia FROM tbl_app_productos WHERE Id = 11"), 0);
    // Product 11 came without a family name, so it is placed in "Familia1", created with a
    // percentage of 10 because this branch had no such family. "Proveedor1" plays the same part
    // for suppliers.
    EXPECT_EQ(ValorPrincipal("SELECT F.Nombre FROM tbl_app_productos AS P JOIN tbl_app_familias AS F "
                             "ON F.Id = P.Familia WHERE P.Id = 11")
                  .toString(),
              "Familia1");
    EXPECT_EQ(ValorPrincipal("SELECT Porcentaje FROM tbl_app_familias WHERE Nombre = 'Familia1'").toInt(), 10);
    EXPECT_EQ(ValorPrincipal("SELECT V.Nombre FROM tbl_app_productos AS P JOIN tbl_app_proveedores AS V "
                             "ON V.Id = P.Proveedor WHERE P.Id = 11")
                  .toString(),
              "Proveedor1");
    // The supplier was deleted above, so this row can only come from the import, with its "ñ"
    // intact after the trip through Windows-1252.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_proveedores WHERE Nombre = 'La Costeña'"), 1);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_componentes WHERE Producto = 10 AND Componente = 11 AND Cantidad = 2.5"), 1);
    // A finished import leaves a trace under the session's user name, set in SetUp.
    EXPECT_EQ(ValorPrincipal("SELECT Usuario || '|' || Movimiento FROM tbl_app_RastreoDeMovimientos").toString(),
              "Cajero Uno|Actualización de catálogo");
}

// A failed login must end in its message for both directions, with no trace row written and the
// waiting window closed again.
TEST_F(IntercambioCatalogoTest, UnaClaveEquivocadaSoloLoDice)
{
    sesion.FtpPassword = "otra";
    dialogos.expectMessage("No se pudo conectar al servidor FTP, por favor intenta de nuevo");
    Exportar();
    dialogos.expectMessage("No se pudo conectar al servidor FTP, por favor intenta de nuevo");
    Actualizar();
    EXPECT_EQ(dialogos.pending(), 0);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_RastreoDeMovimientos"), 0);
    EXPECT_FALSE(ventana->isVisible());
}

// Reads and applies catalogues given as text, so no server, window or dialog is needed.
class AplicacionCatalogoTest : public test::ProductosFixture
{
protected:
    TCatalogoDeArchivo Leer(const QString& productos, const QString& componentes)
    {
        // A null string stands for a file without lines and gives an empty list. An empty but not
        // null string gives a list with one blank line, because split keeps empty parts. The
        // component test depends on this difference.
        const auto lineas = [](const QString& t) { return t.isNull() ? QStringList() : t.split('\n'); };
        return LeerCatalogo(lineas(productos), lineas(componentes));
    }
    int Filas(const QString& sql) { return ValorPrincipal(sql).toInt(); }
};

TEST_F(AplicacionCatalogoTest, LosComponentesSeReemplazanSoloConUnArchivoQueTengaLineas)
{
    EnPrincipal("INSERT INTO tbl_app_componentes (Id, Producto, Componente, Cantidad) VALUES (1, 5, 6, 1)");
    const QString uno = "\t<registro>\n\t<Id>5</Id>\n\t<Nombre>Kit</Nombre>\n\t</registro>";

    AplicarCatalogo(core::Conexion(core::CnnPrincipal), Leer(uno, QString()), "u");
    // The component file had no lines, so the stored components are left alone.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_componentes"), 1);

    // One blank line is enough to count as a file with content: it holds no component, so the old
    // row goes and nothing replaces it.
    AplicarCatalogo(core::Conexion(core::CnnPrincipal), Leer(uno, QString("")), "u");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_componentes"), 0);
}

TEST_F(AplicacionCatalogoTest, UnNumeroQueNoConvierteRechazaElArchivoEntero)
{
    // The first record is good and the second is not, so the message has to count records from 1
    // and name the second.
    const QString productos = "\t<registro>\n\t<Id>5</Id>\n\t</registro>\n"
                              "\t<registro>\n\t<Id>6</Id>\n\t<Precio2>doce</Precio2>\n\t</registro>";
    try {
        // The refusal comes from reading alone, before anything is handed to AplicarCatalogo.
        Leer(productos, QString());
        FAIL() << "se esperaba el rechazo";
    } catch (const text::Refusal& r) {
        EXPECT_EQ(r.message(), "El archivo de productos no se puede cargar: el registro 2 tiene en Precio2 el valor "
                               "\"doce\", que no es un número válido.");
    }
    // The check isn't limited to plain numbers in products: a Fraccional that is no yes or no is
    // refused too, and so is a component quantity with two commas.
    EXPECT_THROW(Leer("\t<registro>\n\t<Fraccional>quizá</Fraccional>\n\t<Id>1</Id>\n\t</registro>", QString()),
                 text::Refusal);
    EXPECT_THROW(Leer(QString(), "\t<registro>\n\t<Cantidad>1,5,2</Cantidad>\n\t</registro>"), text::Refusal);
}

// A product number of zero or below and a price below zero or beyond any shop's are refused
// with the record named, and nothing of the file is applied.
TEST_F(AplicacionCatalogoTest, UnNumeroOPrecioFueraDeRangoRechazaElArchivoEntero)
{
    // These values do convert to numbers and are refused by range alone: 1E10 is 10000000000, ten
    // times the limit. The message must quote the text as it came, "1E10" and not a reformatted
    // number.
    const struct { const char* linea; const char* campo; const char* valor; const char* regla; } casos[] = {
        {"<Id>-5</Id>", "Id", "-5", "que debe ser un número mayor que cero"},
        {"<Id>0</Id>", "Id", "0", "que debe ser un número mayor que cero"},
        {"<Precio1>1e308</Precio1>", "Precio1", "1e308", "que debe ser un importe entre 0 y 1000000000"},
        {"<Precio3>-5</Precio3>", "Precio3", "-5", "que debe ser un importe entre 0 y 1000000000"},
        {"<Costo>1E10</Costo>", "Costo", "1E10", "que debe ser un importe entre 0 y 1000000000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        // In the Id cases the second record already has a valid Id 6 before the bad one, and that
        // must not hide it.
        const QString productos = QStringLiteral("\t<registro>\n\t<Id>5</Id>\n\t</registro>\n\t<registro>\n\t<Id>6</Id>\n\t")
                                  + QLatin1String(c.linea) + QStringLiteral("\n\t</registro>");
        try {
            AplicarCatalogo(core::Conexion(core::CnnPrincipal), Leer(productos, QString()), "u");
            // ADD_FAILURE, unlike FAIL, doesn't leave the function, so the remaining cases still
            // run.
            ADD_FAILURE() << "se esperaba el rechazo";
        } catch (const text::Refusal& r) {
            EXPECT_EQ(r.message(), QStringLiteral("El archivo de productos no se puede cargar: el registro 2 tiene en %1 el valor "
                                                  "\"%2\", %3.")
                                       .arg(QLatin1String(c.campo), QLatin1String(c.valor), QString::fromUtf8(c.regla)));
        }
        // Product 5 was valid, so a count of 0 shows that good records aren't stored ahead of a
        // bad one.
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_productos"), 0) << "nothing applied";
    }
}

// The refusal is planted with a trigger of the file's engine.
TEST_F(AplicacionCatalogoTest, UnRegistroQueNoSeGuardaSeSaltaYLosDemasQuedan)
{
    // RAISE(ABORT) undoes only the INSERT that fired it. A family written earlier for the same
    // record would stay unless the import takes it back itself, which the family count below
    // checks.
    EnPrincipal("CREATE TRIGGER TR_prueba_falla BEFORE INSERT ON tbl_app_productos WHEN new.Id = 7 "
                "BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    // Records 6 and 8 share a family written as "Nueva" and "nueva", on both sides of the failing
    // 7: the family made for 6 must survive that failure and be found again, case ignored, for 8.
    const QString productos = "\t<registro>\n\t<Id>6</Id>\n\t<NomFamilia>Nueva</NomFamilia>\n\t</registro>\n"
                              "\t<registro>\n\t<Id>7</Id>\n\t<NomFamilia>SoloDelFallido</NomFamilia>\n\t</registro>\n"
                              "\t<registro>\n\t<Id>8</Id>\n\t<NomFamilia>nueva</NomFamilia>\n\t</registro>";
    const QStringList fallidos = AplicarCatalogo(core::Conexion(core::CnnPrincipal), Leer(productos, QString()), "u");
    // The skipped products are returned as the text of their Ids, ready for
    // MensajeProductoNoCargado.
    EXPECT_EQ(fallidos, QStringList{"7"});
    EXPECT_EQ(MensajeProductoNoCargado("7"), "Error en la carga del producto: 7!!");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_productos WHERE Id IN (6, 8)"), 2);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_familias"), 1); // the failed record's family went with it
    EXPECT_EQ(Filas("SELECT COUNT(DISTINCT Familia) FROM tbl_app_productos WHERE Id IN (6, 8)"), 1);
}

} // namespace
