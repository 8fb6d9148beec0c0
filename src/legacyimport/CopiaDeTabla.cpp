/*
 * Copies tables from an old database into the target, each table in one transaction and each row
 * in a savepoint, so a bad row is undone and counted without losing the others. CopiarTabla
 * empties the target if asked, reads the source, maps the fields and inserts the rows through
 * RecorrerRenglones, then moves the counter and runs the closing step, all in that transaction.
 * CopiarRenglones shares the row loop for callers that write rows their own way. The transaction's
 * function may run again, so the progress row's number is kept outside it. A cancelled table
 * returns false, which ends CopiarTablas.
 */
#include "legacyimport/CopiaDeTabla.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/StatementCache.h"
#include "platform/files/InstallRoot.h"
#include "platform/files/NumberedLines.h"
#include "platform/text/Delphi.h"

#include <QHash>
#include <QMetaType>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace zant::legacyimport {

namespace {

// A row's savepoint, its end and its undoing: kept prepared, they run for every row.
const QString PuntoDeFila = QStringLiteral("SAVEPOINT fila_importada");
// RELEASE removes the savepoint and keeps the row's changes in the transaction.
const QString FinDeFila = QStringLiteral("RELEASE SAVEPOINT fila_importada");
// ROLLBACK TO undoes the changes but leaves the savepoint in place, which is why CopiarRenglon
// follows it with FinDeFila.
const QString DeshacerFila = QStringLiteral("ROLLBACK TO SAVEPOINT fila_importada");

// The class of an exception as its name reads in the log, without its namespace.
QString NombreDeClase(const std::exception& e)
{
    int estado = 0;
    // The demangled name is allocated with malloc, so it is released with free below, which also
    // accepts the null of a failure. On failure the raw type name is used instead.
    char* nombre = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &estado);
    QString texto = QString::fromLatin1(estado == 0 && nombre ? nombre : typeid(e).name());
    std::free(nombre);
    // For "std::runtime_error" the last "::" is at 3, so the text from 5 on, "runtime_error", is
    // kept.
    const qsizetype corte = texto.lastIndexOf(QStringLiteral("::"));
    return corte >= 0 ? texto.mid(corte + 2) : texto;
}

