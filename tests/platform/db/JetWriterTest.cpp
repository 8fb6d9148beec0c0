// The test writer's files read back by two readers that owe nothing to it: Debian's mdbtools
// (mdb-ver, mdb-tables, mdb-export) and the npm package mdb-reader (tests/support/mdb-reader).

#include "support/JetWriter.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zant::test {
namespace jet_writer_test {

// codigo starts at -1, which is also what ejecutar gives when the program did not start or
// crashed, so a check against 0 covers those cases too.
struct Salida {
    int codigo = -1;
    QString texto;
    QString errores;
};

// Runs a program to its end and collects its output. The arguments go as a list without a shell,
// so a "|" or "#" among them needs no quoting.
Salida ejecutar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    // A program that is not installed ends here, with a message that the callers print next to the
    // failed exit code.
    if (!p.waitForStarted(30000))
        return {-1, {}, programa + " no arrancó (scripts/setup lo instala)"};
    p.waitForFinished(120000);
    // The exit code means something only after a normal exit, so a crash is turned into -1. Both
    // streams are decoded as UTF-8, which the comparisons of "ñ" rely on.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Every type, a null of each, an empty text, "ñ" and the text the import's list shows.
struct Celda {
    const char* columna;
    QVariant escrito;
    QString mdbExport;     // as mdb-export prints it (NULL for null; it prints '' as NULL too)
    QJsonValue mdbReader;  // as mdb-reader gives it
};

// Builds one table with a column of each type and adds the rows from the same cells the
// comparisons use later, so what is written and what is expected come from one place.
JetWriter escritorDeTodosLosTipos(const QVector<QVector<Celda>>& filas)
{
    JetWriter w;
    w.password(QStringLiteral("m4Q8v2K7N5b3w6#"));
    w.creacion(QDateTime(QDate(2019, 5, 20), QTime(8, 0)));
    w.tabla("Tipos", {{"Id", JetTipo::Autonumerico}, {"Texto", JetTipo::Texto, 20}, {"Memo", JetTipo::Memo},
                      {"Entero", JetTipo::Entero}, {"Doble", JetTipo::Doble}, {"Moneda", JetTipo::Moneda},
                      {"Fecha", JetTipo::Fecha}, {"SiNo", JetTipo::SiNo}});
    for (const QVector<Celda>& f : filas) {
        QVariantMap m;
        for (const Celda& c : f) {
            // A null Id is left out of the map so that the writer numbers the row itself. Nulls in
            // the other columns are passed on, since writing them is part of what is tested.
            if (QString(c.columna) != "Id" || !c.escrito.isNull())
                m.insert(c.columna, c.escrito);
        }
        w.fila("Tipos", m);
    }
    return w;
}

// Three rows: ordinary values, limits and an empty text, and mostly nulls. The Ids are 3, none and
// 10, so the second row must be numbered 4, going on from the one given before it. Moneda is
// written and expected as text, which keeps its four decimals exact (-0.0001).
QVector<QVector<Celda>> filasDeTodosLosTipos()
{
    const QString largo = QString::fromUtf8("ñ").repeated(1500); // past what fits in the row
    return {
        {{"Id", 3, "3", 3},
         {"Texto", QString::fromUtf8("Peña"), QString::fromUtf8("Peña"), QString::fromUtf8("Peña")},
         {"Memo", "Mensaje Status", "Mensaje Status", "Mensaje Status"},
         {"Entero", -7, "-7", -7},
         {"Doble", 1.5, "1.5", 1.5},
         {"Moneda", "1500.2525", "1500.2525", "1500.2525"},
         {"Fecha", QDateTime(QDate(2025, 12, 14), QTime(15, 30, 12)), "2025-12-14 15:30:12", "2025-12-14T15:30:12.000Z"},
         {"SiNo", true, "1", true}},
        {{"Id", QVariant(), "4", 4}, // AutoNumber: the next one
         {"Texto", QString(""), "NULL", ""},
         {"Memo", largo, largo, largo},
         {"Entero", QVariant(), "NULL", QJsonValue::Null},
         {"Doble", QVariant(), "NULL", QJsonValue::Null},
         {"Moneda", "-0.0001", "-0.0001", "-0.0001"},
         {"Fecha", QVariant(), "NULL", QJsonValue::Null},
         {"SiNo", false, "0", false}},
        {{"Id", 10, "10", 10},
         {"Texto", QVariant(), "NULL", QJsonValue::Null},
         {"Memo", QVariant(), "NULL", QJsonValue::Null},
         {"Entero", 2147483647, "2147483647", 2147483647.0},
         {"Doble", -0.25, "-0.25", -0.25},
         {"Moneda", QVariant(), "NULL", QJsonValue::Null},
         {"Fecha", QDateTime(QDate(1999, 1, 2), QTime(0, 0)), "1999-01-02 00:00:00", "1999-01-02T00:00:00.000Z"},
         {"SiNo", QVariant(), "0", false}}, // a Yes/No has no null
    };
}

// The cells one reader disagrees on, as "row.column: expected / read".
QStringList diferenciasExport(const QVector<QVector<Celda>>& filas, const QString& csv)
{
    QStringList out;
    // Splitting by line and by "|" is enough because no test value holds either character and
    // exportar turns quoting off. The newline after the last row would give an empty part, which
    // is skipped.
    const QStringList lineas = csv.split('\n', Qt::SkipEmptyParts);
    if (lineas.size() != filas.size() + 1)
        return {QStringLiteral("%1 líneas para %2 filas").arg(lineas.size()).arg(filas.size())};
    const QStringList cabecera = lineas[0].split('|');
    for (int i = 0; i < filas.size(); ++i) {
        const QStringList campos = lineas[i + 1].split('|');
        for (const Celda& c : filas[i]) {
            // The column is found by its name in the header, so the order of the columns does not
            // matter. A column that is not there, or a row cut short, reads as "<falta>" and is
            // reported as a difference.
            const int k = int(cabecera.indexOf(c.columna));
            const QString leido = k >= 0 && k < campos.size() ? campos[k] : QStringLiteral("<falta>");
            if (leido != c.mdbExport)
                out << QStringLiteral("%1.%2: %3 / %4").arg(i).arg(c.columna, c.mdbExport.left(40), leido.left(40));
        }
    }
    return out;
}

QStringList diferenciasReader(const QVector<QVector<Celda>>& filas, const QJsonArray& leidas)
{
    QStringList out;
    // As in diferenciasExport, a wrong number of rows is the single difference reported, since
    // pairing rows by position would mean nothing then.
    if (leidas.size() != filas.size())
        return {QStringLiteral("%1 filas para %2").arg(leidas.size()).arg(filas.size())};
    for (int i = 0; i < filas.size(); ++i) {
        const QJsonObject o = leidas[i].toObject();
        for (const Celda& c : filas[i]) {
            // The comparison covers the JSON type as well as the value: the text "3" would not
            // match the number 3. A column absent from the object gives Undefined, which differs
            // from the Null expected for an empty cell.
            if (o.value(c.columna) != c.mdbReader)
                out << QStringLiteral("%1.%2: %3 / %4")
                           .arg(i)
                           .arg(c.columna, QJsonDocument(QJsonArray{c.mdbReader}).toJson(QJsonDocument::Compact).left(40),
                                QJsonDocument(QJsonArray{o.value(c.columna)}).toJson(QJsonDocument::Compact).left(40));
        }
    }
    return out;
}

QString exportar(const QString& archivo, const QString& tabla)
{
    // -Q drops the quotes, -d sets the separator, -0 the text for nulls and -T the date format.
    // The mdbExport values and the splitting in diferenciasExport depend on these options, so they
    // must change together.
    const Salida s = ejecutar("mdb-export", {"-Q", "-d", "|", "-0", "NULL", "-T", "%Y-%m-%d %H:%M:%S", archivo, tabla});
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that gives one back. After a failure the caller still compares whatever text came
    // out.
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
    return s.texto;
}

// Runs the Node script on the file and parses the JSON it prints. Output that is not JSON gives an
// empty object, in which later lookups find nothing and so fail their own checks.
QJsonObject leerConMdbReader(const QString& archivo, const QString& password)
{
    const Salida s = ejecutar("node", {QStringLiteral(ZANT_SOURCE_DIR "/tests/support/mdb-reader/leer.mjs"), archivo, password});
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
    return QJsonDocument::fromJson(s.texto.toUtf8()).object();
}

// QTemporaryDir belongs to the fixture, so each test writes in a new directory that is removed
// with its files when the test ends.
class JetWriterRoundTrip : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString archivo() const { return dir.filePath("tipos.mdb"); }
};

