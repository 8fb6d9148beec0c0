/*
 * Checks that text files are read into a list of lines, whatever their encoding and line ends, and
 * written back in one fixed form. The reading tests put raw bytes on disk through fileWith and
 * compare the decoded list. The writing test looks at the bytes through contentOf and then reads
 * the same file again to close the circle.
 */
#include "platform/files/NumberedLines.h"
#include "platform/files/FileError.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zant::files;

namespace {

class NumberedLinesTest : public ::testing::Test
{
protected:
    // Uses the same path on each call and replaces the content, so a file lasts only until the
    // next call.
    QString fileWith(const QByteArray& content)
    {
        const QString path = dir.filePath("BaseDeDatos.ini");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }
    QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(NumberedLinesTest, DecodesByByteOrderMarkElseCp1252)
{
    // The first line ends in a backslash on purpose: it is plain data and must not join the line
    // to the next.
    const QString text = QStringLiteral("C:\\ZANT_Caja_8\\Compañía\\\r\nAccess\r\n");
    // The encoder writes no byte order mark by default, so each case puts its own in front. The
    // cp1252 literal is broken after \xED because the following "a" is a hex digit and would be
    // taken into the escape.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cp1252", QByteArray("C:\\ZANT_Caja_8\\Compa\xF1\xED"
                              "a\\\r\nAccess\r\n")},
        {"UTF-8 BOM", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16 LE BOM", "\xFF\xFE" + QStringEncoder(QStringConverter::Utf16LE).encode(text)},
        {"UTF-16 BE BOM", "\xFE\xFF" + QStringEncoder(QStringConverter::Utf16BE).encode(text)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readNumberedLines(fileWith(c.bytes)),
                  QStringList({"C:\\ZANT_Caja_8\\Compañía\\", "Access"}))
            << c.name;
}

TEST_F(NumberedLinesTest, SplitsAtEveryLineEnd)
{
    // A line end closes a line and does not open another, so "a\r\nb\r\n" gives two lines and a
    // lone "\r\n" gives one empty line. CR LF counts once: "a\n\r\nb\r\r" splits into a, empty, b,
    // empty. A file with nothing but a byte order mark has no lines.
    const struct
    {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\r\nb\r\r", {"a", "", "b", ""}},
        {"\r\n", {""}},
        {"", {}},
        {"\xEF\xBB\xBF", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readNumberedLines(fileWith(c.bytes)), c.lines) << c.bytes.toHex().constData();
}

TEST_F(NumberedLinesTest, FileThatCannotBeReadIsNamed)
{
    // The second path is a folder: it exists but cannot be read as a file.
    for (const QString& path : {dir.filePath("NoExiste.ini"), dir.path()}) {
        try {
            readNumberedLines(path);
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.what();
        }
    }
}

TEST_F(NumberedLinesTest, WritesCp1252WithCrLfAndReadsBack)
{
    const QString path = dir.filePath("configuracion.ini");
    const QStringList lines = {"\\\\SERVIDOR\\Compartido\\", "Añadir €", "", "Si"};
    writeNumberedLines(path, lines);
    // In cp1252 ñ is F1 and € is 80, one byte each. The last line gets its CR LF too.
    EXPECT_EQ(contentOf(path), QByteArray("\\\\SERVIDOR\\Compartido\\\r\nA\xF1"
                                          "adir \x80\r\n\r\nSi\r\n"));
    EXPECT_EQ(readNumberedLines(path), lines);

    writeNumberedLines(path, {"uno"});
    EXPECT_EQ(contentOf(path), QByteArray("uno\r\n")) << "the old content is replaced whole";
    // The missing folder is not created for the caller.
    EXPECT_THROW(writeNumberedLines(dir.filePath("NoHay/x.ini"), {"x"}), FileError);
}
