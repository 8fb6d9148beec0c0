/*
 * Builds the material searches as SQL text plus a map of bound values, leaving it to the caller to
 * run them, and reads the category list directly from the connection it is given. Both searches
 * extend one shared SELECT with their own WHERE and the same order by name, so a column added to
 * that SELECT reaches both.
 */
#include "backoffice/inventory/BusquedaMateriales.h"

#include "core/ZANT_Configuracion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"

#include <QSqlQuery>

namespace zant::backoffice {

namespace {

// The LEFT JOIN keeps a material whose category is missing from the category table; its two
// category columns then come back null. The text ends in a line break so that a WHERE can follow
// directly.
const QString Seleccion = QStringLiteral(
    "SELECT M.*, C.Id AS IdCategorias, C.Categoria AS CategoriaCategorias\n"
    "FROM Tbl_App_Materiales AS M LEFT JOIN Tbl_App_CategoriasMateriales AS C ON C.Id = M.Categoria\n");

} // namespace

products::TSentencia MaterialesPorNombre(const QString& nombre, int categoria)
{
    products::TSentencia s;
    // Without COALESCE a material with a null name would never match, not even for an empty box.
    s.Sql = Seleccion + QStringLiteral("WHERE ") + products::CondicionContiene(QStringLiteral("COALESCE(M.Nombre, '')"), QStringLiteral("nombre"));
    s.Parametros.insert(QStringLiteral("nombre"), db::likeContains(nombre));
    if (categoria != 0) {
        s.Sql += QStringLiteral(" AND M.Categoria = :categoria");
        s.Parametros.insert(QStringLiteral("categoria"), categoria);
    }
    s.Sql += QStringLiteral("\nORDER BY M.Nombre");
    return s;
}

products::TSentencia MaterialesPorCodigo(const QString& codigo)
{
    products::TSentencia s;
    s.Sql = Seleccion + QStringLiteral("WHERE M.Id = :id OR ") + products::CondicionContiene(QStringLiteral("M.CodigoDeBarras"), QStringLiteral("codigo"))
            + QStringLiteral(" OR ") + products::CondicionContiene(QStringLiteral("M.CodigoInterno"), QStringLiteral("codigo"))
            + QStringLiteral("\nORDER BY M.Nombre");
    const QString texto = codigo.trimmed();
    // The Id is compared as a number: "12" also finds material 12, while "AB12" binds 0 and leaves
    // the match to the two code columns.
    s.Parametros.insert(QStringLiteral("id"), IsStrANumber(texto) ? texto.toLongLong() : 0);
    s.Parametros.insert(QStringLiteral("codigo"), db::likeContains(codigo));
    return s;
}

QList<std::pair<int, QString>> CategoriasDeMateriales(const QSqlDatabase& cnn)
{
    QSqlQuery q = db::exec(cnn, QStringLiteral("SELECT Id, Categoria FROM Tbl_App_CategoriasMateriales ORDER BY Categoria, Id"));
    QList<std::pair<int, QString>> lista;
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toString()});
    return lista;
}

} // namespace zant::backoffice
