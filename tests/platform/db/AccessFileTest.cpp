/*
 * Checks the Access reader against files produced by JetWriter: typed values, names, sorting,
 * passwords, and refusal of what it cannot read. Most tests write the customers source to a
 * temporary folder, open it with AccessFile and compare rows or exact error messages, which
 * mensajeDe turns into plain strings. The last test patches bytes of a good file, first at chosen
 * places and then at random, and requires each failure to arrive as a DbError. Row order and page
 * layout of the source are relied upon throughout, so changes to fuenteDeClientes reach many
 * expectations.
 */
#include "platform/db/AccessFile.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/JetWriter.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zant::test {
namespace access_file_test {

using db::AccessFile;
using db::AccessRow;
using db::AccessType;
using db::DbError;

const QString kPassword = QStringLiteral("m4Q8v2K7N5b3w6#");

// Turns the outcome into text, so a test can compare an error message or the absence of an error
// in the same way. Just DbError is caught; another exception escapes and fails the test.
QString mensajeDe(const std::function<void()>& accion)
{
    try {
        accion();
    } catch (const DbError& e) {
        return e.message();
    }
    return QStringLiteral("<sin error>");
}

// Five rows with the Ids 12, 5, 100, 9 and 1, out of order on purpose for the sorting tests. Tests
// also reach rows by position, so new rows belong at the end and need the expected lists updated.
JetWriter fuenteDeClientes()
{
    JetWriter w;
    w.password(kPassword);
    w.tabla("tbl_app_Clientes", {{"Id", JetTipo::Autonumerico}, {"Nombre", JetTipo::Texto, 50},
                                 {"Saldo", JetTipo::Moneda}, {"Alta", JetTipo::Fecha}, {"Credito", JetTipo::SiNo},
                                 {"Nota", JetTipo::Memo}, {"Factor", JetTipo::Doble}, {"Nivel", JetTipo::Entero16}});
    w.fila({12, "beto", "1500.2525", QDateTime(QDate(2025, 12, 14), QTime(15, 30, 12, 45)), true, "Mensaje Status",
            0.1, 3});
    // An empty name beside real nulls, and the smallest negative step a currency value can hold,
    // since that type has four decimals.
    w.fila({5, QString(""), "-0.0001", QVariant(), false, QVariant(), QVariant(), QVariant()});
    // 1899-12-30 is day zero of Access dates, so this value is stored as the bare fraction 0.25.
    // The 900 letters are too long to stay inside the row, and -32768 is the lowest 16-bit
    // integer.
    w.fila({100, QVariant(), QVariant(), QDateTime(QDate(1899, 12, 30), QTime(6, 0)), QVariant(),
            QString::fromUtf8("ñ").repeated(900), -2.5, -32768});
    w.fila({9, QString::fromUtf8("ÁnGel Peña"), "0", QVariant(), true, "", 1e10, 1});
    // Differs from "beto" in row 12 by case alone and comes later in the file with a smaller Id,
    // which shows whether equal keys keep file order.
    w.fila({1, "Beto", QVariant(), QVariant(), false, QVariant(), QVariant(), QVariant()});
    w.tabla("Vacia", {{"Id", JetTipo::Entero}});
    return w;
}

// Each test gets its own folder, removed with the fixture. `ruta` just builds a path, while
// `escribir` also writes the file there, replacing one of the same name.
class AccessFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ruta(const QString& nombre = QStringLiteral("ZANT_Caja.mdb")) const { return dir.filePath(nombre); }
    QString escribir(const JetWriter& w, const QString& nombre = QStringLiteral("ZANT_Caja.mdb")) const
    {
        w.guardar(ruta(nombre));
        return ruta(nombre);
    }
};

