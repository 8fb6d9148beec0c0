#pragma once

// The global search's pass over the open company's main database: the functions, customers,
// sale-note lines and products whose names contain a word, in that order, and the worker thread
// that runs it with a connection of its own.

#include "core/busqueda/AperturasDeBusqueda.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>

namespace zant::core {

struct TResultadoDeBusqueda
{
    QString Texto;
    TTipoDeResultado Tipo = TTipoDeResultado::Funcion;
    int Clave = 0;
};

// The kinds searched, copied from the toggles when the search starts.
struct TTiposBuscados
{
    bool Funciones = true;
    bool Clientes = true;
    bool Notas = true;
    bool Productos = true;
};

// "Funciones", "Clientes", "Notas", "Productos".
QString EncabezadoDe(TTipoDeResultado tipo);

// What the pass hands over: a heading before the first entry of a kind, then its entries in
// batches. `parar` is asked before each kind and after each row.
struct TEntregaDeBusqueda
{
    std::function<void(TTipoDeResultado tipo)> Encabezado;
    std::function<void(const QList<TResultadoDeBusqueda>& entradas)> Entradas;
    std::function<bool()> Parar;
};

// The statement of one kind for the word, with its parameters: "contains" without regard to case,
// through the name's trigram index from three characters for customers and products.
struct TSentenciaDeBusqueda
{
    QString Sql;
    QVariantMap Parametros;
};
TSentenciaDeBusqueda SentenciaDeBusqueda(TTipoDeResultado tipo, const QString& palabra);

// One pass; returns the number of entries handed over. Throws db::DbError.
int BuscarEnTodo(const QSqlDatabase& cnn, const QString& palabra, const TTiposBuscados& tipos,
                 const TEntregaDeBusqueda& entrega);

// Buscar.TBuscar: the passes on a thread of their own with a connection of their own (a clone of
// the main one, kept between passes while the main one stays on the same database). It touches no
// window: everything goes to the interface thread through queued signals tagged with the search's
// number, so that the window drops what a superseded search still sends.
class TBuscar : public QObject
{
    Q_OBJECT

public:
    // The search that may go on; a pass of another number stops before its next kind or row.
    std::atomic<int> Vigente{0};

    // Runs on the worker's thread (queued to it). `archivo` is the database the main connection
    // is pointed at now, as the interface thread read it.
    void Buscar(int numero, const QString& palabra, const TTiposBuscados& tipos, const QString& archivo);

signals:
    void Encabezado(int numero, int tipo);
    void Entradas(int numero, const QList<zant::core::TResultadoDeBusqueda>& entradas);
    // `entradas` is -1 for a pass that failed.
    void Terminada(int numero, int entradas);
};

} // namespace zant::core
