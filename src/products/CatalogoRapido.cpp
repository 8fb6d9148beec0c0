/*
 * Builds the statements that fill the quick editor's grid, and runs none of them. Every list
 * shares one SELECT and differs only in what precedes the product table, in its condition and in
 * its order. The left join and the supplier subquery keep a product in the list even when its
 * family or supplier row does not exist; those fields are then null. The column table supplies the
 * order used when a title is clicked.
 */
#include "products/CatalogoRapido.h"

#include "products/ZANT_Producto.h"

namespace zant::products {

namespace {

// %1: what goes before the product table in FROM (the names' index).
const QString ColumnasDelCatalogoRapido = QStringLiteral(
    "SELECT A.Id, A.Nombre, A.Descripcion, A.Costo, A.Precio1, A.Precio2, A.Proveedor, A.Existencia, "
    "A.CodigoDeBarras, A.Familia, A.Minimo, A.Maximo, A.Fraccional, A.Categoria, A.TipoProducto, A.Unidad, "
    "A.TiempoResurtido, A.Grabable, A.CodigoProveedor, A.Precio3, A.Precio4, A.Precio5, A.ComisionTipo, "
    "A.ComisionCant, A.Sellado, A.Pesado, A.Monedero, A.MonederoTipo, A.UnidadesPaquete, A.Caducidad, "
    "A.DatosExtras, A.IEPS, A.PrecioManual, A.Inactivo, A.ISH, A.Marca, A.MayoreoP2, A.MayoreoP3, "
    "A.MayoreoP4, A.MayoreoP5, A.MayoreoP2Cantidad, A.MayoreoP3Cantidad, A.MayoreoP4Cantidad, "
    "A.MayoreoP5Cantidad, A.BasculaCompras, A.Dolares, B.Id AS IdFamilia, B.Nombre AS NombreFamilia, "
    "B.Porcentaje, B.PorcentajeMonedero, B.MostrarVenGra, "
    "(SELECT P.Nombre FROM tbl_app_proveedores AS P WHERE P.Id = A.Proveedor) AS Prov\n"
    "FROM %1tbl_app_productos AS A LEFT JOIN tbl_app_familias AS B ON B.Id = A.Familia\n");

// A.Id settles the order within a family, so equal family names always list the same way.
const QString PorFamilia = QStringLiteral("\nORDER BY B.Nombre, A.Id");

TSentencia sentencia(const QString& condicion, const QVariantMap& parametros, const QString& desde = {})
{
    // The %1 is filled before the condition is appended, so a % inside the condition is never
    // taken for a placeholder.
    return {ColumnasDelCatalogoRapido.arg(desde) + QStringLiteral("WHERE ") + condicion + PorFamilia, parametros};
}

} // namespace

const QList<TColumnaRapida>& ColumnasRapidas()
{
    // Built on the first call and kept, so the reference stays valid. Orden goes into the SQL as
    // text and must therefore remain a fixed literal.
    static const QList<TColumnaRapida> columnas{
        {"Código", "Id", 0, true, "A.Id"},
        {"Producto", "Nombre", 240, false, "A.Nombre"},
        {"Existencia", "Existencia", 0, false, "A.Existencia"},
        {"Precio 1", "Precio1", 66, false, "A.Precio1"},
        {"Precio 2", "Precio2", 66, false, "A.Precio2"},
        {"Precio 3", "Precio3", 66, false, "A.Precio3"},
        {"Precio 4", "Precio4", 66, false, "A.Precio4"},
        {"Precio 5", "Precio5", 66, false, "A.Precio5"},
        {"Familia", "NombreFamilia", 178, true, "B.Nombre, A.Id"},
        {"Proveedor", "Prov", 141, true, "A.Proveedor, A.Id"},
        {"Costo", "Costo", 70, false, "A.Costo"},
        {"Codigo De Barras", "CodigoDeBarras", 100, false, "A.CodigoDeBarras"},
        {"Codigo de Proveedor", "CodigoProveedor", 120, false, "A.CodigoProveedor"},
        {"Descripción", "Descripcion", 300, false, "A.Descripcion"},
    };
    return columnas;
}

TSentencia ListaRapida()
{
    // mid(1) drops the line break that PorFamilia starts with, since the SELECT already ends in
    // one.
    return {ColumnasDelCatalogoRapido.arg(QString()) + PorFamilia.mid(1), {}};
}

TSentencia ListaRapidaOrdenada(int columna)
{
    const auto& columnas = ColumnasRapidas();
    // An index outside the table falls back to the first column: 8 orders by B.Nombre, A.Id, while
    // 20 or -1 orders by A.Id.
    const QString orden = QString::fromLatin1(columnas.value(columna, columnas.first()).Orden);
    return {ColumnasDelCatalogoRapido.arg(QString()) + QStringLiteral("ORDER BY ") + orden, {}};
}

TSentencia ListaRapidaPorCodigo(const QString& codigo)
{
    // A text that is no number (or too long for an Id) is compared with Id as 0, which no product has.
    const QVariant id = IdDeCodigo(codigo);
    return sentencia(QStringLiteral("(A.Id = :id OR A.CodigoDeBarras = :codigo OR A.CodigoProveedor = :codigo)"),
                     {{QStringLiteral("id"), id.isNull() ? QVariant(0) : id}, {QStringLiteral("codigo"), codigo}});
}

TSentencia ListaRapidaPorCodigoExtra(const QString& codigo)
{
    // IN rather than a join lists a product once even if the same extra code is stored for it
    // twice.
    return sentencia(QStringLiteral("A.Id IN (SELECT C.Producto FROM tbl_app_CodigosDeBarras AS C WHERE C.Codigo = :codigo)"),
                     {{QStringLiteral("codigo"), codigo}});
}

TSentencia ListaRapidaPorNombre(const QString& nombre)
{
    // The three parts of the filter belong together: the condition may depend on what Desde adds
    // to FROM, and its parameters on both.
    const TFiltroDeNombre filtro = NombreContiene(nombre);
    return sentencia(filtro.Condicion, filtro.Parametros, filtro.Desde);
}

} // namespace zant::products
