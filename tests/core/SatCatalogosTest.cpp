/*
 * Loads SAT catalogue CSV files into a fresh annex database through CargarCatalogosSAT and reads
 * the outcome back with SQL. The good files come from the source tree under kFixtures, while the
 * bad ones are written by escribirCatalogo into the test's temporary folder. Load failures arrive
 * as std::runtime_error, and mensajeDeError turns them into text that can be compared. GoogleTest
 * builds a new fixture object for each test, so rows loaded by one test are not there for the
 * next.
 */
#include "core/SatCatalogos.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaRunner.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace sat_catalogos_test {

// ZANT_SOURCE_DIR has to be a string literal supplied by the build, because it is joined to the
// rest of the path at compile time.
const QString kFixtures = QStringLiteral(ZANT_SOURCE_DIR "/tests/core/data/sat");
// One connection name serves the tests in turn, so TearDown has to release it before the next
// SetUp opens it again.
const QString kConexion = QStringLiteral("SatCatalogosTest");

// An empty annex database from the shipped schema, in a folder of its own.
class SatCatalogosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp, and GoogleTest then skips the test body, so no test
        // runs against a folder that does not exist.
        ASSERT_TRUE(carpeta.isValid());
        const QString archivo = carpeta.filePath(QStringLiteral("ZANT_Ane_Caja.mdb"));
        // The file and its tables must exist before the connection below is opened on it.
        zant::db::createDatabaseFile(archivo, {QStringLiteral(ZANT_SOURCE_DIR "/db/annex.sql")});
        db = zant::db::openConnection(kConexion, zant::db::buildConnectionRule(archivo, {}));
    }

    void TearDown() override
    {
        // Qt complains when a connection is removed while a QSqlDatabase handle still refers to
        // it, so the member is emptied first.
        db = {};
        zant::db::closeConnection(kConexion);
    }

    // Gives the first column of the first row. When the statement fails or finds no row it gives a
    // marker text with the SQL error instead, so a failed comparison shows the cause.
    QVariant valor(const QString& sql, const QVariantList& parametros = {})
    {
        QSqlQuery query(db);
        query.prepare(sql);
        // Values are bound by position, so their order in the list must be that of the question
        // marks in the statement.
        for (const QVariant& p : parametros)
            query.addBindValue(p);
        if (!query.exec() || !query.next())
            return QStringLiteral("<sin renglón: %1>").arg(query.lastError().text());
        return query.value(0);
    }

    int renglones(const QString& tabla)
    {
        // A table name cannot be a bound parameter, so it is joined to the text; callers pass
        // fixed names.
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
    }

    // A catalogue file of the test's own in a folder of its own.
    QString escribirCatalogo(const QString& archivo, const QByteArray& contenido)
    {
        // The result is the folder and not the file, because the loader takes a directory and
        // finds the file in it by name.
        const QString ruta = carpeta.filePath(QStringLiteral("catalogos/") + archivo);
        // QFile does not create missing folders, so the open below would fail without this.
        QDir().mkpath(QFileInfo(ruta).path());
        QFile file(ruta);
        // Truncating lets a test call this twice with the same name and have the second content
        // replace the first, as the failed reload test does.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contenido);
        return QFileInfo(ruta).path();
    }

    // Other exception types are not caught and fail the test. The marker returned when nothing is
    // thrown matches none of the expected messages.
    QString mensajeDeError(const QString& dir, const QStringList& only)
    {
        try {
            CargarCatalogosSAT(db, dir, only);
        } catch (const std::runtime_error& e) {
            // The messages carry accents and angle quotes, so the bytes have to be read as UTF-8.
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("<sin error>");
    }

    // The folder is deleted with the fixture object, after TearDown has closed the database file
    // inside it.
    QTemporaryDir carpeta;
    QSqlDatabase db;
};