TEST_F(AccessFiles, ValuesComeTypedWithTheirNulls)
{
    const AccessFile f(escribir(fuenteDeClientes()), kPassword);
    EXPECT_EQ(f.jetVersion(), 4);
    const QVector<AccessRow> filas = f.readTable("tbl_app_Clientes");
    ASSERT_EQ(filas.size(), 5);

    const AccessRow& a = filas[0];
    // Asked as "id" although the column is "Id", so lookup in a row ignores case too. Integer
    // columns of either width arrive as qint64.
    EXPECT_EQ(a.value("id"), QVariant(qint64(12)));
    EXPECT_EQ(a.value("Nombre"), QVariant("beto"));
    EXPECT_EQ(a.value("Saldo").toDouble(), 1500.2525);
    EXPECT_EQ(QString::number(a.value("Saldo").toDouble(), 'f', 4), "1500.2525");
    // Access keeps a date as a floating-point count of days, so the 45 milliseconds survive only
    // if the reader rounds the fraction correctly.
    EXPECT_EQ(a.value("Alta").toDateTime(), QDateTime(QDate(2025, 12, 14), QTime(15, 30, 12, 45)));
    // Yes comes out as 1, not as the -1 that Access itself uses for true.
    EXPECT_EQ(a.value("Credito"), QVariant(qint64(1)));
    EXPECT_EQ(a.value("Nota"), QVariant("Mensaje Status"));
    EXPECT_EQ(a.value("Factor").toDouble(), 0.1);
    EXPECT_EQ(a.value("Nivel"), QVariant(qint64(3)));

    // An empty text is not a null, whatever the bound lengths say; a Yes/No is never null.
    const AccessRow& b = filas[1];
    EXPECT_FALSE(b.isNull("Nombre"));
    EXPECT_EQ(b.value("Nombre").toString(), "");
    EXPECT_EQ(b.value("Saldo").toDouble(), -0.0001);
    EXPECT_TRUE(b.isNull("Alta"));
    // A null date still carries the date type, so its type can be told without a value.
    EXPECT_EQ(b.value("Alta").typeId(), QMetaType::QDateTime);
    EXPECT_EQ(b.value("Credito"), QVariant(qint64(0)));
    for (const char* c : {"Nota", "Factor", "Nivel"})
        EXPECT_TRUE(b.isNull(c)) << c;

    const AccessRow& c = filas[2];
    EXPECT_TRUE(c.isNull("Nombre"));
    EXPECT_EQ(c.value("Alta").toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(6, 0)));
    // The source gave a null here, and the column reads back as No.
    EXPECT_EQ(c.value("Credito"), QVariant(qint64(0)));
    EXPECT_EQ(c.value("Nota").toString(), QString::fromUtf8("ñ").repeated(900)); // on a long-value page
    EXPECT_EQ(c.value("Nivel"), QVariant(qint64(-32768)));
    EXPECT_EQ(filas[3].value("Nombre").toString(), QString::fromUtf8("ÁnGel Peña"));
    EXPECT_EQ(filas[3].value("Nota").toString(), "");
    EXPECT_FALSE(filas[3].isNull("Nota"));

    // A column that does not exist raises an error, which keeps a misspelt name from passing for a
    // null.
    EXPECT_EQ(mensajeDe([&] { a.value("Telefono"); }), "La columna Telefono no existe en la tabla.");
}