TEST_F(JetWriterRoundTrip, EveryTypeReadsBackThroughMdbtoolsAndMdbReader)
{
    const auto filas = filasDeTodosLosTipos();
    escritorDeTodosLosTipos(filas).guardar(archivo());

    EXPECT_EQ(ejecutar("mdb-ver", {archivo()}).texto.trimmed(), "JET4");
    EXPECT_EQ(ejecutar("mdb-tables", {"-1", archivo()}).texto.trimmed(), "Tipos");
    // Comparing with an empty list instead of checking the size makes a failure print the cells
    // that differ.
    EXPECT_EQ(diferenciasExport(filas, exportar(archivo(), "Tipos")), QStringList());

    // The password argument is empty although the file has one; the result must still carry the
    // password the writer was given.
    const QJsonObject leido = leerConMdbReader(archivo(), "");
    EXPECT_EQ(leido.value("password").toString(), "m4Q8v2K7N5b3w6#");
    // The clock written was 08:00 with no zone, and it must come back as 08:00Z: a shift to or
    // from local time would show here.
    EXPECT_EQ(leido.value("creationDate").toString(), "2019-05-20T08:00:00.000Z");
    const QJsonObject tabla = leido.value("tables").toObject().value("Tipos").toObject();
    // Names and types are joined in column order, so one comparison covers all three. The
    // AutoNumber column reads as a plain long, like Entero.
    QStringList tipos;
    for (const QJsonValue& c : tabla.value("columns").toArray())
        tipos << c.toObject().value("name").toString() + ":" + c.toObject().value("type").toString();
    EXPECT_EQ(tipos.join(' '), "Id:long Texto:text Memo:memo Entero:long Doble:double Moneda:currency "
                               "Fecha:datetime SiNo:boolean");
    EXPECT_EQ(diferenciasReader(filas, tabla.value("rows").toArray()), QStringList());
}

