/*
 * Reads the address catalogues from the annex database, one function per level. Countries, states
 * and municipalities come back as key and text through opciones, localities and colonias as plain
 * names through textos. Nothing is cached: each call runs its query again and copies the rows out.
 */
#include "customers/CatalogosDeDireccion.h"

#include "core/Conexiones.h"

#include "platform/db/Query.h"

namespace zant::customers {

namespace {

// Column 0 becomes Clave and column 1 Texto, so a statement passed here must select the code first
// and the name second.
QList<TOpcionDeCatalogo> opciones(const QString& sql, const QVariantMap& params = {})
{
    QSqlQuery consulta = db::exec(core::Conexion(core::CnnAnexa), sql, params);
    QList<TOpcionDeCatalogo> lista;
    while (consulta.next())
        lista.append({consulta.value(0).toString(), consulta.value(1).toString()});
    return lista;
}

QStringList textos(const QString& sql, const QVariantMap& params)
{
    QSqlQuery consulta = db::exec(core::Conexion(core::CnnAnexa), sql, params);
    QStringList lista;
    while (consulta.next())
        lista << consulta.value(0).toString();
    return lista;
}

} // namespace

QList<TOpcionDeCatalogo> Paises()
{
    return opciones(QStringLiteral("SELECT Codigo, Pais FROM tbl_App_Paises ORDER BY Pais"));
}

QList<TOpcionDeCatalogo> Estados(const QString& pais)
{
    // An empty country needs its own statement: bound as a parameter it would be compared with
    // c_Pais instead of lifting the filter.
    if (pais.isEmpty())
        return opciones(QStringLiteral("SELECT c_Estado, NombreEstado FROM tbl_Sat_Estados ORDER BY NombreEstado"));
    return opciones(QStringLiteral("SELECT c_Estado, NombreEstado FROM tbl_Sat_Estados WHERE c_Pais = :pais "
                                   "ORDER BY NombreEstado"),
                    {{QStringLiteral("pais"), pais}});
}

QList<TOpcionDeCatalogo> Municipios(const QString& estado)
{
    // The same rule one level down, which lets a window show any stored municipality before a
    // state is chosen.
    if (estado.isEmpty())
        return opciones(QStringLiteral("SELECT ClaveUnica, Descripcion FROM tbl_sat_municipios ORDER BY Descripcion"));
    return opciones(QStringLiteral("SELECT ClaveUnica, Descripcion FROM tbl_sat_municipios WHERE c_Estado = :estado "
                                   "ORDER BY Descripcion"),
                    {{QStringLiteral("estado"), estado}});
}

QStringList Localidades(const QString& estado)
{
    // There is no unfiltered variant here: an empty state is compared like any other value.
    // Ordered by code, so the names need not come out alphabetically.
    return textos(QStringLiteral("SELECT c_Descripcion FROM tbl_sat_localidades WHERE c_Estado = :estado "
                                 "ORDER BY c_Localidad"),
                  {{QStringLiteral("estado"), estado}});
}

QStringList Colonias(const QString& codigoPostal)
{
    // The postal code is matched whole; a partly typed one is not treated as a prefix.
    return textos(QStringLiteral("SELECT Nombre FROM Tbl_Sat_Colonias WHERE c_CodigoPostal = :cp ORDER BY c_Colonia"),
                  {{QStringLiteral("cp"), codigoPostal}});
}

} // namespace zant::customers
