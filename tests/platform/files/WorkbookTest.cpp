/*
 * Round-trips spreadsheets through the writer and the reader: a test builds sheets in memory,
 * writes them as an .xls in a temporary folder with report::writeXlsSheets, and opens the result
 * with Workbook. The first test checks headings, cell text and number conversion. The second gives
 * the same kind of file to a Python reader, so writer and reader cannot simply agree on a shared
 * mistake. The last damages a good workbook in several ways and expects WorkbookError each time.
 */
#include "platform/files/Workbook.h"
#include "platform/report/ReportOutput.h"
#include "platform/text/Delphi.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zant::test {
namespace workbook_test {

using files::Workbook;
using files::WorkbookError;

class WorkbookTest : public ::testing::Test
{
protected:
    // Returns the full path of the written workbook; the file lasts only as long as carpeta, which
    // deletes its folder when the test object goes away.
    QString escribir(const QList<report::XlsSheet>& hojas, const QString& nombre = QStringLiteral("libro.xls"))
    {
        const QString ruta = carpeta.filePath(nombre);
        report::writeXlsSheets(hojas, ruta);
        return ruta;
    }

    QTemporaryDir carpeta;
};

TEST_F(WorkbookTest, LasHojasSeLeenConSusColumnasYCeldasComoTexto)
{
    const QString ruta = escribir({
        {QStringLiteral("Productos"),
         {{QStringLiteral("Codigo"), QStringLiteral("Nombre"), QVariant(), QStringLiteral("Precio")},
          {7501000000017.0, QStringLiteral("AZUCAR 1KG"), QVariant(), 25.5},
          {QVariant(), QStringLiteral("CAFÉ 250G"), QStringLiteral("x"), 48}}},
        {QStringLiteral("Hoja vacía"), {}},
    });
    const Workbook libro(ruta);
    EXPECT_EQ(libro.sheetNames(), (QStringList{"Productos", "Hoja vacía"}));
    // Three rows were written, but the first supplies the headings and is not counted, so two
    // remain.
    EXPECT_EQ(libro.rowCount(0), 2);
    EXPECT_EQ(libro.rowCount(1), 0);

    const files::WorkbookSheet hoja = libro.readSheet(0);
    // The third heading was blank; the reader names such a column by its position counted from 1,
    // hence F3.
    EXPECT_EQ(hoja.columns, (QStringList{"Codigo", "Nombre", "F3", "Precio"}));
    ASSERT_EQ(hoja.rows.size(), 2);
    // Barcodes are stored as doubles, and must come back with all 13 digits, without exponent or
    // decimals.
    EXPECT_EQ(hoja.rows[0], (QStringList{"7501000000017", "AZUCAR 1KG", "", "25.5"}));
    EXPECT_EQ(hoja.rows[1], (QStringList{"", "CAFÉ 250G", "x", "48"}));
    EXPECT_EQ(hoja.column(QStringLiteral("Precio")), 3);
    EXPECT_EQ(hoja.column(QStringLiteral("precio")), -1);
    EXPECT_DOUBLE_EQ(hoja.number(0, 3), 25.5);
    EXPECT_EQ(hoja.wholeNumber(0, 0), 7501000000017);
    EXPECT_EQ(hoja.wholeNumber(0, 3), 26); // to the nearest
    EXPECT_THROW(hoja.number(1, 0), text::EConvertError);
    EXPECT_THROW(hoja.wholeNumber(1, 2), text::EConvertError);
    // Row 5 does not exist: text() answers with an empty string, while readSheet() below throws
    // for a missing sheet.
    EXPECT_TRUE(hoja.text(5, 0).isEmpty());

    EXPECT_TRUE(libro.readSheet(1).columns.isEmpty());
    EXPECT_THROW(libro.readSheet(2), WorkbookError);
}

TEST_F(WorkbookTest, OtroLectorLeeLoQueEscribimos)
{
    const QString ruta = escribir({{QStringLiteral("Clientes"), {{QStringLiteral("Id"), QStringLiteral("Nombre")}, {3, QStringLiteral("Ñandú")}}},
                                   {QStringLiteral("Otra"), {{QStringLiteral("X")}}}});
    QProcess lector;
    lector.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys, xlrd\n"
                                 "wb = xlrd.open_workbook(sys.argv[1])\n"
                                 "print(json.dumps([[sh.name, [sh.row_values(i) for i in range(sh.nrows)]] for sh in wb.sheets()], ensure_ascii=False))"),
                  ruta});
    ASSERT_TRUE(lector.waitForFinished(30000));
    ASSERT_EQ(lector.exitCode(), 0) << lector.readAllStandardError().toStdString();
    // The Id written as 3 comes back as 3.0 because xlrd returns numeric cells as floats.
    EXPECT_EQ(QString::fromUtf8(lector.readAllStandardOutput()).trimmed(),
              QStringLiteral(R"([["Clientes", [["Id", "Nombre"], [3.0, "Ñandú"]]], ["Otra", [["X"]]]])"));
}

TEST_F(WorkbookTest, LoQueNoEsUnLibroSeRechaza)
{
    const QString bueno = escribir({{QStringLiteral("Hoja1"), {{QStringLiteral("A")}, {1}}}});
    QFile archivo(bueno);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray libro = archivo.readAll();
    archivo.close();

    // A password-protected workbook: its code page record becomes the protection's.
    QByteArray protegido = libro;
    const qsizetype codigo = protegido.indexOf(QByteArray::fromHex("42000200b004"));
    ASSERT_GT(codigo, 0);
    // Six bytes replace six, so everything after them keeps its offset and only this record
    // changes.
    protegido.replace(codigo, 6, QByteArray::fromHex("2f0002000000"));

    QByteArray azar(3000, '\0');
    // A fixed formula instead of a random source, so a failure repeats; the first bytes are 13 and
    // 151.
    for (qsizetype i = 0; i < azar.size(); ++i) azar[i] = char((i * 7919 + 13) % 251);

    const struct
    {
        const char* nombre;
        QByteArray contenido;
    } casos[] = {
        {"truncado.xls", libro.left(700)},
        {"azar.xls", azar},
        {"protegido.xls", protegido},
        {"vacio.xls", {}},
    };
    for (const auto& caso : casos) {
        const QString ruta = carpeta.filePath(QString::fromLatin1(caso.nombre));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(caso.contenido);
        // Closing flushes the bytes to disk before Workbook opens the same path.
        f.close();
        // Rejection may come on opening or on reading a sheet. A file that opens with no sheets
        // also counts as rejected, which is why the block throws by itself in that case.
        EXPECT_THROW(
            {
                const Workbook abierto(ruta);
                for (int h = 0; h < abierto.sheetNames().size(); ++h) abierto.readSheet(h);
                if (abierto.sheetNames().isEmpty()) throw WorkbookError(QStringLiteral("sin hojas"));
            },
            WorkbookError)
            << caso.nombre;
    }
    EXPECT_THROW(Workbook(carpeta.filePath(QStringLiteral("no-existe.xls"))), WorkbookError);
}

} // namespace workbook_test
} // namespace zant::test
