#pragma once

// The text format in which branches exchange their catalogue: one block per row, one tagged line
// per non-empty field, cp1252 with CR LF ends.
//
//     \t<registro>
//     \t<Id>12</Id>
//     \t<Nombre>Café</Nombre>
//     (empty line)
//     \t</registro>
//     (empty line)

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <functional>

namespace zant::products {

// How a field's value is written in the file.
enum class TTipoDeCampo { Texto, Entero, Numero, Logico, FechaHora };

struct TCampoDeArchivo
{
    QString Nombre;
    TTipoDeCampo Tipo = TTipoDeCampo::Texto;
};

// A field's text as the file holds it: numbers in the workstation's format without thousands,
// logical values "True"/"False", date and time "yyyy-mm-dd HH:MM:SS". Empty for NULL.
QString TextoDeCampo(const QVariant& valor, TTipoDeCampo tipo);

// The lines of the blocks of every row of `filas` (positioned before its first row), the fields
// in the order given. `avance` runs after each row.
QStringList LineasDeTabla(QSqlQuery& filas, const QList<TCampoDeArchivo>& campos,
                          const std::function<void()>& avance = {});

// Writes the lines to `archivoSinExtension` + ".zantxml", replacing the file.
// Throws files::FileError.
void EscribirArchivoDeCatalogo(const QString& archivoSinExtension, const QStringList& lineas);

// Each "<"…">" pair and all between it removed, until no "<" is left or one has no ">" after it;
// the result trimmed.
QString StripTags(const QString& texto);

// One record of a file: its known tags' values (the defaults, then what the file set).
using TRegistroDeArchivo = QHash<QString, QString>;

// The records of a file's lines. A trimmed line beginning with "<registro>" starts a record with
// the defaults; one beginning with a known field's tag "<Campo>" sets that field: to what stands
// between "<Campo>" and a closing "</Campo>" at the line's end, otherwise to the line with its
// tags stripped; one beginning with "</registro>" ends the record. Other lines are ignored, so a
// value spanning lines keeps its first. `avance` runs after each line.
QList<TRegistroDeArchivo> LeerRegistros(const QStringList& lineas, const TRegistroDeArchivo& predeterminados,
                                         const std::function<void()>& avance = {});

} // namespace zant::products
