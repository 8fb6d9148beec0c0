// The shipped annex database: the full catalogues, and the statements that read them answering
// through an index rather than a scan.
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Qt keeps connections in a process-wide table by name; a name of its own leaves the default
// connection alone.
const QString kConexion = QStringLiteral("SatCatalogosAnexoTest");

// One read-only connection serves the whole suite. Both columna and plan go through ejecutar, so a
// statement that fails is reported in one place, with its SQL and the engine's error.
class SatCatalogosAnexoTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConexion);
        // The macro has to be a string literal, since it is pasted to the file name at compile
        // time. The SQLite driver reads the file whatever its extension says.
        db.setDatabaseName(QStringLiteral(ZANT_SHIPPED_DATABASES_DIR "/ZANT_Ane_Caja.mdb"));
        // Options count only if set before open(). Read-only also keeps SQLite from creating an
        // empty database when the file is missing: the open fails instead.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
    }

    static void TearDownTestSuite()
    {
        // The handle here is a temporary that is gone by the end of the statement. removeDatabase
        // expects no handle or query on the connection to remain in use.
        QSqlDatabase::database(kConexion).close();
        QSqlDatabase::removeDatabase(kConexion);
    }

    // The result of the suite's open() is checked here, before each test; a fatal failure in SetUp
    // skips the test body, so no query runs on a closed connection.
    void SetUp() override { ASSERT_TRUE(db().isOpen()) << db().lastError().text().toStdString(); }

    // The false stops Qt from trying to reopen a closed connection, so SetUp sees the state that
    // the suite's setup left.
    static QSqlDatabase db() { return QSqlDatabase::database(kConexion, false); }

    static QSqlQuery ejecutar(const QString& sql, const QVariantMap& parametros)
    {
        QSqlQuery query(db());
        query.prepare(sql);
        // Parameter keys are written without the colon, which is added here: "clave" binds to
        // :clave.
        for (auto it = parametros.begin(); it != parametros.end(); ++it)
            query.bindValue(QLatin1Char(':') + it.key(), it.value());
        // Not an ASSERT, which can't be used in a function that returns a value. After a failure
        // the query has no rows, so columna yields an empty list and the caller's comparison fails
        // as well.
        EXPECT_TRUE(query.exec()) << sql.toStdString() << ": "
                                  << query.lastError().text().toStdString();
        return query;
    }

    // The first column of every row.
    static QStringList columna(const QString& sql, const QVariantMap& parametros = {})
    {
        QSqlQuery query = ejecutar(sql, parametros);
        QStringList valores;
        while (query.next())
            valores << query.value(0).toString();
        return valores;
    }

    // The engine's plan for the statement, one step a line.
    static QString plan(const QString& sql, const QVariantMap& parametros)
    {
        // The same values are bound as in the real run, because SQLite's choice for a LIKE can
        // depend on the pattern.
        QSqlQuery query = ejecutar(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, parametros);
        QStringList pasos;
        // Column 3 is the readable detail of the step; the ones before it are numbers that link
        // the steps.
        while (query.next())
            pasos << query.value(3).toString();
        return pasos.join('\n');
    }
};