TEST_F(AccessFiles, TablesAndColumnsByNameWithoutRegardToCase)
{
    const AccessFile f(escribir(fuenteDeClientes()), kPassword);
    EXPECT_EQ(f.tables(), (QStringList{"tbl_app_Clientes", "Vacia"}));
    EXPECT_TRUE(f.hasTable("TBL_APP_CLIENTES"));
    // The system catalogue is present in the file but is not offered as a table.
    EXPECT_FALSE(f.hasTable("MSysObjects"));
    EXPECT_FALSE(f.hasTable("tbl_app_vendedores"));
    QStringList columnas;
    // Packs each column into name:type:size with a "+" for an autonumber, so one comparison covers
    // them all: "Id" has size 4 and the plus, the text column its declared 50, the memo 0.
    for (const db::AccessColumn& c : f.columns("tbl_app_clientes"))
        columnas << QStringLiteral("%1:%2:%3%4").arg(c.name).arg(int(c.type)).arg(c.size).arg(c.autoNumber ? "+" : "");
    EXPECT_EQ(columnas.join(' '), QStringLiteral("Id:%1:4+ Nombre:%2:50 Saldo:%3:8 Alta:%4:8 Credito:%5:1 Nota:%6:0 "
                                                 "Factor:%7:8 Nivel:%8:2")
                                      .arg(int(AccessType::LongInteger))
                                      .arg(int(AccessType::Text))
                                      .arg(int(AccessType::Currency))
                                      .arg(int(AccessType::DateTime))
                                      .arg(int(AccessType::Boolean))
                                      .arg(int(AccessType::Memo))
                                      .arg(int(AccessType::Double))
                                      .arg(int(AccessType::Integer)));
    EXPECT_TRUE(f.readTable("vacia").isEmpty());
    // The message repeats the table name as the caller wrote it, while the one for a missing
    // column uses the file's own spelling, tbl_app_Clientes, even when asked in lower case.
    const QString falta = QStringLiteral("La tabla tbl_app_vendedores no existe en la base de datos %1.")
                              .arg(QDir::toNativeSeparators(ruta()));
    EXPECT_EQ(mensajeDe([&] { f.readTable("tbl_app_vendedores"); }), falta);
    EXPECT_EQ(mensajeDe([&] { f.columns("tbl_app_vendedores"); }), falta);
    EXPECT_EQ(mensajeDe([&] { f.readTable("tbl_app_clientes", "Telefono"); }),
              "La columna Telefono no existe en la tabla tbl_app_Clientes.");
}

// Reduces rows to one column as text, with "null" for nulls, so that an order of rows can be
// compared as a list.
QStringList nombres(const QVector<AccessRow>& filas, const char* columna = "Id")
{
    QStringList out;
    for (const AccessRow& f : filas)
        out << (f.isNull(columna) ? QStringLiteral("null") : f.value(columna).toString());
    return out;
}

TEST_F(AccessFiles, SortsNumbersByValueTextsWithoutCaseNullsFirstAndStable)
{
    const AccessFile f(escribir(fuenteDeClientes()), kPassword);
    // Without a sort column the rows come in file order.
    EXPECT_EQ(nombres(f.readTable("tbl_app_clientes")), (QStringList{"12", "5", "100", "9", "1"}));
    // Sorted as text, the same Ids would give 1, 100, 12, 5, 9.
    EXPECT_EQ(nombres(f.readTable("tbl_app_clientes", "id")), (QStringList{"1", "5", "9", "12", "100"}));
    // null, "", then "beto" and "Beto", equal keys in file order (12 before 1), then "ÁnGel".
    EXPECT_EQ(nombres(f.readTable("tbl_app_clientes", "Nombre")), (QStringList{"100", "5", "12", "1", "9"}));
    // Rows 100 and 1 have null balances and keep their file order in front, followed by -0.0001, 0
    // and 1500.2525.
    EXPECT_EQ(nombres(f.readTable("tbl_app_clientes", "Saldo")), (QStringList{"100", "1", "5", "9", "12"}));
    // Three nulls in file order (5, 9, 1), then the 1899 date and the 2025 one.
    EXPECT_EQ(nombres(f.readTable("tbl_app_clientes", "Alta")), (QStringList{"5", "9", "1", "100", "12"}));

    // The filter keeps the rows for which it returns true, and the sort applies to what remains.
    const auto sinUno = [](const AccessRow& r) { return r.value("Id").toLongLong() != 1; };
    EXPECT_EQ(nombres(f.readTable("tbl_app_clientes", "Id", sinUno)), (QStringList{"5", "9", "12", "100"}));
}