TEST_F(SatCatalogosTest, KeepsQuotedCommasQuotesLineBreaksAndAccents)
{
    CargarCatalogosSAT(db, kFixtures, {QStringLiteral("Tbl_SAT_Unidades")});

    // Records are counted, not lines: the description of E48 holds a line break and still belongs
    // to one row.
    EXPECT_EQ(renglones(QStringLiteral("Tbl_SAT_Unidades")), 5);
    // The column name is filled in through %1 because only the key can be bound.
    const QString sql = QStringLiteral("SELECT %1 FROM Tbl_SAT_Unidades WHERE ClaveUnidad = ?");
    EXPECT_EQ(valor(sql.arg("Nombre"), {"H87"}).toString(), QStringLiteral("Pieza"));
    EXPECT_EQ(valor(sql.arg("Descripcion"), {"H87"}).toString(),
              QStringLiteral("Unidad de conteo que define el número de piezas (pieza: un solo "
                             "artículo, artículo o ejemplar)."));
    EXPECT_EQ(valor(sql.arg("Descripcion"), {"XBX"}).toString(),
              QStringLiteral("Empaque tipo \"caja\", de cartón"));
    EXPECT_EQ(valor(sql.arg("Descripcion"), {"E48"}).toString(),
              QStringLiteral("Unidad de servicio\nen dos líneas"));
    EXPECT_EQ(valor(sql.arg("Simbolo"), {"KGM"}).toString(), QStringLiteral("kg"));
    // A missing row would give valor's marker text, which is not null, so this also proves that
    // ACT was loaded.
    EXPECT_TRUE(valor(sql.arg("Simbolo"), {"ACT"}).isNull());
}

TEST_F(SatCatalogosTest, EstimuloIsTrueForAnyNonZeroBorderStimulus)
{
    CargarCatalogosSAT(db, kFixtures, {QStringLiteral("Tbl_SAT_ClavesProductosYServicios")});

    const struct
    {
        const char* clave;
        int estimulo;
    } casos[] = {{"01010101", 0}, {"10101501", 1}, {"50202306", 1}};
    for (const auto& caso : casos)
        EXPECT_EQ(valor(QStringLiteral("SELECT Estimulo FROM Tbl_SAT_ClavesProductosYServicios "
                                       "WHERE ClaveProdServ = ?"),
                        {caso.clave})
                      .toInt(),
                  caso.estimulo)
            << caso.clave;
    EXPECT_EQ(valor(QStringLiteral("SELECT Descripcion FROM Tbl_SAT_ClavesProductosYServicios "
                                   "WHERE ClaveProdServ = '50202306'"))
                  .toString(),
              QStringLiteral("Refrescos, bebidas \"light\""));
}

TEST_F(SatCatalogosTest, ClassesAreProductsUpToDivision60AndServicesAbove)
{
    CargarCatalogosSAT(db, kFixtures, {QStringLiteral("Tbl_SAT_Clasif_ClavesProductosYServicios")});

    // Division and group are the first two and four digits of the class: 641221 gives 64 and 6412.
    // Division 60 is the edge and still counts as Producto, while 64 is already Servicio.
    const struct
    {
        const char* clase;
        const char* tipo;
        const char* division;
        const char* grupo;
        const char* nombre;
    } casos[] = {
        {"101015", "Producto", "10", "1010", "Animales vivos de granja"},
        {"601010", "Producto", "60", "6010", "Kits de matemáticas"},
        {"641221", "Servicio", "64", "6412", "Contratos de seguros de salud"},
        {"701015", "Servicio", "70", "7010", "Explotaciones pesqueras"},
    };
    for (const auto& caso : casos) {
        QSqlQuery query(db);
        // The checks below read the columns by index, so a change to this list must be matched
        // there.
        query.prepare(
            QStringLiteral("SELECT Tipo, cve_division, Division, cve_grupo, Grupo, Clase "
                           "FROM Tbl_SAT_Clasif_ClavesProductosYServicios WHERE cve_clase = ?"));
        query.addBindValue(QString::fromLatin1(caso.clase));
        // The assertion stops the test here, since there would be no row for the value calls to
        // read.
        ASSERT_TRUE(query.exec() && query.next()) << caso.clase;
        EXPECT_EQ(query.value(0).toString(), QString::fromUtf8(caso.tipo)) << caso.clase;
        EXPECT_EQ(query.value(1).toString(), QString::fromUtf8(caso.division));
        // No names are published for divisions and groups: their code stands in.
        EXPECT_EQ(query.value(2).toString(), QString::fromUtf8(caso.division));
        EXPECT_EQ(query.value(3).toString(), QString::fromUtf8(caso.grupo));
        EXPECT_EQ(query.value(4).toString(), QString::fromUtf8(caso.grupo));
        EXPECT_EQ(query.value(5).toString(), QString::fromUtf8(caso.nombre));
    }
}