TEST_F(JetWriterRoundTrip, APlantedWrongValueIsCaughtByBothComparisons)
{
    // This guards the comparisons themselves: if they returned an empty list for everything, the
    // round trip test would pass without proving anything. The file is written before the
    // expectations are altered, so it holds 1500.2525.
    auto filas = filasDeTodosLosTipos();
    escritorDeTodosLosTipos(filas).guardar(archivo());
    // What the check expects no longer matches what was written: both readers must say so, at
    // that cell and nowhere else.
    filas[0][5].mdbExport = "1500.2526";
    // Row 0, cell 5 is Moneda. One unit in the fourth decimal is the smallest difference the type
    // can hold.
    filas[0][5].mdbReader = "1500.2526";
    EXPECT_EQ(diferenciasExport(filas, exportar(archivo(), "Tipos")),
              QStringList{"0.Moneda: 1500.2526 / 1500.2525"});
    const QJsonObject tabla = leerConMdbReader(archivo(), "").value("tables").toObject().value("Tipos").toObject();
    EXPECT_EQ(diferenciasReader(filas, tabla.value("rows").toArray()),
              QStringList{"0.Moneda: [\"1500.2526\"] / [\"1500.2525\"]"});
}

TEST_F(JetWriterRoundTrip, NoPasswordReadsAsNone)
{
    JetWriter w;
    w.tabla("Vacia", {{"Id", JetTipo::Entero}});
    w.guardar(archivo());
    // isNull() is true for a JSON null but not for a key that is absent, so a failed read, which
    // gives an empty object, does not pass as "no password".
    EXPECT_TRUE(leerConMdbReader(archivo(), "").value("password").isNull());
}

