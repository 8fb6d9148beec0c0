#pragma once

// The customer picker's search: which box decides the statement, and the rows it lists.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zant::customers {

// The texts of the picker's seven boxes.
struct TCriteriosDeBusqueda
{
    QString Nombre{};    // "Nombre o Razón Social"
    QString Domicilio{}; // "Calle"
    QString Numero{};    // "No."
    QString Rfc{};
    QString Correo{};
    QString Id{};        // digits only
    QString Extras{};    // "Datos Extras"
};

struct TSentenciaDeBusqueda
{
    QString Sql;
    QVariantMap Parametros;
};

// The first box with text, in the order name, RFC, street or number, e-mail, Id, extra data,
// decides; typed text is matched as "contains" with its wildcards taken literally; all boxes
// empty list every customer. By name, then number.
TSentenciaDeBusqueda SentenciaDeBusqueda(const TCriteriosDeBusqueda& criterios);

// The list's columns, in order: Id, Nombre, Direccion ("Calle"), Numeroext ("Número"), Numeroint
// ("Interior"), Colonia, RFC, RazonSocial, Correo.
QStringList TitulosDeBusqueda();

struct TClienteEncontrado
{
    int Id = 0;
    QStringList Columnas; // TitulosDeBusqueda's columns as text, the Id first
};

// Runs the search; the rows are read whole, so no statement stays open while the list is shown.
QList<TClienteEncontrado> BuscarClientes(const QSqlDatabase& cnn, const TCriteriosDeBusqueda& criterios);

} // namespace zant::customers