TEST_F(SatCatalogosTest, UniqueKeysJoinTheParentCodeFromPlainAndCompressedFiles)
{
    CargarCatalogosSAT(db, kFixtures,
                       {QStringLiteral("tbl_sat_municipios"), QStringLiteral("Tbl_Sat_Colonias")});

    EXPECT_EQ(valor(QStringLiteral("SELECT Descripcion FROM tbl_sat_municipios "
                                   "WHERE ClaveUnica = 'BCN001'"))
                  .toString(),
              QStringLiteral("Ensenada"));
    // Municipality 001 exists under two parents, so c_Municipio alone cannot identify a row and
    // the joined ClaveUnica is needed.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM tbl_sat_municipios "
                                   "WHERE c_Municipio = '001'"))
                  .toInt(),
              2);
    // The colonias fixture is gzip-compressed with CRLF line ends.
    EXPECT_EQ(renglones(QStringLiteral("Tbl_Sat_Colonias")), 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Tbl_Sat_Colonias "
                                   "WHERE claveunica = '010000001'"))
                  .toString(),
              QStringLiteral("San Ángel"));
}

TEST_F(SatCatalogosTest, RowLimitMakesASubsetAndReloadingReplacesTheRows)
{
    const QStringList unidades = {QStringLiteral("Tbl_SAT_Unidades")};
    // The last argument caps the rows loaded, here 2 of the 5 in the fixture.
    CargarCatalogosSAT(db, kFixtures, unidades, 2);
    EXPECT_EQ(renglones(QStringLiteral("Tbl_SAT_Unidades")), 2);
    // Tables that were not named in the list stay untouched.
    EXPECT_EQ(renglones(QStringLiteral("Tbl_SAT_ClavesProductosYServicios")), 0);

    CargarCatalogosSAT(db, kFixtures, unidades);
    // Had the reload added to the earlier rows, the count would not be 5.
    EXPECT_EQ(renglones(QStringLiteral("Tbl_SAT_Unidades")), 5);
}

// One bad file and the two fragments its error message must contain. The content is kept as bytes
// because one case is deliberately not valid UTF-8.
struct CasoMalformado
{
    const char* nombre;
    const char* archivo;
    const char* tabla;
    QByteArray contenido;
    const char* ubicacion; // what the message must say of where
    const char* motivo;    // and part of why
};

