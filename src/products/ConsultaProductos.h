#pragma once

// The product list of the catalogue screen: its statement for each of the three filters and for
// each sorting column. Values always travel as parameters.

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <stdexcept>

namespace zant::products {

inline constexpr char MensajeIdsConComas[] =
    "Se ha producido un error, por favor asegúrate de separar los ids con comas (,), gracias!";

// An Id set that is not whole numbers separated by commas.
class EIdsMalSeparados : public std::runtime_error
{
public:
    EIdsMalSeparados()
        : std::runtime_error(MensajeIdsConComas)
    {
    }
};

struct TSentenciaProductos
{
    QString Sql;
    QVariantMap Params;
};

// Every product, by Id: the list as the screen opens.
TSentenciaProductos ProductosPorId();

// The list for the filter boxes (code, name, Id set), by the first that holds text; all three
// empty give every product by family name and Id. A code matches Id, barcode or supplier code,
// else an extra barcode. Throws EIdsMalSeparados.
TSentenciaProductos FiltroDeProductos(const QSqlDatabase& cnn, const QString& codigo, const QString& nombre,
                                      const QString& conjunto);

// Every product ordered by a column of the list grid (0 "Código" .. 13 "Descripción").
TSentenciaProductos ProductosOrdenadosPor(int columna);

} // namespace zant::products
