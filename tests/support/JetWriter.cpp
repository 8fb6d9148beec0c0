/*
 * Builds a Jet 4 database file in memory, page by page, and offers ready-made sources with their
 * tables already declared. Tables are declared first, then rows are added as plain values; bytes()
 * turns everything into pages and guardar() puts them on disk. Inside bytes() the columns get
 * their offsets first, and the rows are laid out twice, because pointers to long texts need page
 * numbers that are known only after a first count. The functions at the end declare groups of
 * tables on one shared writer, so their order matters where two groups name the same table.
 */
#include "support/JetWriter.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <functional>
#include <cstring>
#include <stdexcept>

namespace zant::test {

namespace jet_writer {

// A page number times this is its byte offset in the file. A row, a usage map or a long text has
// to fit inside one page, together with the page's header and a two-byte slot.
constexpr int kPagina = 4096;
// The row slots start right after these 14 bytes, two bytes per row, so an empty page takes a row
// of at most 4096 - 14 - 2 = 4080 bytes.
constexpr int kCabeceraDatos = 14; // page type .. row count of a Jet 4 data page
// The encrypted stretch runs from 0x18 to 0x97 and covers the code page at 0x3C, the password and
// the creation date.
constexpr int kCifradoDesde = 0x18;
constexpr int kCifradoLargo = 128;
constexpr int kPassword = 0x42;
// Twenty characters of two bytes each, which fill 0x42 to 0x69; JetWriter::password refuses longer
// ones.
constexpr int kPasswordLargo = 40;
constexpr int kCreacion = 0x72;
// Counted in bytes of two-byte text, so a memo of 512 characters still stays in its row and one of
// 513 is moved out.
constexpr int kMemoEnLinea = 1024; // longer memos go to a long-value page of their own

// Column type codes and flags of the table definition.
constexpr quint8 kTipoSiNo = 0x01, kTipoEntero16 = 0x03, kTipoEntero = 0x04,
                 kTipoMoneda = 0x05, kTipoDoble = 0x07, kTipoFecha = 0x08, kTipoTexto = 0x0A,
                 kTipoOle = 0x0B, kTipoMemo = 0x0C;
// Bits joined into one byte of the column's entry in definicion(). The nullable bit is set for all
// columns there, so a plain integer gives 0x03 and an autonumber 0x07.
constexpr quint8 kFijo = 0x01, kAnulable = 0x02, kAutonumerico = 0x04;

// A column with its place in the row worked out. definir() fills it, and both the row writer and
// the definition writer read it, so the offsets stored in the definition agree with where the
// values are put.
struct Columna {
    QString nombre;
    quint8 tipo = 0;
    int largo = 0;     // bytes in the definition (0 for memo and OLE)
    bool fija = false; // in the fixed part of the row
    bool autonumerico = false;
    // Also the index of the column's value in a row's list and of its bit in the null mask.
    int numero = 0;      // position in the table
    // Stays 0 for fixed columns, as desdeFijo stays 0 for variable ones; fija tells which of the
    // two counts.
    int indiceVar = 0;   // among the variable columns
    // Counted after the two-byte column count that opens a row, so the position in the row is 2
    // more.
    int desdeFijo = 0;   // offset in the fixed part
};

// Overwrites two bytes, low byte first: 0x0409 becomes 09 04. The array has to reach at + 1
// already; nothing here makes it longer.
void pon16(QByteArray& b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// The same order for four bytes. Signed values come in cast to unsigned, so -1 is written as FF FF
// FF FF.
void pon32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Carries currency amounts, already scaled by 10000, and the bit patterns that ponDoble() hands
// over.
void pon64(QByteArray& b, int at, quint64 v)
{
    for (int i = 0; i < 8; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Copies the number's bits into an integer first, so that pon64() can lay them low byte first
// whatever order the machine uses.
void ponDoble(QByteArray& b, int at, double d)
{
    quint64 bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    pon64(b, at, bits);
}

// Works on a copy and returns it, so the caller has to assign the result back; the array passed in
// does not grow.
QByteArray agrega16(QByteArray b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
    return b;
}

// Two bytes per UTF-16 unit, low byte first and with no terminator. A character outside the basic
// plane takes two units, so the length limits count it twice.
QByteArray ucs2(const QString& s)
{
    QByteArray out;
    out.reserve(s.size() * 2);
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// RC4 over the bytes, as the header's fixed key asks.
void rc4(QByteArray& datos, int desde, int largo, const quint8* clave, int largoClave)
{
    // The key table is built afresh in each call. The stream is combined by exclusive or, so the
    // same call run again over the result would restore the bytes.
    quint8 s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        // The key is repeated over the 256 steps; with a key of four bytes, step 5 uses clave[1].
        j = (j + s[i] + clave[i % largoClave]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int k = 0, i = 0, j = 0; k < largo; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        // The stream starts at desde, not at the start of the page, so moving the start of the
        // range changes which stream byte meets which page byte.
        datos[desde + k] = char(quint8(datos[desde + k]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
}

// Days since 30 December 1899, with the time of day as the fraction. The default creation date, 7
// March 2016 at 10:15, is 42436 days and 36900 of 86400 seconds, about 42436.4271.
double diasJet(const QDateTime& t)
{
    const QDate base(1899, 12, 30);
    return double(base.daysTo(t.date())) + double(t.time().msecsSinceStartOfDay()) / 86400000.0;
}

// Gives currency as a whole number of ten-thousandths. Text is split at the point and both halves
// are read as integers, so no binary fraction is involved: "-12.5" becomes 12 and 5000, hence
// -125000. Other types go through a double.
qint64 monedaExacta(const QVariant& v, const QString& columna)
{
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        const int punto = t.indexOf(QLatin1Char('.'));
        QString enteros = punto < 0 ? t : t.left(punto);
        QString decimales = punto < 0 ? QString() : t.mid(punto + 1);
        // A fifth decimal has no place in the stored number, so it is refused even when it is a
        // zero.
        if (decimales.size() > 4)
            throw std::invalid_argument(("currency with more than 4 decimals in " + columna).toStdString());
        // Padding on the right gives each digit its weight: "5" has to count as 5000
        // ten-thousandths and "05" as 500.
        decimales = decimales.leftJustified(4, QLatin1Char('0'));
        bool ok1 = false, ok2 = false;
        // The sign is read from the text and not from the parsed number, because the whole part of
        // "-0.05" is 0 and would lose it; here the result is -500.
        const bool negativo = enteros.startsWith(QLatin1Char('-'));
        const qint64 e = enteros.remove(QLatin1Char('-')).toLongLong(&ok1);
        const qint64 d = decimales.toLongLong(&ok2);
        // Text with no digits before the point, such as ".5", ends here, as does an amount with a
        // thousands comma. "5." passes, its decimals being filled with zeros.
        if (!ok1 || !ok2)
            throw std::invalid_argument(("currency text unreadable in " + columna).toStdString());
        return (negativo ? -1 : 1) * (e * 10000 + d);
    }
    // Rounded and not cut, since a decimal such as 1.15 may be a shade below its value as a double
    // and would lose a ten-thousandth.
    return std::llround(v.toDouble() * 10000.0);
}

// A page of rows (data or long values): rows are laid from the end of the page backwards.
class PaginaFilas
{
public:
    // The owner goes at byte 4. Long texts pass LVAL; rows and maps pass 0, and bytes() later
    // replaces the 0 of the row pages with the table's definition page.
    explicit PaginaFilas(quint32 dueno)
        : pagina_(kPagina, '\0')
    {
        pagina_[0] = 0x01;
        pagina_[1] = 0x01;
        pon32(pagina_, 4, dueno);
        // fin_ is where the lowest row begins. The free space lies between it and the slots, which
        // grow upwards from byte 14.
        fin_ = kPagina;
    }
    // Counts the slot that the new row would need as well as its bytes. agrega() does not check,
    // so it is to be called after this has said yes.
    bool cabe(int largo) const { return kCabeceraDatos + 2 * (filas_ + 1) + largo <= fin_; }
    // Returns the zero-based row number, which pointers to long texts and maps carry next to the
    // page. On an empty page a row of 100 bytes starts at 3996 with its slot at byte 14; a second
    // one of 50 starts at 3946 with its slot at 16.
    int agrega(const QByteArray& fila)
    {
        fin_ -= fila.size();
        std::memcpy(pagina_.data() + fin_, fila.constData(), size_t(fila.size()));
        pon16(pagina_, kCabeceraDatos + 2 * filas_, quint16(fin_));
        ++filas_;
        pon16(pagina_, 12, quint16(filas_));
        // The free bytes between the last slot and the lowest row; after those two rows, 3946 - 14
        // - 4 = 3928.
        pon16(pagina_, 2, quint16(fin_ - kCabeceraDatos - 2 * filas_));
        return filas_ - 1;
    }
    const QByteArray& bytes() const { return pagina_; }

private:
    QByteArray pagina_;
    int filas_ = 0;
    int fin_ = kPagina;
};

// Gives each column its type, size and place. Fixed columns get running byte offsets and the
// others a running index, both in declaration order, so reordering a declaration changes the row
// layout and the meaning of positional rows.
QVector<Columna> definir(const QVector<JetColumna>& columnas)
{
    QVector<Columna> out;
    int fijo = 0, var = 0;
    for (int i = 0; i < columnas.size(); ++i) {
        const JetColumna& c = columnas[i];
        Columna d;
        d.nombre = c.nombre;
        d.numero = i;
        switch (c.tipo) {
        case JetTipo::Texto:
            d.tipo = kTipoTexto;
            // The definition counts bytes, so a text of 50 characters is declared as 100.
            d.largo = 2 * c.longitud;
            break;
        case JetTipo::Memo:
            // largo stays 0, because the size of a memo is in its own header in each row.
            d.tipo = kTipoMemo;
            break;
        case JetTipo::Entero:
            d.tipo = kTipoEntero, d.largo = 4, d.fija = true;
            break;
        case JetTipo::Autonumerico:
            d.tipo = kTipoEntero, d.largo = 4, d.fija = true, d.autonumerico = true;
            break;
        case JetTipo::Entero16:
            d.tipo = kTipoEntero16, d.largo = 2, d.fija = true;
            break;
        case JetTipo::Doble:
            d.tipo = kTipoDoble, d.largo = 8, d.fija = true;
            break;
        case JetTipo::Moneda:
            d.tipo = kTipoMoneda, d.largo = 8, d.fija = true;
            break;
        case JetTipo::Fecha:
            d.tipo = kTipoFecha, d.largo = 8, d.fija = true;
            break;
        case JetTipo::SiNo:
            d.tipo = kTipoSiNo, d.largo = 1, d.fija = true;
            break;
        }
        if (d.fija) {
            // For an integer, a Yes/No and a date in that order the offsets are 0, 4 and 4: the
            // Yes/No notes the running offset but takes no bytes.
            d.desdeFijo = fijo;
            if (d.tipo != kTipoSiNo) // a Yes/No lives in the null mask
                fijo += d.largo;
        } else {
            d.indiceVar = var++;
        }
        out.append(d);
    }
    return out;
}

// The same for the catalogue, whose columns include a long binary one the writer leaves null.
QVector<Columna> definirCatalogo()
{
    // The catalogue rows in bytes() are positional and follow this order of eight columns, so a
    // change here has to be made there too.
    QVector<Columna> c = definir({{QStringLiteral("Id"), JetTipo::Entero},
                                  {QStringLiteral("ParentId"), JetTipo::Entero},
                                  {QStringLiteral("Name"), JetTipo::Texto, 128},
                                  {QStringLiteral("Type"), JetTipo::Entero16},
                                  {QStringLiteral("DateCreate"), JetTipo::Fecha},
                                  {QStringLiteral("DateUpdate"), JetTipo::Fecha},
                                  {QStringLiteral("Flags"), JetTipo::Entero},
                                  {QStringLiteral("LvProp"), JetTipo::Memo}});
    // Declared as a memo so that definir() makes it a variable column, then retyped. With the OLE
    // type definicion() gives it no sort order, which is for text.
    c.last().tipo = kTipoOle;
    return c;
}

// One row in the Jet 4 layout: column count, fixed part, variable part, end offset, variable
// offsets (last first), variable count, null mask.
QByteArray filaJet(const QVector<Columna>& cols, const QVariantList& valores, const QString& tabla,
                const std::function<quint32(const QByteArray&)>& guardarLargo)
{
    // This first pass sizes the fixed part and counts the variable columns, so the fixed bytes can
    // be reserved, at zero, before the variable part is appended behind them.
    int fijo = 0, nvar = 0;
    for (const Columna& c : cols) {
        // A Yes/No has a length of 1 but takes no bytes; counted here, one at the end of the fixed
        // columns would make the fixed part a byte too long.
        if (c.fija && c.tipo != kTipoSiNo)
            fijo = std::max(fijo, c.desdeFijo + c.largo);
        if (!c.fija)
            ++nvar;
    }
    const int n = int(cols.size());
    // One bit per column, rounded up to whole bytes: 8 columns take one byte, 9 take two. A set
    // bit means that the value is present.
    QByteArray mascara((n + 7) / 8, '\0');
    auto presente = [&](int i) { mascara[i / 8] = char(quint8(mascara[i / 8]) | (1 << (i % 8))); };

    // An integer Id and a text "Ab" give 2 bytes of column count, 4 of Id and 4 of text, then the
    // end offset 10, the start offset 6, the variable count 1 and the mask 0x03: 17 bytes in all.
    QByteArray f(2 + fijo, '\0');
    pon16(f, 0, quint16(n));
    QVector<quint16> inicios;
    for (const Columna& c : cols) {
        // Indexed by column number; for the rows of declared tables agregar() has made sure that
        // there is one value per column.
        const QVariant& v = valores.at(c.numero);
        const QString donde = tabla + "." + c.nombre;
        if (c.tipo == kTipoSiNo) {
            // For a Yes/No the mask bit is the value itself, so a null and a false are stored
            // alike.
            if (!v.isNull() && v.toBool())
                presente(c.numero);
            continue;
        }
        if (c.fija) {
            // A null leaves its bytes at zero and its bit clear. The space stays taken, so the
            // offsets of the other fixed columns hold.
            if (v.isNull())
                continue;
            presente(c.numero);
            const int at = 2 + c.desdeFijo;
            switch (c.tipo) {
            case kTipoEntero:
                // Keeps the low 32 bits, which serves negative values and the page numbers of the
                // catalogue alike.
                pon32(f, at, quint32(qint32(v.toLongLong())));
                break;
            case kTipoEntero16:
                pon16(f, at, quint16(qint16(v.toInt())));
                break;
            case kTipoDoble:
                ponDoble(f, at, v.toDouble());
                break;
            case kTipoMoneda:
                pon64(f, at, quint64(monedaExacta(v, donde)));
                break;
            case kTipoFecha: {
                // A bare date stands for the start of its day, which is a whole number of days
                // unless the local zone skips midnight on that date.
                const QDateTime t = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
                ponDoble(f, at, diasJet(t));
                break;
            }
            }
            continue;
        }
        // Recorded before the null check: a null variable column still needs a start. It equals
        // the start of the next column, which reads as a length of 0.
        inicios.append(quint16(f.size()));
        if (v.isNull())
            continue;
        presente(c.numero);
        const QByteArray texto = ucs2(v.toString());
        if (c.tipo == kTipoTexto) {
            // Both sides are bytes: a text of 50 characters takes up to 100, and a 51st character
            // is refused instead of being cut off.
            if (texto.size() > c.largo)
                throw std::invalid_argument(("text longer than its column: " + donde).toStdString());
            f.append(texto);
        } else { // memo: a 12-byte header, the text after it or on a long-value page
            // The top bits of the length tell where the text is: 0x80000000 for right behind the
            // header, 0x40000000 for a row on another page, whose pointer goes at byte 4.
            QByteArray cabecera(12, '\0');
            if (texto.size() <= kMemoEnLinea) {
                pon32(cabecera, 0, quint32(texto.size()) | 0x80000000u);
                f.append(cabecera);
                f.append(texto);
            } else {
                pon32(cabecera, 0, quint32(texto.size()) | 0x40000000u);
                // The header takes 12 bytes whether the callback returns 0 or the real pointer,
                // which is what lets bytes() count the pages before it knows the pointers.
                pon32(cabecera, 4, guardarLargo(texto));
                f.append(cabecera);
            }
        }
    }
    if (nvar > 0) {
        // Taken before the trailer makes the row longer; it gives the last variable column its
        // end, as each other one ends where the next begins.
        const quint16 fin = quint16(f.size());
        f = agrega16(f, fin);
        // Written from the last column to the first, so a reader that walks back from the variable
        // count meets the start of variable column 0 first.
        for (int i = int(inicios.size()) - 1; i >= 0; --i)
            f = agrega16(f, inicios[i]);
        f = agrega16(f, quint16(nvar));
    }
    f.append(mascara);
    // The same bound as PaginaFilas::cabe on an empty page. A row that passes here fits a fresh
    // page, so paginasDe() needs no check of its own.
    if (kCabeceraDatos + 2 + f.size() > kPagina)
        throw std::invalid_argument(("row larger than a page in " + tabla).toStdString());
    return f;
}

// The definition of a table, without the 8-byte page header; split over pages by the caller.
QByteArray definicion(const QVector<Columna>& cols, bool sistema, quint32 filas, quint32 siguienteAuto,
                      quint32 mapaUsadas, quint32 mapaLibres)
{
    // The row count, the autonumber and the map pointers fill fields of fixed size, so the length
    // of the result depends on the columns alone. bytes() relies on that when it calls with zeros
    // just to number the pages.
    int nvar = 0;
    bool auto_ = false;
    for (const Columna& c : cols) {
        nvar += c.fija ? 0 : 1;
        auto_ = auto_ || c.autonumerico;
    }
    // Offsets of the page less its 8-byte header.
    QByteArray d(63 - 8, '\0');
    pon32(d, 16 - 8, filas);
    // Without an autonumber column the counter is stored as 0, although the writer keeps one,
    // starting at 1, for each declared table.
    pon32(d, 20 - 8, auto_ ? siguienteAuto : 0);
    d[24 - 8] = char(auto_ ? 1 : 0);
    d[40 - 8] = char(sistema ? 0x53 : 0x4E);
    pon16(d, 41 - 8, quint16(cols.size()));
    // Has to agree with the variable count that filaJet() writes near the end of its rows; both
    // come from the same fija flags.
    pon16(d, 43 - 8, quint16(nvar));
    pon16(d, 45 - 8, quint16(cols.size()));
    pon32(d, 55 - 8, mapaUsadas);
    pon32(d, 59 - 8, mapaLibres);
    for (const Columna& c : cols) {
        // Each column takes an entry of 25 bytes, and all the entries come before all the names,
        // hence two loops over the columns in the same order.
        QByteArray e(25, '\0');
        e[0] = char(c.tipo);
        pon16(e, 5, quint16(c.numero));
        // A variable column is found by this index; a fixed one has 0 here and its byte offset at
        // 21 instead.
        pon16(e, 7, quint16(c.fija ? 0 : c.indiceVar));
        pon16(e, 9, quint16(c.numero));
        if (c.tipo == kTipoTexto || c.tipo == kTipoMemo)
            pon16(e, 11, 0x0409); // general sort order
        quint8 banderas = kAnulable;
        if (c.fija)
            banderas |= kFijo;
        if (c.autonumerico)
            banderas |= kAutonumerico;
        e[15] = char(banderas);
        pon16(e, 21, quint16(c.fija ? c.desdeFijo : 0));
        pon16(e, 23, quint16(c.largo));
        d.append(e);
    }
    for (const Columna& c : cols) {
        const QByteArray nombre = ucs2(c.nombre);
        // The length is in bytes, not characters: "Nombre" is preceded by 12.
        d = agrega16(d, quint16(nombre.size()));
        d.append(nombre);
    }
    d = agrega16(d, 0xFFFF); // no long-value columns with usage maps of their own
    // Written last, when the size is known, and counting the 8 bytes of page header that the array
    // lacks. A table of just Id and Nombre gives 55 + 50 + 6 + 14 + 2 = 127 bytes, stored as 135.
    pon32(d, 0, quint32(d.size() + 8));
    return d;
}

// A page usage map of type 0: first page, then one bit per page from there.
QByteArray mapa(const QVector<quint32>& paginas)
{
    // Expects ascending page numbers, since the first and the last set the range; bytes() passes
    // consecutive ones. Pages 10, 11 and 17 would give a base of 8 and two bytes of bits, 0x0C and
    // 0x02.
    QByteArray m(5, '\0');
    if (paginas.isEmpty()) {
        // An empty list has no first page to read. It gives six zero bytes, which serve tables
        // without rows and the free-space maps.
        m.append('\0');
        return m;
    }
    // The base is rounded down to a multiple of 8, so the first page of the list falls somewhere
    // in the first byte and not necessarily on its bit 0.
    const quint32 desde = paginas.first() & ~7u;
    pon32(m, 1, desde);
    const quint32 hasta = paginas.last();
    QByteArray bits(int((hasta - desde) / 8 + 1), '\0');
    for (quint32 p : paginas)
        bits[int((p - desde) / 8)] = char(quint8(bits[int((p - desde) / 8)]) | (1 << ((p - desde) % 8)));
    m.append(bits);
    return m;
}

} // namespace jet_writer

// The starting date is fixed and not read from the clock, so two writers given the same calls
// produce the same bytes.
JetWriter::JetWriter()
    : creacion_(QDate(2016, 3, 7), QTime(10, 15))
{
}

// Keeps the password as given. The masking waits until bytes() because the mask comes from the
// creation date, so creacion() may be called before or after this.
void JetWriter::password(const QString& password)
{
    // Counted in UTF-16 units, which is what the 40-byte field of the header holds.
    if (password.size() > 20)
        throw std::invalid_argument("a Jet 4 password has at most 20 characters");
    password_ = password;
}

// The date reaches three places in the file: the header, the two date columns of the catalogue and
// the password mask.
void JetWriter::creacion(const QDateTime& fecha) { creacion_ = fecha; }

// The new table goes last, which makes it the target of rows given without a table name until the
// next declaration. Its autonumber starts at 1.
void JetWriter::tabla(const QString& nombre, const QVector<JetColumna>& columnas)
{
    // Names are compared without case, so "tbl_x" and "Tbl_X" are one table and the second
    // declaration throws.
    if (tieneTabla(nombre))
        throw std::invalid_argument(("table declared twice: " + nombre).toStdString());
    tablas_.append({nombre, columnas, {}, 1});
}

// Throws on an unknown name, so callers need no check of their own. The reference points into the
// writer, so rows added through it are kept.
JetWriter::Tabla& JetWriter::buscar(const QString& nombre)
{
    for (Tabla& t : tablas_) {
        if (t.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return t;
    }
    throw std::invalid_argument(("no such table: " + nombre).toStdString());
}

// Reuses the other overload through a const_cast; that search changes nothing, and the result is
// handed on as const.
const JetWriter::Tabla& JetWriter::buscar(const QString& nombre) const
{
    return const_cast<JetWriter*>(this)->buscar(nombre);
}

// Asks the same as buscar() but without the exception, which lets the functions below pass over a
// table that another group has declared.
bool JetWriter::tieneTabla(const QString& nombre) const
{
    for (const Tabla& t : tablas_) {
        if (t.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// In declaration order, which is also the order of the tables' pages in the file.
QStringList JetWriter::tablas() const
{
    QStringList out;
    for (const Tabla& t : tablas_)
        out << t.nombre;
    return out;
}

// Hands out the stored list and not a copy, with text lengths still in characters; throws if there
// is no such table.
const QVector<JetColumna>& JetWriter::columnas(const QString& tabla) const { return buscar(tabla).columnas; }

// The forms of fila() end here. The list is a copy, so the autonumbers filled in do not show in
// the caller's values. The size is checked first, so a refused row leaves the counter as it was.
void JetWriter::agregar(Tabla& t, QVariantList v)
{
    if (v.size() != t.columnas.size())
        throw std::invalid_argument(("row of " + t.nombre + " with a wrong number of values").toStdString());
    for (int i = 0; i < t.columnas.size(); ++i) {
        if (t.columnas[i].tipo != JetTipo::Autonumerico)
            continue;
        // A null asks for the next number, and a given number pushes the counter past it: null,
        // 12, null gives 1, 12, 13. An explicit 5 after that leaves the counter at 14; repeated
        // numbers are not looked for.
        if (v[i].isNull())
            v[i] = t.siguienteAuto;
        t.siguienteAuto = std::max(t.siguienteAuto, v[i].toLongLong() + 1);
    }
    t.filas.append(v);
}

// Goes to the table declared last, with one value per column in declaration order, so such rows
// have to follow their tabla() call before another one is made. On a writer from fuenteVersion6()
// or fuenteMotora(), the other tables are reached by name.
void JetWriter::fila(const QVariantList& valores)
{
    if (tablas_.isEmpty())
        throw std::invalid_argument("a row before any table");
    agregar(tablas_.last(), valores);
}

// Turns named values into a positional row. Columns that the map leaves out become null, which for
// an autonumber means the next number.
void JetWriter::fila(const QString& tabla, const QVariantMap& valores)
{
    Tabla& t = buscar(tabla);
    QVariantList v;
    int usados = 0;
    for (const JetColumna& c : t.columnas) {
        QVariant valor;
        // A loop and not a lookup, because the map's keys mind case and column names here do not.
        for (auto it = valores.begin(); it != valores.end(); ++it) {
            if (it.key().compare(c.nombre, Qt::CaseInsensitive) == 0) {
                valor = it.value();
                ++usados;
            }
        }
        v.append(valor);
    }
    // Fewer matches than entries means that a key matched no column. Without this check a
    // misspelled name would just leave a null in the row.
    if (usados != valores.size())
        throw std::invalid_argument(("row of " + t.nombre + " names a column it lacks").toStdString());
    agregar(t, v);
}

void JetWriter::fila(const QString& tabla, std::initializer_list<std::pair<QString, QVariant>> valores)
{
    // A name given twice in the same case keeps its last value, as the map holds one entry per
    // key.
    QVariantMap m;
    for (const auto& [k, v] : valores)
        m.insert(k, v);
    fila(tabla, m);
}

// Leaves the writer unchanged, so more rows can be added afterwards and the file built again. The
// lengths of texts, memos and rows are checked here and not when a row is added, so such errors
// appear only when the file is built.
QByteArray JetWriter::bytes() const
{
    // (Inside the function: the support is compiled in batches, where a file's using-directive
    // would reach the next file.)
    using namespace jet_writer;
    // Page plan: 0 header, 1 usage maps, 2 the catalogue's definition, then each table's
    // definition pages, then the rows of the catalogue and of each table, then long values.
    const int nTablas = int(tablas_.size());
    // Index 0 is the catalogue and i + 1 is table i, here and in the vectors of nTablas + 1
    // entries below.
    QVector<QVector<Columna>> defs;
    defs.append(definirCatalogo());
    for (const Tabla& t : tablas_)
        defs.append(definir(t.columnas));

    // Long values first go to pages numbered later; the row keeps page << 8 | row.
    QVector<PaginaFilas> largos;
    const quint32 kLval = 0x4C41564C; // "LVAL"
    // Pointers to long values are written after the row pages are counted, so rows are laid out
    // twice: first to count their pages (pointers zero), then for real.
    auto armarFilas = [&](const QVector<Columna>& cols, const QVector<QVariantList>& filas, const QString& nombre,
                          quint32 baseLargos, bool contar) {
        QVector<QByteArray> out;
        for (const QVariantList& v : filas) {
            out.append(filaJet(cols, v, nombre, [&](const QByteArray& texto) -> quint32 {
                // A memo is not split over pages, so 4080 bytes, or 2040 characters, is the most
                // it can hold. The check comes before the counting shortcut, so it throws in the
                // first pass.
                if (texto.size() + kCabeceraDatos + 2 > kPagina)
                    throw std::invalid_argument(("memo longer than a page in " + nombre).toStdString());
                // The counting pass must not store the text, or each long memo would be laid on
                // the pages twice.
                if (contar)
                    return 0;
                // Long memos share a page while they fit. Each takes more than 1024 bytes, so a
                // page holds three at most and the row number fits the low byte of the pointer.
                if (largos.isEmpty() || !largos.last().cabe(int(texto.size())))
                    largos.append(PaginaFilas(kLval));
                const int r = largos.last().agrega(texto);
                // With baseLargos at 40, the second row of the second long-value page is page 41,
                // row 1: 0x2901.
                return ((baseLargos + quint32(largos.size() - 1)) << 8) | quint32(r);
            }));
        }
        return out;
    };
    auto paginasDe = [](const QVector<QByteArray>& filas) {
        // Fills pages in row order and tries the last page alone, so the same row lengths give the
        // same number of pages in both passes. A table without rows gets no pages.
        QVector<PaginaFilas> paginas;
        for (const QByteArray& f : filas) {
            if (paginas.isEmpty() || !paginas.last().cabe(int(f.size())))
                paginas.append(PaginaFilas(0));
            paginas.last().agrega(f);
        }
        return paginas;
    };

    // Definition page numbers: each definition's length depends on its columns only.
    QVector<quint32> primeraDef(nTablas + 1);
    QVector<int> paginasDef(nTablas + 1);
    quint32 siguiente = 2;
    for (int i = 0; i <= nTablas; ++i) {
        const int largo = int(definicion(defs[i], i == 0, 0, 0, 0, 0).size());
        // Rounded up: a page holds 4088 bytes of definition, so 4088 bytes need one page and 4089
        // need two.
        paginasDef[i] = (largo + (kPagina - 8) - 1) / (kPagina - 8);
        primeraDef[i] = siguiente;
        siguiente += quint32(paginasDef[i]);
        // Jet looks for the catalogue's definition at page 2, and the catalogue's own row below
        // gives 2 as its Id. It may take that page and no more.
        if (i == 0 && siguiente != 3)
            throw std::logic_error("the catalogue's definition must fit page 2");
    }

    // The catalogue's rows: itself and every table.
    QVector<QVariantList> catalogo;
    // Values in the order of definirCatalogo(). The Id is the first page of the definition, which
    // is how a table's name leads to its columns and rows, so these rows have to wait until
    // primeraDef is filled.
    catalogo.append({2, 0x0F000001, QStringLiteral("MSysObjects"), 1, creacion_, creacion_, qint32(0x80000002u), QVariant()});
    for (int i = 0; i < nTablas; ++i)
        catalogo.append({primeraDef[i + 1], 0x0F000001, tablas_[i].nombre, 1, creacion_, creacion_, 0, QVariant()});

    // Count the row pages with null long-value pointers (their length does not change).
    QVector<int> paginasFilas(nTablas + 1);
    paginasFilas[0] = int(paginasDe(armarFilas(defs[0], catalogo, QStringLiteral("MSysObjects"), 0, true)).size());
    for (int i = 0; i < nTablas; ++i)
        paginasFilas[i + 1] = int(paginasDe(armarFilas(defs[i + 1], tablas_[i].filas, tablas_[i].nombre, 0, true)).size());
    // Long texts follow the last row page, so their first page number depends on the counts of all
    // tables: with siguiente at 10 and three row pages in all, it is 13.
    quint32 baseLargos = siguiente;
    for (int n : paginasFilas)
        baseLargos += quint32(n);

    // The real pass, to be run once, because it appends to largos. The row lengths match those of
    // the count, so the pages fill exactly the numbers reserved before baseLargos.
    QVector<QVector<PaginaFilas>> paginas;
    paginas.append(paginasDe(armarFilas(defs[0], catalogo, QStringLiteral("MSysObjects"), baseLargos, false)));
    for (int i = 0; i < nTablas; ++i)
        paginas.append(paginasDe(armarFilas(defs[i + 1], tablas_[i].filas, tablas_[i].nombre, baseLargos, false)));

    // Usage maps on page 1 (and further map pages after the long values when page 1 is full).
    QVector<QVector<quint32>> numeros(nTablas + 1);
    // The numbers run on table by table, in the order of the count, and end at baseLargos. Being
    // consecutive, they also meet what mapa() expects.
    quint32 p = siguiente;
    for (int i = 0; i <= nTablas; ++i) {
        for (int k = 0; k < paginas[i].size(); ++k)
            numeros[i].append(p++);
    }
    // Can be worked out only now, since largos is filled by the real pass.
    const quint32 finLargos = baseLargos + quint32(largos.size());
    QVector<PaginaFilas> mapas{PaginaFilas(0)};
    QVector<quint32> punteroUsadas(nTablas + 1), punteroLibres(nTablas + 1);
    auto guardarMapa = [&](const QByteArray& m) -> quint32 {
        if (!PaginaFilas(0).cabe(int(m.size()))) // about 128 MB of one table: more than the tests write
            throw std::invalid_argument("a table too large for a one-row usage map");
        if (!mapas.last().cabe(int(m.size())))
            mapas.append(PaginaFilas(0));
        const int r = mapas.last().agrega(m);
        // mapas starts with page 1. A second map page gets finLargos itself and a third finLargos
        // + 1, which is where the last loop of this function copies them.
        const quint32 pagina = mapas.size() == 1 ? 1 : finLargos + quint32(mapas.size() - 2);
        return (pagina << 8) | quint32(r);
    };
    // Two maps per table: the pages that hold its rows, and an empty one that lists no page as
    // having room. The pages of long texts are entered in neither.
    for (int i = 0; i <= nTablas; ++i) {
        punteroUsadas[i] = guardarMapa(mapa(numeros[i]));
        punteroLibres[i] = guardarMapa(mapa({}));
    }

    // The file.
    const quint32 total = finLargos + quint32(mapas.size() - 1);
    QByteArray out(int(total) * kPagina, '\0');
    // Expects a page number below total and at most 4096 bytes; a shorter piece would leave the
    // zeros of out behind it.
    auto copia = [&](quint32 pagina, const QByteArray& bytes) {
        std::memcpy(out.data() + qsizetype(pagina) * kPagina, bytes.constData(), size_t(bytes.size()));
    };

    QByteArray cabecera(kPagina, '\0');
    cabecera[1] = 0x01;
    std::memcpy(cabecera.data() + 4, "Standard Jet DB", 15);
    // Lies before 0x18, outside the encrypted stretch, so the format version can be read before
    // anything is decrypted.
    pon32(cabecera, 0x14, 1); // Jet 4
    pon16(cabecera, 0x3C, 1252);
    ponDoble(cabecera, kCreacion, diasJet(creacion_));
    {
        // Padded with zeros to the full 40 bytes before masking, so the unused tail of the field
        // carries the mask as well.
        QByteArray clave = ucs2(password_).leftJustified(kPasswordLargo, '\0');
        // Only the whole days count, not the time. The default date gives 42436, or 0xA5C4, so the
        // bytes C4 A5 00 00 repeat over the field. A reader undoes this with the date stored in
        // the header, so both have to come from the same creacion_.
        const qint32 mascara = qint32(std::floor(diasJet(creacion_)));
        for (int i = 0; i < kPasswordLargo; ++i)
            clave[i] = char(quint8(clave[i]) ^ quint8((quint32(mascara) >> (8 * (i % 4))) & 0xFF));
        std::memcpy(cabecera.data() + kPassword, clave.constData(), kPasswordLargo);
    }
    const quint8 claveCabecera[4] = {0xC7, 0xDA, 0x39, 0x6B};
    // Has to come after the last header field. A field in this range written later would stay in
    // clear, and a reader would decrypt it into noise.
    rc4(cabecera, kCifradoDesde, kCifradoLargo, claveCabecera, 4);
    copia(0, cabecera);
    copia(1, mapas.first().bytes());

    for (int i = 0; i <= nTablas; ++i) {
        const bool sistema = i == 0;
        // Has to match the rows laid on the pages; the catalogue counts its own row too, so its
        // number is nTablas + 1.
        const quint32 filas = quint32(sistema ? catalogo.size() : tablas_[i - 1].filas.size());
        const quint32 autoSig = sistema ? 0 : quint32(tablas_[i - 1].siguienteAuto);
        // Built again now that the row counts, autonumbers and map pointers are known. The length
        // is that of the measuring call, so the page numbers given out earlier still hold.
        const QByteArray d = definicion(defs[i], sistema, filas, autoSig, punteroUsadas[i], punteroLibres[i]);
        for (int k = 0; k < paginasDef[i]; ++k) {
            QByteArray pagina(kPagina, '\0');
            pagina[0] = 0x02;
            pagina[1] = 0x01;
            // Pieces of 4088 bytes behind an 8-byte header; mid() returns what is left for the
            // last one. A definition of 5000 bytes gives 4088 and 912, and its second page records
            // 3176 free bytes.
            const QByteArray trozo = d.mid(k * (kPagina - 8), kPagina - 8);
            std::memcpy(pagina.data() + 8, trozo.constData(), size_t(trozo.size()));
            pon16(pagina, 2, quint16(kPagina - 8 - trozo.size()));
            // Points to the next piece, which is on the next page; the last page keeps the 0 that
            // ends the chain.
            if (k + 1 < paginasDef[i])
                pon32(pagina, 4, primeraDef[i] + quint32(k) + 1);
            copia(primeraDef[i] + quint32(k), pagina);
        }
        for (int k = 0; k < paginas[i].size(); ++k) {
            QByteArray pagina = paginas[i][k].bytes();
            // Replaces the owner 0 that the page was created with, which ties the page to its
            // table's definition.
            pon32(pagina, 4, primeraDef[i]);
            copia(numeros[i][k], pagina);
        }
    }
    // Copied in the order in which they were filled, which is the order that the pointers in the
    // rows assume. Their owner stays LVAL.
    for (int k = 0; k < largos.size(); ++k)
        copia(baseLargos + quint32(k), largos[k].bytes());
    // Starts at 1, since the first map page is already in place as page 1.
    for (int k = 1; k < mapas.size(); ++k)
        copia(finLargos + quint32(k - 1), mapas[k].bytes());
    return out;
}

// QSaveFile writes to a temporary file and replaces the target in commit(). If bytes() throws or a
// write fails, commit() is not reached and a file already at ruta stays as it was.
void JetWriter::guardar(const QString& ruta) const
{
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes()) < 0 || !f.commit())
        throw std::runtime_error(("cannot write " + ruta).toStdString());
}

namespace jet_fuentes {

using T = JetTipo;

// Text columns that share one length, in characters, made to be joined with + to lists that give
// each column its own type.
QVector<JetColumna> textos(const QStringList& nombres, int largo = 50)
{
    QVector<JetColumna> out;
    for (const QString& n : nombres)
        out.append({n, T::Texto, largo});
    return out;
}

// Both sources declare tbl_app_Vendedores with these columns, so a change here reaches both.
QVector<JetColumna> vendedores()
{
    return QVector<JetColumna>{{"Id", T::Autonumerico}}
        + textos({"Nombre", "Direccion", "TelCasa", "TelCelular", "Correo", "TelAlterno1", "TelAlterno2",
                  "CampoExtra1", "CampoExtra2", "CampoExtra3"})
        + QVector<JetColumna>{{"Sobrecomision", T::Doble}};
}

// The positional version row in fuenteVersion6() counts on these three columns in this order.
QVector<JetColumna> configuracion()
{
    return {{"Id", T::Autonumerico}, {"Nombre", T::Texto, 100}, {"Valor", T::Texto, 255}};
}

// The sales history of the auto-parts edition: its notes, cancellations, quotations and credit
// ("TblCtrl_…"), the three invoice tables under this system's names, the counters the invoices
// take theirs from, and the products the lines name by code (unless the products step declared
// them).
void declararTablasDeHistorialVentasMotora(JetWriter& w)
{
    // If the products group has run, its fuller table stays. The other way round this two-column
    // table would stand and the products group would pass over its own, so this function is to be
    // called after it.
    if (!w.tieneTabla("TblCat_Productos"))
        w.tabla("TblCat_Productos", {{"Id", T::Texto, 50}, {"Parte", T::Texto, 255}});
    // The Id of a note is a plain integer and not an autonumber: a row that leaves it out stores a
    // null, so tests have to number their notes.
    const QVector<JetColumna> notas = {
        {"Id", T::Entero},        {"Total", T::Moneda},          {"Fecha", T::Fecha},       {"Tipo", T::Texto, 20},
        {"Efectivo", T::Moneda},  {"Cambio", T::Moneda},         {"Factura", T::Texto, 20}, {"Iva", T::Entero},
        {"Credito", T::SiNo},     {"TipoIva", T::Texto, 20},     {"Cliente", T::Entero},    {"Vendedor", T::Entero},
        {"Tarjeta", T::Moneda},   {"Cheque", T::Moneda},         {"EfectivoPagado", T::Moneda},
        {"Usuario", T::Entero},   {"FechaFactura", T::Fecha},    {"ClienteFactura", T::Entero},
        {"SubTotal", T::Moneda},  {"TotalIVA", T::Moneda}};
    // Shared by the lines of sales and of cancellations, so the same positional row suits either
    // table.
    const QVector<JetColumna> renglones = {
        {"Id", T::Autonumerico}, {"Saldo", T::Entero},      {"Producto", T::Texto, 50}, {"Precio", T::Moneda},
        {"Cantidad", T::Doble},  {"Fecha", T::Fecha},       {"Tipo", T::Texto, 20},     {"Costo", T::Moneda},
        {"Vendedor", T::Entero}, {"Iva", T::Doble},         {"PrecioSIVA", T::Moneda},  {"TotalIVA", T::Moneda},
        {"Usuario", T::Entero},  {"Comision", T::Doble},    {"SubTotalIVA", T::Moneda}};
    w.tabla("TblCtrl_SaldosVentas", notas);
    w.tabla("TblCtrl_KardexVentas", renglones);
    // The two extra columns go after the shared ones, which leaves the positions of the others
    // unchanged.
    w.tabla("TblCtrl_SaldosVentasCancelaciones",
            notas + QVector<JetColumna>{{"FechaCancelacion", T::Fecha}, {"UsuarioCancelacion", T::Entero}});
    w.tabla("TblCtrl_KardexVentasCancelaciones", renglones);
    // The CFDI and the seals are memos here and Fecha is text. The version-6 declaration of the
    // same table makes them texts of 255 and a date, so a row made for one source may not suit the
    // other.
    w.tabla("Tbl_App_CFDIs",
            QVector<JetColumna>{{"ID", T::Autonumerico}, {"Resultado", T::Texto, 50}, {"MensajeError", T::Memo},
                                {"Serie", T::Texto, 10}, {"Folio", T::Entero}, {"Fecha", T::Texto, 30},
                                {"LeyendaImpresa", T::Texto, 255}, {"CreditosRestantes", T::Texto, 20},
                                {"CFDI", T::Memo}, {"VersionTimbrado", T::Texto, 10}, {"UUID", T::Texto, 40},
                                {"FechaTimbrado", T::Texto, 30}, {"SelloCFD", T::Memo},
                                {"NumeroDeCertificadoSAT", T::Texto, 30}, {"SelloSAT", T::Memo},
                                {"CadenaOriginalTimbre", T::Memo}, {"CertificadoEmisor", T::Memo}}
                + textos({"LugarExpedicion", "MetodoPago", "Cuenta", "Comentario", "CondicionesDePago", "TipoProceso",
                          "TipoComite", "IdContabilidadNacional", "ClaveEntidad", "Ambito", "IdContabilidadEstatal",
                          "UsoCFDI"}));
    w.tabla("Tbl_App_SaldosCFDI",
            QVector<JetColumna>{{"Id", T::Autonumerico}, {"Folio", T::Entero}, {"Cliente", T::Entero},
                                {"Subtotal", T::Moneda}, {"IVA", T::Moneda}, {"Total", T::Moneda},
                                {"TotalConLetra", T::Texto, 255}, {"ImpuestoNombre", T::Texto, 50},
                                {"DescuentoAplicado", T::Texto, 50}, {"IVARetenido", T::Moneda}, {"IEPS", T::Moneda},
                                {"ISH", T::Moneda}, {"TasaISH", T::Doble}, {"ISRRetenido", T::Moneda},
                                {"TasaISRRetenido", T::Doble}, {"TasaIVARetenido", T::Doble},
                                {"RFCCliente", T::Texto, 13}});
    w.tabla("Tbl_App_KardexCFDI",
            QVector<JetColumna>{{"Id", T::Autonumerico}, {"Folio", T::Entero}, {"Cantidad", T::Doble},
                                {"Descripcion", T::Texto, 255}, {"PUnitario", T::Moneda}, {"Importe", T::Moneda},
                                {"Unidad", T::Texto, 50}, {"Codigo", T::Entero}}
                + textos({"ClaveUnidad", "ClaveSAT", "NoIdentificacion", "IVA", "IEPS"}, 20));
    w.tabla("TblCtrl_SaldosCotizaciones",
            {{"Id", T::Entero}, {"Total", T::Moneda}, {"Fecha", T::Fecha}, {"Tipo", T::Texto, 20},
             {"Factura", T::Texto, 20}, {"Credito", T::SiNo}, {"Cliente", T::Entero}, {"Nombre", T::Texto, 150}});
    w.tabla("TblCtrl_KardexCotizaciones",
            {{"Id", T::Autonumerico}, {"Saldo", T::Entero}, {"Producto", T::Texto, 50}, {"Precio", T::Moneda},
             {"Cantidad", T::Doble}, {"Fecha", T::Fecha}, {"Costo", T::Moneda}});
    w.tabla("TblCtrl_Credito",
            {{"Id", T::Entero}, {"Cliente", T::Entero}, {"Cantidad", T::Moneda}, {"Documento", T::Entero},
             {"Fecha", T::Fecha}, {"Pagado", T::Moneda}, {"FechaVencimiento", T::Fecha}, {"Saldo", T::Moneda},
             {"Status", T::Texto, 20}});
    w.tabla("TblCtrl_SaldosCredito", {{"Id", T::Entero}, {"Fecha", T::Fecha}, {"Cantidad", T::Moneda},
                                      {"Cliente", T::Entero}, {"Usuario", T::Entero}});
    w.tabla("TblCtrl_KardexCredito",
            {{"Id", T::Autonumerico}, {"Credito", T::Entero}, {"Cantidad", T::Moneda}, {"Fecha", T::Fecha},
             {"Saldo", T::Moneda}, {"Documento", T::Entero}, {"Status", T::Texto, 20}, {"Cliente", T::Entero}});
    // Checked first, unlike the TblCtrl_ tables above, for which a second declaration throws.
    if (!w.tieneTabla("Tbl_app_Consecutivos"))
        w.tabla("Tbl_app_Consecutivos", {{"Id", T::Entero}, {"Notas", T::Entero}, {"FacturaConsecutivo", T::Entero}});
    if (!w.tieneTabla("Tbl_app_Consecutivos2"))
        w.tabla("Tbl_app_Consecutivos2", {{"Id", T::Entero}, {"Consecutivo", T::Entero}});
}

// The product tables of either edition, as the products step reads them; a table another step
// declared already is left as it is.
void declararTablasDeProductos(JetWriter& w, bool motora)
{
    // The first declaration wins, and the columns given here are then dropped without being
    // compared. In fuenteVersion6() this happens to Tbl_Hist_PreciosyCostos, which the purchases
    // group has already declared.
    const auto declarar = [&w](const char* nombre, const QVector<JetColumna>& columnas) {
        if (!w.tieneTabla(QString::fromLatin1(nombre)))
            w.tabla(QString::fromLatin1(nombre), columnas);
    };
    // Both ends are included: "MayoreoP", 2, 10, "Cantidad" gives nine columns, MayoreoP2Cantidad
    // to MayoreoP10Cantidad. No text length is passed on, which is no matter for the number types
    // used here.
    const auto numerados = [](const char* prefijo, int desde, int hasta, const char* sufijo, T tipo) {
        QVector<JetColumna> out;
        for (int i = desde; i <= hasta; ++i)
            out.append({QString::fromLatin1(prefijo) + QString::number(i) + QString::fromLatin1(sufijo), tipo});
        return out;
    };
    if (motora) {
        declarar("TblCat_Familias", {{"Id", T::Autonumerico}, {"Familia", T::Texto, 50}, {"Porcentaje", T::Entero}});
        declarar("TblCat_Proveedores", QVector<JetColumna>{{"Id", T::Autonumerico}}
                                           + textos({"Nombre", "Telefono1", "Email", "DireccionComercial",
                                                     "Contacto_Nombre", "Telefono2", "Contacto_Celular"},
                                                    100)
                                           + QVector<JetColumna>{{"DiasCredito", T::Entero}});
        // The Id is the product's code, a text, as in the Producto column of the sales lines;
        // tbl_app_productos below numbers its products instead.
        declarar("TblCat_Productos",
                 QVector<JetColumna>{{"Id", T::Texto, 50}, {"Parte", T::Texto, 250}, {"Medidas", T::Texto, 255},
                                     {"Costo1", T::Moneda}}
                     + numerados("Precio", 1, 5, "", T::Moneda)
                     + QVector<JetColumna>{{"Proveedor", T::Entero}, {"Existencia", T::Doble},
                                           {"CodigoDeBarras", T::Texto, 100}, {"Familia", T::Entero},
                                           {"Minimo", T::Doble}, {"Maximo", T::Doble}, {"Unidad", T::Entero},
                                           {"CodigoParte", T::Texto, 100}}
                     + numerados("Precio", 1, 5, "Porcentaje", T::Doble)
                     + QVector<JetColumna>{{"Bloqueado", T::SiNo}, {"MarcaProducto", T::Entero}, {"Moneda", T::Texto, 20}}
                     + textos({"UnidadSAT", "ClaveSAT", "Equivalencia", "Bodega_Linea", "Bodega_Anaquel", "Bodega_Nivel"})
                     + QVector<JetColumna>{{"Marcado", T::Entero}, {"CodigoOriginal", T::Texto, 100},
                                           {"Marca", T::Entero}, {"Modelo", T::Entero}, {"Ano", T::Texto, 50},
                                           {"AnoDesplegado", T::Texto, 255}, {"Motor", T::Entero}});
        declarar("TblCat_MarcasProductos", {{"Id", T::Autonumerico}, {"Marca", T::Texto, 100}});
        declarar("TblCat_Marcas", {{"Id", T::Autonumerico}, {"Marca", T::Texto, 100}});
        declarar("TblCat_Modelos", {{"Id", T::Autonumerico}, {"Marca", T::Entero}, {"Modelo", T::Texto, 100}});
        declarar("TblCat_Motores",
                 {{"Id", T::Autonumerico}, {"Marca", T::Entero}, {"Modelo", T::Entero}, {"Motor", T::Texto, 100}});
        declarar("TblCat_Semejantes", {{"Id", T::Autonumerico}, {"Producto", T::Texto, 50}, {"Marca", T::Entero},
                                       {"Modelo", T::Entero}, {"Ano", T::Texto, 50}, {"AnoDesplegado", T::Texto, 255},
                                       {"Motor", T::Entero}});
        return;
    }
    declarar("tbl_app_familias", {{"Id", T::Autonumerico}, {"Nombre", T::Texto, 50}, {"Porcentaje", T::Entero},
                                  {"PorcentajeMonedero", T::Doble}, {"MostrarVenGra", T::SiNo},
                                  {"Sincronizado", T::SiNo}});
    declarar("tbl_app_proveedores",
             QVector<JetColumna>{{"Id", T::Autonumerico}}
                 + textos({"Nombre", "Telefono", "Correo", "Direccion", "Ciudad", "Estado", "Contacto_Nombre",
                           "Contacto_Telefono", "Contacto_Celular"},
                          100)
                 + QVector<JetColumna>{{"Dias_Credito", T::Entero}, {"Sincronizado", T::SiNo}});
    {
        // Every column the step reads, and some it must not (the levels 6 to 10, the flags).
        QVector<JetColumna> c{{"Id", T::Autonumerico}, {"Nombre", T::Texto, 250}, {"Descripcion", T::Texto, 255},
                              {"Costo", T::Moneda}};
        c += numerados("Precio", 1, 10, "", T::Moneda);
        c += QVector<JetColumna>{{"Proveedor", T::Entero}, {"Existencia", T::Doble}, {"CodigoDeBarras", T::Texto, 100},
                                 {"Familia", T::Entero}, {"Minimo", T::Doble}, {"Maximo", T::Doble},
                                 {"Fraccional", T::SiNo}, {"Categoria", T::Entero}, {"TipoProducto", T::Entero},
                                 {"Unidad", T::Entero}, {"TiempoResurtido", T::Entero}, {"Grabable", T::SiNo},
                                 {"CodigoProveedor", T::Texto, 100}, {"ComisionTipo", T::Entero},
                                 {"ComisionCant", T::Doble}, {"Sellado", T::SiNo}, {"Pesado", T::SiNo},
                                 {"Monedero", T::Doble}, {"MonederoTipo", T::Entero}, {"UnidadesPaquete", T::Doble},
                                 {"Caducidad", T::SiNo}, {"DatosExtras", T::SiNo}};
        c += numerados("PorcentajeGananciaP", 1, 10, "", T::Doble);
        c += QVector<JetColumna>{{"IEPS", T::Doble}, {"PrecioManual", T::SiNo}, {"Inactivo", T::SiNo},
                                 {"ISH", T::Doble}, {"Marca", T::Texto, 100}};
        // Starts at 2: level 1 has no column in either of these two groups.
        c += numerados("MayoreoP", 2, 10, "", T::Entero);
        c += numerados("MayoreoP", 2, 10, "Cantidad", T::Doble);
        c += QVector<JetColumna>{{"BasculaCompras", T::SiNo}, {"Dolares", T::SiNo}, {"UnidadSAT", T::Texto, 10},
                                 {"ClaveSAT", T::Texto, 10}, {"TasaCero", T::SiNo}, {"Sincronizado", T::SiNo},
                                 {"ExSincronizado", T::SiNo}};
        declarar("tbl_app_productos", c);
    }
    declarar("Tbl_App_Componentes",
             {{"Id", T::Autonumerico}, {"Producto", T::Entero}, {"Componente", T::Entero}, {"Cantidad", T::Doble}});
    declarar("Tbl_App_SubProductos", {{"Id", T::Autonumerico}, {"Producto", T::Entero}, {"FamiliaSubProductos", T::Entero},
                                      {"CantidadMinima", T::Entero}, {"CantidadMaxima", T::Entero}});
    declarar("Tbl_App_CodigosDeBarras", {{"Id", T::Autonumerico}, {"Producto", T::Entero}, {"Codigo", T::Texto, 100}});
    declarar("Tbl_App_HistorialCostos", {{"Id", T::Autonumerico}, {"Producto", T::Entero}, {"Fecha", T::Fecha},
                                         {"Costo", T::Moneda}, {"Compra", T::Entero}, {"Proveedor", T::Entero}});
    // The same names, order and types as in the purchases group, so a row fits whichever of the
    // two declarations stands.
    declarar("Tbl_Hist_PreciosyCostos", {{"Id", T::Autonumerico}, {"Producto", T::Entero}, {"Fecha", T::Fecha},
                                         {"Tipo", T::Texto, 50}, {"Valor", T::Moneda}, {"Usuario", T::Entero},
                                         {"Modulo", T::Texto, 50}});
    declarar("Tbl_App_Almacenes", {{"Id", T::Autonumerico}, {"Almacen", T::Texto, 50}});
    declarar("Tbl_App_Existencias", {{"Id", T::Autonumerico}, {"Producto", T::Entero}, {"Almacen", T::Entero},
                                     {"Existencia", T::Doble}});
}

// Columns written "Nombre:Tipo" apart by blanks: A AutoNumber, E long integer, T text(50),
// M memo, D double, $ currency, F date, B Yes/No.
QVector<JetColumna> columnasDe(const char* definicion)
{
    // Splits at the blanks and then at the colon: "Id:A Total:$ Tipo:T" gives an autonumber, a
    // currency and a text of 50. Repeated blanks are skipped.
    QVector<JetColumna> out;
    for (const QString& c : QString::fromLatin1(definicion).split(u' ', Qt::SkipEmptyParts)) {
        const QString nombre = c.section(u':', 0, 0);
        // Needs at least one character after the colon, and looks at the first one alone.
        const QChar tipo = c.section(u':', 1, 1).at(0);
        // Text is what remains when no letter matches, so a mistyped letter gives a text column
        // and no error.
        const JetTipo t = tipo == u'A' ? T::Autonumerico
                          : tipo == u'E' ? T::Entero
                          : tipo == u'M' ? T::Memo
                          : tipo == u'D' ? T::Doble
                          : tipo == u'$' ? T::Moneda
                          : tipo == u'F' ? T::Fecha
                          : tipo == u'B' ? T::SiNo
                                         : T::Texto;
        // The 50 is passed for all types, but definir() reads the length for text alone.
        out.append({nombre, t, 50});
    }
    return out;
}

// The purchases step's tables: version 6 reads its own 18, the auto-parts edition its 6.
void declararTablasDeCompras(JetWriter& w, bool motora)
{
    // Both editions use this list for the same table name. Adjacent literals are joined as they
    // stand, so each piece but the last has to end in a blank, or two columns would run together.
    const char* ordenes = "Id:E Total:$ Fecha:F Tipo:T Descuento:D Efectivo:$ Cambio:$ Factura:T Iva:D Credito:B "
                          "TipoIva:T Cliente:E Vendedor:E Tarjeta:$ Cheque:$ EfectivoPagado:$ FechaPedido:F "
                          "FechaEntrega:F TerminosEntrega:T TerminosPago:T LugarEntrega:T CostosExtras:$";
    const char* lineasDeOrdenes =
        "Id:A Cantidad:D CodigoInterno:E CodigoDeBarras:T CodigoDeProveedor:T Nombre:T Costo:$ Saldo:E";
    // The tables of this function are declared without asking whether they exist, so it cannot run
    // twice on one writer and has to come before the groups that do ask.
    if (motora) {
        w.tabla("TblCtrl_SaldosCompras",
                columnasDe("Id:E Total:$ Fecha:F Tipo:T Usuario:E Descuento:D IVA:D Subtotal:$"));
        w.tabla("TblCtrl_KardexCompras", columnasDe("Id:A Codigo:T Precio:$ Cantidad:D Fecha:F Saldo:E"));
        w.tabla("TblCtrl_SaldosTraspasos", columnasDe("Id:E Total:$ Fecha:F Tipo:T Factura:E Cliente:E"));
        w.tabla("TblCtrl_KardexTraspasos",
                columnasDe("Id:A Codigo:T Precio:$ Cantidad:D Fecha:F Saldo:E Costo:$ Vendedor:E Iva:D "
                                  "PrecioSIVA:$ TotalIVA:$"));
        w.tabla("Tbl_App_Saldos_OrdenesDeCompra", columnasDe(ordenes));
        w.tabla("Tbl_App_Kardex_OrdenesDeCompra", columnasDe(lineasDeOrdenes));
        return;
    }
    // Shared by purchases and cancellations. CostoFactura is joined on behind it, so the positions
    // of the common columns stay equal; Tbl_App_KardexComprasCanceladasInv goes without it.
    const char* lineas = "Id:A Codigo:E Nombre:T Precio:$ Cantidad:D Subtotal:$ Total:$ Fecha:F Tipo:T Saldo:E "
                         "Usuario:E Corte:E ExAct:D";
    w.tabla("Tbl_App_SaldosCompras",
            columnasDe("Id:E Total:$ Fecha:F Tipo:T Proveedor:E Documento:T TipoPago:T Almacen:E Usuario:E "
                              "Flete:$ OtrosGastos:$ Descuento:D IVA:D IVATot:$ Subtotal:$ IEPS:$"));
    w.tabla("Tbl_App_KardexCompras", columnasDe(lineas) + columnasDe("CostoFactura:$"));
    w.tabla("Tbl_App_KardexComprasCanceladas", columnasDe(lineas) + columnasDe("CostoFactura:$"));
    w.tabla("Tbl_App_KardexComprasCanceladasInv", columnasDe(lineas));
    w.tabla("Tbl_App_Caducidades", columnasDe("Id:A Producto:E Lote:T Caducidad:F"));
    w.tabla("Tbl_App_SaldosTraspasos",
            columnasDe("Id:E Total:$ Fecha:F Tipo:T Descuento:D Efectivo:$ Cambio:$ Factura:E Iva:D Credito:B "
                              "TipoIva:T Cliente:E Vendedor:E Tarjeta:$ Cheque:$ EfectivoPagado:$ InfoDescuento:T"));
    w.tabla("Tbl_App_KardexTraspasos",
            columnasDe("Id:A Codigo:E Nombre:T Precio:$ Cantidad:D Subtotal:$ Total:$ Fecha:F Tipo:T Saldo:E "
                              "Costo:$ PrecioEspecial:$ Vendedor:E Proveedor:E Iva:D PrecioSIVA:$ TotalIVA:$ "
                              "Usuario:E ExAct:D"));
    w.tabla("Tbl_App_SaldosTraspasosAlmacenes",
            columnasDe("Id:E AlmacenOrigen:E AlmacenDestino:E AlmacenOrigenNom:T AlmacenDestinoNom:T Fecha:F "
                              "Usuario:E"));
    w.tabla("Tbl_App_KardexTraspasosAlmacenes",
            columnasDe("Id:A AlmacenOrigen:E AlmacenDestino:E Codigo:E Cantidad:D Producto:T Fecha:F Saldo:E "
                              "ExAct:D Usuario:E"));
    w.tabla("Tbl_App_ComprasGuardadas",
            columnasDe("Id:A Nombre:T Fecha:F Flete:T OtrosGastos:T Descuento:T IVA:T Proveedor:E Documento:T "
                              "Credito:B FechaCompra:F Almacen:E CategoriaEgresos:E PreciosConImpuestos:B "
                              "Utilizar4decimales:B"));
    w.tabla("Tbl_App_ComprasGuardadasDetalle",
            columnasDe("Id:A Saldo:E Codigo:T Producto:T Cantidad:T CostoFactura:T TotalFactura:T CostoReal:T "
                              "Precio1:T Precio1Sugerido:T Precio2:T Precio3:T Precio4:T Precio5:T"));
    w.tabla("Tbl_App_SaldosInventarioFisico", columnasDe("Id:E Fecha:F Usuario:E Total:$ Almacen:E"));
    w.tabla("Tbl_App_InvFisGuardado", columnasDe("Id:A Nombre:T Almacen:E Codigo:E Cantidad:D Motivo:T"));
    w.tabla("Tbl_App_Saldos_OrdenesDeCompra", columnasDe(ordenes));
    w.tabla("Tbl_App_Kardex_OrdenesDeCompra", columnasDe(lineasDeOrdenes));
    w.tabla("Tbl_App_KardexAjustes",
            columnasDe("Id:A Codigo:E Nombre:T Precio:$ Cantidad:D Subtotal:$ Total:$ Fecha:F Tipo:T Saldo:E "
                              "Costo:$ PrecioEspecial:$ Vendedor:E Proveedor:E Iva:D PrecioSIVA:$ TotalIVA:$ "
                              "Usuario:E Corte:E Comision:D Unidad:T ExAct:D"));
    w.tabla("Tbl_App_KardexInventarioFisico",
            columnasDe("Id:A Saldo:E Codigo:E CBarras:T CProveedor:T Nombre:T Cantidad:D Existencia:D "
                              "Diferencia:D Costo:$ Total:$ Motivo:T Fecha:F"));
    // declararTablasDeProductos() names this table too, but checks first. If it ran before this
    // function, the declaration here would throw.
    w.tabla("Tbl_Hist_PreciosyCostos",
            columnasDe("Id:A Producto:E Fecha:F Tipo:T Valor:$ Usuario:E Modulo:T"));
}

// The finance and finance history steps' tables, of the same names in either kind of source.
void declararTablasDeFinanzas(JetWriter& w)
{
    // Some Ids are autonumbers (A) and others plain integers (E), such as those of Tbl_App_Pasivos
    // and Tbl_App_CuentasBancos. For the latter a row without an Id stores a null.
    w.tabla("Tbl_App_MovimientosFinanzas",
            columnasDe("Id:A Titulo:T Categoria:E Cantidad:$ Tipo:E Descripcion:T Fecha:F IVA:D SubTotal:$"));
    w.tabla("Tbl_App_Pasivos", columnasDe("Id:E Nombre:T Cantidad:$ Fecha:F Saldo:$"));
    w.tabla("Tbl_App_MovimientosPasivos", columnasDe("Id:A Pasivo:E Cantidad:$ Fecha:F Tipo:T Saldo:$"));
    w.tabla("Tbl_App_CategoriasFinanzas", columnasDe("Id:E Categoria:T"));
    w.tabla("Tbl_App_Activos", columnasDe("Id:A Nombre:T Precio:$ PrecioReVenta:$ TiempoVida:E Fecha:F"));
    w.tabla("Tbl_App_Bancos", columnasDe("Id:A Cuenta:E Cantidad:$ Concepto:T Fecha:F Saldo:$ Tipo:E"));
    w.tabla("Tbl_App_Cheques", columnasDe("Id:A NoCheque:T Cuenta:E Cantidad:$ Proveedor:T FechaEmision:F "
                                                 "FechaVencimiento:F Status:T"));
    w.tabla("Tbl_App_CuentasBancos", columnasDe("Id:E Cuenta:T Banco:T Saldo:$"));
    w.tabla("TblCtrl_CuentasxPagar", columnasDe("Id:E Proveedor:E Cantidad:$ Documento:E Fecha:F Pagado:E "
                                                       "FechaVencimiento:F Saldo:$ Status:T Compra:E"));
    w.tabla("TblCtrl_KardexCuentasxPagar",
            columnasDe("Id:A Cuenta:E Cantidad:$ Fecha:F Proveedor:E ProveedorNom:T"));
    w.tabla("Tbl_Hist_Bancos", columnasDe("Id:A Cuenta:E Saldo:$ Fecha:F"));
    w.tabla("Tbl_Hist_Mercancias", columnasDe("Id:A Familia:T Total:$ Fecha:F"));
    w.tabla("Tbl_Hist_Pasivos", columnasDe("Id:A Pasivo:E Saldo:$ Fecha:F"));
    w.tabla("Tbl_Hist_CuentasXPagarXCobrar", columnasDe("Id:A Fecha:F SaldoXPagar:$ SaldoXCobrar:$"));
}

// The sales history and production tables of a version-6 database, and its two counter tables:
// each column typed by its name as the previous version typed it.
JetColumna columnaDeHistorial(const QString& nombre)
{
    // The tests run in order: Id itself, integers, doubles, names beginning with Fecha, and text
    // for the rest. The lists ignore case, so IVA is found through Iva and becomes a double;
    // FechaPago becomes a date and MetodoPago a text of 255.
    static const QStringList enteros = {
        "Id", "Cliente", "Vendedor", "Usuario", "Corte", "Saldo", "Nota", "Almacen", "Apartado", "Credito",
        "Factura", "Activa", "Cancelado", "Pagado", "Liberado", "Folio", "Movimiento", "Material", "Codigo",
        "IdProd", "KardexId", "MonederoId", "Cotizacion", "Documento", "ClienteFactura", "UsuarioCancelacion",
        "Servicio", "IdProducto", "TransactionId", "Prioridad", "TipoDescuento", "CamposAMostrar", "Categoria",
        "Proveedor", "Producto", "Remision", "Consecutivo", "Notas", "Remisiones", "FacturaConsecutivo",
        "OrdenesProduccion"};
    // Amounts are doubles here and not the currency type of the other groups, so they do not pass
    // through monedaExacta() and its limit of four decimals.
    static const QStringList dobles = {
        "Total", "Precio", "Cantidad", "Subtotal", "Descuento", "Efectivo", "Cambio", "Iva", "Tarjeta", "Cheque",
        "Cheques", "EfectivoPagado", "Costo", "PrecioEspecial", "PrecioSIVA", "TotalIVA", "Comision", "ExAct",
        "IEPS", "TotalIEPS", "ISH", "TotalISH", "SubTotalIVA", "Dolares", "TipoDeCambio", "SaldoActual",
        "SaldoAnterior", "SaldoMonedero", "Monedero", "Abonado", "SaldoInicial", "PendientesEntrega",
        "PrecioEspecialSIVA", "Importe", "PUnitario", "Monto", "IVARetenido", "ISRRetenido", "TasaISH",
        "TasaISRRetenido", "TasaIVARetenido", "CantidadAbonada", "CantidadProducto", "PrecioProducto",
        "ProductoCant", "Conforme", "Inconforme", "Entregados"};
    // Has to come before the integer list, which holds Id as well and would make it a plain
    // integer that is not numbered by itself.
    if (nombre == QLatin1String("Id"))
        return {nombre, T::Autonumerico};
    if (enteros.contains(nombre, Qt::CaseInsensitive))
        return {nombre, T::Entero};
    if (dobles.contains(nombre, Qt::CaseInsensitive))
        return {nombre, T::Doble};
    // Looks at the beginning of the name and minds case, so TransactionDate is not caught here and
    // becomes text.
    if (nombre.startsWith(QLatin1String("Fecha")))
        return {nombre, T::Fecha};
    return {nombre, T::Texto, 255};
}

// A table whose columns are named in one text, blanks between them ("Mensaje+Status" stands for
// the column "Mensaje Status").
void tablaDeHistorial(JetWriter& w, const char* tabla, const QString& columnas)
{
    // The split comes before the plus signs turn into blanks, so that a column name with a blank
    // in it stays in one piece.
    QVector<JetColumna> c;
    for (const QString& nombre : columnas.split(u' ', Qt::SkipEmptyParts))
        c.append(columnaDeHistorial(QString(nombre).replace(u'+', u' ')));
    // A table another step declared already is left as it is.
    if (!w.tieneTabla(QString::fromLatin1(tabla)))
        w.tabla(QString::fromLatin1(tabla), c);
}

QString numeradosDeHistorial(const char* prefijo, int hasta)
{
    // "Campo" and 3 give "Campo1 Campo2 Campo3", with no blank at either end; callers add those
    // themselves.
    QStringList campos;
    for (int i = 1; i <= hasta; ++i)
        campos << QString::fromLatin1(prefijo) + QString::number(i);
    return campos.join(u' ');
}

void declararTablasDeHistorialVentas(JetWriter& w)
{
    // The lists below are built by plain concatenation, so a fragment that others follow has to
    // end in a blank. renglonNota has none, as nothing is joined on behind it.
    const QString encabezado = "Id Total Fecha Tipo Descuento Efectivo Cambio Factura Iva Credito TipoIva Cliente "
                               "Vendedor Tarjeta Cheque EfectivoPagado ";
    const QString facturaYPago = "Usuario Corte FechaFactura InfoDescuento InfoExtra ClienteFactura Dolares "
                                 "TipoDeCambio ";
    // A column added to a fragment reaches the tables built on it: this one feeds the sales, the
    // cancelled sales and the cancelled invoices.
    const QString nota = encabezado + facturaYPago
                         + "Cuenta MetodoPago Apartado SaldoActual SaldoAnterior Mercadotecnia Almacen Monedero "
                           "SaldoMonedero SubTotal TotalIVA TotalIEPS TotalISH ";
    const QString cancelacion = "FechaCancelacion UsuarioCancelacion ";
    const QString remision = encabezado + facturaYPago + "Activa Nota ";
    const QString renglon = "Id Codigo Nombre Precio Cantidad Subtotal Total Fecha Tipo Saldo Costo PrecioEspecial "
                            "Vendedor Proveedor Iva PrecioSIVA TotalIVA Usuario Corte Comision ";
    const QString impuestos = "IEPS TotalIEPS ISH TotalISH SubTotalIVA ";
    const QString renglonNotaInv = renglon + "Unidad ExAct Almacen IEPS TotalIEPS Monedero MonederoId ISH TotalISH "
                                             "SubTotalIVA ";
    // Adds the last four columns of a sales line. Tbl_App_KardexCanceladasInv takes the shorter
    // list, so a positional row for one does not fit the other.
    const QString renglonNota = renglonNotaInv + "Movimiento PendientesEntrega Descuento PrecioEspecialSIVA";
    const QString devolucionInv = renglon + "Unidad FechaDevolucion ExAct ";
    const QString entrega = "Id Saldo KardexId Cantidad Producto Fecha Usuario IdProd ";
    tablaDeHistorial(w, "Tbl_App_Saldos", nota);
    tablaDeHistorial(w, "Tbl_App_Kardex", renglonNota);
    tablaDeHistorial(w, "Tbl_App_SaldosCanceladas", nota + cancelacion + "Motivo");
    tablaDeHistorial(w, "Tbl_App_KardexCanceladas", renglonNota);
    tablaDeHistorial(w, "Tbl_App_KardexCanceladasInv", renglonNotaInv);
    // Campo1 to Campo25 go between Nota and ProductoNom; the blanks on both sides of the call keep
    // the names apart.
    tablaDeHistorial(w, "Tbl_App_SaldosDatosExtras", "Id Nota " + numeradosDeHistorial("Campo", 25) + " ProductoNom ProductoCant");
    tablaDeHistorial(w, "Tbl_App_SaldosRemisiones", remision);
    tablaDeHistorial(w, "Tbl_App_SaldosRemisionesCanceladas", remision + cancelacion);
    tablaDeHistorial(w, "Tbl_App_KardexRemisiones", renglon + impuestos + "Descuento");
    tablaDeHistorial(w, "Tbl_App_KardexRemisionesCanceladas", renglon + impuestos + "Descuento");
    tablaDeHistorial(w, "Tbl_App_KardexRetiros", "Id Fecha Cantidad Responsable Motivo Usuario Corte");
    tablaDeHistorial(w, "Tbl_App_SaldosApartados",
                     encabezado + "Usuario Corte Abonado Cancelado InfoDescuento InfoExtra ClienteFactura Dolares "
                                  "TipoDeCambio Cuenta MetodoPago FechaVencimiento Almacen");
    tablaDeHistorial(w, "Tbl_App_SaldosPagosApartados",
                     "Id Total Fecha Tipo Descuento Efectivo Cambio Apartado Iva Credito TipoIva Cliente Vendedor "
                     "Tarjeta Cheque EfectivoPagado Usuario Corte Abonado Nota Cancelado");
    tablaDeHistorial(w, "Tbl_App_KardexApartados", renglon + "Unidad ExAct " + impuestos);
    tablaDeHistorial(w, "Tbl_App_KardexApartadosCancelados", renglon + "Unidad ExAct " + impuestos);
    tablaDeHistorial(w, "Tbl_App_KardexApartadosCanceladosInv", renglon + "Unidad ExAct");
    tablaDeHistorial(w, "Tbl_App_SaldosCambios", encabezado + facturaYPago + "Cuenta MetodoPago");
    tablaDeHistorial(w, "Tbl_App_KardexCambios", renglon + "Unidad ExAct");
    // The names decide the types: Fecha becomes a date, while MensajeError, CFDI and the seals
    // become texts of 255, so a longer value is refused when the file is built.
    tablaDeHistorial(w, "Tbl_App_CFDIs",
                     "Id Resultado MensajeError Serie Folio Fecha LeyendaImpresa CreditosRestantes CFDI "
                     "VersionTimbrado UUID FechaTimbrado SelloCFD NumeroDeCertificadoSAT SelloSAT "
                     "CadenaOriginalTimbre CertificadoEmisor LugarExpedicion MetodoPago Cuenta Comentario "
                     "CondicionesDePago TipoProceso TipoComite IdContabilidadNacional ClaveEntidad Ambito "
                     "IdContabilidadEstatal UsoCFDI");
    tablaDeHistorial(w, "Tbl_App_SaldosCFDI",
                     "Id Folio Cliente Subtotal IVA Total TotalConLetra ImpuestoNombre DescuentoAplicado "
                     "IVARetenido IEPS ISH TasaISH ISRRetenido TasaISRRetenido TasaIVARetenido RFCCliente");
    tablaDeHistorial(w, "Tbl_App_SaldosCFDIPagos", "Id Folio Cliente RFCCliente");
    tablaDeHistorial(w, "Tbl_App_SaldosFacturasCanceladas", nota + cancelacion);
    tablaDeHistorial(w, "Tbl_App_KardexCFDI",
                     "Id Folio Cantidad Descripcion PUnitario Importe Unidad Codigo ClaveUnidad ClaveSAT "
                     "NoIdentificacion IVA IEPS");
    tablaDeHistorial(w, "Tbl_App_KardexCFDIPagos",
                     "Id Saldo IdDocumento Cantidad Serie Descripcion Folio MonedaDR PUnitario Importe "
                     "TipoCambioDR MetodoDePagoDR Unidad Codigo NumParcialidad ClaveUnidad ImpSaldoAnt ClaveSAT "
                     "ImpPago ImpSaldoInsoluto NoIdentificacion FechaPago IVA FormaDePagoP IEPS MonedaP "
                     "TipoCambioP Monto NumOperacion RfcEmisorCtaOrd NomBancoOrdExt CtaOrdenante RfcEmisorCtaBen "
                     "CtaBeneficiario TipoCadPago CertPago CadPago SelloPago");
    tablaDeHistorial(w, "Tbl_App_SaldosCotizaciones", encabezado + "Nombre");
    tablaDeHistorial(w, "Tbl_App_KardexCotizaciones", renglon + "Descuento");
    tablaDeHistorial(w, "Tbl_App_ComentariosCot", "Id Cotizacion Comentario Fecha Usuario");
    tablaDeHistorial(w, "Tbl_App_CorteDeCaja",
                     "Id Fecha Efectivo Tarjeta Cheques SaldoInicial Usuario Corte Dolares TipoDeCambio");
    tablaDeHistorial(w, "Tbl_App_Credito",
                     "Id Cliente Cantidad Documento Fecha Pagado FechaVencimiento Saldo Status Usuario Corte "
                     "FechaLiquidacion");
    tablaDeHistorial(w, "Tbl_App_SaldosCredito",
                     "Id Fecha Cantidad Cliente Usuario Corte InfoExtra Factura FechaFactura FormaDePago "
                     "CuentaOrdenante RFCEmisorCuentaOrdenante NombreBancoOrdenante NoOperacion Referencia "
                     "CuentaBeneficiaria RFCBancoCuentaBeneficiaria");
    tablaDeHistorial(w, "Tbl_App_KardexCredito",
                     "Id Credito Cantidad Fecha Saldo Documento Status Cliente Efectivo Tarjeta Cheque Usuario "
                     "Corte TipoPago Referencia SaldoAnterior SaldoActual");
    tablaDeHistorial(w, "Tbl_App_OrdenesDeTrabajo",
                     "Id Fecha FechaVencimiento Cliente Status " + numeradosDeHistorial("Dato", 20) + " Nota Usuario");
    tablaDeHistorial(w, "Tbl_App_OrdenesDeTrabajo_Campos", "Id " + numeradosDeHistorial("Campo", 20) + " CamposAMostrar");
    tablaDeHistorial(w, "Tbl_App_OrdenesDeTrabajo_Comentarios", "Id Saldo Comentario Fecha Usuario");
    tablaDeHistorial(w, "Tbl_App_OrdenesDeTrabajo_Conceptos",
                     "Id Saldo Codigo Nombre Cantidad Precio Subtotal PrecioSIVA Descuento Total Almacen");
    tablaDeHistorial(w, "Tbl_App_KardexDevoluciones",
                     devolucionInv + "Almacen IEPS TotalIEPS Monedero MonederoId ISH TotalISH SubTotalIVA Movimiento "
                                     "PendientesEntrega Descuento PrecioEspecialSIVA");
    tablaDeHistorial(w, "Tbl_App_KardexDevolucionesInv", devolucionInv);
    tablaDeHistorial(w, "Tbl_App_SaldosEntregaMercancia", "Id Nota Fecha");
    tablaDeHistorial(w, "Tbl_App_KardexEntregaMercancia", entrega + "Cliente");
    tablaDeHistorial(w, "Tbl_App_KardexEntregaMercanciaInv", entrega + "ExAct");
    tablaDeHistorial(w, "Tbl_App_Monedero", "Id CodigoMonedero Cantidad Cliente");
    tablaDeHistorial(w, "Tbl_App_KardexMonedero",
                     "Id CodigoMonedero Nota Familia CantidadProducto Producto CantidadAbonada Tipo Saldo "
                     "PrecioProducto");
    tablaDeHistorial(w, "Tbl_App_Movimientos", "Id Tipo_Movimiento Cliente Producto Precio Fecha Remision");
    tablaDeHistorial(w, "Tbl_App_SaldosOfertas", "Id FechaInicio FechaFinal TipoDescuento Descuento Cantidad Prioridad");
    tablaDeHistorial(w, "Tbl_App_KardexOfertas", "Id Saldo Producto Cantidad");
    // Mensaje+Status names one column with a blank in it; the Status before it is a column of its
    // own.
    tablaDeHistorial(w, "Tbl_Rec_HistorialPagos",
                     "Id Monto Banco Folio Fecha MetodoPago Cuenta Proveedor ProveedorDesc Status Mensaje+Status");
    tablaDeHistorial(w, "Tbl_Rec_Movimientos",
                     "Id IdProducto Servicio Monto Referencia1 Referencia2 Referencia3 Nota Nombre Status Usuario");
    tablaDeHistorial(w, "Tbl_Rec_Respuestas",
                     "Id Movimiento ResponseCode ResponseMessage TransactionId TransactionDate ProviderAuthorization "
                     "LegalInformation AditionalInfo1 AditionalInfo2 AditionalInfo3 AditionalInfo4 AditionalInfo5 "
                     "AditionalInfo6");
    // In the two counter tables Id is an autonumber here and a plain integer in the auto-parts
    // declaration, so a first row without an Id gets 1 here and a null there.
    tablaDeHistorial(w, "Tbl_app_Consecutivos", "Id Notas Remisiones FacturaConsecutivo OrdenesProduccion");
    tablaDeHistorial(w, "Tbl_app_Consecutivos2", "Id Consecutivo");
}

void declararTablasDeProduccion(JetWriter& w)
{
    // Typed by the same name lists as the sales history: Cantidad and Conforme are doubles,
    // Producto and Material integers, Lote and NomProducto texts, FechaRecibido a date.
    tablaDeHistorial(w, "Tbl_App_CategoriasMateriales", "Id Categoria");
    tablaDeHistorial(w, "Tbl_App_Materiales",
                     "Id Nombre Categoria Costo CodigoDeBarras CodigoInterno CampoExtra1 CampoExtra2 CampoExtra3");
    tablaDeHistorial(w, "Tbl_App_MaterialesProductos", "Id Producto Material Cantidad NomMaterial");
    tablaDeHistorial(w, "Tbl_App_SaldosOrdenesDeProduccion",
                     "Id FechaInicio FechaFinal Lote QuienFabrico NoCajaFabrico QuienLibero NoCajaLibero QuienRecibio "
                     "FechaRecibido EspecificacionesResguardo DatosExtras Liberado");
    tablaDeHistorial(w, "Tbl_App_KardexOrdenesDeProduccion",
                     "Id Saldo Producto Cantidad Conforme Inconforme Entregados NomProducto");
}

} // namespace jet_fuentes

JetWriter fuenteVersion6(const QString& version)
{
    using namespace jet_fuentes;
    JetWriter w;
    w.tabla("Tbl_App_Configuracion", configuracion());
    // Has to be written while Tbl_App_Configuracion is still the last table, since a row without a
    // table name goes there. The given Id of 12 moves the counter, so the next configuration row
    // gets 13. An empty version leaves the table without rows.
    if (!version.isEmpty())
        w.fila({12, "Version", version});
    w.tabla("Tbl_App_CorreosCorreoMasivo",
            {{"Id", T::Autonumerico}, {"Correo", T::Texto, 100}, {"Relays", T::SiNo}, {"Prueba", T::SiNo},
             {"Host", T::Texto, 100}, {"Usuario", T::Texto, 100}, {"Pass", T::Texto, 100}, {"Puerto", T::Texto, 10}});
    {
        // The imported fields are all short texts, figures included, so a value of more than 20
        // characters is refused when the file is built.
        QVector<JetColumna> c{{"Id", T::Autonumerico}};
        for (const char* n : {"NombreProducto", "Costo", "CodigoProveedor", "CodigoBarras", "Precio1", "Precio2",
                              "Precio3", "Precio4", "Precio5", "Familia", "Proveedor", "Minimo", "Maximo",
                              "Existencia", "Gravable", "TipoProducto", "UnidadMedida", "IDInterno",
                              "InformacionExtra", "IEPS", "ISH", "Ganancia", "Marca", "UnidadesPaquete",
                              "TxtCReferencia", "TxtCId", "TxtCColonia", "TxtCCP", "TxtCEstado", "TxtCRazonSocial",
                              "TxtCTelefono", "TxtCNombre", "TxtCRFC", "TxtCCalle", "TxtCNumeroExt",
                              "TxtCNumeroInt", "TxtCMunicipio", "TxtCLocalidad", "TxtCLimiteCredito",
                              "TxtCCredito", "TxtCDescuento", "TxtCPrecio", "TxtCDiasCredito",
                              "TxtCTipoPagoPlazos", "TxtCCategoria", "TxtCCorreo2", "TxtCCorreo", "TxtCVendedor"})
            c.append({n, T::Texto, 20});
        w.tabla("Tbl_Hist_ImportacionExcel", c);
    }
    w.tabla("Tbl_App_Sucursales", {{"Id", T::Autonumerico}, {"Sucursal", T::Texto, 100}, {"NomCarpeta", T::Texto, 255}});
    {
        // Campo1 to Campo25, as many as declararTablasDeHistorialVentas() gives to
        // Tbl_App_SaldosDatosExtras.
        QVector<JetColumna> c{{"Id", T::Autonumerico}, {"MostrarSiempre", T::SiNo}, {"CantidadAMostrar", T::Entero}};
        for (int i = 1; i <= 25; ++i)
            c.append({QStringLiteral("Campo%1").arg(i), T::Texto, 50});
        w.tabla("Tbl_App_SaldosDatosExtras_Descripciones", c);
    }
    w.tabla("Tbl_App_Plazos", {{"Id", T::Autonumerico}, {"Nombre", T::Texto, 50}, {"Meses", T::Entero},
                               {"Intereses", T::Doble}, {"Enganche", T::Doble}});
    w.tabla("Tbl_App_Mercadotecnia", {{"Id", T::Autonumerico}, {"Nombre", T::Texto, 100}});
    w.tabla("Tbl_App_EAN13", {{"Id", T::Autonumerico}, {"Nombre", T::Texto, 50}, {"Longitud", T::Entero},
                              {"IdentificadorLong", T::Entero}, {"Identificador", T::Texto, 10},
                              {"PLUPosicion", T::Entero}, {"PLULongitud", T::Entero}, {"PesoPosicion", T::Entero},
                              {"PesoEnteros", T::Entero}, {"PesoLongitud", T::Entero}, {"IncluirCeros", T::SiNo}});
    w.tabla("tbl_app_Usuarios", {{"Id", T::Autonumerico}, {"Nombre", T::Texto, 100}, {"Usuario", T::Texto, 50},
                                 {"Password", T::Texto, 50}, {"Activo", T::SiNo}, {"Fecha", T::Fecha},
                                 {"Estilo", T::Entero}, {"FondoPantalla", T::Texto, 255},
                                 {"AnchoPAvisos", T::Entero}, {"AutoEAvisos", T::SiNo}});
    w.tabla("Tbl_App_Permisos", {{"Id", T::Autonumerico}, {"Usuario", T::Entero}, {"Modulo", T::Entero}});
    w.tabla("Tbl_App_ClientesDatosExtras", {{"Id", T::Autonumerico}, {"Cliente", T::Entero},
                                            {"Campo", T::Texto, 50}, {"Dato", T::Texto, 255}});
    w.tabla("tbl_app_Descuentos", {{"Id", T::Autonumerico}, {"Nombre", T::Texto, 50}, {"Descuento", T::Doble}});
    w.tabla("tbl_app_Vendedores", vendedores());
    w.tabla("Tbl_App_CategoriasClientes", {{"Id", T::Autonumerico}, {"Nombre", T::Texto, 50}});
    w.tabla("tbl_app_clientes",
            QVector<JetColumna>{{"Id", T::Autonumerico}, {"Nombre", T::Texto, 150}, {"Correo", T::Texto, 100},
                                {"Telefono", T::Texto, 50}, {"RazonSocial", T::Texto, 255}, {"RFC", T::Texto, 13},
                                {"Direccion", T::Texto, 255}}
                + textos({"Colonia", "Ciudad", "Estado"}, 100)
                + QVector<JetColumna>{{"CP", T::Texto, 10}, {"Credito", T::SiNo}, {"LimiteCredito", T::Moneda},
                                      {"DiasCredito", T::Entero}, {"Numeroext", T::Texto, 20},
                                      {"Numeroint", T::Texto, 20}, {"Localidad", T::Texto, 100},
                                      {"Referencia", T::Memo}, {"TipoDePagoPlazos", T::Texto, 50},
                                      {"Descuento", T::Entero}, {"Categoria", T::Entero}, {"Vendedor", T::Entero},
                                      {"Monedero", T::Moneda}, {"Precio", T::Entero}, {"Correo2", T::Texto, 100},
                                      {"CodigoContable", T::Texto, 50}, {"IdNomina", T::Texto, 50},
                                      {"CodigoSegmentoNegocio", T::Texto, 50}});
    // Purchases come before products: they declare Tbl_Hist_PreciosyCostos without asking, and the
    // products group then passes over it. In the reverse order tabla() would throw for a table
    // declared twice.
    declararTablasDeCompras(w, false);
    declararTablasDeFinanzas(w);
    declararTablasDeProductos(w, false);
    declararTablasDeHistorialVentas(w);
    declararTablasDeProduccion(w);
    return w;
}

JetWriter fuenteMotora()
{
    using namespace jet_fuentes;
    // Unlike fuenteVersion6() this takes no version, and the configuration table starts without
    // rows.
    JetWriter w;
    w.tabla("Tbl_App_Configuracion", configuracion());
    w.tabla("TblCat_Usuarios", {{"Id", T::Autonumerico}, {"Nombre", T::Texto, 100}, {"Usuario", T::Texto, 50},
                                {"Password", T::Texto, 50}, {"Activo", T::SiNo}, {"Fecha", T::Fecha}});
    w.tabla("tbl_app_Vendedores", vendedores());
    w.tabla("TblCat_Clientes",
            QVector<JetColumna>{{"Id", T::Autonumerico}, {"Nombre", T::Texto, 150}, {"Email", T::Texto, 100},
                                {"Telefono1", T::Texto, 50}, {"NombreFiscal", T::Texto, 255}, {"RFC", T::Texto, 13},
                                {"Calle", T::Texto, 255}}
                + textos({"ColoniaFac", "CiudadFac", "EstadoFac"}, 100)
                + QVector<JetColumna>{{"CPFac", T::Texto, 10}, {"Credito", T::SiNo}, {"Numero", T::Texto, 20},
                                      {"Numeroint", T::Texto, 20}, {"Precio", T::Entero}});
    declararTablasDeCompras(w, true);
    declararTablasDeFinanzas(w);
    declararTablasDeProductos(w, true);
    // Comes after the products group, so it finds the full TblCat_Productos declared and leaves
    // out its own short form.
    declararTablasDeHistorialVentasMotora(w);
    return w;
}

} // namespace zant::test
