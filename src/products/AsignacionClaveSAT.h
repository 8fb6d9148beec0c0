#pragma once

// The SAT key picker's rules: the key lists of its drill-down over the annex catalogue and the
// mass assignment of one key to many products.

#include "products/BusquedaProductos.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace zant::products {

// The level of the drill-down the search starts from: the most specific one chosen.
struct TNivelesSAT
{
    QString Tipo;     // "Producto" or "Servicio"
    QString Division; // names as the lists show them; empty: none chosen
    QString Grupo;
    QString Clase;
    QString Nombre;   // contained in the key's description
};

// The keys to show (ClaveProdServ, Descripcion). With no level chosen the key 01010101 comes
// first, whatever the name holds.
TSentencia ClavesSAT(const TNivelesSAT& niveles);
// The names of the lists: the divisions of a type, the groups of a division, the classes of a
// group.
QStringList DivisionesSAT(const QSqlDatabase& cnnAne, const QString& tipo);
QStringList GruposSAT(const QSqlDatabase& cnnAne, const QString& division);
QStringList ClasesSAT(const QSqlDatabase& cnnAne, const QString& grupo);

// ClaveSAT of every product of the family, inactive ones too; of the listed products (a product
// listed twice is changed once). One transaction each; the number of products changed.
int AsignarClaveSATAFamilia(const QSqlDatabase& cnn, const QString& clave, int familia);
int AsignarClaveSATAProductos(const QSqlDatabase& cnn, const QString& clave, const QList<int>& productos);

// The colours of the key grid and its legend.
QColor ColorDeClaveSAT(const QString& clave);

} // namespace zant::products
