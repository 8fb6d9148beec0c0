/*
 * Builds the SQL of the product and part searches as text with named parameters, resolves a typed
 * or scanned code to one product, and holds a search result as a table model. A statement from one
 * of the builders goes to Abrir, which runs it and reads the first batch; later batches come from
 * the same open query when a view scrolls or LeerTodo asks. The columns find their data by field
 * name, so the select lists and the column lists must agree on names. Prices with VAT are not in
 * the SQL: they are worked out per row on first need and kept in that row.
 */
#include "products/BusquedaProductos.h"

#include "core/ZANT_Configuracion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Dataset.h"
#include "platform/text/Color.h"
#include "platform/text/Delphi.h"
#include "products/ZANT_Producto.h"

#include <QSqlField>

namespace zant::products {

namespace {

// %1 takes the stock expression and %2 an optional source placed before the product table. The
// text ends in a line break, so callers append WHERE directly. The LEFT JOIN keeps products whose
// family does not exist; their family fields are null.
const QString ColumnasDeBusqueda = QStringLiteral(
    "SELECT A.Id, A.Nombre, A.Descripcion, A.Costo, A.Precio1, A.Precio2, A.Proveedor, %1 AS Existencia, "
    "A.CodigoDeBarras, A.Familia, A.Minimo, A.Maximo, A.Fraccional, A.Categoria, A.TipoProducto, A.Unidad, "
    "A.TiempoResurtido, A.Grabable, A.CodigoProveedor, A.Precio3, A.Precio4, A.Precio5, A.ComisionTipo, "
    "A.ComisionCant, A.Sellado, A.Pesado, A.Monedero, A.MonederoTipo, A.UnidadesPaquete, A.Caducidad, "
    "A.DatosExtras, A.IEPS, A.TipoIEPS, A.PrecioManual, A.Inactivo, A.ISH, A.Marca, A.MayoreoP2, A.MayoreoP3, "
    "A.MayoreoP4, A.MayoreoP5, A.MayoreoP2Cantidad, A.MayoreoP3Cantidad, A.MayoreoP4Cantidad, "
    "A.MayoreoP5Cantidad, A.BasculaCompras, A.Dolares, B.Id AS IdFamilias, B.Nombre AS NombreFamilia, "
    "B.Porcentaje, B.PorcentajeMonedero, B.MostrarVenGra, A.PorcentajeGananciaP1, A.PorcentajeGananciaP2, "
    "A.PorcentajeGananciaP3, A.PorcentajeGananciaP4, A.PorcentajeGananciaP5, A.UnidadSAT, A.ClaveSAT\n"
    "FROM %2tbl_app_productos AS A LEFT JOIN tbl_app_familias AS B ON B.Id = A.Familia\n");

// The name index drives the read: the matching names first, then their products.
const QString DesdeElIndiceDeNombres = QStringLiteral("tbl_app_productos_nombres AS N CROSS JOIN ");

// Both forms are selected under the name Existencia, so the columns need not know which one was
// used. With a warehouse, a product that has no row there stays in the result with a null stock.
const QString ExistenciaPropia = QStringLiteral("A.Existencia");
const QString ExistenciaDelAlmacen = QStringLiteral(
    "(SELECT E.Existencia FROM tbl_app_existencias AS E WHERE E.Producto = A.Id AND E.Almacen = :almacen)");

// It starts with AND, so a condition must already stand before it, and one that contains OR must
// be in parentheses or the filter would bind only to its last part. A null Inactivo does not pass.
const QString SoloActivos = QStringLiteral(" AND A.Inactivo = 0");

// COALESCE is needed because joining text with a null gives null: Bodega 'A', no Pasillo and Nivel
// '3' give 'A--3'. The condition 1 = 1 lets each filter be appended with AND, whichever comes
// first.
const QString SeleccionDePartes = QStringLiteral(
    "SELECT P.*, COALESCE(P.Bodega, '') || '-' || COALESCE(P.Pasillo, '') || '-' || COALESCE(P.Nivel, '') AS Ubi\n"
    "FROM View_partes2 AS P\nWHERE 1 = 1");

// Rows read per step, both on opening and on each later fetch.
constexpr int Lote = 256;

// The order must follow the TPrecios levels 0 to 4, since calcularPrecios fills the fields by
// position. The number five is also written out in leer, esPrecio and calcularPrecios, so another
// price level means changing all of them.
QList<QString> camposDePrecio()
{
    return {QStringLiteral("Precio1CIVA"), QStringLiteral("Precio2CIVA"), QStringLiteral("Precio3CIVA"),
            QStringLiteral("Precio4CIVA"), QStringLiteral("Precio5CIVA")};
}

} // namespace

// The column is pasted into the SQL and must be a fixed name from the code; only the searched text
// travels as a parameter. The bound value has to come from db::likeContains, which pairs with the
// escape clause added here. A null column does not match.
QString CondicionContiene(const QString& columna, const QString& parametro)
{
    return QStringLiteral("UPPER(%1) LIKE UPPER(:%2)").arg(columna, parametro) + QLatin1String(db::likeEscape);
}

// Desde and Condicion belong together: with three or more characters the condition refers to N,
// which exists only if Desde was put into the FROM clause.
TFiltroDeNombre NombreContiene(const QString& texto)
{
    TFiltroDeNombre f;
    // From three characters on, the name's trigrams find the candidates; the pattern keeps the
    // exact meaning of "contains".
    const bool porTrigramas = texto.size() >= 3;
    // A text such as "ab" holds no trigram, so it leaves Desde empty and relies on the pattern
    // alone; "abc" already goes through the index.
    f.Desde = porTrigramas ? DesdeElIndiceDeNombres : QString();
    f.Condicion = CondicionContiene(QStringLiteral("A.Nombre"), QStringLiteral("nombre"));
    f.Parametros.insert(QStringLiteral("nombre"), db::likeContains(texto));
    if (porTrigramas) {
        // The rowid comparison ties each index hit to its own product; without it the CROSS JOIN
        // would pair every hit with every product.
        f.Condicion += QStringLiteral(" AND N.tbl_app_productos_nombres MATCH :trigramas AND A.Id = N.rowid");
        f.Parametros.insert(QStringLiteral("trigramas"), FraseDeTrigramas(texto));
    }
    return f;
}

TSentencia BusquedaPorNombre(const TCriteriosPorNombre& c)
{
    TSentencia s;
    const TFiltroDeNombre nombre = NombreContiene(c.Nombre);
    s.Sql = ColumnasDeBusqueda.arg(c.Almacen ? ExistenciaDelAlmacen : ExistenciaPropia, nombre.Desde);
    s.Sql += QStringLiteral("WHERE ") + nombre.Condicion;
    s.Parametros = nombre.Parametros;
    // The placeholder exists only in the warehouse form of the stock expression, so the value is
    // bound under the same test that chose it.
    if (c.Almacen)
        s.Parametros.insert(QStringLiteral("almacen"), *c.Almacen);
    // Trimming only decides whether the filter applies; the text is then searched with its blanks
    // as typed.
    if (!text::Trim(c.InfoExtra).isEmpty()) {
        s.Sql += QStringLiteral(" AND ") + CondicionContiene(QStringLiteral("A.Descripcion"), QStringLiteral("info"));
        s.Parametros.insert(QStringLiteral("info"), db::likeContains(c.InfoExtra));
    }
    // Zero or a negative family means no family filter.
    if (c.Familia > 0) {
        s.Sql += QStringLiteral(" AND A.Familia = :familia");
        s.Parametros.insert(QStringLiteral("familia"), c.Familia);
    }
    if (c.SoloActivos)
        s.Sql += SoloActivos;
    s.Sql += QStringLiteral("\nORDER BY A.Nombre");
    return s;
}

QString FraseDeTrigramas(const QString& texto)
{
    return db::trigramPhrase(texto);
}

// Gives an ordered list of alternative searches, not one statement. With barrasPrioritario the
// order is main barcode, extra barcodes, then Id, barcode or supplier code together; otherwise the
// wide condition comes first and the extra barcodes second. Only that wide condition looks at
// CodigoOriginal and CodigoParte.
QList<TSentencia> BusquedaPorCodigo(const QString& codigo, bool barrasPrioritario, bool soloActivos)
{
    // A scanned barcode made of digits is compared with Id too; one too long for a number matches
    // no Id.
    const QVariant valorNumero = IsStrANumber(codigo) ? IdDeCodigo(codigo) : QVariant(0);
    const QVariantMap todos{{QStringLiteral("codigo"), db::likeContains(codigo)},
                            {QStringLiteral("exacto"), codigo},
                            {QStringLiteral("numero"), valorNumero}};
    const QString porBarras = CondicionContiene(QStringLiteral("A.CodigoDeBarras"), QStringLiteral("codigo"));
    const QString porProveedor = CondicionContiene(QStringLiteral("A.CodigoProveedor"), QStringLiteral("codigo"));
    // Extra barcodes are compared whole, not by "contains". If a code is stored more than once the
    // row with the lowest Id decides; if it is not stored, the subquery is null and no product
    // matches.
    const QString porExtra = QStringLiteral(
        "A.Id = (SELECT Producto FROM tbl_app_CodigosDeBarras WHERE Codigo = :exacto ORDER BY Id LIMIT 1)");
    QStringList condiciones;
    if (barrasPrioritario) {
        condiciones << porBarras << porExtra
                    << QStringLiteral("(A.Id = :numero OR %1 OR %2)").arg(porBarras, porProveedor);
    } else {
        condiciones << QStringLiteral("(A.Id = :numero OR %1 OR %2 OR %3 OR %4)")
                           .arg(porBarras, porProveedor,
                                CondicionContiene(QStringLiteral("A.CodigoOriginal"), QStringLiteral("codigo")),
                                CondicionContiene(QStringLiteral("A.CodigoParte"), QStringLiteral("codigo")))
                    << porExtra;
    }
    QList<TSentencia> pasos;
    for (const QString& condicion : condiciones) {
        TSentencia s;
        s.Sql = ColumnasDeBusqueda.arg(ExistenciaPropia, QString()) + QStringLiteral("WHERE ") + condicion;
        if (soloActivos)
            s.Sql += SoloActivos;
        // Each step gets only the values its condition names. The test is a plain substring
        // search, so no key may be the beginning of another: a key "cod" would also be found in
        // ":codigo".
        for (auto it = todos.cbegin(); it != todos.cend(); ++it)
            if (condicion.contains(u':' + it.key()))
                s.Parametros.insert(it.key(), it.value());
        pasos << s;
    }
    return pasos;
}

// Inactive products are found too, as no filter on Inactivo is added.
TSentencia BusquedaPorId(int id)
{
    return {ColumnasDeBusqueda.arg(ExistenciaPropia, QString()) + QStringLiteral("WHERE A.Id = :id"),
            {{QStringLiteral("id"), id}}};
}

namespace {

// The product an extra barcode (tbl_app_CodigosDeBarras) names, taken by its Id alone.
std::optional<TProductoBreve> ProductoPorBarrasExtra(const QSqlDatabase& cnn, const QString& codigo)
{
    // The join skips barcodes whose product does not exist, and the lowest C.Id wins when a
    // barcode is repeated.
    QSqlQuery q = db::exec(cnn,
                           QStringLiteral("SELECT P.Id, P.Nombre FROM tbl_app_CodigosDeBarras AS C "
                                          "JOIN tbl_app_productos AS P ON P.Id = C.Producto WHERE C.Codigo = :codigo "
                                          "ORDER BY C.Id LIMIT 1"),
                           {{QStringLiteral("codigo"), codigo}});
    if (q.next())
        return TProductoBreve{q.value(0).toInt(), q.value(1).toString()};
    return std::nullopt;
}

} // namespace

// Codes are compared whole here, unlike in the finder's searches. The lowest Id wins, not the kind
// of match: for "12", product 5 with barcode 12 comes before product 12.
std::optional<TProductoBreve> ProductoPorCodigo(const QSqlDatabase& cnn, const QString& codigo)
{
    const QVariant id = IdDeCodigo(codigo);
    QSqlQuery q = db::exec(cnn,
                           QStringLiteral("SELECT Id, Nombre FROM tbl_app_productos "
                                          "WHERE Id = :numero OR CodigoDeBarras = :codigo OR CodigoProveedor = :codigo "
                                          "ORDER BY Id LIMIT 1"),
                           {{QStringLiteral("numero"), id}, {QStringLiteral("codigo"), codigo}});
    if (!q.next())
        return std::nullopt;
    return TProductoBreve{q.value(0).toInt(), q.value(1).toString()};
}

// Inactivo is tested inside the query, before LIMIT, so an inactive product with a lower Id cannot
// hide an active one with the same code.
std::optional<TProductoBreve> ProductoActivoPorCodigo(const QSqlDatabase& cnn, const QString& codigo)
{
    QSqlQuery q = db::exec(cnn,
                           QStringLiteral("SELECT Id, Nombre FROM tbl_app_productos WHERE Inactivo = 0 "
                                          "AND (Id = :numero OR CodigoDeBarras = :codigo OR CodigoProveedor = :codigo) "
                                          "ORDER BY Id LIMIT 1"),
                           {{QStringLiteral("numero"), IdDeCodigo(codigo)}, {QStringLiteral("codigo"), codigo}});
    if (q.next())
        return TProductoBreve{q.value(0).toInt(), q.value(1).toString()};
    return ProductoPorBarrasExtra(cnn, codigo);
}

// The extra barcodes are asked only when no product matches by Id, barcode or supplier code, so a
// product's own codes take precedence.
std::optional<TProductoBreve> ProductoPorCodigoOBarrasExtra(const QSqlDatabase& cnn, const QString& codigo)
{
    if (std::optional<TProductoBreve> producto = ProductoPorCodigo(cnn, codigo))
        return producto;
    return ProductoPorBarrasExtra(cnn, codigo);
}

// Two digits up to 30 belong to the 2000s and the rest to the 1900s: "05" gives 2005, "30" gives
// 2030 and "31" gives 1931. Four characters pass as they are; any other length gives an empty
// text, which PartesPorVehiculo takes as no year filter.
QString AnoDeLaCaja(const QString& caja)
{
    if (caja.size() == 2) {
        const int n = text::StrToInt(caja);
        return QString::number(n <= 30 ? 2000 + n : 1900 + n);
    }
    if (caja.size() == 4)
        return caja;
    return {};
}

// Each criterion that is absent adds no condition, so with none set the statement returns the
// whole view.
TSentencia PartesPorVehiculo(const TCriteriosDePartes& c)
{
    TSentencia s{SeleccionDePartes, {}};
    if (c.Modelo) {
        s.Sql += QStringLiteral(" AND P.modeloid = :modelo");
        s.Parametros.insert(QStringLiteral("modelo"), *c.Modelo);
    }
    if (c.Motor) {
        s.Sql += QStringLiteral(" AND P.motorid = :motor");
        s.Parametros.insert(QStringLiteral("motor"), *c.Motor);
    }
    // The year is completed before the search, so "98" looks for 1998 inside anodesplegado and not
    // for any text containing 98.
    const QString ano = AnoDeLaCaja(c.Ano);
    if (!ano.isEmpty()) {
        s.Sql += QStringLiteral(" AND ") + CondicionContiene(QStringLiteral("P.anodesplegado"), QStringLiteral("ano"));
        s.Parametros.insert(QStringLiteral("ano"), db::likeContains(ano));
    }
    if (c.Familia) {
        s.Sql += QStringLiteral(" AND P.familia = :familia");
        s.Parametros.insert(QStringLiteral("familia"), *c.Familia);
    }
    if (!c.Descripcion.isEmpty()) {
        // The parentheses keep the OR from undoing the filters joined before it. Both columns
        // share one bound value.
        s.Sql += QStringLiteral(" AND (%1 OR %2)")
                     .arg(CondicionContiene(QStringLiteral("P.Nombre"), QStringLiteral("descripcion")),
                          CondicionContiene(QStringLiteral("P.descripcion"), QStringLiteral("descripcion")));
        s.Parametros.insert(QStringLiteral("descripcion"), db::likeContains(c.Descripcion));
    }
    return s;
}

std::optional<TSentencia> PartesPorPalabras(const QString& texto)
{
    const QString recortado = text::Trim(texto);
    // Blank text gives no statement at all; without this check the single empty word would match
    // as if nothing had been asked.
    if (recortado.isEmpty())
        return std::nullopt;
    // Two blanks in a row give an empty word, which every part contains.
    const QStringList palabras = recortado.split(u' ').mid(0, 9);
    TSentencia s{SeleccionDePartes, {}};
    // Every word must appear in Datos, in any order, so each gets its own condition and parameter,
    // from palabra0 to palabra8 at most. Words after the ninth are ignored.
    for (int i = 0; i < palabras.size(); ++i) {
        const QString parametro = QStringLiteral("palabra%1").arg(i);
        s.Sql += QStringLiteral(" AND ") + CondicionContiene(QStringLiteral("P.Datos"), parametro);
        s.Parametros.insert(parametro, db::likeContains(palabras[i]));
    }
    return s;
}

// The value is bound without escaping, so % and _ in it act as wildcards. A null equivalence is
// bound as a null text, and LIKE with null is true for no row, so the result is empty.
TSentencia PartesEquivalentes(const QVariant& equivalencia)
{
    // The stored equivalence is a pattern of the catalogue, not text typed in the finder.
    return {SeleccionDePartes + QStringLiteral(" AND P.Equivalencia LIKE :equivalencia"),
            {{QStringLiteral("equivalencia"), equivalencia.isNull() ? QVariant(QMetaType(QMetaType::QString))
                                                                    : QVariant(equivalencia.toString())}}};
}

QString TextoDePrecio(double precio)
{
    return text::FormatFloat(QStringLiteral("#,##0.00"), precio);
}

// The list order is the order on screen. The CIVA fields are not in the SQL: they exist only if
// the model has a VAT rate when Abrir runs, and a column whose field is not found shows empty
// cells.
QList<TColumna> ColumnasDeProductos()
{
    return {{QStringLiteral("Código"), QStringLiteral("Id"), 60},
            {QStringLiteral("Producto"), QStringLiteral("Nombre"), 300},
            {QStringLiteral("Precio 1"), QStringLiteral("Precio1CIVA"), 65, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Exs."), QStringLiteral("Existencia"), 60, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Precio 2"), QStringLiteral("Precio2CIVA"), 65, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Precio 3"), QStringLiteral("Precio3CIVA"), 65, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Precio 4"), QStringLiteral("Precio4CIVA"), 65, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Precio 5"), QStringLiteral("Precio5CIVA"), 65, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Familia"), QStringLiteral("NombreFamilia"), 100},
            {QStringLiteral("Cod. Barras"), QStringLiteral("CodigoDeBarras"), 115},
            {QStringLiteral("Cod. Proveedor"), QStringLiteral("CodigoProveedor"), 80},
            {QStringLiteral("Información Extra"), QStringLiteral("Descripcion"), 500}};
}

