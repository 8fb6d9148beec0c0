/*
 * Builds the SQL and parameters of the product list and leaves running them to the caller; the one
 * query executed here is a probe that decides how a code is searched. The statements share one
 * column list, and conFamilia adds the family, the supplier's name and the order. The Id-set
 * filter puts constants under the same aliases instead, so a reader finds the same fields
 * whichever filter applies.
 */
#include "products/ConsultaProductos.h"

#include "core/ZANT_Configuracion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"

#include <QStringList>

namespace zant::products {

namespace {

// The columns carry the prefix A, so a statement that uses them must name tbl_app_productos AS A.
const QString ColumnasProducto = QStringLiteral(
    "A.Id, A.Nombre, A.Descripcion, A.Costo, A.Precio1, A.Precio2, A.Precio3, A.Precio4, A.Precio5, "
    "A.Proveedor, A.Existencia, A.CodigoDeBarras, A.Familia, A.Minimo, A.Maximo, A.Fraccional, A.Categoria, "
    "A.TipoProducto, A.Unidad, A.TiempoResurtido, A.Grabable, A.CodigoProveedor, A.ComisionTipo, "
    "A.ComisionCant, A.Sellado, A.Pesado, A.Monedero, A.MonederoTipo, A.UnidadesPaquete, A.Caducidad, "
    "A.DatosExtras, A.PorcentajeGananciaP1, A.PorcentajeGananciaP2, A.PorcentajeGananciaP3, "
    "A.PorcentajeGananciaP4, A.PorcentajeGananciaP5, A.IEPS, A.PrecioManual, A.Inactivo, A.ISH, A.Marca, "
    "A.MayoreoP2, A.MayoreoP3, A.MayoreoP4, A.MayoreoP5, A.MayoreoP2Cantidad, A.MayoreoP3Cantidad, "
    "A.MayoreoP4Cantidad, A.MayoreoP5Cantidad, A.BasculaCompras, A.Dolares, A.UnidadSAT, A.ClaveSAT, "
    "A.TasaCero, A.CodigoParte, A.Medidas, A.Equivalencia, A.Bodega, A.Pasillo, A.Nivel, A.Color, "
    "A.CodigoOriginal, A.BloquearDescuentos, A.TipoIEPS");

// Both arguments become part of the SQL text, so they must be the code's own fragments, with
// values left as named parameters. The condition stands alone after WHERE, which is why one with
// OR needs no parentheses; joining another term to it would. The left join keeps products without
// a family, with NULL in the family fields.
QString conFamilia(const QString& donde, const QString& orden)
{
    return QStringLiteral("SELECT ") + ColumnasProducto
        + QStringLiteral(", B.Id AS IdFamilia, B.Nombre AS NombreFamilia, B.Porcentaje, B.PorcentajeMonedero, "
                         "B.MostrarVenGra, (SELECT P.Nombre FROM tbl_app_proveedores AS P WHERE P.Id = A.Proveedor) "
                         "AS Prov FROM tbl_app_productos AS A LEFT JOIN tbl_app_familias AS B ON A.Familia = B.Id")
        + (donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + donde) + QStringLiteral(" ORDER BY ") + orden;
}

const QString PorFamilia = QStringLiteral("B.Nombre");

} // namespace

TSentenciaProductos ProductosPorId()
{
    return {conFamilia({}, QStringLiteral("A.Id")), {}};
}

TSentenciaProductos FiltroDeProductos(const QSqlDatabase& cnn, const QString& codigo, const QString& nombre,
                                      const QString& conjunto)
{
    if (!codigo.isEmpty()) {
        // A code that is not a number leaves 0 for the Id comparison, and the two text comparisons
        // still apply. With "750", the product with Id 750 and another whose barcode is "750" are
        // both listed.
        qint64 comoId = 0;
        if (IsStrANumber(codigo))
            text::TryStrToInt64(codigo, comoId);
        const QString donde =
            QStringLiteral("A.Id = :id OR A.CodigoDeBarras = :codigo OR A.CodigoProveedor = :codigo");
        const QVariantMap params{{QStringLiteral("id"), comoId}, {QStringLiteral("codigo"), codigo}};
        // The probe uses the same condition and parameters as the list. A code that is one
        // product's main barcode and another's extra one therefore lists only the first product.
        const bool hay = db::scalar(cnn,
                                    QStringLiteral("SELECT A.Id FROM tbl_app_productos AS A WHERE ") + donde
                                        + QStringLiteral(" LIMIT 1"),
                                    params)
                             .isValid();
        if (hay)
            return {conFamilia(donde, PorFamilia), params};
        // Only an extra barcode of a product.
        return {conFamilia(QStringLiteral("A.Id = (SELECT C.Producto FROM tbl_app_CodigosDeBarras AS C "
                                          "WHERE C.Codigo = :codigo LIMIT 1)"),
                           PorFamilia),
                {{QStringLiteral("codigo"), codigo}}};
    }
    // UPPER on both sides makes the search ignore case. The likeEscape clause goes with the
    // pattern that likeContains builds, so the two must stay together.
    if (!nombre.isEmpty())
        return {conFamilia(QStringLiteral("UPPER(A.Nombre) LIKE UPPER(:nombre)") + QLatin1String(db::likeEscape),
                           PorFamilia),
                {{QStringLiteral("nombre"), db::likeContains(nombre)}}};
    if (!conjunto.isEmpty()) {
        QVariantList ids;
        // "12, 15" gives 12 and 15 because each part is trimmed, while "12,,15" has an empty part
        // and throws. Splitting a text that is not empty yields at least one part, so the IN list
        // cannot end up empty.
        for (const QString& parte : conjunto.split(u',')) {
            int id = 0;
            if (!text::TryStrToInt(text::Trim(parte), id))
                throw EIdsMalSeparados();
            ids << id;
        }
        TSentenciaProductos s;
        // The list of a notice's products shows no family or supplier.
        s.Sql = QStringLiteral("SELECT ") + ColumnasProducto
            + QStringLiteral(", 0 AS IdFamilia, '' AS NombreFamilia, 0 AS Porcentaje, 0.01 AS PorcentajeMonedero, "
                             "0 AS MostrarVenGra, '' AS Prov FROM tbl_app_productos AS A WHERE A.Id IN (")
            + db::inList(QStringLiteral("id"), ids.size()) + QStringLiteral(") ORDER BY A.Id");
        // The prefix and the number of ids must be the same as in inList, or placeholders and
        // bound values would not match.
        db::bindList(s.Params, QStringLiteral("id"), ids);
        return s;
    }
    return {conFamilia({}, PorFamilia + QStringLiteral(", A.Id")), {}};
}

TSentenciaProductos ProductosOrdenadosPor(int columna)
{
    // The index is the grid's column number, so this order must follow the grid's. Column 9 sorts
    // by the supplier's Id, not by its name; there and under the family name, A.Id orders the
    // products that tie.
    static const char* const Ordenes[] = {"A.Id",          "A.Nombre",         "A.Existencia",
                                          "A.Precio1",     "A.Precio2",        "A.Precio3",
                                          "A.Precio4",     "A.Precio5",        "B.Nombre, A.Id",
                                          "A.Proveedor, A.Id", "A.Costo",      "A.CodigoDeBarras",
                                          "A.CodigoProveedor", "A.Descripcion"};
    // A column outside 0 to 13, such as -1, falls back to the order by Id. ORDER BY cannot take a
    // column name as a parameter, so only these fixed texts reach it.
    if (columna < 0 || columna >= int(std::size(Ordenes)))
        columna = 0;
    return {conFamilia({}, QString::fromLatin1(Ordenes[columna])), {}};
}

} // namespace zant::products