TEST_F(SatCatalogosAnexoTest, HoldsEveryRowOfTheCatalogues)
{
    // Counts are exact, so adding or removing rows in the shipped database means updating this
    // table.
    const struct
    {
        const char* tabla;
        int renglones;
    } casos[] = {
        {"Tbl_SAT_ClavesProductosYServicios", 52514},
        {"Tbl_SAT_Clasif_ClavesProductosYServicios", 3794},
        {"Tbl_SAT_Unidades", 2418},
        {"Tbl_SAT_CodigosPostales", 95748},
        {"Tbl_Sat_Colonias", 145366},
        {"tbl_Sat_Estados", 95},
        {"tbl_sat_municipios", 2478},
        {"tbl_sat_localidades", 664},
        {"tbl_App_Paises", 250},
        {"Tbl_SAT_FormasDePago", 22},
        {"Tbl_SAT_MetodosDePago", 2},
        {"Tbl_SAT_UsosCFDI", 24},
        {"Tbl_SAT_RegimenesFiscales", 19},
        {"Tbl_SAT_Impuestos", 3},
        {"Tbl_SAT_TiposFactor", 3},
        {"Tbl_SAT_TasasOCuotas", 19},
        {"Tbl_SAT_ObjetosDeImpuesto", 8},
        {"Tbl_SAT_Exportaciones", 4},
        {"Tbl_SAT_Periodicidades", 5},
        {"Tbl_SAT_Meses", 18},
        {"Tbl_SAT_TiposDeComprobante", 5},
        {"Tbl_SAT_TiposDeRelacion", 7},
        {"Tbl_SAT_Monedas", 183},
    };
    // The table name is concatenated because SQL can't bind identifiers. If the query fails,
    // value(0) on the empty list gives an empty string, which reads as 0 and shows up as a
    // mismatch.
    for (const auto& caso : casos)
        EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM ") + caso.tabla).value(0).toInt(),
                  caso.renglones)
            << caso.tabla;
}

// The statements below are the ones the sale line, the catalogue screen and the address pickers
// run; each must find its rows through an index.
struct Consulta
{
    const char* nombre;
    const char* sql;
    // Keys must match the :names in the statement, without the colon.
    QVariantMap parametros;
    QStringList esperado; // the first column of every row, in order
};

TEST_F(SatCatalogosAnexoTest, LookupsFindTheirRowsThroughAnIndex)
{
    // Whole lists are compared in order, so the cases that expect a list cut short carry ORDER BY
    // and LIMIT; without ORDER BY SQLite promises no order. The prefix case starts with literal
    // text, "101015%", because a leading wildcard would rule out an index search.
    const Consulta consultas[] = {
        {"estímulo de la clave genérica",
         "SELECT Estimulo FROM Tbl_SAT_ClavesProductosYServicios WHERE ClaveProdServ = :clave",
         {{"clave", "01010101"}},
         {"0"}},
        {"estímulo de una clave de la franja fronteriza",
         "SELECT Estimulo FROM Tbl_SAT_ClavesProductosYServicios WHERE ClaveProdServ = :clave",
         {{"clave", "10101501"}},
         {"1"}},
        {"nombre de la clave SAT",
         "SELECT Descripcion FROM Tbl_SAT_ClavesProductosYServicios WHERE ClaveProdServ = :clave",
         {{"clave", "01010101"}},
         {QStringLiteral("No existe en el catálogo")}},
        {"nombre de la unidad",
         "SELECT nombre FROM Tbl_SAT_Unidades WHERE ClaveUnidad = :clave",
         {{"clave", "H87"}},
         {"Pieza"}},
        {"colonias del código postal",
         "SELECT Nombre FROM Tbl_Sat_Colonias WHERE c_CodigoPostal = :cp",
         {{"cp", "01000"}},
         {QStringLiteral("San Ángel")}},
        {"país por nombre",
         "SELECT Codigo FROM tbl_App_Paises WHERE Pais = :pais",
         {{"pais", QStringLiteral("México")}},
         {"MEX"}},
        {"municipios del estado",
         "SELECT Descripcion FROM tbl_sat_municipios WHERE c_Estado = :estado "
         "AND c_Municipio = :municipio",
         {{"estado", "AGU"}, {"municipio", "002"}},
         {"Asientos"}},
        {"municipio por clave única",
         "SELECT Descripcion FROM tbl_sat_municipios WHERE ClaveUnica = :clave",
         {{"clave", "BCN001"}},
         {"Ensenada"}},
        {"código postal",
         "SELECT c_Estado || '-' || c_Municipio FROM Tbl_SAT_CodigosPostales "
         "WHERE c_CodigoPostal = :cp",
         {{"cp", "01000"}},
         {"CMX-010"}},
        {"claves de un grupo por prefijo",
         "SELECT ClaveProdServ FROM Tbl_SAT_ClavesProductosYServicios "
         "WHERE ClaveProdServ LIKE :prefijo ORDER BY ClaveProdServ LIMIT 2",
         {{"prefijo", "101015%"}},
         {"10101500", "10101501"}},
        {"grupos de una división",
         "SELECT DISTINCT Grupo FROM Tbl_SAT_Clasif_ClavesProductosYServicios "
         "WHERE Division = :division ORDER BY Grupo LIMIT 3",
         {{"division", "10"}},
         {"1010", "1011", "1012"}},
        {"clases de un grupo",
         "SELECT DISTINCT Clase FROM Tbl_SAT_Clasif_ClavesProductosYServicios "
         "WHERE Grupo = :grupo ORDER BY Clase LIMIT 1",
         {{"grupo", "1010"}},
         {"Animales salvajes vivos"}},
    };
    for (const Consulta& consulta : consultas) {
        const QString sql = QString::fromUtf8(consulta.sql);
        EXPECT_EQ(columna(sql, consulta.parametros), consulta.esperado) << consulta.nombre;
        const QString pasos = plan(sql, consulta.parametros);
        // Both halves are needed. A plan step such as "SCAN t USING COVERING INDEX i" mentions an
        // index yet walks all of it, while "SEARCH t USING INDEX i" goes straight to the rows. The
        // text covers the whole plan, so a single scanning step fails the case.
        EXPECT_TRUE(pasos.contains(QStringLiteral("USING")) &&
                    !pasos.contains(QStringLiteral("SCAN")))
            << consulta.nombre << ":\n"
            << pasos.toStdString();
    }
}