// Field names are matched without regard to case. Ubi is the location text put together in
// SeleccionDePartes; the others must come from the view.
QList<TColumna> ColumnasDePartes()
{
    return {{QStringLiteral("Cod. Interno"), QStringLiteral("id"), 65},
            {QStringLiteral("Codigo Parte"), QStringLiteral("CodigoParte"), 70},
            {QStringLiteral("Cod. Proveedor"), QStringLiteral("CodigoProveedor"), 80},
            {QStringLiteral("Cod. Original"), QStringLiteral("CodigoOriginal"), 80},
            {QStringLiteral("Descripción Producto"), QStringLiteral("Nombre"), 280},
            {QStringLiteral("Medidas"), QStringLiteral("descripcion"), 150},
            {QStringLiteral("Marca"), QStringLiteral("marcaauto"), 100},
            {QStringLiteral("Modelo"), QStringLiteral("modelo"), 200},
            {QStringLiteral("Año"), QStringLiteral("ano"), 70, Qt::AlignCenter},
            {QStringLiteral("Precio 1 S/IVA"), QStringLiteral("precio1"), 75, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Moneda"), QStringLiteral("Dolares"), 49},
            {QStringLiteral("Exis."), QStringLiteral("existencia"), 30, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Código Original"), QStringLiteral("CodigoDeBarras"), 115},
            {QStringLiteral("Ubicación"), QStringLiteral("Ubi"), 100},
            {QStringLiteral("Marca Producto"), QStringLiteral("marca"), 100}};
}

TResultadoBusqueda::TResultadoBusqueda(QList<TColumna> columnas, QObject* parent)
    : QAbstractTableModel(parent)
    , columnas_(std::move(columnas))
{
    // One entry per column, so that data() can be asked before the first Abrir: -1 means no field
    // and shows as empty text.
    for (int i = 0; i < columnas_.size(); ++i)
        indices_ << -1;
}

void TResultadoBusqueda::Abrir(const QSqlDatabase& cnn, const TSentencia& sentencia)
{
    // The statement runs before the model is touched, so if it throws, the previous result stays
    // on view and no reset is left open.
    QSqlQuery consulta = db::exec(cnn, sentencia.Sql, sentencia.Parametros);
    beginResetModel();
    consulta_ = std::move(consulta);
    plantilla_ = consulta_.record();
    // The price fields go after those of the query. Being the last five is what tells them apart
    // everywhere else.
    if (iva_) {
        for (const QString& campo : camposDePrecio())
            plantilla_.append(QSqlField(campo, QMetaType(QMetaType::QString)));
    }
    // Field positions depend on the statement just run, so the map from column to field is rebuilt
    // each time.
    for (int i = 0; i < columnas_.size(); ++i)
        indices_[i] = indiceDeCampo(columnas_[i].Campo);
    renglones_.clear();
    pendientes_ = true;
    // Views were told that a reset began, so it has to be ended even when reading fails; the error
    // then goes on to the caller.
    try {
        leer(Lote);
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

// Replacing the query lets go of the open statement. The field layout is kept, but no rows remain
// and nothing more can be fetched.
void TResultadoBusqueda::Cerrar()
{
    beginResetModel();
    consulta_ = QSqlQuery();
    renglones_.clear();
    pendientes_ = false;
    endResetModel();
}

int TResultadoBusqueda::indiceDeCampo(const QString& campo) const
{
    for (int i = 0; i < plantilla_.count(); ++i)
        if (plantilla_.fieldName(i).compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TResultadoBusqueda::leer(int cuantos)
{
    // The query knows nothing of the five price fields, so they are left out of the read: of 12
    // fields in plantilla_, 0 to 6 are copied and 7 to 11 stay invalid. This holds only while the
    // presence of iva_ is the same as when Abrir built plantilla_.
    const int leidas = iva_ ? plantilla_.count() - 5 : plantilla_.count();
    for (int n = 0; n < cuantos; ++n) {
        // The end is noticed only by reading past the last row. A result of exactly 256 rows
        // therefore still counts as pending after Abrir, and the next fetch finds nothing.
        if (!consulta_.next()) {
            pendientes_ = false;
            consulta_.finish();
            return;
        }
        // The price texts are worked out when a row is first shown or handed over.
        QVector<QVariant> renglon(plantilla_.count());
        for (int i = 0; i < leidas; ++i)
            renglon[i] = consulta_.value(i);
        renglones_.append(std::move(renglon));
    }
}

bool TResultadoBusqueda::esPrecio(int campo) const
{
    return iva_ && campo >= plantilla_.count() - 5;
}

// Fills the cached prices although it is const, because data(), Valor and Renglon need them on
// demand. An invalid first price marks a row not yet worked out; the texts written below are valid
// values, so the work is done once per row.
void TResultadoBusqueda::calcularPrecios(int fila) const
{
    QVector<QVariant>& renglon = renglones_[fila];
    const int primera = plantilla_.count() - 5;
    // The rate is tested first: without one, the position in primera does not belong to a price
    // and must not be read.
    if (!iva_ || renglon[primera].isValid())
        return;
    QSqlRecord registro = plantilla_;
    for (int i = 0; i < primera; ++i)
        registro.setValue(i, renglon[i]);
    TProducto producto;
    producto.CargarRenglon(registro);
    // Level 0 is Precio1CIVA, so level 2 lands at primera + 2, which is Precio3CIVA. What is
    // stored is formatted text, not a number to calculate with.
    for (int nivel = 0; nivel < 5; ++nivel)
        renglon[primera + nivel] = TextoDePrecio(producto.PrecioNeto(static_cast<TPrecios>(nivel), 0, *iva_));
}

// Needed before any work over the whole result, since Renglon, Valor and rowCount know only the
// rows read so far.
void TResultadoBusqueda::LeerTodo()
{
    while (pendientes_)
        fetchMore({});
}

bool TResultadoBusqueda::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && pendientes_;
}

void TResultadoBusqueda::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !pendientes_)
        return;
    // New rows are read into an empty list swapped in for the real one, because a model must
    // announce an insertion before its row count changes and the number of new rows is known only
    // after reading.
    const int antes = static_cast<int>(renglones_.size());
    QVector<QVector<QVariant>> nuevos;
    std::swap(nuevos, renglones_);
    leer(Lote);
    std::swap(nuevos, renglones_);
    // This happens when the previous batch ended exactly at the last row; an empty range must not
    // be announced.
    if (nuevos.isEmpty())
        return;
    // The range includes both ends: with 256 rows present and 40 new ones it is 256 to 295.
    beginInsertRows({}, antes, antes + static_cast<int>(nuevos.size()) - 1);
    renglones_.append(std::move(nuevos));
    endInsertRows();
}

// Hands over a full copy of the row, price texts included when there is a VAT rate. A row number
// outside the rows read gives an empty record.
QSqlRecord TResultadoBusqueda::Renglon(int fila) const
{
    QSqlRecord registro = plantilla_;
    if (fila < 0 || fila >= renglones_.size())
        return {};
    calcularPrecios(fila);
    for (int i = 0; i < registro.count(); ++i)
        registro.setValue(i, renglones_[fila][i]);
    return registro;
}

// Reaches any selected field, shown in a column or not, and keeps the database's own type except
// for the price texts. An unknown field or row gives an invalid value.
QVariant TResultadoBusqueda::Valor(int fila, const QString& campo) const
{
    const int i = indiceDeCampo(campo);
    if (fila < 0 || fila >= renglones_.size() || i < 0)
        return {};
    if (esPrecio(i))
        calcularPrecios(fila);
    return renglones_[fila][i];
}

// Gives the position in the table, not in the record: Costo is selected by the product search but
// has no column, so it gives -1 here while Valor can still read it.
int TResultadoBusqueda::Columna(const QString& campo) const
{
    for (int i = 0; i < columnas_.size(); ++i)
        if (columnas_[i].Campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Counts the rows read so far, not all matches: with 300 matches it is 256 right after Abrir.
int TResultadoBusqueda::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(renglones_.size());
}

int TResultadoBusqueda::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columnas_.size());
}

QVariant TResultadoBusqueda::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= renglones_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const int i = indices_.value(index.column(), -1);
        if (i < 0)
            return QString();
        // Only a price cell starts the calculation, so rows that are never shown or handed over
        // cost nothing.
        if (esPrecio(i))
            calcularPrecios(index.row());
        return db::Field(renglones_[index.row()][i]).asString();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columnas_.value(index.column()).Alineacion);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        // The callback runs for every cell and for both roles, so it should stay quick. An invalid
        // colour leaves the view's own colours in place.
        if (ColorDeRenglon) {
            // The text stays readable on a dark row colour.
            const QColor color = ColorDeRenglon(*this, index.row());
            if (color.isValid())
                return role == Qt::BackgroundRole ? color : text::textColorOn(color);
        }
        return {};
    default:
        return {};
    }
}

QVariant TResultadoBusqueda::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other roles and the vertical header are left to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columnas_.size())
        return columnas_[section].Titulo;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace zant::products
