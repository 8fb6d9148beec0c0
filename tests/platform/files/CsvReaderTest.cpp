/*
 * Feeds CSV files written on the spot to the reader and compares the records, line numbers and
 * error texts that come out. The fixture's writers put bytes, plain or gzipped, into a temporary
 * folder and return the path, which then goes to leerTodo for the records or to errorAlLeer for
 * the message. One difficult sample and its expected records serve both the plain and the gzip
 * test, so the two forms are held to the same result.
 */
#include "platform/files/CsvReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

using zant::files::CsvError;
using zant::files::CsvReader;

namespace {

struct Registro
{
    // Line of the file on which the record begins, counted from 1.
    int linea;
    QStringList campos;
};

class CsvReaderTest : public ::testing::Test
{
protected:
    QString escribir(const QString& nombre, const QByteArray& contenido)
    {
        const QString ruta = carpeta.filePath(nombre);
        QFile file(ruta);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contenido);
        return ruta;
    }

    QString escribirGzip(const QString& nombre, const QByteArray& contenido)
    {
        const QString ruta = carpeta.filePath(nombre);
        gzFile gz = gzopen(QFile::encodeName(ruta).constData(), "wb9");
        EXPECT_NE(gz, nullptr);
        EXPECT_EQ(gzwrite(gz, contenido.constData(), static_cast<unsigned>(contenido.size())),
                  contenido.size());
        // Closing writes out what zlib still buffers and the gzip trailer; before this the file on
        // disk is incomplete.
        gzclose(gz);
        return ruta;
    }

    // Reads to the end of the file. A CsvError passes through to the caller, and the records
    // gathered so far are lost with it.
    static std::vector<Registro> leerTodo(const QString& ruta)
    {
        CsvReader lector(ruta);
        std::vector<Registro> registros;
        QStringList campos;
        while (lector.readRecord(campos))
            registros.push_back({lector.recordLine(), campos});
        return registros;
    }

    static QString errorAlLeer(const QString& ruta)
    {
        try {
            leerTodo(ruta);
        } catch (const CsvError& e) {
            return QString::fromUtf8(e.what());
        }
        // Reached only when the whole file was read. The text matches none of the expected
        // messages, so a missing error fails the test that asked for one.
        return QStringLiteral("<sin error>");
    }

    QTemporaryDir carpeta;
};

const QByteArray kDificil = "\xEF\xBB\xBF"
                            "clave,texto,nota\r\n"
                            "01,\"Uno, con coma\",\r\n"
                            "02,\"Dos \"\"entre comillas\"\"\",\"\"\n"
                            "03,\"Tres\n"
                            "en dos líneas\",ñandú\n"
                            ",,\n"
                            "05,Cinco,sin fin de línea";

const std::vector<Registro> kEsperados = {
    {1, {"clave", "texto", "nota"}},
    {2, {"01", "Uno, con coma", ""}},
    {3, {"02", "Dos \"entre comillas\"", ""}},
    {4, {"03", "Tres\nen dos líneas", QStringLiteral("ñandú")}},
    {6, {"", "", ""}},
    {7, {"05", "Cinco", "sin fin de línea"}},
};

void esperarRegistros(const std::vector<Registro>& leidos)
{
    // Must be fatal: the loop indexes kEsperados by the size of leidos.
    ASSERT_EQ(leidos.size(), kEsperados.size());
    for (std::size_t i = 0; i < leidos.size(); ++i) {
        EXPECT_EQ(leidos[i].linea, kEsperados[i].linea) << i;
        EXPECT_EQ(leidos[i].campos, kEsperados[i].campos) << i;
    }
}

TEST_F(CsvReaderTest, ReadsQuotesCommasLineBreaksAndLineNumbers)
{
    esperarRegistros(leerTodo(escribir("dificil.csv", kDificil)));
}