TEST_F(JetWriterRoundTrip, ManyRowsSpanPagesAndTheUsageMapFindsThemAll)
{
    JetWriter w;
    w.tabla("Muchos", {{"Id", JetTipo::Autonumerico}, {"Nombre", JetTipo::Texto, 100}});
    // The values go by position here. The null Id is numbered from 1, so the row made with i =
    // 2999 gets Id 3000, as the last line checked below shows.
    for (int i = 0; i < 3000; ++i)
        w.fila({QVariant(), QStringLiteral("Cliente número %1 con un nombre largo").arg(i)});
    w.guardar(archivo());
    const QStringList lineas = exportar(archivo(), "Muchos").split('\n', Qt::SkipEmptyParts);
    // 3000 rows and the header. ASSERT stops the test here, because last() must not be called on
    // an empty list.
    ASSERT_EQ(lineas.size(), 3001);
    EXPECT_EQ(lineas.last(), QString::fromUtf8("3000|Cliente número 2999 con un nombre largo"));
    EXPECT_EQ(leerConMdbReader(archivo(), "").value("tables").toObject().value("Muchos").toObject().value("rows")
                  .toArray().size(),
              3000);
}

TEST_F(JetWriterRoundTrip, TheImportSourcesHoldTheirTables)
{
    JetWriter v6 = fuenteVersion6("6.4");
    // The row names just some of the table's columns. It is added on top of what fuenteVersion6
    // builds, before the file is saved.
    v6.fila("tbl_app_clientes", {{"Id", 5}, {"Nombre", "Ana"}, {"LimiteCredito", "1500.5"}, {"Credito", true}});
    v6.guardar(dir.filePath("v6.mdb"));
    const QStringList tablasV6 = ejecutar("mdb-tables", {"-1", dir.filePath("v6.mdb")}).texto.split('\n', Qt::SkipEmptyParts);
    // Every table the builder declares, in its order.
    EXPECT_EQ(tablasV6, v6.tablas());
    EXPECT_TRUE(tablasV6.contains("Tbl_Hist_ImportacionExcel"));
    EXPECT_TRUE(tablasV6.contains("tbl_app_productos"));
    EXPECT_TRUE(tablasV6.contains("Tbl_Rec_Respuestas"));
    // The whole export is compared, so this table must hold exactly one row; its value is the
    // version passed to fuenteVersion6.
    EXPECT_EQ(exportar(dir.filePath("v6.mdb"), "Tbl_App_Configuracion"), "Id|Nombre|Valor\n12|Version|6.4\n");
    // The leading newline ties the 5 to the start of a row, so an Id such as 15 cannot match. The
    // columns after Nombre are left unchecked.
    EXPECT_TRUE(exportar(dir.filePath("v6.mdb"), "tbl_app_clientes").contains("\n5|Ana|"));

    const JetWriter motora = fuenteMotora();
    motora.guardar(dir.filePath("motora.mdb"));
    const QStringList tablasMotora =
        ejecutar("mdb-tables", {"-1", dir.filePath("motora.mdb")}).texto.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(tablasMotora, motora.tablas());
    // The first four names are spelled out because the comparison above would also pass if the
    // builder declared them in another order.
    EXPECT_EQ(tablasMotora.mid(0, 4),
              (QStringList{"Tbl_App_Configuracion", "TblCat_Usuarios", "tbl_app_Vendedores", "TblCat_Clientes"}));
    EXPECT_TRUE(tablasMotora.contains("TblCat_Productos"));
}

} // namespace jet_writer_test
} // namespace zant::test
