/*
 * Finds a product by trying up to three statements in turn and derives from its row the texts,
 * prices and picture the kiosk shows. One column table builds the SELECT list and also gives the
 * position of each value in the row, so the statements and the product's accessors agree without
 * reading names from the database. Buscar picks the statements and their parameters, and Leer
 * turns the first row into a product that no longer needs the query. The price and picture
 * functions then work from that product and the settings alone.
 */
#include "checker/ConsultaChecador.h"

#include "core/ZANT_Configuracion.h"
#include "platform/db/DbValues.h"
#include "platform/db/StatementCache.h"
#include "platform/files/FileError.h"
#include "platform/files/WindowsPath.h"
#include "platform/text/Delphi.h"
#include "products/ZANT_Producto.h"

#include <QImageReader>
#include <QStringList>

#include <iterator>
#include <utility>

namespace zant::checker {

namespace {

// The columns of the product query, in order, each as its source writes it.
const struct
{
    const char* nombre;
    // SQL expression behind the name: a plain column, or a subquery that gives NULL when the
    // related row does not exist, so the product is still found.
    const char* origen;
} Columnas[] = {
    {"Id", "A.Id"},
    {"Nombre", "A.Nombre"},
    {"Descripcion", "A.Descripcion"},
    {"Costo", "A.Costo"},
    {"Precio1", "A.Precio1"},
    {"Precio2", "A.Precio2"},
    {"NomProveedor", "(SELECT P.Nombre FROM tbl_app_proveedores P WHERE P.Id = A.Proveedor)"},
    {"Existencia", "A.Existencia"},
    {"CodigoDeBarras", "A.CodigoDeBarras"},
    {"NomFamilia", "(SELECT F.Nombre FROM tbl_app_familias F WHERE F.Id = A.Familia)"},
    {"Minimo", "A.Minimo"},
    {"Maximo", "A.Maximo"},
    {"NomUnidad", "(SELECT U.Nombre FROM tbl_app_unidades U WHERE U.Id = A.Unidad)"},
    {"Grabable", "A.Grabable"},
    {"CodigoProveedor", "A.CodigoProveedor"},
    {"Precio3", "A.Precio3"},
    {"Precio4", "A.Precio4"},
    {"Precio5", "A.Precio5"},
    {"IEPS", "A.IEPS"},
    {"ISH", "A.ISH"},
    {"Marca", "A.Marca"},
};
constexpr int NumeroDeColumnas = int(std::size(Columnas));

// Position of a column in the table, which is also its position in the row. The comparison is
// exact, letter case included; an unknown name gives -1.
int IndiceDe(const QString& columna)
{
    for (int i = 0; i < NumeroDeColumnas; ++i)
        if (columna == QLatin1String(Columnas[i].nombre))
            return i;
    return -1;
}

// Ends in an open "AND", so each statement must append its own condition. A condition with OR
// needs parentheses, or its later alternatives would escape the Inactivo = 0 filter.
QString Seleccion()
{
    QStringList columnas;
    for (const auto& c : Columnas)
        columnas << QLatin1String(c.origen) + QStringLiteral(" AS ") + QLatin1String(c.nombre);
    return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM tbl_app_productos A WHERE A.Inactivo = 0 AND ");
}

// The product statements by what the code is compared with, each prepared once. A code that
// names no Id leaves the Id out of the statement, which then costs the server no index of Ids.
const QString& PorBarras()
{
    // Built on the first call and kept, so the statement's text is the same on each lookup.
    static const QString sql = Seleccion() + QStringLiteral("A.CodigoDeBarras = :numero2");
    return sql;
}

const QString& PorIdBarrasOProveedor()
{
    static const QString sql =
        Seleccion() + QStringLiteral("(A.Id = :numero OR A.CodigoDeBarras = :numero2 OR "
                                     "A.CodigoProveedor = :codigoprov)");
    return sql;
}

const QString& PorBarrasOProveedor()
{
    static const QString sql =
        Seleccion() +
        QStringLiteral("(A.CodigoDeBarras = :numero2 OR A.CodigoProveedor = :codigoprov)");
    return sql;
}

// The product of the first extra barcode that is the code, in one statement: the extra barcode's
// row and the product's are one round trip to the server.
const QString& PorCodigoExtra()
{
    // LIMIT 1 keeps the subquery to a single value, which the comparison with "=" requires when a
    // code is repeated in the table.
    static const QString sql =
        Seleccion() + QStringLiteral("A.Id = (SELECT C.Producto FROM tbl_app_CodigosDeBarras C "
                                     "WHERE C.Codigo = :codigo LIMIT 1)");
    return sql;
}

// Decides by the type the database driver delivered, not by the content: a barcode that arrives as
// the text "007" is no number here and keeps its zeros.
bool EsNumero(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

TProductoChecador::TProductoChecador(QVariantList valores) : valores_(std::move(valores)) {}

QVariant TProductoChecador::Valor(const QString& columna) const
{
    // QList::value gives an invalid QVariant for a position outside the list, so an unknown column
    // reads as null and the typed accessors turn it into 0 or empty text.
    return valores_.value(IndiceDe(columna));
}

QString TProductoChecador::Texto(const QString& columna) const
{
    const QVariant valor = Valor(columna);
    if (valor.isNull())
        return QString();
    return EsNumero(valor) ? text::FloatToStr(valor.toDouble()) : valor.toString();
}

int TProductoChecador::Id() const
{
    return Valor(QStringLiteral("Id")).toInt();
}

QString TProductoChecador::CodigoDeBarras() const
{
    return Valor(QStringLiteral("CodigoDeBarras")).toString();
}

double TProductoChecador::PrecioSinImpuestos(int n) const
{
    // The number completes the column name: 3 reads "Precio3". A number outside 1 to 5 names no
    // column and gives 0.
    return Valor(QStringLiteral("Precio") + QString::number(n)).toDouble();
}

bool TProductoChecador::Grabable() const
{
    return db::readBool(Valor(QStringLiteral("Grabable")));
}

double TProductoChecador::Ieps() const
{
    return Valor(QStringLiteral("IEPS")).toDouble();
}

double TProductoChecador::Ish() const
{
    return Valor(QStringLiteral("ISH")).toDouble();
}

TConsultaChecador::TConsultaChecador(QSqlDatabase cnn) : cnn_(std::move(cnn)) {}

// Runs one of the product statements. The SQL must come from Seleccion, because the values are
// taken by position over the whole column table.
std::optional<TProductoChecador> TConsultaChecador::Leer(const QString& sql,
                                                         const QVariantMap& parametros) const
{
    db::CachedQuery q = db::execCached(cnn_, sql, parametros);
    // No statement has an ORDER BY, so when several products match, the one returned is whichever
    // row the database gives first.
    if (!q->next())
        return std::nullopt;
    QVariantList valores;
    valores.reserve(NumeroDeColumnas);
    // The values are copied out in table order, which is the order IndiceDe assumes.
    for (int i = 0; i < NumeroDeColumnas; ++i)
        valores << q->value(i);
    return TProductoChecador(std::move(valores));
}

std::optional<TProductoChecador>
TConsultaChecador::Buscar(const QString& codigo, const TConfiguracionChecador& configuracion) const
{
    // Each map holds the placeholders of the statement it goes with; the Id is added below when
    // there is one.
    const QVariantMap porBarras{{QStringLiteral("numero2"), codigo}};
    const QVariantMap porCodigo{{QStringLiteral("numero2"), codigo},
                                {QStringLiteral("codigoprov"), codigo}};
    std::optional<TProductoChecador> producto;
    // This pass lets a barcode win over another product whose Id or supplier code is the same
    // text. Without it, the combined statement treats the three matches as equals.
    if (configuracion.BarrasPrimero())
        producto = Leer(PorBarras(), porBarras);
    if (!producto) {
        // A long barcode of digits passes the number test but is no Id: IdDeCodigo gives none.
        const QVariant numero = IdDeCodigo(IsStrANumber(codigo) ? codigo : QStringLiteral("0"));
        // A null here means the digits are no possible Id, so the statement without :numero is
        // used.
        if (numero.isNull()) {
            producto = Leer(PorBarrasOProveedor(), porCodigo);
        } else {
            QVariantMap porId = porCodigo;
            porId.insert(QStringLiteral("numero"), numero);
            producto = Leer(PorIdBarrasOProveedor(), porId);
        }
    }
    // Extra barcodes come last: a code that is also a product's own Id, barcode or supplier code
    // never gets this far.
    if (!producto)
        producto = Leer(PorCodigoExtra(), {{QStringLiteral("codigo"), codigo}});
    return producto;
}

QString PrecioMostrado(const TProductoChecador& producto, int n,
                       const TConfiguracionChecador& configuracion)
{
    const double precio = producto.PrecioSinImpuestos(n);
    // Returns before the rate is read, so an unreadable IVA rate does not affect a price shown
    // without taxes.
    if (!configuracion.PrecioConImpuestos(n))
        return text::FormatMoney(precio);
    // The rate is converted for products that bear IVA; for the others it is 0 and the setting is
    // not looked at.
    const double iva =
        producto.Grabable() ? precio * text::StrToFloat(configuracion.TasaIva()) / 100 : 0;
    // The taxes do not compound: a price of 100 with IVA 16, IEPS 8 and ISH 0 gives 100 + 16 + 8 +
    // 0 = 124.
    return text::FormatMoney(precio + iva + precio * producto.Ieps() / 100 +
                             precio * producto.Ish() / 100);
}

QString ArchivoDeImagen(const TProductoChecador& producto,
                        const TConfiguracionChecador& configuracion)
{
    const QString nombre = configuracion.ImagenesPorBarras() ? producto.CodigoDeBarras()
                                                             : QString::number(producto.Id());
    // No separator is added, so the setting must end in one: "C:\fotos\" and Id 12 give
    // "C:\fotos\12.jpg", but "C:\fotos" gives "C:\fotos12.jpg".
    return configuracion.CarpetaDeImagenes() + nombre + QStringLiteral(".jpg");
}

QImage ImagenDeProducto(const TProductoChecador& producto,
                        const TConfiguracionChecador& configuracion)
{
    QString archivo;
    try {
        archivo = files::findFileCaseInsensitive(
            files::mapWindowsPath(ArchivoDeImagen(producto, configuracion)));
    } catch (const files::FileError&) {
        return QImage(); // a share the installation does not map
    }
    if (archivo.isEmpty())
        return QImage();
    QImageReader lector(archivo, QByteArrayLiteral("jpeg"));
    // The format stays the JPEG named above, whatever the content looks like, so a PNG renamed to
    // .jpg gives a null image.
    lector.setDecideFormatFromContent(false);
    return lector.read();
}

} // namespace zant::checker
