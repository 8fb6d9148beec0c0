#pragma once

// The table copy every import step runs: the target table emptied and filled again from the
// source's rows, one progress row in the window's list, failed rows counted (and logged in a run
// from a version-6 database), a cancel heard after every row, and the counter that numbers the
// table's new rows set after the last one.
//
// A table is one transaction: its delete, its rows and its counter land together, so an error
// outside a row (or a program that dies) leaves the table and its counter as they were, and no
// later document can take a number the import already used. Each row has a savepoint of its own:
// a row the target refuses is undone alone and counted. A cancel keeps the rows copied so far,
// without the counter.

#include "legacyimport/FuenteDeImportacion.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace zant::legacyimport {

// What a run shows and hears while it copies: the window, or a test's stand-in.
class TProgresoImportacion
{
public:
    virtual ~TProgresoImportacion() = default;

    // A new row of the list ("Proceso", "Fecha y Hora", "Status", "Comentarios"), scrolled into
    // view; its number.
    virtual int AgregarRenglon(const QStringList& columnas) = 0;
    // Column 2 "Status", 3 "Comentarios".
    virtual void CambiarColumna(int renglon, int columna, const QString& texto) = 0;
    virtual void AvanzarBarra() = 0;
    // Lets the window handle what is waiting (the click on "Cancelar").
    virtual void ProcesarMensajes() = 0;
    virtual bool CancelacionPedida() const = 0;
    // The run was cancelled: the window shows itself idle again.
    virtual void MostrarCancelado() = 0;
    // The log of a version-6 run (the window's Memo1).
    virtual void VaciarLog() = 0;
    virtual void AgregarAlLog(const QString& linea) = 0;
    virtual QStringList Log() const = 0;
};

inline constexpr int ColumnaStatus = 2;
inline constexpr int ColumnaComentarios = 3;

struct TContextoDeCopia;

// A field written into each new target row: a source field (of the same name when `Origen` is
// empty), a constant, or a value worked out from the source row (a look-up, a product); a
// `Calculo` that throws fails its row.
struct TCampoCopiado
{
    QString Destino;
    QString Origen = {};
    std::optional<QVariant> Constante = {};
    std::function<QVariant(const db::AccessRow&)> Calculo = {};

    QString CampoDeOrigen() const { return Origen.isEmpty() ? Destino : Origen; }
};

// The same-named copies of these fields.
QList<TCampoCopiado> MismosCampos(const QStringList& campos);

// The counter set after a table: a kind of Tbl_app_Consecutivos2, or a column of
// tbl_app_consecutivos.
struct TContadorDeTabla
{
    int Clase = 0;
    QString Columna = {};

    bool Existe() const { return Clase > 0 || !Columna.isEmpty(); }
};

// One table of a step.
struct TDescripcionDeTabla
{
    QString Etiqueta; // the log's "--------…" line
    QString Destino;
    QString Caption;
    QList<TCampoCopiado> Campos;
    // The source table; empty: the target's name.
    QString Origen = {};
    // The rows spared in the target and left out of the source, by the previous version's
    // "where Id <> 1".
    bool SinElUsuarioUno = false;
    TContadorDeTabla Contador = {};
    // The source column the rows are read in order of; the last row's value + 1 sets the counter.
    QString Orden = QStringLiteral("Id");
    // False: the rows are added to those already in the target (a second source of one table).
    bool Vaciar = true;
    // A row whose `Id` equals the one before it is passed over: nothing written, no status, no
    // error (the previous version's repeated note numbers).
    bool SaltarIdRepetido = false;
    // Sets counters that do not come from the rows (from the source's own), inside the table's
    // transaction after its rows, when the source had at least one row and nothing was cancelled.
    std::function<void(const TContextoDeCopia&)> AlTerminar = {};
    // Runs inside the table's transaction after the target is emptied and before the source is
    // read: what the source must hold first (the products' numbers), the look-ups its rows use.
    std::function<void(const TContextoDeCopia&)> AntesDeLeer = {};

    QString TablaDeOrigen() const { return Origen.isEmpty() ? Destino : Origen; }
};

// What a table copy works on.
struct TContextoDeCopia
{
    QSqlDatabase Destino;
    const TFuenteDeImportacion& Fuente;
    TProgresoImportacion& Progreso;
    // The logged form (a version-6 source): labels and failed rows in the log, saved to this file.
    bool ConLog = false;
    QString ArchivoDeLog = {};
    // The start time of a table's row (the clock; tests fix it).
    std::function<QDateTime()> Ahora = [] { return QDateTime::currentDateTime(); };
};

// The time of a progress row: "14-dic-25 15:30:12:045".
QString HoraDelRenglon(const QDateTime& momento);

// The log file of a version-6 run started at `inicio`, in the installation's folder.
QString ArchivoDeLogDeImportacion(const QDateTime& inicio);

// The log written whole over its file (logged form only).
void GuardarLog(const TContextoDeCopia& contexto);

// Sets the counter to `valor`. Throws db::DbError when its row is missing (the table is then left
// as it was: the imported numbers would otherwise be handed out again).
void FijarContador(const QSqlDatabase& cnn, const TContadorDeTabla& contador, qint64 valor);

// The value as the target column of `tipo` (a QMetaType id) takes it: Yes/No as 1/0, a date as
// the database's date text, a text into a number through StrToFloat (text::EConvertError when it
// does not read), a number into a text by FloatToStr; null stays null.
QVariant ValorParaColumna(const QVariant& valor, int tipo);

// The line of a failed row in the log.
QString LineaDeError(const QString& clase, const QString& mensaje);

// Copies one table. False when the user cancelled during it (the step ends there). Throws
// db::DbError for an error outside a row; the table is then as it was.
bool CopiarTabla(const TContextoDeCopia& contexto, const TDescripcionDeTabla& tabla);

// The tables in order; false at the first cancelled one.
bool CopiarTablas(const TContextoDeCopia& contexto, const QList<TDescripcionDeTabla>& tablas);

// The parts a step runs on its own (the settings update): a table's progress row over `filas`
// rows, each row in its savepoint with its error handling, the cancel test, and the table's end.
// `escribir` writes one source row; `filas` rows are read by the caller. False when cancelled.
bool CopiarRenglones(const TContextoDeCopia& contexto, const QString& caption,
                     const QVector<db::AccessRow>& filas,
                     const std::function<void(const db::AccessRow&)>& escribir,
                     const std::function<void()>& alTerminar = {});

} // namespace zant::legacyimport
