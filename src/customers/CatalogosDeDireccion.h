#pragma once

// The SAT address catalogues of the annex database as the customer address lists use them (and
// the company address of the settings screen): country, state, municipality, locality and
// colonia, each narrowed by the level above it. The keys reach the statements as parameters.

#include <QList>
#include <QString>
#include <QStringList>

namespace zant::customers {

struct TOpcionDeCatalogo
{
    QString Clave;
    QString Texto;
    bool operator==(const TOpcionDeCatalogo&) const = default;
};

// tbl_App_Paises: Codigo and Pais, by name.
QList<TOpcionDeCatalogo> Paises();
// tbl_Sat_Estados: c_Estado and NombreEstado, by name; every state for an empty country.
QList<TOpcionDeCatalogo> Estados(const QString& pais = {});
// tbl_sat_municipios: ClaveUnica and Descripcion, by name; every municipality for an empty state.
QList<TOpcionDeCatalogo> Municipios(const QString& estado = {});
// The localities' names of a state, in the catalogue's order of codes.
QStringList Localidades(const QString& estado);
// The colonias' names of a postal code, in the catalogue's order of codes.
QStringList Colonias(const QString& codigoPostal);

} // namespace zant::customers