TEST_F(SatCatalogosTest, MalformedFileStopsTheLoadNamingFileAndLine)
{
    const QByteArray estados = "estado,pais,texto,vigencia_desde,vigencia_hasta\n";
    // The trailing comma supplies the fifth field, empty, so this record is complete.
    const QByteArray aguascalientes = "AGU,MEX,Aguascalientes,2022-01-01,\n";
    const CasoMalformado casos[] = {
        {"campo de menos", "c_Estado.csv", "tbl_Sat_Estados",
         estados + aguascalientes + "BCN,MEX,Baja California,2022-01-01\n",
         "c_Estado.csv, línea 3:", "el renglón tiene 4 campos y el encabezado 5"},
        {"comillas sin cerrar", "c_Estado.csv", "tbl_Sat_Estados",
         estados + aguascalientes + "BCN,MEX,\"Baja California,2022-01-01,\n",
         "c_Estado.csv, línea 3:", "faltan las comillas de cierre"},
        {"texto tras comillas", "c_Estado.csv", "tbl_Sat_Estados",
         estados + "AGU,MEX,\"Aguas\"calientes,2022-01-01,\n",
         "c_Estado.csv, línea 2:", "hay texto después de las comillas de cierre"},
        {"clave repetida", "c_Estado.csv", "tbl_Sat_Estados",
         estados + aguascalientes + "\"Tres\nlíneas\",MEX,X,,\n" + aguascalientes,
         "c_Estado.csv, línea 5:", "UNIQUE"},
        {"clave vacía", "c_Estado.csv", "tbl_Sat_Estados", estados + ",MEX,Nada,2022-01-01,\n",
         "c_Estado.csv, línea 2:", "NOT NULL"},
        {"texto que no es UTF-8", "c_Estado.csv", "tbl_Sat_Estados",
         estados + "MEX,MEX,M\xe9xico,2022-01-01,\n", "c_Estado.csv, línea 2:", "UTF-8"},
        {"columna faltante", "c_Estado.csv", "tbl_Sat_Estados",
         "estado,texto,vigencia_desde,vigencia_hasta\nAGU,Aguascalientes,2022-01-01,\n",
         "c_Estado.csv, línea 1:", "falta la columna «pais»"},
        {"archivo vacío", "c_Estado.csv", "tbl_Sat_Estados", "", "c_Estado.csv, línea 1:", "vacío"},
        {"bandera que no es número", "c_Impuesto.csv", "Tbl_SAT_Impuestos",
         "id,texto,retencion,traslado,ambito,vigencia_desde,vigencia_hasta\n"
         "002,IVA,Sí,1,Federal,2022-01-01,\n",
         "c_Impuesto.csv, línea 2:", "el valor «Sí» de la columna «retencion» no es un número"},
    };
    for (const CasoMalformado& caso : casos) {
        const QString dir = escribirCatalogo(QString::fromLatin1(caso.archivo), caso.contenido);
        const QString mensaje = mensajeDeError(dir, {QString::fromLatin1(caso.tabla)});
        EXPECT_TRUE(mensaje.contains(QString::fromUtf8(caso.ubicacion)))
            << caso.nombre << ": " << mensaje.toStdString();
        EXPECT_TRUE(mensaje.contains(QString::fromUtf8(caso.motivo)))
            << caso.nombre << ": " << mensaje.toStdString();
        // The cases share one folder, so each file is removed before the next case writes its own.
        QFile::remove(QDir(dir).filePath(QString::fromLatin1(caso.archivo)));
    }
}

TEST_F(SatCatalogosTest, FailedReloadKeepsTheRowsTheTableHad)
{
    const QByteArray encabezado = "estado,pais,texto,vigencia_desde,vigencia_hasta\n";
    const QString dir = escribirCatalogo(
        "c_Estado.csv", encabezado + "AGU,MEX,Aguascalientes,2022-01-01,\nBCN,MEX,Baja California,"
                                     "2022-01-01,\n");
    const QStringList estados = {QStringLiteral("tbl_Sat_Estados")};
    CargarCatalogosSAT(db, dir, estados);

    // The first record is good and the second has 2 fields instead of 5, so the load fails after a
    // valid new row has been read.
    escribirCatalogo("c_Estado.csv", encabezado + "SON,MEX,Sonora,2022-01-01,\nCHH,MEX\n");
    EXPECT_TRUE(mensajeDeError(dir, estados).contains(QStringLiteral("línea 3")));

    // Both old rows are back or still there and SON is absent, so a load must replace the table as
    // a whole or not at all.
    EXPECT_EQ(renglones(QStringLiteral("tbl_Sat_Estados")), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM tbl_Sat_Estados WHERE c_Estado = 'SON'"))
                  .toInt(),
              0);
}

TEST_F(SatCatalogosTest, MissingFileAndUnknownTableAreNamed)
{
    // Only the end is compared, because the path of the temporary folder differs from run to run.
    EXPECT_TRUE(mensajeDeError(carpeta.path(), {QStringLiteral("tbl_App_Paises")})
                    .endsWith(QStringLiteral("c_Pais.csv.gz: no se encontró el archivo")));
    // The name lacks the final letters of Tbl_SAT_Unidades: a near match must be refused, not
    // loaded, which the count below confirms.
    EXPECT_EQ(mensajeDeError(kFixtures, {QStringLiteral("Tbl_SAT_Unidad")}),
              QStringLiteral("No existe el catálogo «Tbl_SAT_Unidad»."));
    EXPECT_EQ(renglones(QStringLiteral("Tbl_SAT_Unidades")), 0);
}

} // namespace sat_catalogos_test
