/*
 * Searches the chosen kinds for a word, one SQL statement per kind, and hands the rows on in
 * batches. TBuscar runs this on its own thread: run calls BuscarEnTodo with three callbacks that
 * emit signals or read the stop flag. For each kind, SentenciaDeBusqueda picks the statement and
 * its parameters, and entradaDe turns a row into a text and a key. The column order in sentenciaDe
 * and the positions read in entradaDe must be changed together.
 */
#include "core/busqueda/BusquedaGlobal.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"

namespace zant::core {

namespace {

// Rows go to the interface thread in batches: one queued call per row would flood it.
constexpr int Lote = 256;
// From three characters on, a name index's trigrams find the candidates; the pattern keeps the
// exact meaning of "contains".
constexpr int LargoDeTrigrama = 3;

// The caller must bind :patron. Both sides go through UPPER, so letter case makes no difference
// where UPPER knows the letters.
QString contiene(const QString& columna)
{
    return QStringLiteral("UPPER(%1) LIKE UPPER(:patron)").arg(columna) + QLatin1String(db::likeEscape);
}

QString sentenciaDe(TTipoDeResultado tipo, bool porTrigramas)
{
    switch (tipo) {
    case TTipoDeResultado::Funcion:
        return QStringLiteral("SELECT Id, Nombre, Seccion FROM Tbl_App_Funciones WHERE ") + contiene("Nombre") +
               QStringLiteral(" OR ") + contiene("tags") + QStringLiteral(" ORDER BY Id");
    case TTipoDeResultado::Cliente:
        // The name index is read first and the customer is then fetched by rowid; in SQLite, CROSS
        // JOIN keeps that order. The LIKE still tests each candidate. There is no ORDER BY here,
        // unlike the plain scan below.
        if (porTrigramas)
            return QStringLiteral("SELECT C.Id, C.Nombre FROM tbl_app_clientes_nombres AS N CROSS JOIN "
                                  "tbl_app_clientes AS C WHERE N.tbl_app_clientes_nombres MATCH :trigramas AND "
                                  "C.Id = N.rowid AND ") +
                   contiene("C.Nombre");
        return QStringLiteral("SELECT Id, Nombre FROM tbl_app_clientes WHERE ") + contiene("Nombre") +
               QStringLiteral(" ORDER BY Id");
    case TTipoDeResultado::Nota:
        return QStringLiteral("SELECT Id, Saldo, Nombre FROM tbl_app_kardex WHERE ") + contiene("Nombre") +
               QStringLiteral(" ORDER BY Id");
    case TTipoDeResultado::Producto:
        if (porTrigramas)
            return QStringLiteral("SELECT P.Id, P.Nombre FROM tbl_app_productos_nombres AS N CROSS JOIN "
                                  "tbl_app_productos AS P WHERE N.tbl_app_productos_nombres MATCH :trigramas AND "
                                  "P.Id = N.rowid AND ") +
                   contiene("P.Nombre");
        return QStringLiteral("SELECT Id, Nombre FROM tbl_app_productos WHERE ") + contiene("Nombre") +
               QStringLiteral(" ORDER BY Id");
    }
    return {};
}

// Functions and note lines have no trigram statement in sentenciaDe, so they are scanned whatever
// the word's length.
bool usaIndice(TTipoDeResultado tipo)
{
    return tipo == TTipoDeResultado::Cliente || tipo == TTipoDeResultado::Producto;
}

// Here the column positions of sentenciaDe get their meaning. A function named Ventas in section
// Caja would read "Ventas(Caja)", with its Id as key.
TResultadoDeBusqueda entradaDe(TTipoDeResultado tipo, const QSqlQuery& q)
{
    switch (tipo) {
    case TTipoDeResultado::Funcion:
        return {q.value(1).toString() + u'(' + q.value(2).toString() + u')', tipo, q.value(0).toInt()};
    case TTipoDeResultado::Nota:
        // The line's number first, the note's second; the note is what opens.
        return {QStringLiteral("No. ") + q.value(0).toString() + QStringLiteral(" Nota ") + q.value(1).toString() +
                    QStringLiteral("->") + q.value(2).toString(),
                tipo, q.value(1).toInt()};
    case TTipoDeResultado::Cliente:
    case TTipoDeResultado::Producto:
        break;
    }
    return {q.value(1).toString(), tipo, q.value(0).toInt()};
}

} // namespace

QString EncabezadoDe(TTipoDeResultado tipo)
{
    switch (tipo) {
    case TTipoDeResultado::Funcion:
        return QStringLiteral("Funciones");
    case TTipoDeResultado::Cliente:
        return QStringLiteral("Clientes");
    case TTipoDeResultado::Nota:
        return QStringLiteral("Notas");
    case TTipoDeResultado::Producto:
        return QStringLiteral("Productos");
    }
    return {};
}

TSentenciaDeBusqueda SentenciaDeBusqueda(TTipoDeResultado tipo, const QString& palabra)
{
    // For customers, "te" scans the table and "tel" uses the index; for notes both scan.
    const bool conIndice = palabra.size() >= LargoDeTrigrama && usaIndice(tipo);
    TSentenciaDeBusqueda s{sentenciaDe(tipo, conIndice), {{QStringLiteral("patron"), db::likeContains(palabra)}}};
    // The parameter is added only for the statement that names :trigramas.
    if (conIndice)
        s.Parametros.insert(QStringLiteral("trigramas"), db::trigramPhrase(palabra));
    return s;
}

// Returns the number of rows read, including those before a stop. An exception from a query passes
// through to the caller, after the batches already delivered.
int BuscarEnTodo(const QSqlDatabase& cnn, const QString& palabra, const TTiposBuscados& tipos,
                 const TEntregaDeBusqueda& entrega)
{
    const struct {
        TTipoDeResultado tipo;
        bool buscado;
    } orden[] = {{TTipoDeResultado::Funcion, tipos.Funciones},
                 {TTipoDeResultado::Cliente, tipos.Clientes},
                 {TTipoDeResultado::Nota, tipos.Notas},
                 {TTipoDeResultado::Producto, tipos.Productos}};
    int total = 0;
    for (const auto& kind : orden) {
        if (!kind.buscado || entrega.Parar())
            continue;
        const TSentenciaDeBusqueda sentencia = SentenciaDeBusqueda(kind.tipo, palabra);
        QSqlQuery q = db::exec(cnn, sentencia.Sql, sentencia.Parametros);
        QList<TResultadoDeBusqueda> lote;
        bool conEncabezado = false;
        while (q.next()) {
            // The heading waits for the first row, so a kind without matches gets none, and it
            // goes out before that kind's first batch.
            if (!conEncabezado) {
                entrega.Encabezado(kind.tipo);
                conEncabezado = true;
            }
            lote << entradaDe(kind.tipo, q);
            ++total;
            // 600 rows go out as 256, 256 and 88. Exactly 256 go out once, since the list is then
            // empty at the end.
            if (lote.size() == Lote) {
                entrega.Entradas(lote);
                lote.clear();
            }
            // Asked after each row, so a stop takes effect within a long result. The rows gathered
            // so far are still handed over below, and the kinds left are skipped.
            if (entrega.Parar())
                break;
        }
        if (!lote.isEmpty())
            entrega.Entradas(lote);
    }
    return total;
}

TBuscar::TBuscar(int numero, QString palabra, TTiposBuscados tipos, QObject* parent)
    : QThread(parent), numero_(numero), palabra_(std::move(palabra)), tipos_(tipos)
{
}

TBuscar::~TBuscar()
{
    // Stopping first keeps the wait short; the wait is needed because a QThread must not be
    // destroyed while it runs. Whoever deletes the worker is blocked until run returns.
    Detener();
    wait();
}

void TBuscar::run()
{
    int entradas = 0;
    if (!palabra_.isEmpty()) {
        try {
            const TEntregaDeBusqueda entrega{
                [this](TTipoDeResultado tipo) { emit Encabezado(numero_, int(tipo)); },
                [this](const QList<TResultadoDeBusqueda>& lote) { emit Entradas(numero_, lote); },
                [this] { return parar_.load(); }};
            // A Qt database connection may be used only in the thread that made it, so the search
            // works on a clone made here.
            entradas = BuscarEnTodo(db::cloneForThread(QLatin1String(CnnPrincipal)), palabra_, tipos_, entrega);
        } catch (const std::exception&) {
            // A failed search shows nothing: what was found so far stays, and the next one replaces it.
            entradas = -1;
        }
    }
    // Reached after success and failure alike. The query and the connection handle are gone by
    // now, as both ended with BuscarEnTodo's call.
    db::releaseThreadClones();
    // Sent for a stopped search too, and with 0 for an empty word; the receiver goes by the
    // number.
    emit Terminada(numero_, entradas);
}

} // namespace zant::core