TEST_F(SatCatalogosAnexoTest, MexicoHasItsThirtyTwoStates)
{
    // The table holds 95 states across countries, as counted above; the filter on MEX must leave
    // 32. Alberta, a Canadian province, shows that the filter works.
    const QStringList estados =
        columna(QStringLiteral("SELECT NombreEstado FROM tbl_Sat_Estados WHERE c_Pais = :pais "
                               "ORDER BY NombreEstado"),
                {{"pais", "MEX"}});
    EXPECT_EQ(estados.size(), 32);
    EXPECT_TRUE(estados.contains(QStringLiteral("Ciudad de México")));
    EXPECT_TRUE(estados.contains(QStringLiteral("Yucatán")));
    EXPECT_FALSE(estados.contains(QStringLiteral("Alberta")));
}

TEST_F(SatCatalogosAnexoTest, KeyPickerListsDivisionsOfEachType)
{
    // Shared by both types through :tipo. Divisions sort as text, which agrees with numeric order
    // for two-digit codes.
    const QString divisiones =
        QStringLiteral("SELECT DISTINCT Division FROM Tbl_SAT_Clasif_ClavesProductosYServicios "
                       "WHERE Tipo = :tipo ORDER BY Division");
    const QStringList productos = columna(divisiones, {{"tipo", "Producto"}});
    const QStringList servicios = columna(divisiones, {{"tipo", "Servicio"}});
    // Products run from 10 to 60 and services from 64 to 95; only the ends are checked. The final
    // count takes a key's first two digits as its division, so 10101501 belongs to 10. Key
    // 01010101 is left out because 01 lies below the first division of either list.
    EXPECT_EQ(productos.first(), QStringLiteral("10"));
    EXPECT_EQ(productos.last(), QStringLiteral("60"));
    EXPECT_EQ(servicios.first(), QStringLiteral("64"));
    EXPECT_EQ(servicios.last(), QStringLiteral("95"));
    // Every key's division is in one of the two lists, so the picker reaches every key.
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT COUNT(*) FROM Tbl_SAT_ClavesProductosYServicios WHERE ClaveProdServ "
                  "<> '01010101' AND SUBSTR(ClaveProdServ, 1, 2) NOT IN (SELECT cve_division "
                  "FROM Tbl_SAT_Clasif_ClavesProductosYServicios)")),
              QStringList{"0"});
}

} // namespace
