#include "platform/db/Dialect.h"

#include <gtest/gtest.h>

using namespace zant::db;

namespace {

// What the server is given for a statement written in the portable subset; what must stay as it
// is (literals, parameters, comments) stays.
TEST(ServerDialect, TranslatesWhatTheDialectsSpellDifferently)
{
    const struct
    {
        const char* portable;
        const char* server;
    } cases[] = {
        {"SELECT Nombre FROM t WHERE UPPER(Nombre) LIKE UPPER(:p) ESCAPE '\\'",
         "SELECT Nombre FROM t WHERE UPPER(Nombre) ILIKE UPPER(:p) ESCAPE '\\'"},
        // Text that merely looks like SQL is left alone.
        {"SELECT 'LIKE REAL' AS x, :like FROM t -- LIKE\n", "SELECT 'LIKE REAL' AS x, :like FROM t -- LIKE\n"},
        {"SELECT \"Nombre\", [Precio Uno] FROM t", "SELECT \"nombre\", \"precio uno\" FROM t"},
        {"SELECT CAST(x AS REAL) FROM t", "SELECT CAST(x AS double precision) FROM t"},
        {"SELECT a FROM t ORDER BY a COLLATE NOCASE", "SELECT a FROM t ORDER BY a COLLATE zant.nocase"},
        {"INSERT OR IGNORE INTO t (a) VALUES (1);", "INSERT INTO t (a) VALUES (1) ON CONFLICT DO NOTHING"},
        {"SELECT A.Id FROM p AS A, n AS N WHERE N.n MATCH :frase AND A.Id = N.rowid",
         "SELECT A.Id FROM p AS A, n AS N WHERE zant.fts_match(N.n, :frase) AND A.Id = N.rowid"},
        {"CREATE TABLE Producto (Id INTEGER PRIMARY KEY AUTOINCREMENT, Nombre TEXT COLLATE NOCASE, "
         "Precio REAL DEFAULT 0, Foto BLOB)",
         "CREATE TABLE Producto (Id integer PRIMARY KEY DEFAULT zant.next_key('com.producto', 'id'), "
         "Nombre citext, Precio double precision DEFAULT 0, Foto bytea)"},
        // A key without AUTOINCREMENT numbers itself too, as SQLite's rowid does.
        {"CREATE TABLE IF NOT EXISTS x.T (Clave INTEGER PRIMARY KEY, v INTEGER)",
         "CREATE TABLE IF NOT EXISTS x.T (Clave integer PRIMARY KEY DEFAULT zant.next_key('x.t', 'clave'), v INTEGER)"},
        {"ALTER TABLE t ADD COLUMN Marca TEXT COLLATE NOCASE", "ALTER TABLE t ADD COLUMN Marca citext"},
        // Only a table's own key numbers itself.
        {"SELECT CAST(a AS INTEGER) FROM t", "SELECT CAST(a AS INTEGER) FROM t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serverSql(QString::fromUtf8(c.portable), QStringLiteral("com")).toStdString(), c.server)
            << c.portable;
}

TEST(ServerDialect, AFullTextTableIsAViewOfItsContent)
{
    const QString fts = QStringLiteral("CREATE VIRTUAL TABLE tbl_app_productos_nombres USING fts5(\n"
                                       "    Nombre, content = 'tbl_app_productos', content_rowid = 'Id', tokenize = 'trigram')");
    EXPECT_EQ(fullTextTableDeclared(fts), QStringLiteral("tbl_app_productos_nombres"));
    EXPECT_EQ(serverSql(fts, QStringLiteral("public")),
              QStringLiteral("CREATE VIEW tbl_app_productos_nombres AS SELECT Id AS rowid, Nombre, Nombre AS "
                             "tbl_app_productos_nombres FROM tbl_app_productos"));
    EXPECT_TRUE(fullTextTableDeclared(QStringLiteral("CREATE TABLE t (a INTEGER)")).isEmpty());
}

// The columns a report's statement gives, read from its text: aliases, plain names, and stars
// for a subquery (read the same way) or a table (asked for).
TEST(SelectedColumns, NamesEachColumnAsTheStatementWritesIt)
{
    const auto tabla = [](const QString& nombre) {
        return nombre.compare(QLatin1String("tbl_app_productos"), Qt::CaseInsensitive) == 0
                   ? QStringList{"Id", "Nombre"}
                   : QStringList{"Otra:" + nombre};
    };
    const struct
    {
        const char* sql;
        QStringList columns;
    } cases[] = {
        {"SELECT SUM(A.Total) AS sumtotal, A.Nombre, B.Id id, 'x, y' AS Texto FROM t AS A", {"sumtotal", "Nombre", "id", "Texto"}},
        // Commas and FROM inside a call or a subquery belong to it.
        {"SELECT (SELECT Z.Nombre FROM tbl_app_familias AS Z WHERE Z.Id = A.Familia) AS NomFamilia, "
         "COALESCE(MAX(D.Nombre), '') AS familia FROM t AS A",
         {"NomFamilia", "familia"}},
        {"SELECT CASE WHEN A.Credito <> 0 THEN 'Credito' ELSE 'Contado' END AS TipoNota FROM t AS A", {"TipoNota"}},
        {"SELECT DISTINCT \"Cliente Nombre\", [Precio] FROM t", {"Cliente Nombre", "Precio"}},
        // A star of a subquery, nested, and of a table met by name or by alias.
        {"SELECT * FROM (SELECT A.*, A.Precio1 - A.Costo AS GananciaTot FROM tbl_app_productos AS A) AS T ORDER BY GananciaTot",
         {"Id", "Nombre", "GananciaTot"}},
        {"SELECT C.*, X.Nombre AS NomCategoria FROM (SELECT MAX(B.Nombre) AS Cliente, A.Cliente AS ClienteId FROM s AS A "
         "LEFT JOIN c AS B ON A.Cliente = B.Id GROUP BY A.Cliente) AS C LEFT JOIN k AS X ON X.Id = C.Categoria",
         {"Cliente", "ClienteId", "NomCategoria"}},
        {"SELECT B.*, A.Id AS Nota FROM s AS A LEFT JOIN tbl_app_productos AS B ON A.Codigo = B.Id", {"Id", "Nombre", "Nota"}},
        {"SELECT * FROM view_app_Kardexproducto AS A WHERE A.Fecha BETWEEN :fecha1 AND :fecha2", {"Otra:view_app_Kardexproducto"}},
        {"SELECT * FROM a, tbl_app_productos WHERE 1 = 0", {"Otra:a", "Id", "Nombre"}},
        {"SELECT COUNT(*) FROM t", {"COUNT(*)"}},
        // An expression without a name is named as written, not after its last column.
        {"SELECT A.Costo*A.Cantidad, SUM(A.Total) total FROM t AS A", {"A.Costo*A.Cantidad", "total"}},
        {"UPDATE t SET a = 1", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selectedColumnNames(QString::fromUtf8(c.sql), tabla), c.columns) << c.sql;
}

} // namespace