TEST_F(AccessFiles, OpensFromTheConnectionRule)
{
    JetWriter w = fuenteDeClientes();
    // The password contains a semicolon, an equals sign and a quote, characters with a meaning in
    // a connection string, so the rule has to quote them and fromConnection has to undo it
    // exactly.
    w.password("a;b=c\"d");
    const QString archivo = escribir(w);
    const AccessFile f = AccessFile::fromConnection(db::buildConnectionRule(archivo, "a;b=c\"d"));
    EXPECT_EQ(f.path(), archivo);
    EXPECT_EQ(f.readTable("tbl_app_clientes").size(), 5);
    // This is the password cut off before its quote; it must be refused, so a parser that stopped
    // there would not go unnoticed.
    EXPECT_EQ(mensajeDe([&] { AccessFile::fromConnection(db::buildConnectionRule(archivo, "a;b=c")); }),
              QStringLiteral("La contraseña de la base de datos %1 no es correcta.").arg(QDir::toNativeSeparators(archivo)));
}

TEST_F(AccessFiles, ThePasswordIsUnmaskedByTheFilesOwnCreationDate)
{
    // The creation date takes part in masking the stored password, so two dates far apart must
    // both open with the same text.
    for (const QDateTime& creada : {QDateTime(QDate(1990, 1, 1), QTime(0, 0)), QDateTime(QDate(2031, 7, 9), QTime(23, 59))}) {
        JetWriter w = fuenteDeClientes();
        w.creacion(creada);
        const QString archivo = escribir(w);
        EXPECT_EQ(AccessFile(archivo, kPassword).tables().size(), 2) << creada.toString().toStdString();
        // Leaves out the last of the 15 characters: a match on the beginning alone is not enough.
        EXPECT_NE(mensajeDe([&] { AccessFile(archivo, kPassword.left(14)); }), "<sin error>");
    }
}

