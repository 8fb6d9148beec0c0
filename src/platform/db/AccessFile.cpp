/*
 * Reads the tables of a Jet 3 or Jet 4 database file as typed rows. The constructor loads the
 * whole file into memory, checks header, password and catalogue, then opens the file with libmdb
 * and lists the user tables. Reading a table parses its definition into a TableLayout, collects
 * its data pages from the usage map, and passes row after row through checking, splitting and
 * decoding. The file is thus seen twice, as the memory copy and as libmdb's page buffer, and the
 * two are compared whenever a row page is loaded. Damage ends the operation with a DbError that
 * names the page.
 */
#include "platform/db/AccessFile.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QTimeZone>
#include <QUuid>

#include <mdbtools.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// libmdb trusts the file: a damaged page can send it past its buffers. Everything it is given is
// therefore checked here first, from our own copy of the file: the header, the chain of every
// table definition, its usage map, every data page and every row (offsets, column count, variable
// offsets, long-value pointers). libmdb then splits the rows (mdb_crack_row, which says which
// values are null) and the values are decoded here from the checked bytes.

namespace zant::db {

namespace access_file {

// The RC4 key of the header area; rc4() repeats its four bytes over the 256 entries of the
// cipher's state.
constexpr quint8 kHeaderKey[4] = {0xC7, 0xDA, 0x39, 0x6B};
// These three offsets count from the start of the file. The password and creation date lie inside
// the encrypted stretch in both formats, so they mean something only after decryption.
constexpr int kHeaderEncryptedFrom = 0x18;
constexpr int kPasswordOffset = 0x42;
constexpr int kCreationOffset = 0x72;

// Where the two formats keep things.
struct Format {
    // The defaults are the Jet 4 values; jet3Format() replaces those that differ. The tdef offsets
    // count from the start of the joined table definition, the col offsets from the start of one
    // column entry.
    int jet = 4;
    int pageSize = 4096;
    int encryptedLength = 128;
    int passwordLength = 40;
    int rowCountOffset = 12; // data page: rows on the page; the row offsets follow
    // table definition
    int tdefRows = 16, tdefMaxCols = 41, tdefVarCols = 43, tdefCols = 45, tdefRealIdx = 51, tdefUsageMap = 55,
        tdefFreeMap = 59;
    int tdefFirstIndex = 63, realIndexSize = 12, columnSize = 25;
    int colType = 0, colNumber = 5, colVarIndex = 7, colFlags = 15, colFixedOffset = 21, colLength = 23;
    int nameLengthSize = 2;
};

Format jet4Format() { return {}; }

Format jet3Format()
{
    Format f;
    f.jet = 3;
    f.pageSize = 2048;
    f.encryptedLength = 126;
    f.passwordLength = 20;
    f.rowCountOffset = 8;
    f.tdefRows = 12, f.tdefMaxCols = 21, f.tdefVarCols = 23, f.tdefCols = 25, f.tdefRealIdx = 31, f.tdefUsageMap = 35,
    f.tdefFreeMap = 39;
    f.tdefFirstIndex = 43, f.realIndexSize = 8, f.columnSize = 18;
    f.colType = 0, f.colNumber = 1, f.colVarIndex = 3, f.colFlags = 13, f.colFixedOffset = 14, f.colLength = 16;
    f.nameLengthSize = 1;
    return f;
}

// Little-endian, built byte by byte, so the result depends neither on alignment nor on the host's
// byte order: 34 12 gives 0x1234. The quint8 casts keep bytes above 0x7F from being sign-extended
// where char is signed.
quint16 u16(const char* p) { return quint16(quint8(p[0]) | (quint8(p[1]) << 8)); }
quint32 u32(const char* p) { return quint32(u16(p)) | (quint32(u16(p + 2)) << 16); }
qint64 i64(const char* p) { return qint64(quint64(u32(p)) | (quint64(u32(p + 4)) << 32)); }

double f64(const char* p)
{
    const quint64 bits = quint64(i64(p));
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Works in place. RC4 XORs the data with a key stream, so the same call encrypts and decrypts.
void rc4(char* data, int length)
{
    quint8 s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + kHeaderKey[i % 4]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int k = 0, i = 0, j = 0; k < length; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[k] = char(quint8(data[k]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
}

QString fromUcs2(const char* p, int length)
{
    QString out;
    out.reserve(length / 2);
    // Two bytes make one character; an odd byte at the end is dropped.
    for (int i = 0; i + 1 < length; i += 2)
        out.append(QChar(u16(p + i)));
    return out;
}

// Jet 4 texts are UCS-2, or "compressed" (FF FE, then runs of one-byte and two-byte characters
// switched by a zero byte); Jet 3 texts are in the Windows code page.
QString jetText(const char* p, int length, int jet)
{
    if (jet == 3) {
        QStringDecoder cp1252("Windows-1252");
        return cp1252(QByteArrayView(p, length));
    }
    // The mode starts as one byte per character and each zero byte met at a character's start
    // flips it. FF FE 41 00 AC 20 00 42 reads as A, then the euro sign from AC 20, then B. A lone
    // byte left at the end of a two-byte run is ignored.
    if (length >= 2 && quint8(p[0]) == 0xFF && quint8(p[1]) == 0xFE) {
        QString out;
        bool compressed = true;
        for (int i = 2; i < length;) {
            if (p[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                out.append(QChar(quint8(p[i])));
                ++i;
            } else {
                if (i + 1 >= length)
                    break;
                out.append(QChar(u16(p + i)));
                i += 2;
            }
        }
        return out;
    }
    return fromUcs2(p, length);
}

// Codes without a case become Other, which decode() returns as raw bytes, so an unfamiliar column
// type does not make its table unreadable.
AccessType typeOf(int code)
{
    switch (code) {
    case MDB_BOOL: return AccessType::Boolean;
    case MDB_BYTE: return AccessType::Byte;
    case MDB_INT: return AccessType::Integer;
    case MDB_LONGINT: return AccessType::LongInteger;
    case MDB_MONEY: return AccessType::Currency;
    case MDB_FLOAT: return AccessType::Single;
    case MDB_DOUBLE: return AccessType::Double;
    case MDB_DATETIME: return AccessType::DateTime;
    case MDB_BINARY: return AccessType::Binary;
    case MDB_TEXT: return AccessType::Text;
    case MDB_OLE: return AccessType::Ole;
    case MDB_MEMO: return AccessType::Memo;
    case MDB_REPID: return AccessType::Guid;
    case MDB_NUMERIC: return AccessType::Numeric;
    default: return AccessType::Other;
    }
}

// Bytes a fixed column takes in a row, used to check that it fits. Types without a size of their
// own, such as text and binary, take the declared one.
int fixedSize(AccessType t, int declared)
{
    switch (t) {
    case AccessType::Boolean: return 0; // kept in the null mask
    case AccessType::Byte: return 1;
    case AccessType::Integer: return 2;
    case AccessType::LongInteger:
    case AccessType::Single: return 4;
    case AccessType::Currency:
    case AccessType::Double:
    case AccessType::DateTime: return 8;
    case AccessType::Guid: return 16;
    case AccessType::Numeric: return 17;
    default: return declared;
    }
}

QDateTime jetDateTime(double days)
{
    // NaN, infinities and dates out of range give an invalid QDateTime, which decode() turns into
    // a null. The test also keeps the conversions to integer below in range.
    if (!std::isfinite(days) || days < -657434.0 || days > 2958466.0) // years 100 to 9999
        return {};
    // The whole part counts days from 30 Dec 1899; the fraction is the time of day even for the
    // days before that (-1.25 is 29 Dec 1899 at 06:00).
    const double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * 86400000.0);
    qint64 day = qint64(whole);
    // Rounding to milliseconds can reach a full day, which QTime cannot hold: 1.9999999999 becomes
    // day 2 at 00:00, that is 1 Jan 1900.
    if (ms >= 86400000) {
        ms -= 86400000;
        day += days < 0 ? -1 : 1;
    }
    return QDateTime(QDate(1899, 12, 30).addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// Where a column's value sits in a row. `fixed` decides which field applies: fixedOffset, counted
// from just after the row's column count, or varIndex, the entry in the row's table of variable
// offsets.
struct ColumnLayout {
    AccessColumn column;
    int number = 0;   // position in the row (null mask bit)
    int varIndex = 0; // among the variable columns
    int fixedOffset = 0;
    bool fixed = false;
};

struct TableLayout {
    quint32 page = 0;
    int maxCols = 0, varCols = 0;
    // Both map fields are row pointers: the low byte is the row, the upper three bytes the page.
    // 0x00000501 means row 1 of page 5.
    quint32 usageMap = 0;
    quint32 freeMap = 0; // pages with room; libmdb reads it with the table
    QVector<ColumnLayout> columns;
};

} // namespace access_file

using namespace access_file;

// ---------------------------------------------------------------------------------------------

AccessRow::AccessRow(std::shared_ptr<const QVector<AccessColumn>> columns, QVariantList values)
    : columns_(std::move(columns))
    , values_(std::move(values))
{
}

// Looks the name up without regard to case and returns the value at the same index, so the values
// must stand in the order of the column list and match its length. An unknown name throws instead
// of giving a null.
const QVariant& AccessRow::value(const QString& column) const
{
    for (int i = 0; i < columns_->size(); ++i) {
        if (columns_->at(i).name.compare(column, Qt::CaseInsensitive) == 0)
            return values_.at(i);
    }
    throw DbError(QStringLiteral("La columna %1 no existe en la tabla.").arg(column));
}

// ---------------------------------------------------------------------------------------------

struct AccessFile::Impl {
    QString path;
    // The file as it was when opened. Checks and decoding read from here, not from libmdb's
    // buffer.
    QByteArray bytes;
    Format format;
    quint32 pages = 0;
    MdbHandle* mdb = nullptr;
    struct Table {
        QString name;
        // Points into the catalogue libmdb keeps for `mdb`, so it is usable only while that handle
        // is open and is not freed here.
        MdbCatalogEntry* entry = nullptr;
    };
    QVector<Table> tables;

    ~Impl()
    {
        if (mdb)
            mdb_close(mdb);
    }

    // Marked noreturn because the checks rely on it: the code after a call assumes that the
    // condition just tested holds.
    [[noreturn]] void damaged(quint32 page, const QString& what) const
    {
        throw DbError(QStringLiteral("La base de datos %1 está dañada (página %2: %3); no es posible leerla.")
                          .arg(QDir::toNativeSeparators(path))
                          .arg(page)
                          .arg(what));
    }

    // Does no bounds check; the caller must already know that `number` is below `pages`. The cast
    // comes before the multiplication so that the offset is not computed in 32 bits.
    const char* page(quint32 number) const { return bytes.constData() + qsizetype(number) * format.pageSize; }

    void checkHeader(const QString& password);
    TableLayout layout(quint32 tdefPage) const;
    QVector<quint32> dataPages(const TableLayout& table) const;
    // The bounds of a row on a data page; false for a deleted row.
    bool rowBounds(quint32 pageNumber, int row, int& start, int& size, bool& overflow) const;
    QByteArray longValue(quint32 pageNumber, const char* header, int size) const;
    void checkRow(const TableLayout& table, quint32 pageNumber, int start, int size) const;
    QVariant decode(const ColumnLayout& c, const MdbField& field, quint32 pageNumber) const;
    void loadPage(quint32 number) const;

    const Table& table(const QString& name) const
    {
        for (const Table& t : tables) {
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return t;
        }
        throw DbError(QStringLiteral("La tabla %1 no existe en la base de datos %2.")
                          .arg(name, QDir::toNativeSeparators(path)));
    }
    // Every row of a table, in file order, through `each(row values)`.
    void readRows(const TableLayout& layout, const QVector<quint32>& rowPages, MdbTableDef* def,
                  const std::function<void(QVariantList)>& each) const;
};

// Must run before the other readers, since it sets `format` and `pages`, on which page() and the
// offsets depend. It goes from signature to version to file size, and only then decrypts the
// header and compares the password.
void AccessFile::Impl::checkHeader(const QString& password)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QByteArray signature = QByteArrayLiteral("\x00\x01\x00\x00Standard Jet DB");
    if (bytes.size() < 0x80 || !bytes.startsWith(signature))
        throw DbError(QStringLiteral("El archivo %1 no es una base de datos de Access (Jet 3 o Jet 4).").arg(shown));
    switch (quint8(bytes.at(0x14))) {
    case 0: format = jet3Format(); break;
    case 1: format = jet4Format(); break;
    default:
        throw DbError(QStringLiteral("El archivo %1 es de una versión de Access que no se puede leer (solo Jet 3 o Jet 4).")
                          .arg(shown));
    }
    // Three pages are the minimum because the catalogue's definition is read from page 2, and
    // pages count from 0.
    if (bytes.size() % format.pageSize != 0 || bytes.size() < 3 * format.pageSize)
        throw DbError(QStringLiteral("El archivo %1 está incompleto o dañado: su tamaño no corresponde a páginas completas.")
                          .arg(shown));
    pages = quint32(bytes.size() / format.pageSize);

    // A copy is decrypted; `bytes` keeps the pages as they are on disk.
    QByteArray header = bytes.left(format.pageSize);
    rc4(header.data() + kHeaderEncryptedFrom, format.encryptedLength);
    QByteArray stored = header.mid(kPasswordOffset, format.passwordLength);
    QString actual;
    if (format.jet == 4) {
        // Jet 4 masks the password with the whole days of the creation date.
        const double created = f64(header.constData() + kCreationOffset);
        // A creation value that is not finite or does not fit 32 bits gives mask 0, because
        // converting it to qint32 would be undefined.
        const qint32 mask = std::isfinite(created) && std::fabs(created) < 2147483647.0 ? qint32(std::floor(created)) : 0;
        // The four bytes of the day number, lowest first, repeat along the password. Day 36526 is
        // 0x8EAE, so bytes 0, 4, 8 are XORed with AE, bytes 1, 5, 9 with 8E, and the others stay
        // as they are.
        for (int i = 0; i < stored.size(); ++i)
            stored[i] = char(quint8(stored[i]) ^ quint8((quint32(mask) >> (8 * (i % 4))) & 0xFF));
        actual = fromUcs2(stored.constData(), int(stored.size()));
    } else {
        actual = QStringDecoder("Windows-1252")(stored);
    }
    // The field has a fixed length, so a shorter password ends at its first zero character. The
    // comparison that follows is exact, including case.
    const qsizetype end = actual.indexOf(QChar(0));
    if (end >= 0)
        actual.truncate(end);
    if (actual != password)
        throw DbError(QStringLiteral("La contraseña de la base de datos %1 no es correcta.").arg(shown));
}

// Joins the pages of the definition into one buffer, reads the counts, then walks the column
// entries and the column names side by side. The result is sorted by column number, the order in
// which readRows() hands over values.
TableLayout AccessFile::Impl::layout(quint32 tdefPage) const
{
    // The definition may run over several pages, each after an 8-byte header.
    QByteArray d;
    QSet<quint32> seen;
    for (quint32 p = tdefPage; p != 0;) {
        // `seen` stops a chain that returns to an earlier page, which would otherwise never end.
        if (p >= pages || seen.contains(p))
            damaged(p, QStringLiteral("cadena de definición de tabla inválida"));
        seen.insert(p);
        const char* pg = page(p);
        if (quint8(pg[0]) != 0x02)
            damaged(p, QStringLiteral("no es una definición de tabla"));
        // The first page keeps its header so that the tdef offsets count from the page start. Two
        // Jet 4 pages make 4096 + 4088 = 8184 bytes.
        d += p == tdefPage ? QByteArray(pg, format.pageSize) : QByteArray(pg + 8, format.pageSize - 8);
        p = u32(pg + 4);
    }
    const char* b = d.constData();
    const qsizetype n = d.size();
    auto need = [&](qsizetype end) {
        if (end > n)
            damaged(tdefPage, QStringLiteral("definición de tabla truncada"));
    };
    TableLayout t;
    t.page = tdefPage;
    // These fields need no length check: they lie near the start of the first page, which has been
    // copied whole.
    t.maxCols = u16(b + format.tdefMaxCols);
    t.varCols = u16(b + format.tdefVarCols);
    const int cols = u16(b + format.tdefCols);
    const qint64 realIdx = qint32(u32(b + format.tdefRealIdx));
    t.usageMap = u32(b + format.tdefUsageMap);
    t.freeMap = u32(b + format.tdefFreeMap);
    // Limiting the counts here keeps the offsets computed from them small, and a table without
    // columns is refused.
    if (cols == 0 || cols > 255 || t.maxCols < cols || realIdx < 0 || realIdx > 1000 || t.varCols > cols)
        damaged(tdefPage, QStringLiteral("número de columnas inválido"));
    // The column entries follow the index entries, and the names follow the column entries. In Jet
    // 4, two indexes and three columns put the entries at 63 + 2 * 12 = 87 and the names at 87 + 3
    // * 25 = 162.
    qsizetype at = format.tdefFirstIndex + realIdx * format.realIndexSize;
    qsizetype names = at + qsizetype(cols) * format.columnSize;
    need(names);
    for (int i = 0; i < cols; ++i, at += format.columnSize) {
        const char* c = b + at;
        ColumnLayout col;
        col.column.type = typeOf(quint8(c[format.colType]));
        col.number = u16(c + format.colNumber);
        col.varIndex = u16(c + format.colVarIndex);
        const quint8 flags = quint8(c[format.colFlags]);
        col.fixed = (flags & 0x01) != 0;
        col.column.autoNumber = (flags & 0x04) != 0;
        col.fixedOffset = u16(c + format.colFixedOffset);
        const int length = u16(c + format.colLength);
        // Jet 4 declares text lengths in bytes at two per character, and the column reports
        // characters: 100 becomes 50.
        col.column.size = col.column.type == AccessType::Text && format.jet == 4 ? length / 2 : length;
        // Later code uses the number as a bit of the null mask and varIndex as a place in the
        // offset table, so both must be within the table's counts.
        if (col.number >= t.maxCols || (!col.fixed && col.varIndex >= t.varCols))
            damaged(tdefPage, QStringLiteral("columna fuera de la tabla"));
        const int nameLength = format.nameLengthSize == 2 ? u16(b + names) : quint8(b[names]);
        need(names + format.nameLengthSize + nameLength);
        const char* name = b + names + format.nameLengthSize;
        col.column.name = format.jet == 4 ? jetText(name, nameLength, 4) : jetText(name, nameLength, 3);
        // Names vary in length, so the next one can be found only by stepping over this one; a
        // name cannot be skipped.
        names += format.nameLengthSize + nameLength;
        if (col.fixed) {
            const int size = fixedSize(col.column.type, length);
            if (col.fixedOffset + size > format.pageSize)
                damaged(tdefPage, QStringLiteral("columna fuera de la fila"));
        }
        t.columns.append(col);
    }
    // A row's values are in column-number order (libmdb hands them over so too).
    std::stable_sort(t.columns.begin(), t.columns.end(),
                     [](const ColumnLayout& a, const ColumnLayout& b) { return a.number < b.number; });
    return t;
}

// Rows fill a page from its end towards its start, so a row ends where the one before it begins.
// With Jet 4 offsets 4000 and 3900, row 0 spans 4000 to 4096 and row 1 spans 3900 to 4000. The low
// 13 bits of an entry are the offset, 0x4000 marks a pointer to a row stored elsewhere and 0x8000
// a deleted row.
bool AccessFile::Impl::rowBounds(quint32 pageNumber, int row, int& start, int& size, bool& overflow) const
{
    const char* pg = page(pageNumber);
    const int count = u16(pg + format.rowCountOffset);
    const int table = format.rowCountOffset + 2;
    if (row < 0 || row >= count || table + 2 * count > format.pageSize)
        damaged(pageNumber, QStringLiteral("fila inexistente"));
    const quint16 raw = u16(pg + table + 2 * row);
    const int end = row == 0 ? format.pageSize : (u16(pg + table + 2 * (row - 1)) & 0x1FFF);
    start = raw & 0x1FFF;
    size = end - start;
    overflow = (raw & 0x4000) != 0;
    // A deleted row returns before its bounds are tested, so `start` and `size` must not be used
    // after a false result.
    if (raw & 0x8000)
        return false;
    if (start < table + 2 * count || end > format.pageSize || size <= 0)
        damaged(pageNumber, QStringLiteral("posición de fila inválida"));
    return true;
}

// Collects the pages that the table's usage map marks, and checks that they are data pages owned
// by this table. The free-space map is only validated, because libmdb will read it; its content
// does not affect the result.
QVector<quint32> AccessFile::Impl::dataPages(const TableLayout& table) const
{
    if (table.freeMap != 0) {
        const quint32 p = table.freeMap >> 8;
        int start = 0, size = 0;
        bool overflow = false;
        if (p >= pages || quint8(page(p)[0]) != 0x01 || !rowBounds(p, int(table.freeMap & 0xFF), start, size, overflow))
            damaged(table.page, QStringLiteral("mapa de páginas libres inválido"));
    }
    const quint32 mapPage = table.usageMap >> 8;
    if (mapPage == 0 || mapPage >= pages || quint8(page(mapPage)[0]) != 0x01)
        damaged(table.page, QStringLiteral("mapa de páginas inválido"));
    int start = 0, size = 0;
    bool overflow = false;
    if (!rowBounds(mapPage, int(table.usageMap & 0xFF), start, size, overflow) || overflow)
        damaged(mapPage, QStringLiteral("mapa de páginas borrado"));
    const char* m = page(mapPage) + start;
    QVector<quint32> out;
    // Bits run from the lowest of each byte, and bit i stands for page `first` + i. With `first`
    // 10, a byte 0x05 gives pages 10 and 12. Page 0 is refused because it is the file header.
    auto bitmap = [&](const char* bits, qsizetype length, quint64 first, quint32 where) {
        for (qsizetype i = 0; i < length * 8; ++i) {
            if (!(quint8(bits[i / 8]) & (1 << (i % 8))))
                continue;
            const quint64 p = first + quint64(i);
            if (p >= pages || p < 1)
                damaged(where, QStringLiteral("el mapa de páginas señala fuera del archivo"));
            out.append(quint32(p));
        }
    };
    if (size < 1)
        damaged(mapPage, QStringLiteral("mapa de páginas vacío"));
    // Map type 0 holds its bitmap in the row itself: a type byte, the number of the first page in
    // four bytes, then the bits.
    if (m[0] == 0) {
        if (size < 5)
            damaged(mapPage, QStringLiteral("mapa de páginas truncado"));
        bitmap(m + 5, size - 5, u32(m + 1), mapPage);
    } else if (m[0] == 1) {
        // Map type 1 lists pages that hold the bits. In Jet 4 one such page covers 4092 * 8 =
        // 32736 pages, so entry k begins at page k * 32736. A zero entry means a stretch without
        // pages, but it still counts in k, which keeps later entries in place.
        const quint64 perPage = quint64(format.pageSize - 4) * 8;
        for (int k = 0; 1 + 4 * k + 4 <= size; ++k) {
            const quint32 p = u32(m + 1 + 4 * k);
            if (p == 0)
                continue;
            if (p >= pages || quint8(page(p)[0]) != 0x05)
                damaged(mapPage, QStringLiteral("página de mapa inválida"));
            bitmap(page(p) + 4, format.pageSize - 4, perPage * quint64(k), p);
        }
    } else {
        damaged(mapPage, QStringLiteral("tipo de mapa de páginas desconocido"));
    }
    // A data page names its table's definition page at offset 4. Without this test a damaged map
    // could bring in the rows of another table.
    for (quint32 p : out) {
        const char* pg = page(p);
        if (quint8(pg[0]) != 0x01 || u32(pg + 4) != table.page)
            damaged(p, QStringLiteral("la página no pertenece a la tabla"));
    }
    return out;
}

// Returns the content of a memo or OLE value from its 12-byte header. The top two bits of the
// first word tell where the content is (in the row, in one other row, or in a chain of rows) and
// the low 30 bits give its length.
QByteArray AccessFile::Impl::longValue(quint32 pageNumber, const char* header, int size) const
{
    if (size < 12)
        damaged(pageNumber, QStringLiteral("valor largo truncado"));
    const quint32 word = u32(header);
    const qint64 length = word & 0x3FFFFFFF;
    const quint32 kind = word & 0xC0000000u;
    if (kind == 0x80000000u) { // in the row, after the header
        if (12 + length > size)
            damaged(pageNumber, QStringLiteral("valor largo fuera de la fila"));
        return QByteArray(header + 12, length);
    }
    // No value can be longer than the file, so a larger length is damage and is refused before
    // content is gathered.
    if (length > qint64(pages) * format.pageSize)
        damaged(pageNumber, QStringLiteral("longitud de valor largo inválida"));
    QByteArray out;
    quint32 pointer = u32(header + 4);
    // The step limit ends a chain whose pointers form a loop.
    for (quint32 steps = 0; steps <= pages; ++steps) {
        const quint32 p = pointer >> 8;
        if (p == 0 || p >= pages || quint8(page(p)[0]) != 0x01)
            damaged(pageNumber, QStringLiteral("puntero de valor largo inválido"));
        int start = 0, rowSize = 0;
        bool overflow = false;
        if (!rowBounds(p, int(pointer & 0xFF), start, rowSize, overflow))
            damaged(p, QStringLiteral("valor largo borrado"));
        const char* r = page(p) + start;
        if (kind == 0x40000000u) { // one row on a page of its own
            if (length > rowSize)
                damaged(p, QStringLiteral("valor largo truncado"));
            return QByteArray(r, length);
        }
        // A chain of rows, each starting with the pointer to the next.
        if (rowSize < 4)
            damaged(p, QStringLiteral("valor largo truncado"));
        out.append(r + 4, rowSize - 4);
        pointer = u32(r);
        // The chain ends when enough bytes have been read or when the next pointer is zero. The
        // last row may carry more than needed, so the result is cut to the declared length; too
        // few bytes count as damage.
        if (out.size() >= length || pointer == 0)
            break;
    }
    if (out.size() < length)
        damaged(pageNumber, QStringLiteral("valor largo incompleto"));
    out.truncate(length);
    return out;
}

// Verifies one row's structure before libmdb splits it. A Jet 4 row holds its column count, the
// fixed values, the variable values, the table of variable offsets, the number of variable values
// and, at the very end, the null mask. The checks work from both ends towards the middle.
void AccessFile::Impl::checkRow(const TableLayout& t, quint32 pageNumber, int start, int size) const
{
    const char* r = page(pageNumber) + start;
    auto bad = [&](const char* what) { damaged(pageNumber, QString::fromUtf8(what)); };
    const bool jet4 = format.jet == 4;
    const int countSize = jet4 ? 2 : 1;
    if (size < countSize + 1)
        bad("fila truncada");
    // A row may have fewer columns than the table, but more would send the null mask and the
    // column numbers out of step.
    const int rowCols = jet4 ? u16(r) : quint8(r[0]);
    if (rowCols == 0 || rowCols > t.maxCols)
        bad("número de columnas de la fila inválido");
    // One bit per column, rounded up to whole bytes: 10 columns take 2.
    const int mask = (rowCols + 7) / 8;
    if (countSize + mask > size)
        bad("fila truncada");
    int fixedEnd = size - mask;
    if (t.varCols > 0) {
        if (jet4) {
            if (countSize + mask + 2 > size)
                bad("fila truncada");
            const int varLen = u16(r + size - mask - 2);
            // For 60 bytes, a 2-byte mask and 3 variable values, the number of values is at 56 and
            // the table begins at 60 - 2 - 2 - 8 = 48.
            const int table = size - mask - 2 - 2 * (varLen + 1); // where the end offset is
            if (varLen > t.varCols || table < countSize)
                bad("tabla de columnas variables inválida");
            int previous = -1;
            QVector<int> offsets;
            // The table runs backwards: in that 60-byte row, entry 0 is at 54 and entry 3 at 48.
            // Offsets must not decrease, or a value would get a negative length. Entry 0 is where
            // the variable data starts, and so where the fixed values must end.
            for (int i = 0; i <= varLen; ++i) { // entry varLen is the end of the data
                const int offset = u16(r + size - mask - 4 - 2 * i);
                if (offset < countSize || offset > table || offset < previous)
                    bad("posición de columna variable inválida");
                previous = offset;
                offsets.append(offset);
                if (i == 0)
                    fixedEnd = offset;
            }
            // Long values point elsewhere: their pointers are checked here too, so that libmdb
            // (which follows them reading the catalogue) meets only sound ones.
            const char* nulls = r + size - mask;
            for (const ColumnLayout& c : t.columns) {
                const bool present = c.number < rowCols && (quint8(nulls[c.number / 8]) & (1 << (c.number % 8)));
                // Skips what has no long value to follow here: fixed columns, columns that are
                // null or beyond this row's count, variable columns past the row's last stored
                // value, and types other than memo and OLE.
                if (c.fixed || !present || c.varIndex >= varLen
                    || (c.column.type != AccessType::Memo && c.column.type != AccessType::Ole))
                    continue;
                // The index plus one is within `offsets`, which has varLen + 1 entries, the last
                // being the end of the data.
                const int length = offsets[c.varIndex + 1] - offsets[c.varIndex];
                if (length > 0)
                    longValue(pageNumber, r + offsets[c.varIndex], length);
            }
        } else {
            // Jet 3 keeps one-byte offsets with a jump table; libmdb splits those, and every
            // value it hands over is checked against the row's bounds in decode().
            fixedEnd = size - mask;
        }
    }
    for (const ColumnLayout& c : t.columns) {
        // A row with fewer columns than the table holds nothing for the higher numbers, so there
        // is nothing to measure.
        if (!c.fixed || c.number >= rowCols)
            continue;
        const int need = fixedSize(c.column.type, c.column.size);
        if (countSize + c.fixedOffset + need > fixedEnd)
            bad("columna fija fuera de la fila");
    }
}

// Makes `number` the page in libmdb's buffer and insists that it equals the memory copy. The
// checks were made on that copy, and decode() turns positions in the buffer into positions in it,
// so a difference would invalidate both.
void AccessFile::Impl::loadPage(quint32 number) const
{
    if (mdb_read_pg(mdb, number) != format.pageSize
        || std::memcmp(mdb->pg_buf, page(number), size_t(format.pageSize)) != 0)
        throw DbError(QStringLiteral("La base de datos %1 cambió mientras se leía (página %2).")
                          .arg(QDir::toNativeSeparators(path))
                          .arg(number));
}

// Turns one split field into a QVariant: whole numbers as qint64, currency and floating-point
// types as double, texts and GUIDs as QString, and the rest of the non-date types as bytes.
QVariant AccessFile::Impl::decode(const ColumnLayout& c, const MdbField& field, quint32 pageNumber) const
{
    const AccessType t = c.column.type;
    if (t == AccessType::Boolean)
        return qint64(field.is_null ? 0 : 1); // the null bit is the value
    // A null still carries its column's type, so a caller can tell a missing number from a missing
    // text; isNull() is true for them.
    auto nullOf = [&]() -> QVariant {
        switch (t) {
        case AccessType::Byte:
        case AccessType::Integer:
        case AccessType::LongInteger: return QVariant(QMetaType::fromType<qint64>());
        case AccessType::Currency:
        case AccessType::Single:
        case AccessType::Double: return QVariant(QMetaType::fromType<double>());
        case AccessType::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
        case AccessType::Text:
        case AccessType::Memo:
        case AccessType::Guid: return QVariant(QMetaType::fromType<QString>());
        default: return QVariant(QMetaType::fromType<QByteArray>());
        }
    };
    if (field.is_null)
        return nullOf();
    // The value must lie inside the page libmdb has loaded.
    const auto* base = reinterpret_cast<const unsigned char*>(mdb->pg_buf);
    const auto* v = static_cast<const unsigned char*>(field.value);
    if (field.siz < 0 || v < base || v + field.siz > base + format.pageSize)
        damaged(pageNumber, QStringLiteral("valor fuera de la página"));
    // libmdb's pointer is used only for its distance from the page start; the bytes themselves
    // come from the memory copy.
    const char* p = page(pageNumber) + (v - base);
    const int n = field.siz;
    auto need = [&](int size) {
        if (n < size)
            damaged(pageNumber, QStringLiteral("valor truncado"));
    };
    switch (t) {
    case AccessType::Byte: need(1); return qint64(quint8(p[0]));
    // The signed casts restore negative values: FF FF is -1, not 65535. Byte has no sign.
    case AccessType::Integer: need(2); return qint64(qint16(u16(p)));
    case AccessType::LongInteger: need(4); return qint64(qint32(u32(p)));
    // Currency is a 64-bit whole number of ten-thousandths: 125000 is 12.5.
    case AccessType::Currency: need(8); return double(i64(p)) / 10000.0;
    case AccessType::Single: {
        need(4);
        const quint32 bits = u32(p);
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return double(f);
    }
    case AccessType::Double: need(8); return f64(p);
    case AccessType::DateTime: {
        need(8);
        const QDateTime d = jetDateTime(f64(p));
        return d.isValid() ? QVariant(d) : nullOf();
    }
    case AccessType::Text: return jetText(p, n, format.jet);
    // The field holds the header of the long value, not the text, so the content is fetched first
    // and then decoded like an ordinary text.
    case AccessType::Memo: {
        const QByteArray raw = longValue(pageNumber, p, n);
        return jetText(raw.constData(), int(raw.size()), format.jet);
    }
    case AccessType::Ole: return longValue(pageNumber, p, n);
    case AccessType::Guid: {
        need(16);
        const auto* g = reinterpret_cast<const uchar*>(p);
        // The first three parts of a GUID are stored little-endian and the last eight bytes in
        // written order, so they are read differently.
        return QUuid(u32(p), u16(p + 4), u16(p + 6), g[8], g[9], g[10], g[11], g[12], g[13], g[14], g[15])
            .toString(QUuid::WithBraces)
            .toUpper();
    }
    default: return QByteArray(p, n);
    }
}

// Goes through the pages in order and their rows by index. A row is located, followed to its real
// place if it was moved, checked, split by libmdb, decoded and handed to `each`. An exception from
// a check or from `each` ends the reading.
void AccessFile::Impl::readRows(const TableLayout& t, const QVector<quint32>& rowPages, MdbTableDef* def,
                                const std::function<void(QVariantList)>& each) const
{
    std::vector<MdbField> fields(std::max<size_t>(def->num_cols, 1) + 1);
    // Which of libmdb's fields is each of our columns (both in column-number order; checked by
    // name all the same).
    QVector<int> field(t.columns.size(), -1);
    // field[i] becomes the place of our column i among libmdb's columns. A column libmdb does not
    // list under the same name stops the read, before its values could be mixed up with another's.
    for (int i = 0; i < t.columns.size(); ++i) {
        for (guint k = 0; k < def->num_cols; ++k) {
            const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, k));
            if (QString::fromUtf8(col->name) == t.columns[i].column.name)
                field[i] = int(k);
        }
        if (field[i] < 0)
            damaged(t.page, QStringLiteral("columna %1 ilegible").arg(t.columns[i].column.name));
    }
    quint32 loaded = 0; // page 0 is the header, never a row page
    for (quint32 p : rowPages) {
        const int count = u16(page(p) + format.rowCountOffset);
        for (int row = 0; row < count; ++row) {
            int start = 0, size = 0;
            bool overflow = false;
            if (!rowBounds(p, row, start, size, overflow))
                continue;
            quint32 at = p;
            if (overflow) { // the row lives elsewhere: a page/row pointer stands in its place
                if (size < 4)
                    damaged(p, QStringLiteral("fila desplazada truncada"));
                // A pointer 0x00000C02 leads to row 2 of page 12. From here on `at`, `start` and
                // `size` describe that row, while `p` and `row` keep the place of the scan.
                const quint32 pointer = u32(page(p) + start);
                at = pointer >> 8;
                if (at == 0 || at >= pages || quint8(page(at)[0]) != 0x01)
                    damaged(p, QStringLiteral("fila desplazada inválida"));
                bool again = false;
                if (!rowBounds(at, int(pointer & 0xFF), start, size, again))
                    continue;
                if (again)
                    damaged(at, QStringLiteral("fila desplazada dos veces"));
            }
            checkRow(t, at, start, size);
            // Consecutive rows of one page share a single load. A moved row changes the page
            // libmdb holds, so the next ordinary row loads its own page again.
            if (at != loaded) { // libmdb splits the rows of the page it holds
                loadPage(at);
                loaded = at;
            }
            const int cracked = mdb_crack_row(def, start, size_t(size), fields.data());
            // The field mapping indexes `fields` by libmdb's column numbers, so a row split into
            // another number of fields cannot be decoded.
            if (cracked != int(def->num_cols))
                damaged(at, QStringLiteral("fila ilegible"));
            QVariantList values;
            values.reserve(t.columns.size());
            for (int i = 0; i < t.columns.size(); ++i)
                values.append(decode(t.columns[i], fields[size_t(field[i])], at));
            each(std::move(values));
        }
    }
}

// ---------------------------------------------------------------------------------------------

AccessFile::AccessFile(const QString& path, const QString& password)
    : impl_(std::make_unique<Impl>())
{
    // Set first because the error messages built in Impl quote it. If a later step throws, impl_
    // is destroyed with the handle it may hold, so no path here closes libmdb explicitly.
    impl_->path = path;
    const QString shown = QDir::toNativeSeparators(path);
    QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        throw DbError(QStringLiteral("No se encontró la base de datos %1.").arg(shown));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("No es posible abrir la base de datos %1: %2").arg(shown, file.errorString()));
    impl_->bytes = file.readAll();
    impl_->checkHeader(password);

    // The catalogue is a table like the others (its definition on page 2): checked whole before
    // libmdb reads it.
    const TableLayout catalogue = impl_->layout(2);
    for (quint32 p : impl_->dataPages(catalogue)) {
        const int count = u16(impl_->page(p) + impl_->format.rowCountOffset);
        for (int row = 0; row < count; ++row) {
            int start = 0, size = 0;
            bool overflow = false;
            // Applies to the catalogue the same row check that readRows() applies to other tables,
            // including the long-value pointers libmdb follows while it lists the tables.
            if (impl_->rowBounds(p, row, start, size, overflow) && !overflow)
                impl_->checkRow(catalogue, p, start, size);
            else if (overflow)
                impl_->damaged(p, QStringLiteral("catálogo con filas desplazadas"));
        }
    }

    impl_->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!impl_->mdb)
        throw DbError(QStringLiteral("No es posible abrir la base de datos %1.").arg(shown));
    GPtrArray* entries = mdb_read_catalog(impl_->mdb, MDB_TABLE);
    if (!entries)
        throw DbError(QStringLiteral("No es posible leer el catálogo de la base de datos %1.").arg(shown));
    for (guint i = 0; i < entries->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(entries, i));
        // Keeps user tables; the system tables do not appear in tables() and are not found by
        // name.
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry))
            continue;
        // This page number comes from libmdb's reading of the catalogue and later goes to
        // layout(), so it is checked while the table list is built.
        if (entry->table_pg >= impl_->pages)
            impl_->damaged(quint32(entry->table_pg), QStringLiteral("tabla fuera del archivo"));
        impl_->tables.append({QString::fromUtf8(entry->object_name), entry});
    }
}

