/*
 * Gives products keyed by a text code a number, and serves that number back as an extra column of
 * the product rows. Numerar is the step that assigns numbers and writes them to the source's
 * numbering file; Leer joins that file to the rows on each read, so both must derive the same file
 * name and fold codes the same way. TBuscadorDeProductos loads the numbered products into a hash
 * once, and the field calculations of the line tables query it row by row. For a source without
 * its own column, Numerar has to run before anything reads by that column, or the look-ups fail
 * with the missing-column error.
 */
#include "legacyimport/NumeracionDeProductos.h"

#include "platform/db/DbError.h"
#include "platform/files/FileContent.h"
#include "platform/files/FileError.h"
#include "platform/files/InstallRoot.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace zant::legacyimport {

namespace {

const QString Productos = QString::fromLatin1(TablaDeProductosMotora);
const QString IdUnico = QString::fromLatin1(ColumnaIdUnico);

// The key on both sides of a match: "ab-1" in a line and "AB-1" in the catalogue fold to the same
// text. A null code converts to an empty string, so products without a code share one key.
QString CodigoPlegado(const QVariant& codigo) { return codigo.toString().toCaseFolded(); }

bool EsProductos(const QString& tabla) { return tabla.compare(Productos, Qt::CaseInsensitive) == 0; }

// Only the first row's columns are examined. With no rows the answer is false even if the table
// has the column, so Leer and TBuscadorDeProductos test for emptiness themselves.
bool TieneIdUnico(const QVector<db::AccessRow>& filas)
{
    if (filas.isEmpty())
        return false;
    for (const db::AccessColumn& c : filas.first().columns()) {
        if (c.name.compare(IdUnico, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

db::DbError SinIdUnico()
{
    return db::DbError(QStringLiteral("La columna %1 no existe en la tabla %2.").arg(IdUnico, Productos));
}

// One "number<TAB>code" line per product, in the order they were numbered; UTF-8.
struct TRenglonDeNumeracion
{
    qint64 Numero = 0;
    QString Codigo;
};

// Returns the lines in file order, which Numerar relies on to write them back unchanged ahead of
// the new ones. One bad line rejects the whole file, because dropping it would free its code to
// receive a different number.
QVector<TRenglonDeNumeracion> LeerArchivo(const QString& archivo)
{
    QVector<TRenglonDeNumeracion> renglones;
    // A numbering that cannot be read fails as the source's own errors do, so that a look-up
    // fails its line instead of ending the run.
    QByteArray contenido;
    try {
        contenido = files::readFileContent(archivo);
    } catch (const files::FileError& e) {
        throw db::DbError(e.message());
    }
    const QList<QByteArray> lineas = contenido.split('\n');
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QByteArray& linea = lineas.at(i);
        // The closing newline leaves one empty piece: "1\tA\n" splits into "1\tA" and "". Only
        // that last piece may be empty; a blank line elsewhere counts as damage. An empty file
        // yields no lines at all.
        if (linea.isEmpty() && i == lineas.size() - 1)
            break;
        // Splits at the first tab only, so a code may itself contain tabs. The tab cannot be at
        // position 0, since a number must precede it, but the code after it may be empty.
        const qsizetype tab = linea.indexOf('\t');
        bool ok = tab > 0;
        const qint64 numero = ok ? linea.left(tab).toLongLong(&ok) : 0;
        if (!ok || numero <= 0) {
            throw db::DbError(QStringLiteral("El archivo de numeración de productos %1 está dañado (renglón %2).")
                                  .arg(archivo)
                                  .arg(i + 1));
        }
        renglones.append({numero, QString::fromUtf8(linea.mid(tab + 1))});
    }
    return renglones;
}

} // namespace

QString ArchivoDeNumeracion(const QString& ruta)
{
    // The canonical path resolves links and relative parts, so one file reached by two routes
    // keeps one numbering. A source moved to another folder gets another digest and starts a new
    // numbering.
    const QFileInfo info(ruta);
    const QString nombre = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray digesto = QCryptographicHash::hash(nombre.toUtf8(), QCryptographicHash::Sha1).toHex();
    return files::installRoot() + QStringLiteral("NumeracionProductos_") + QString::fromLatin1(digesto)
           + QStringLiteral(".txt");
}

TFuenteNumerada::TFuenteNumerada(const TFuenteDeImportacion& fuente)
    : fuente_(fuente)
{
}

// No value means no numbering file exists; an empty hash means the file exists but holds no codes.
// Leer refuses to order by the column in the first case and gives null numbers in the second.
std::optional<QHash<QString, qint64>> TFuenteNumerada::LeerNumeracion() const
{
    const QString ruta = fuente_.Ruta();
    if (ruta.isEmpty())
        return std::nullopt;
    const QString archivo = ArchivoDeNumeracion(ruta);
    if (!QFile::exists(archivo))
        return std::nullopt;
    QHash<QString, qint64> numeros;
    for (const TRenglonDeNumeracion& r : LeerArchivo(archivo))
        numeros.insert(r.Codigo.toCaseFolded(), r.Numero);
    return numeros;
}

// Numbers already given are kept, even for codes no longer in the source, so records imported
// earlier still point to the same product. Running it again with no new codes leaves the file
// untouched.
void TFuenteNumerada::Numerar() const
{
    const QVector<db::AccessRow> filas = fuente_.Leer(Productos, {}, {});
    if (TieneIdUnico(filas))
        return;
    const QString ruta = fuente_.Ruta();
    if (ruta.isEmpty())
        throw db::DbError(QStringLiteral("No se puede numerar los productos de una fuente sin archivo."));
    const QString archivo = ArchivoDeNumeracion(ruta);
    QVector<TRenglonDeNumeracion> renglones;
    QHash<QString, qint64> numeros;
    // The next number follows the highest in the file, not the count of lines, so gaps cause no
    // repeats: with 1 and 5 stored, the next code gets 6.
    qint64 mayor = 0;
    if (QFile::exists(archivo)) {
        renglones = LeerArchivo(archivo);
        for (const TRenglonDeNumeracion& r : renglones) {
            numeros.insert(r.Codigo.toCaseFolded(), r.Numero);
            mayor = std::max(mayor, r.Numero);
        }
    }
    const qsizetype antes = renglones.size();
    for (const db::AccessRow& fila : filas) {
        const QVariant& codigo = fila.value(QStringLiteral("Id"));
        const QString plegado = CodigoPlegado(codigo);
        // Also skips a code repeated within this read, since each new one enters the hash at once.
        // With A=1 and B=2 stored, the rows b, C, c add only C=3.
        if (numeros.contains(plegado))
            continue;
        numeros.insert(plegado, ++mayor);
        renglones.append({mayor, codigo.toString()});
    }
    // The existence test matters for a source without products: its first run still writes an
    // empty file, which marks it as numbered.
    if (renglones.size() == antes && QFile::exists(archivo))
        return;
    QByteArray contenido;
    for (const TRenglonDeNumeracion& r : renglones)
        contenido += QByteArray::number(r.Numero) + '\t' + r.Codigo.toUtf8() + '\n';
    try {
        files::writeFileAtomically(archivo, contenido, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } catch (const std::exception& e) {
        throw db::DbError(QStringLiteral("No se pudo guardar la numeración de productos en %1: %2")
                              .arg(archivo, QString::fromUtf8(e.what())));
    }
}

QVector<db::AccessRow> TFuenteNumerada::Leer(const QString& tabla, const QString& orden,
                                             const db::AccessRowFilter& conservar) const
{
    if (!EsProductos(tabla))
        return fuente_.Leer(tabla, orden, conservar);
    // Read without order or filter, because either may refer to the number column, which the
    // source does not have. Both are applied below, once the column has been joined.
    QVector<db::AccessRow> filas = fuente_.Leer(tabla, {}, {});
    // An empty table has nothing to number: the column the previous version added would be empty.
    if (filas.isEmpty())
        return filas;
    if (TieneIdUnico(filas))
        return fuente_.Leer(tabla, orden, conservar);
    const std::optional<QHash<QString, qint64>> numeros = LeerNumeracion();
    if (!numeros) {
        if (orden.compare(IdUnico, Qt::CaseInsensitive) == 0)
            throw SinIdUnico();
        return fuente_.Leer(tabla, orden, conservar);
    }
    // One column list is shared by all the numbered rows. The number is appended last here and
    // last in each row's values; the two positions must agree.
    auto columnas = std::make_shared<QVector<db::AccessColumn>>(filas.first().columns());
    columnas->append({IdUnico, db::AccessType::LongInteger, 4, true});
    QVector<db::AccessRow> numeradas;
    numeradas.reserve(filas.size());
    for (const db::AccessRow& fila : filas) {
        QVariantList valores = fila.values();
        const auto numero = numeros->constFind(CodigoPlegado(fila.value(QStringLiteral("Id"))));
        // A code without a number gets a null of the integer type, not zero, and its row is kept.
        valores.append(numero == numeros->cend() ? QVariant(QMetaType::fromType<qint64>()) : QVariant(*numero));
        db::AccessRow numerada(columnas, std::move(valores));
        if (!conservar || conservar(numerada))
            numeradas.append(std::move(numerada));
    }
    if (!orden.isEmpty())
        db::sortRows(numeradas, orden);
    return numeradas;
}

TBuscadorDeProductos::TBuscadorDeProductos(const TFuenteDeImportacion& fuente)
{
    try {
        const QVector<db::AccessRow> filas = fuente.Leer(Productos, {}, {});
        if (!filas.isEmpty() && !TieneIdUnico(filas))
            throw SinIdUnico();
        productos_.reserve(filas.size());
        for (const db::AccessRow& fila : filas) {
            productos_.insert(CodigoPlegado(fila.value(QStringLiteral("Id"))),
                              {fila.value(IdUnico), fila.value(QStringLiteral("Parte")).toString()});
        }
    } catch (const db::DbError& e) {
        // A transient error leaves the constructor, so no look-up object is built from it. Any
        // other error is stored and thrown again by each Buscar, so it fails line by line.
        if (e.transient())
            throw;
        error_ = e.message();
    }
}

std::optional<TProductoNumerado> TBuscadorDeProductos::Buscar(const QString& codigo) const
{
    if (!error_.isEmpty())
        throw db::DbError(error_);
    const auto producto = productos_.constFind(codigo.toCaseFolded());
    if (producto == productos_.cend())
        return std::nullopt;
    return *producto;
}

std::optional<TProductoNumerado> TProductosDeRenglones::Buscar(const db::AccessRow& renglon,
                                                               const QString& columnaDelCodigo) const
{
    if (!buscador_)
        throw db::DbError(QStringLiteral("No hay una base de datos abierta para buscar los productos"));
    return buscador_->Buscar(renglon.value(columnaDelCodigo).toString());
}

// Each calculation holds the shared pointer, so the products live as long as the fields do. Both
// search separately: a product found without a number gives a null code but still its name.
QList<TCampoCopiado> CamposDelProducto(const std::shared_ptr<const TProductosDeRenglones>& productos,
                                       const QString& columnaDelCodigo)
{
    TCampoCopiado codigo{QStringLiteral("Codigo")};
    codigo.Calculo = [productos, columnaDelCodigo](const db::AccessRow& fila) {
        const std::optional<TProductoNumerado> producto = productos->Buscar(fila, columnaDelCodigo);
        return producto ? producto->IdUnico : QVariant();
    };
    TCampoCopiado nombre{QStringLiteral("Nombre")};
    nombre.Calculo = [productos, columnaDelCodigo](const db::AccessRow& fila) {
        const std::optional<TProductoNumerado> producto = productos->Buscar(fila, columnaDelCodigo);
        return producto ? QVariant(producto->Parte) : QVariant();
    };
    return {codigo, nombre};
}

// Replaces the fields and the pre-read hook of the table, so whatever they held before is lost.
// The hook fills the same object that the two calculations query, and must run before the first
// row is computed.
void BuscarProductosDeRenglones(TDescripcionDeTabla& tabla, const QString& columnaDelCodigo,
                                const QList<TCampoCopiado>& campos)
{
    auto productos = std::make_shared<TProductosDeRenglones>();
    tabla.Campos = CamposDelProducto(productos, columnaDelCodigo) + campos;
    tabla.AntesDeLeer = [productos](const TContextoDeCopia& c) { productos->Leer(c.Fuente); };
}

} // namespace zant::legacyimport