TEST_F(AccessFiles, RefusesWhatIsNoReadableJetFile)
{
    const QString bueno = escribir(fuenteDeClientes(), "bueno.mdb");
    QFile fuente(bueno);
    ASSERT_TRUE(fuente.open(QIODevice::ReadOnly));
    const QByteArray bytes = fuente.readAll();

    // Writes the given bytes under a name in the test folder and returns the path, ready for use
    // in the table of cases.
    auto conBytes = [&](const QString& nombre, const QByteArray& contenido) {
        QFile f(ruta(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta(nombre);
    };
    QByteArray cabeceraEnCeros = bytes;
    // Blanks the whole first page but keeps the file size, so the length check passes and the
    // header is what gets refused.
    cabeceraEnCeros.replace(0, 4096, QByteArray(4096, '\0'));
    QByteArray ace = bytes;
    // Only the version byte at 0x14 changes, so the refusal can come from nothing else.
    ace[0x14] = 0x02;
    {
        // The project's own SQLite database under the Access name.
        QSqlDatabase s = QSqlDatabase::addDatabase("QSQLITE", "access_file_test_sqlite");
        s.setDatabaseName(ruta("sqlite/ZANT_Caja.mdb"));
        // The folder must exist before the open, because SQLite creates the file but not its
        // directory.
        QDir().mkpath(ruta("sqlite"));
        ASSERT_TRUE(s.open());
        // SQLite writes its header with the first change; without a table the file would be empty
        // and repeat the case of the empty file.
        QSqlQuery(s).exec("create table tbl_app_clientes (Id integer)");
        s.close();
    }
    QSqlDatabase::removeDatabase("access_file_test_sqlite");

    auto nativo = [](const QString& r) { return QDir::toNativeSeparators(r); };
    // Each case expects its exact message, which also fixes the order of the checks. Cutting 1000
    // bytes leaves a size that is no multiple of the page, and a folder is reported like a file
    // that does not exist.
    const struct {
        const char* caso;
        QString archivo;
        QString password;
        QString mensaje;
    } casos[] = {
        {"no existe", ruta("otra.mdb"), kPassword, QStringLiteral("No se encontró la base de datos %1.").arg(nativo(ruta("otra.mdb")))},
        {"una carpeta", dir.path(), kPassword, QStringLiteral("No se encontró la base de datos %1.").arg(nativo(dir.path()))},
        {"contraseña de otra fuente", bueno, "vdu952",
         QStringLiteral("La contraseña de la base de datos %1 no es correcta.").arg(nativo(bueno))},
        {"sin contraseña", bueno, "", QStringLiteral("La contraseña de la base de datos %1 no es correcta.").arg(nativo(bueno))},
        {"truncado", conBytes("truncado.mdb", bytes.left(bytes.size() - 1000)), kPassword,
         QStringLiteral("El archivo %1 está incompleto o dañado: su tamaño no corresponde a páginas completas.")
             .arg(nativo(ruta("truncado.mdb")))},
        {"cabecera en ceros", conBytes("ceros.mdb", cabeceraEnCeros), kPassword,
         QStringLiteral("El archivo %1 no es una base de datos de Access (Jet 3 o Jet 4).").arg(nativo(ruta("ceros.mdb")))},
        {"vacío", conBytes("vacio.mdb", {}), kPassword,
         QStringLiteral("El archivo %1 no es una base de datos de Access (Jet 3 o Jet 4).").arg(nativo(ruta("vacio.mdb")))},
        {"SQLite", ruta("sqlite/ZANT_Caja.mdb"), kPassword,
         QStringLiteral("El archivo %1 no es una base de datos de Access (Jet 3 o Jet 4).")
             .arg(nativo(ruta("sqlite/ZANT_Caja.mdb")))},
        {"Access 2007", conBytes("ace.mdb", ace), kPassword,
         QStringLiteral("El archivo %1 es de una versión de Access que no se puede leer (solo Jet 3 o Jet 4).")
             .arg(nativo(ruta("ace.mdb")))},
    };
    for (const auto& c : casos)
        EXPECT_EQ(mensajeDe([&] { AccessFile(c.archivo, c.password); }), c.mensaje) << c.caso;
    EXPECT_EQ(AccessFile(bueno, kPassword).tables().size(), 2);
}

// Opens and reads every table; a damaged file must end in a DbError, never in a crash (the
// sanitizer build runs this too).
QString leerTodo(const QString& archivo)
{
    // Asks for definitions, rows and values of each table, so damage in any of them has a chance
    // to show. Sorting by "Id" works because both tables of the source have that column.
    return mensajeDe([&] {
        const AccessFile f(archivo, kPassword);
        for (const QString& t : f.tables()) {
            f.columns(t);
            for (const AccessRow& r : f.readTable(t, "Id"))
                r.values();
        }
    });
}

TEST_F(AccessFiles, ADamagedPageIsAnErrorNeverACrash)
{
    const QString archivo = escribir(fuenteDeClientes(), "dañado.mdb");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bueno = f.readAll();
    f.close();
    // The untouched file must read without error first; otherwise the errors below would prove
    // nothing about the damage.
    ASSERT_EQ(leerTodo(archivo), "<sin error>");
    auto reescribir = [&](const QByteArray& b) {
        QFile g(archivo);
        g.open(QIODevice::WriteOnly);
        g.write(b);
    };
    // Writes the low byte first, as the file format does: 0x1FFF becomes FF 1F.
    auto pon16 = [](QByteArray& b, qsizetype at, quint16 v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
    };
    // Two 16-bit halves, low half first, so 9999 ends up as 0F 27 00 00.
    auto pon32 = [&](QByteArray& b, qsizetype at, quint32 v) {
        pon16(b, at, quint16(v & 0xFFFF));
        pon16(b, at + 2, quint16(v >> 16));
    };
    // Page 3 is the customers' definition; the row pages follow the definitions (page 5 holds
    // the catalogue's rows, page 6 the customers').
    const qsizetype tdef = 3 * 4096, catalogo = 5 * 4096, filas = 6 * 4096;
    // Each case spoils one field of a good copy, at an offset counted from the start of its page.
    // These offsets depend on the page order JetWriter produces; if the writer lays out pages
    // differently, they have to be worked out again.
    const struct {
        const char* caso;
        std::function<void(QByteArray&)> danar;
    } casos[] = {
        {"definición que se señala a sí misma", [&](QByteArray& b) { pon32(b, tdef + 4, 3); }},
        {"definición más allá del archivo", [&](QByteArray& b) { pon32(b, tdef + 4, 9999); }},
        {"columnas de más", [&](QByteArray& b) { pon16(b, tdef + 45, 200); }},
        {"mapa de páginas fuera", [&](QByteArray& b) { pon32(b, tdef + 55, 0xFFFFFF00u); }},
        {"mapa que señala fuera", [&](QByteArray& b) { b[4096 + 4096 - 1] = char(0xFF); }},
        {"página de filas ajena", [&](QByteArray& b) { pon32(b, filas + 4, 2); }},
        {"filas de más", [&](QByteArray& b) { pon16(b, filas + 12, 3000); }},
        {"fila fuera de la página", [&](QByteArray& b) { pon16(b, filas + 14, 5); }},
        {"columnas de la fila", [&](QByteArray& b) {
             // The table of row offsets begins at byte 14 with two bytes a row. The mask keeps the
             // low 13 bits as the position and drops the flag bits above; the row opens with its
             // column count, which becomes 250 where the table has 8.
             const int inicio = (quint8(b[filas + 14]) | (quint8(b[filas + 15]) << 8)) & 0x1FFF;
             pon16(b, filas + inicio, 250);
         }},
        {"tabla variable de la fila", [&](QByteArray& b) { pon16(b, filas + 4096 - 1 - 2, 0x7FFF); }},
        {"catálogo roto", [&](QByteArray& b) { pon16(b, catalogo + 14, 0x1FFF); }},
        {"catálogo que señala fuera", [&](QByteArray& b) {
             // Byte 16 is the second entry of the offset table, so this is the catalogue's second
             // row. Writing starts 2 bytes into it, past the column count, and puts in a page
             // number of 16,777,215, far beyond the file.
             const int inicio = (quint8(b[catalogo + 16]) | (quint8(b[catalogo + 17]) << 8)) & 0x1FFF;
             pon32(b, catalogo + inicio + 2, 0x00FFFFFF);
         }},
    };
    for (const auto& c : casos) {
        // A fresh copy for each case keeps the damages from adding up.
        QByteArray b = bueno;
        c.danar(b);
        reescribir(b);
        const QString mensaje = leerTodo(archivo);
        EXPECT_NE(mensaje, "<sin error>") << c.caso;
        // The text must be one of the reader's own messages about the database or the table.
        EXPECT_TRUE(mensaje.startsWith("La base de datos") || mensaje.startsWith("La tabla")) << c.caso << ": "
                                                                                              << mensaje.toStdString();
        // One case is compared in full, to check that the message names the page and the reason:
        // page 6 is where the customers' rows lie.
        if (QString::fromUtf8(c.caso) == QString::fromUtf8("columnas de la fila")) {
            EXPECT_EQ(mensaje, QStringLiteral("La base de datos %1 está dañada (página 6: número de columnas de la fila "
                                              "inválido); no es posible leerla.")
                                   .arg(QDir::toNativeSeparators(archivo)));
        }
    }

    // And bytes spoiled at random anywhere past the header: an answer or a DbError, nothing else.
    QRandomGenerator azar(20251214);
    // The generator has a fixed seed, so the same 400 files come up on each run and a failure can
    // be repeated.
    for (int vuelta = 0; vuelta < 400; ++vuelta) {
        QByteArray b = bueno;
        // bounded(8) gives 0 to 7, so one to eight bytes are spoiled. The positions start at 4096
        // and end inside the file, leaving the header page intact.
        const int cuantos = 1 + int(azar.bounded(8));
        for (int k = 0; k < cuantos; ++k)
            b[qsizetype(4096 + azar.bounded(int(b.size() - 4096)))] = char(azar.bounded(256));
        reescribir(b);
        // The result is not checked, because a spoiled byte may fall where it does no harm or
        // merely change a value. The test fails here if something other than a DbError escapes or
        // the process crashes.
        leerTodo(archivo);
    }
}

} // namespace access_file_test
} // namespace zant::test