AccessFile AccessFile::fromConnection(const QString& rule)
{
    return AccessFile(ruleDataSource(rule), ruleProperty(rule, QStringLiteral("Jet OLEDB:Database Password")));
}

// Defaulted here, where Impl is a complete type, because destroying or replacing impl_ needs its
// destructor. A moved-from object has no Impl, so its methods must not be called.
AccessFile::AccessFile(AccessFile&&) noexcept = default;
AccessFile& AccessFile::operator=(AccessFile&&) noexcept = default;
AccessFile::~AccessFile() = default;

QString AccessFile::path() const { return impl_->path; }

int AccessFile::jetVersion() const { return impl_->format.jet; }

QStringList AccessFile::tables() const
{
    QStringList out;
    for (const Impl::Table& t : impl_->tables)
        out << t.name;
    return out;
}

bool AccessFile::hasTable(const QString& table) const
{
    for (const Impl::Table& t : impl_->tables) {
        if (t.name.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QVector<AccessColumn> AccessFile::columns(const QString& table) const
{
    // Parses the definition again from the memory copy on each call; libmdb takes no part and no
    // row is read.
    const TableLayout t = impl_->layout(quint32(impl_->table(table).entry->table_pg));
    QVector<AccessColumn> out;
    for (const ColumnLayout& c : t.columns)
        out.append(c.column);
    return out;
}

namespace access_file {

// Nulls first; numbers and dates by value; texts without regard to case.
bool accessLess(const QVariant& a, const QVariant& b)
{
    // Two nulls compare as equal, neither being less, as the strict ordering required by
    // stable_sort demands.
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    // The type of `a` decides for both. That holds within one column, where decode() gives the
    // values one type; booleans arrive as qint64 0 and 1.
    switch (a.typeId()) {
    case QMetaType::LongLong: return a.toLongLong() < b.toLongLong();
    case QMetaType::Double: return a.toDouble() < b.toDouble();
    case QMetaType::QDateTime: return a.toDateTime() < b.toDateTime();
    case QMetaType::QString: return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
    default: return a.toByteArray() < b.toByteArray();
    }
}

// Stable, so that equal keys keep their file order.
void sortByColumn(QVector<AccessRow>& rows, int column)
{
    std::stable_sort(rows.begin(), rows.end(), [column](const AccessRow& a, const AccessRow& b) {
        return accessLess(a.at(column), b.at(column));
    });
}

// Frees libmdb's definition when readTable() ends, also when a check or the filter throws. It must
// not be copied, since both copies would free it.
struct TableDefHolder {
    MdbTableDef* def = nullptr;
    ~TableDefHolder()
    {
        if (def)
            mdb_free_tabledef(def);
    }
};

} // namespace access_file

// Resolves the table and the sort column first, so that a wrong name fails before a row is read.
// The rows then stream through the filter and are sorted at the end; with an empty `orderBy` they
// stay in file order.
QVector<AccessRow> AccessFile::readTable(const QString& table, const QString& orderBy, const AccessRowFilter& keep) const
{
    const Impl::Table& entry = impl_->table(table);
    const TableLayout layout = impl_->layout(quint32(entry.entry->table_pg));
    int orderColumn = -1;
    for (int i = 0; i < layout.columns.size() && !orderBy.isEmpty(); ++i) {
        if (layout.columns[i].column.name.compare(orderBy, Qt::CaseInsensitive) == 0)
            orderColumn = i;
    }
    if (!orderBy.isEmpty() && orderColumn < 0)
        throw DbError(QStringLiteral("La columna %1 no existe en la tabla %2.").arg(orderBy, entry.name));

    // Maps and row pages checked before libmdb reads the definition (it reads the maps with it).
    const QVector<quint32> pages = impl_->dataPages(layout);
    TableDefHolder def;
    def.def = mdb_read_table(entry.entry);
    // libmdb's definition must have as many columns as our own layout, otherwise the two readings
    // of the file disagree.
    if (!def.def || !mdb_read_columns(def.def) || int(def.def->num_cols) != layout.columns.size())
        impl_->damaged(quint32(entry.entry->table_pg), QStringLiteral("definición de tabla ilegible"));

    // One column list shared by all the rows of the result, which keeps it alive for as long as a
    // row exists.
    auto columns = std::make_shared<QVector<AccessColumn>>();
    for (const ColumnLayout& c : layout.columns)
        columns->append(c.column);
    QVector<AccessRow> rows;
    impl_->readRows(layout, pages, def.def, [&](QVariantList values) {
        AccessRow row(columns, std::move(values));
        // The filter sees the complete decoded row, and what it rejects is not kept, so memory
        // grows with the result and not with the table.
        if (!keep || keep(row))
            rows.append(std::move(row));
    });
    if (orderColumn >= 0)
        sortByColumn(rows, orderColumn);
    return rows;
}

void sortRows(QVector<AccessRow>& rows, const QString& column)
{
    // Without rows there is no column list to search, so an empty vector returns even for an
    // unknown column name.
    if (rows.isEmpty())
        return;
    // The first row's columns stand for all, so the rows must come from the same table; the index
    // found here is applied to each of them.
    const QVector<AccessColumn>& columns = rows.first().columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name.compare(column, Qt::CaseInsensitive) == 0) {
            access_file::sortByColumn(rows, i);
            return;
        }
    }
    throw DbError(QStringLiteral("La columna %1 no existe en la tabla.").arg(column));
}

} // namespace zant::db
