/*
 * Builds the query behind the key picker, fills its drill-down lists and writes a chosen key to
 * many products. Each list is filtered by the name picked one level up, from type through division
 * and group to class. ClavesSAT only composes SQL text and its parameters, and the caller runs
 * them. The two assignments differ just in how they choose the products: by family or by a list of
 * ids.
 */
#include "products/AsignacionClaveSAT.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Color.h"

namespace zant::products {

namespace {

// Ends in WHERE, so a condition must always be appended.
const QString Columnas = QStringLiteral("SELECT ClaveProdServ, Descripcion FROM Tbl_SAT_ClavesProductosYServicios WHERE ");

// Compares only the first `largo` characters of both codes: with 4, the key 12345678 matches a
// classification code that begins with 1234. The column and the condition become part of the SQL
// text, so values belong in bound parameters such as :nivel.
QString prefijoEn(int largo, const QString& columna, const QString& condicion)
{
    return QStringLiteral("SUBSTR(ClaveProdServ, 1, %1) IN (SELECT SUBSTR(%2, 1, %1) FROM "
                          "Tbl_SAT_Clasif_ClavesProductosYServicios WHERE %3)")
        .arg(largo)
        .arg(columna, condicion);
}

QStringList nombres(const QSqlDatabase& cnnAne, const QString& columna, const QString& filtro, const QString& valor)
{
    // The classification table can repeat a name over many rows, hence DISTINCT. Only `valor` is
    // bound; both column names are put into the text and must come from the code.
    QSqlQuery q = db::exec(cnnAne,
                           QStringLiteral("SELECT DISTINCT %1 FROM Tbl_SAT_Clasif_ClavesProductosYServicios WHERE %2 = :valor "
                                          "ORDER BY %1")
                               .arg(columna, filtro),
                           {{QStringLiteral("valor"), valor}});
    QStringList lista;
    while (q.next())
        lista << q.value(0).toString();
    return lista;
}

} // namespace

TSentencia ClavesSAT(const TNivelesSAT& n)
{
    TSentencia s;
    QString condicion;
    // The most specific level that is filled in decides alone and the ones above it are ignored.
    // The deeper the level, the longer the prefix: 2 characters for a type or division, 4 for a
    // group, 6 for a class.
    if (!n.Clase.isEmpty()) {
        condicion = prefijoEn(6, QStringLiteral("cve_clase"), QStringLiteral("Clase = :nivel"));
        s.Parametros.insert(QStringLiteral("nivel"), n.Clase);
    } else if (!n.Grupo.isEmpty()) {
        condicion = prefijoEn(4, QStringLiteral("cve_grupo"), QStringLiteral("Grupo = :nivel"));
        s.Parametros.insert(QStringLiteral("nivel"), n.Grupo);
    } else if (!n.Division.isEmpty()) {
        condicion = prefijoEn(2, QStringLiteral("cve_division"), QStringLiteral("Division = :nivel"));
        s.Parametros.insert(QStringLiteral("nivel"), n.Division);
    } else {
        // The general key is left out here because it is joined on separately below; otherwise
        // UNION ALL could list it twice.
        condicion = prefijoEn(2, QStringLiteral("cve_division"), QStringLiteral("Tipo = :nivel"))
            + QStringLiteral(" AND ClaveProdServ <> '01010101'");
        s.Parametros.insert(QStringLiteral("nivel"), n.Tipo);
    }
    // Added before the union is built, so the name narrows only the second half and the general
    // key remains.
    if (!n.Nombre.isEmpty()) {
        condicion += QStringLiteral(" AND UPPER(Descripcion) LIKE UPPER(:nombre)") + QLatin1String(db::likeEscape);
        s.Parametros.insert(QStringLiteral("nombre"), db::likeContains(n.Nombre));
    }
    s.Sql = Columnas + condicion;
    // This test has to match the last branch above: that is the one that leaves 01010101 out of
    // the condition.
    if (n.Clase.isEmpty() && n.Grupo.isEmpty() && n.Division.isEmpty())
        s.Sql = Columnas + QStringLiteral("ClaveProdServ = '01010101' UNION ALL ") + s.Sql;
    // The outer SELECT lets one ORDER BY sort the whole union by an expression: 01010101 gets 0
    // and comes first, the rest get 1 and follow by key.
    s.Sql = QStringLiteral("SELECT * FROM (%1) AS claves ORDER BY CASE WHEN ClaveProdServ = '01010101' THEN 0 ELSE 1 END, "
                           "ClaveProdServ")
                .arg(s.Sql);
    return s;
}

QStringList DivisionesSAT(const QSqlDatabase& cnnAne, const QString& tipo)
{
    return nombres(cnnAne, QStringLiteral("Division"), QStringLiteral("Tipo"), tipo);
}

QStringList GruposSAT(const QSqlDatabase& cnnAne, const QString& division)
{
    return nombres(cnnAne, QStringLiteral("Grupo"), QStringLiteral("Division"), division);
}

QStringList ClasesSAT(const QSqlDatabase& cnnAne, const QString& grupo)
{
    return nombres(cnnAne, QStringLiteral("Clase"), QStringLiteral("Grupo"), grupo);
}

int AsignarClaveSATAFamilia(const QSqlDatabase& cnn, const QString& clave, int familia)
{
    return core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        return db::exec(
                   cnn,
                   QStringLiteral(
                       "UPDATE tbl_app_productos SET ClaveSAT = :clave WHERE Familia = :familia"),
                   {{QStringLiteral("clave"), clave}, {QStringLiteral("familia"), familia}})
            .numRowsAffected();
    });
}

int AsignarClaveSATAProductos(const QSqlDatabase& cnn, const QString& clave, const QList<int>& productos)
{
    // Ids 3, 5, 3 become 3, 5, in the order of their first appearance.
    QVariantList ids;
    for (int id : productos)
        if (!ids.contains(id))
            ids << id;
    QVariantMap parametros{{QStringLiteral("clave"), clave}};
    // The prefix "id" and the number of ids must be the same here and in inList below, so that
    // each placeholder has its value.
    db::bindList(parametros, QStringLiteral("id"), ids);
    return core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        return db::exec(
                   cnn,
                   QStringLiteral("UPDATE tbl_app_productos SET ClaveSAT = :clave WHERE Id IN (%1)")
                       .arg(db::inList(QStringLiteral("id"), ids.size())),
                   parametros)
            .numRowsAffected();
    });
}

// The numbers hold blue, green and red from the high byte down: 8453888 is 0x80FF00, a green, and
// 8454143 is 0x80FFFF, a yellow.
QColor ColorDeClaveSAT(const QString& clave)
{
    // Keys ending in 00 stand for a whole class: "Obligatorio"; the others are "Opcional".
    return text::colorFromBgr(clave.endsWith(QLatin1String("00")) ? 8453888 : 8454143);
}

} // namespace zant::products
