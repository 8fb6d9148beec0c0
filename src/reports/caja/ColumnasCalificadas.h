#pragma once

// Every column of two joined tables for a template: a column that only one table has keeps its
// own name, one that both have comes once per table, qualified by its alias ("A.Fecha",
// "B.Fecha"). Written out in the column list (A.Fecha AS "A.Fecha"), so that both engines give
// each column under the name the template binds.

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct TTablaUnida
{
    QString tabla;
    QString alias;
};

class TColumnasCalificadas
{
public:
    TColumnasCalificadas(const QSqlDatabase& db, const TTablaUnida& a, const TTablaUnida& b);

    // "A.Id AS \"A.Id\", A.Cliente AS \"Cliente\", ..."
    const QString& Lista() const { return lista_; }
    // The names the columns reach the template under, in the list's order.
    const QStringList& Nombres() const { return nombres_; }
    // The name a table's column reaches the template under, quoted for an outer statement.
    QString Referencia(const QString& alias, const QString& columna) const;

private:
    QString lista_;
    QStringList nombres_;
    QHash<QString, QString> nombrePorColumna_; // "alias.columna" in lower case: its name
};
