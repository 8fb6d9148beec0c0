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

QString contiene(const QString& columna)
{
    return QStringLiteral("UPPER(%1) LIKE UPPER(:patron)").arg(columna) + QLatin1String(db::likeEscape);
}

// Id and name of the catalogue's rows whose name contains the word, through the name's trigram
// index when asked.
QString porNombre(const QString& tabla, const QString& indice, bool porTrigramas)
{
    if (porTrigramas)
        return QStringLiteral("SELECT T.Id, T.Nombre FROM %2 AS N CROSS JOIN %1 AS T WHERE N.%2 MATCH :trigramas "
                              "AND T.Id = N.rowid AND ")
                   .arg(tabla, indice) +
               contiene("T.Nombre");
    return QStringLiteral("SELECT Id, Nombre FROM %1 WHERE ").arg(tabla) + contiene("Nombre") +
           QStringLiteral(" ORDER BY Id");
}

QString sentenciaDe(TTipoDeResultado tipo, bool porTrigramas)
{
    switch (tipo) {
    case TTipoDeResultado::Funcion:
        return QStringLiteral("SELECT Id, Nombre, Seccion FROM Tbl_App_Funciones WHERE ") + contiene("Nombre") +
               QStringLiteral(" OR ") + contiene("tags") + QStringLiteral(" ORDER BY Id");
    case TTipoDeResultado::Cliente:
        return porNombre(QStringLiteral("tbl_app_clientes"), QStringLiteral("tbl_app_clientes_nombres"), porTrigramas);
    case TTipoDeResultado::Nota:
        return QStringLiteral("SELECT Id, Saldo, Nombre FROM tbl_app_kardex WHERE ") + contiene("Nombre") +
               QStringLiteral(" ORDER BY Id");
    case TTipoDeResultado::Producto:
        return porNombre(QStringLiteral("tbl_app_productos"), QStringLiteral("tbl_app_productos_nombres"), porTrigramas);
    }
    return {};
}

bool usaIndice(TTipoDeResultado tipo)
{
    return tipo == TTipoDeResultado::Cliente || tipo == TTipoDeResultado::Producto;
}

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
    const bool conIndice = palabra.size() >= LargoDeTrigrama && usaIndice(tipo);
    TSentenciaDeBusqueda s{sentenciaDe(tipo, conIndice), {{QStringLiteral("patron"), db::likeContains(palabra)}}};
    if (conIndice)
        s.Parametros.insert(QStringLiteral("trigramas"), db::trigramPhrase(palabra));
    return s;
}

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
            if (!conEncabezado) {
                entrega.Encabezado(kind.tipo);
                conEncabezado = true;
            }
            lote << entradaDe(kind.tipo, q);
            ++total;
            if (lote.size() == Lote) {
                entrega.Entradas(lote);
                lote.clear();
            }
            if (entrega.Parar())
                break;
        }
        if (!lote.isEmpty())
            entrega.Entradas(lote);
    }
    return total;
}

void TBuscar::Buscar(int numero, const QString& palabra, const TTiposBuscados& tipos, const QString& archivo)
{
    int entradas = 0;
    if (Vigente.load() == numero) {
        try {
            QSqlDatabase cnn = db::cloneForThread(QLatin1String(CnnPrincipal));
            // The main connection was pointed at another company since the last pass.
            if (!db::sameDatabaseFile(db::dataSource(cnn.connectionName()), archivo)) {
                cnn = QSqlDatabase();
                db::releaseThreadClones();
                cnn = db::cloneForThread(QLatin1String(CnnPrincipal));
            }
            const TEntregaDeBusqueda entrega{
                [this, numero](TTipoDeResultado tipo) { emit Encabezado(numero, int(tipo)); },
                [this, numero](const QList<TResultadoDeBusqueda>& lote) { emit Entradas(numero, lote); },
                [this, numero] { return Vigente.load() != numero; }};
            entradas = BuscarEnTodo(cnn, palabra, tipos, entrega);
        } catch (const std::exception&) {
            // A failed search shows nothing: what was found so far stays, and the next one replaces it.
            entradas = -1;
        }
    }
    emit Terminada(numero, entradas);
}

} // namespace zant::core