TEST_F(CsvReaderTest, GzipFileGivesTheSameRecords)
{
    esperarRegistros(leerTodo(escribirGzip("dificil.csv.gz", kDificil)));
}

TEST_F(CsvReaderTest, MalformedInputNamesFileLineAndReason)
{
    const struct
    {
        QByteArray contenido;
        const char* mensaje;
    } casos[] = {
        {"a,b\n\"sin cierre,x\ny,z\n", "malo.csv, línea 2: faltan las comillas de cierre"},
        {"a,b\n1,\"dos\"x\n", "malo.csv, línea 2: hay texto después de las comillas de cierre"},
        {"a,b\n\"1\n\",do\"s\n", "malo.csv, línea 3: hay comillas dentro de un campo sin comillas"},
        {"a,b\n1,2\r3\n", "malo.csv, línea 2: hay un retorno de carro suelto"},
        {"a,b\n1,\xC3(\n", "malo.csv, línea 2: el texto no está en UTF-8"},
    };
    for (const auto& caso : casos) {
        // Only the end is compared, since the message starts with the temporary folder's path.
        const QString mensaje = errorAlLeer(escribir("malo.csv", caso.contenido));
        EXPECT_TRUE(mensaje.endsWith(QString::fromUtf8(caso.mensaje))) << mensaje.toStdString();
    }
}

TEST_F(CsvReaderTest, TruncatedOrDamagedGzipIsAnErrorNotAShortFile)
{
    QByteArray contenido = "clave,texto\n";
    for (int i = 0; i < 20000; ++i)
        contenido += QByteArray::number(i) + ",renglón " + QByteArray::number(i * 7919) + "\n";
    QFile completo(escribirGzip("completo.csv.gz", contenido));
    ASSERT_TRUE(completo.open(QIODevice::ReadOnly));
    const QByteArray comprimido = completo.readAll();

    // How many records come out before the cut is noticed is left open, so the check stops short
    // of the line number.
    EXPECT_TRUE(errorAlLeer(escribir("cortado.csv.gz", comprimido.left(comprimido.size() / 2)))
                    .contains(QStringLiteral("cortado.csv.gz, línea ")))
        << "a truncated copy must not load as a shorter catalogue";

    QByteArray danado = comprimido;
    // XOR with a nonzero value changes the byte whatever it was, so the copy surely differs from
    // the good file.
    danado[danado.size() / 2] = static_cast<char>(danado[danado.size() / 2] ^ 0x55);
    EXPECT_TRUE(errorAlLeer(escribir("danado.csv.gz", danado))
                    .contains(QStringLiteral("el archivo comprimido está")));
}

TEST_F(CsvReaderTest, ADamagedFileRefusedOnOpeningLeavesNoHandleOpen)
{
    // A gzip header, then data that does not inflate: the first read fails, inside the constructor.
    const QString ruta = escribir("roto.csv.gz", QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) +
                                                      QByteArray(64, '\xff'));
    // Listing the folder may itself take a descriptor, but it does so in both counts and cancels
    // out. QDir::System keeps descriptors for pipes, sockets and devices in the count.
    const auto abiertos = [] {
        return QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
            .size();
    };
    const auto antes = abiertos();
    // A constructor that throws never gets its destructor run, so it must release the file by
    // itself. Repeating it makes a leak of one handle per try show up as 20.
    for (int i = 0; i < 20; ++i)
        EXPECT_THROW({ CsvReader lector(ruta); }, CsvError);
    EXPECT_EQ(abiertos(), antes);
}

TEST_F(CsvReaderTest, MissingFileIsNamed)
{
    const QString ruta = carpeta.filePath(QStringLiteral("no_existe.csv"));
    EXPECT_EQ(errorAlLeer(ruta), ruta + QStringLiteral(": no se encontró el archivo"));
}

TEST_F(CsvReaderTest, EmptyFileHasNoRecords)
{
    EXPECT_TRUE(leerTodo(escribir("vacio.csv", "")).empty());
}

} // namespace
