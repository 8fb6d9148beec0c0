#include "reports/caja/ColumnasCalificadas.h"

#include "platform/db/Query.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QStringList ColumnasDe(const QSqlDatabase& db, const QString& tabla)
{
    // Read through a statement, which waits for a busy database and fails aloud: the driver's own
    // list of a table's columns comes back empty while another workstation writes, and every
    // qualified column would then be missing from the report. The name is the screen's own; the
    // server folds unquoted table names to lower case.
    const QSqlQuery consulta = zant::db::exec(db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabla.toLower()));
    const QSqlRecord registro = consulta.record();
    QStringList columnas;
    for (int i = 0; i < registro.count(); ++i) columnas << registro.fieldName(i);
    return columnas;
}

} // namespace

TColumnasCalificadas::TColumnasCalificadas(const QSqlDatabase& db, const TTablaUnida& a, const TTablaUnida& b)
{
    const QStringList deA = ColumnasDe(db, a.tabla);
    const QStringList deB = ColumnasDe(db, b.tabla);
    QStringList partes;
    const auto agregar = [&](const TTablaUnida& t, const QStringList& columnas, const QStringList& otras) {
        for (const QString& columna : columnas) {
            const QString nombre = otras.contains(columna, Qt::CaseInsensitive) ? t.alias + QLatin1Char('.') + columna : columna;
            partes << QStringLiteral("%1.%2 AS \"%3\"").arg(t.alias, columna, nombre);
            nombres_ << nombre;
            nombrePorColumna_.insert((t.alias + QLatin1Char('.') + columna).toLower(), nombre);
        }
    };
    agregar(a, deA, deB);
    agregar(b, deB, deA);
    lista_ = partes.join(QStringLiteral(", "));
}

QString TColumnasCalificadas::Referencia(const QString& alias, const QString& columna) const
{
    return QLatin1Char('"') + nombrePorColumna_.value((alias + QLatin1Char('.') + columna).toLower(), columna) + QLatin1Char('"');
}