QString MensajeDe(const std::exception& e)
{
    // A DbError carries its message as a QString; the text of other exceptions is taken to be
    // UTF-8.
    if (const auto* db = dynamic_cast<const db::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

// The target's columns and their types, by lower-case name.
QHash<QString, int> TiposDeColumnas(const QSqlDatabase& cnn, const QString& tabla)
{
    // LIMIT 0 fetches no rows but still describes the columns. The table name goes into the SQL as
    // it stands, so it must be a valid name.
    QSqlQuery q = db::exec(cnn, QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" LIMIT 0"));
    const QSqlRecord registro = q.record();
    QHash<QString, int> tipos;
    for (int i = 0; i < registro.count(); ++i)
        tipos.insert(registro.fieldName(i).toLower(), registro.field(i).metaType().id());
    return tipos;
}

// Bool counts as numeric, so text bound for a Bool column is parsed as a number too.
bool EsNumerica(int tipo)
{
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool EsTexto(int tipo) { return tipo == QMetaType::QString; }

// How a run of rows ended.
struct TFinDeRenglones
{
    bool Cancelado = false;
    int Errores = 0;
};

// Adds the table's row the first time; a table tried again after a passing refusal of the
// engine starts over on the same row.
void PrepararRenglon(const TContextoDeCopia& c, const QString& caption, qsizetype n, int& renglon)
{
    const QString inicio = QStringLiteral("0 de ") + QString::number(n);
    // A negative number means that no progress row exists yet. The new one is written back through
    // the reference, which is how a second attempt finds the same row.
    if (renglon < 0) {
        renglon = c.Progreso.AgregarRenglon(
            {caption, HoraDelRenglon(c.Ahora()), inicio, QStringLiteral("Proceso Iniciado...")});
    } else {
        c.Progreso.CambiarColumna(renglon, ColumnaStatus, inicio);
        c.Progreso.CambiarColumna(renglon, ColumnaComentarios, QStringLiteral("Proceso Iniciado..."));
    }
}

// One row in its savepoint: written, or undone alone and counted.
void CopiarRenglon(const TContextoDeCopia& c, int renglon, const QString& estado, const db::AccessRow& fila,
                   const std::function<void(const db::AccessRow&)>& escribir, TFinDeRenglones& fin)
{
    c.Progreso.CambiarColumna(renglon, ColumnaStatus, estado);
    // Set outside the try: a failure to open the savepoint is not the row's error and stops the
    // table.
    db::execCached(c.Destino, PuntoDeFila);
    try {
        escribir(fila);
        db::execCached(c.Destino, FinDeFila);
    } catch (const std::exception& e) {
        // Undone before the error is looked at, so both the next row and the rethrow below start
        // from a transaction without this row's partial changes.
        db::execCached(c.Destino, DeshacerFila);
        db::execCached(c.Destino, FinDeFila);
        // A passing refusal of the engine is no fault of the row: the table is tried again.
        if (const auto* db = dynamic_cast<const db::DbError*>(&e); db && db->transient())
            throw;
        ++fin.Errores;
        if (c.ConLog) {
            c.Progreso.AgregarAlLog(LineaDeError(NombreDeClase(e), MensajeDe(e)));
            // Saved at each error, so the file already holds it if the run ends before the table
            // does.
            GuardarLog(c);
        }
    }
}

// The rows inside the open transaction of their table, each in its savepoint.
TFinDeRenglones RecorrerRenglones(const TContextoDeCopia& c, const QString& caption,
                                  const QVector<db::AccessRow>& filas, int& renglon,
                                  const std::function<void(const db::AccessRow&)>& escribir,
                                  bool saltarIdRepetido = false)
{
    PrepararRenglon(c, caption, filas.size(), renglon);
    TFinDeRenglones fin;
    const QString total = QStringLiteral(" de ") + QString::number(filas.size());
    qint64 idAnterior = 0;
    for (qsizetype i = 0; i < filas.size(); ++i) {
        bool copiar = true;
        if (saltarIdRepetido) {
            // Remembered before the copy is tried: a row that fails is remembered all the same.
            const qint64 id = filas.at(i).value(QStringLiteral("Id")).toLongLong();
            // Only neighbours are compared: Ids 5, 5, 7, 5 copy the first, third and fourth rows,
            // so the source has to be ordered by Id for every repeat to be skipped. The starting
            // value 0 also skips a first row whose Id is 0 or null.
            copiar = id != idAnterior;
            idAnterior = id;
        }
        // The status shows the position in the source, starting at 1, and a skipped row does not
        // update it: with 4 rows and the second skipped it goes from "1 de 4" to "3 de 4".
        if (copiar)
            CopiarRenglon(c, renglon, QString::number(i + 1) + total, filas.at(i), escribir, fin);
        // Lets the window react between rows, so that a cancellation can be noticed. It is tested
        // only here, so a row is never left half written.
        c.Progreso.ProcesarMensajes();
        if (c.Progreso.CancelacionPedida()) {
            c.Progreso.CambiarColumna(renglon, ColumnaComentarios,
                                      QStringLiteral("¡¡Proceso cancelado por el usuario!!"));
            c.Progreso.MostrarCancelado();
            fin.Cancelado = true;
            return fin;
        }
    }
    return fin;
}

// Called after the transaction's function is done, so a table that had to be tried again moves the
// bar once. A cancelled table does not get here.
void TerminarTabla(const TContextoDeCopia& c, int renglon, int errores)
{
    c.Progreso.CambiarColumna(renglon, ColumnaComentarios,
                              QStringLiteral("Terminado con ") + QString::number(errores)
                                  + QStringLiteral(" errores."));
    c.Progreso.AvanzarBarra();
    if (c.ConLog)
        GuardarLog(c);
}

} // namespace

// `valor` is the next number to hand out, not the last one used. A Clase above 0 selects a row by
// Id in one table; otherwise Columna names the column to set in the other.
void FijarContador(const QSqlDatabase& cnn, const TContadorDeTabla& contador, qint64 valor)
{
    int cambiados = 0;
    if (contador.Clase > 0) {
        cambiados = db::UpdateRow(cnn, QStringLiteral("Tbl_app_Consecutivos2"),
                                  {{QStringLiteral("Consecutivo"), valor}}, QStringLiteral("Id = :clase"),
                                  {{QStringLiteral("clase"), contador.Clase}});
    } else {
        // The condition holds for every row: this table keeps its counters in columns, so there is
        // no Id to look for.
        cambiados = db::UpdateRow(cnn, QStringLiteral("tbl_app_consecutivos"),
                                  {{contador.Columna, valor}}, QStringLiteral("1 = 1"));
    }
    // The counter rows come with the database: without its row the imported numbers would be
    // handed out again, so the table is left as it was.
    if (cambiados == 0) {
        throw db::DbError(contador.Clase > 0
                              ? QStringLiteral("No se encontró el consecutivo %1 en la base de datos, "
                                               "por favor verifícala, gracias!")
                                    .arg(contador.Clase)
                              : QStringLiteral("No se encontró el consecutivo de %1 en la base de datos, "
                                               "por favor verifícala, gracias!")
                                    .arg(contador.Columna));
    }
}

QList<TCampoCopiado> MismosCampos(const QStringList& campos)
{
    QList<TCampoCopiado> copias;
    for (const QString& campo : campos)
        copias.append({campo});
    return copias;
}

QString HoraDelRenglon(const QDateTime& momento)
{
    // In Delphi's formats mmm is the short month name, nn the minutes and zzz the milliseconds.
    return text::FormatDateTime(QStringLiteral("dd-mmm-yy hh:nn:ss:zzz"), momento);
}

QString ArchivoDeLogDeImportacion(const QDateTime& inicio)
{
    // The name depends on `inicio` alone, so a run must pass the same moment each time to keep one
    // file; runs begun in different seconds get different ones.
    return files::installRoot() + QStringLiteral("LogImportacionBaseZANT_")
           + text::FormatDateTime(QStringLiteral("ddmmyyyy_hhnnss"), inicio) + QStringLiteral(".txt");
}

// Does not test ConLog; the callers here do that first.
void GuardarLog(const TContextoDeCopia& contexto)
{
    files::writeNumberedLines(contexto.ArchivoDeLog, contexto.Progreso.Log());
}

// Fits a source value to the target's column. The order of the tests matters: null, dates and Bool
// are settled by the source type alone, and only then does the column's type count. A column of
// unknown type gets the value unchanged.
QVariant ValorParaColumna(const QVariant& valor, int tipo)
{
    if (valor.isNull())
        return {};
    const int origen = valor.metaType().id();
    if (origen == QMetaType::QDateTime)
        return db::dbDateTime(valor.toDateTime());
    if (origen == QMetaType::QDate)
        return db::dbDate(valor.toDate());
    // Comes before the text test, so a Bool is written as 1 or 0 even for a text column.
    if (origen == QMetaType::Bool)
        return valor.toBool() ? 1 : 0;
    if (EsNumerica(tipo) && origen == QMetaType::QString)
        return text::StrToFloat(valor.toString());
    // Goes through a double, which holds whole numbers exactly up to 2^53.
    if (EsTexto(tipo) && EsNumerica(origen))
        return text::FloatToStr(valor.toDouble());
    return valor;
}

QString LineaDeError(const QString& clase, const QString& mensaje)
{
    return QStringLiteral("Exception class name = ") + clase + QStringLiteral(" -- ") + mensaje;
}

// Returns false only when the user cancels; rows that failed are counted and still give true.
// `alTerminar` may be empty, and it runs inside the transaction, after the last row.
bool CopiarRenglones(const TContextoDeCopia& contexto, const QString& caption,
                     const QVector<db::AccessRow>& filas,
                     const std::function<void(const db::AccessRow&)>& escribir,
                     const std::function<void()>& alTerminar)
{
    int renglon = -1;
    // Assigned anew by every attempt, so errors counted in an attempt that was abandoned do not
    // add to the final figure.
    TFinDeRenglones fin;
    core::GuardarRegistro(contexto.Destino, [&](core::TDocumentoAbierto&) {
        fin = RecorrerRenglones(contexto, caption, filas, renglon, escribir);
        if (!fin.Cancelado && alTerminar)
            alTerminar();
    });
    if (fin.Cancelado)
        return false;
    TerminarTabla(contexto, renglon, fin.Errores);
    return true;
}

// Goes in the list's order and leaves the tables after a cancelled one untouched.
bool CopiarTablas(const TContextoDeCopia& c, const QList<TDescripcionDeTabla>& tablas)
{
    for (const TDescripcionDeTabla& tabla : tablas) {
        if (!CopiarTabla(c, tabla))
            return false;
    }
    return true;
}

bool CopiarTabla(const TContextoDeCopia& contexto, const TDescripcionDeTabla& tabla)
{
    if (contexto.ConLog)
        contexto.Progreso.AgregarAlLog(tabla.Etiqueta);
    const QSqlDatabase& cnn = contexto.Destino;
    int renglon = -1;
    TFinDeRenglones fin;
    core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        // Emptied inside the transaction, so the old rows are not given up separately from the new
        // ones. With SinElUsuarioUno the row with Id 1 stays in the target, and the filter below
        // drops that Id from the source; the two go together, or the kept row would meet a second
        // one with its Id.
        if (tabla.Vaciar) {
            db::exec(cnn, QStringLiteral("DELETE FROM ") + tabla.Destino
                              + (tabla.SinElUsuarioUno ? QStringLiteral(" WHERE Id <> 1") : QString()));
        }
        // Runs after the target is emptied and before the source is read, so it can still prepare
        // either.
        if (tabla.AntesDeLeer)
            tabla.AntesDeLeer(contexto);
        db::AccessRowFilter conservar;
        if (tabla.SinElUsuarioUno)
            conservar = [](const db::AccessRow& fila) { return fila.value(QStringLiteral("Id")).toLongLong() != 1; };
        const QVector<db::AccessRow> filas =
            contexto.Fuente.Leer(tabla.TablaDeOrigen(), tabla.Orden, conservar);
        const QHash<QString, int> tipos = TiposDeColumnas(cnn, tabla.Destino);
        // Where each field is in the source's rows and what the target's column takes, found once
        // for the table; a field the source lacks is looked up in every row, which then fails.
        QList<int> posiciones;
        QList<int> tiposDeCampos;
        for (const TCampoCopiado& campo : tabla.Campos) {
            int posicion = -1;
            // Constants and calculated fields keep -1, since their value does not come from a
            // source column. An empty source has no first row to take the columns from.
            if (!filas.isEmpty() && !campo.Constante && !campo.Calculo) {
                const QVector<db::AccessColumn>& columnas = filas.first().columns();
                for (int i = 0; i < columnas.size() && posicion < 0; ++i) {
                    if (columnas.at(i).name.compare(campo.CampoDeOrigen(), Qt::CaseInsensitive) == 0)
                        posicion = i;
                }
            }
            posiciones.append(posicion);
            // Looked up in lower case, as TiposDeColumnas stores the names. A column that the
            // target lacks gets UnknownType.
            tiposDeCampos.append(tipos.value(campo.Destino.toLower(), QMetaType::UnknownType));
        }
        fin = RecorrerRenglones(contexto, tabla.Caption, filas, renglon, [&](const db::AccessRow& fila) {
            db::RowValues valores;
            valores.reserve(tabla.Campos.size());
            for (qsizetype i = 0; i < tabla.Campos.size(); ++i) {
                const TCampoCopiado& campo = tabla.Campos.at(i);
                QVariant calculado;
                // Runs within the row's savepoint, so an exception in the calculation costs that
                // row alone. `calculado` is declared outside the expression so that the reference
                // below stays valid until the value is appended.
                if (campo.Calculo)
                    calculado = campo.Calculo(fila);
                // The first that applies wins: calculation, constant, known position, then the
                // lookup by name.
                const QVariant& valor = campo.Calculo     ? calculado
                                        : campo.Constante ? *campo.Constante
                                        : posiciones.at(i) >= 0 ? fila.at(posiciones.at(i))
                                                                : fila.value(campo.CampoDeOrigen());
                valores.append({campo.Destino, ValorParaColumna(valor, tiposDeCampos.at(i))});
            }
            db::InsertRow(cnn, tabla.Destino, valores);
        }, tabla.SaltarIdRepetido);
        // An empty source leaves the counter as it is and skips AlTerminar, but the table still
        // counts as finished below.
        if (fin.Cancelado || filas.isEmpty())
            return;
        // The last source row numbers the counter, as the previous version did: ordered by its
        // column it is the greatest, and the counter may go down.
        if (tabla.Contador.Existe()) {
            const QString columna = tabla.Orden.isEmpty() ? QStringLiteral("Id") : tabla.Orden;
            // A last row with 250 in the column sets the counter to 251. The row is taken from
            // what was read, so it counts even if its copy failed.
            FijarContador(cnn, tabla.Contador, filas.last().value(columna).toLongLong() + 1);
        }
        if (tabla.AlTerminar)
            tabla.AlTerminar(contexto);
    });
    if (fin.Cancelado)
        return false;
    TerminarTabla(contexto, renglon, fin.Errores);
    return true;
}

} // namespace zant::legacyimport
