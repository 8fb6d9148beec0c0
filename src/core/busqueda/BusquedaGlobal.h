#pragma once

// The global search's pass over the open company's main database: the functions, customers,
// sale-note lines and products whose names contain a word, in that order, and the worker thread
// that runs it with a connection of its own.

#include "core/busqueda/AperturasDeBusqueda.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QThread>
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

// Buscar.TBuscar: one pass on its own thread and connection (a clone of the main one). It touches
// no window: everything goes to the interface thread through queued signals tagged with the
// search's number, so that the window drops what a superseded search still sends.
class TBuscar : public QThread
{
    Q_OBJECT

public:
    TBuscar(int numero, QString palabra, TTiposBuscados tipos, QObject* parent = nullptr);
    ~TBuscar() override;

    int Numero() const { return numero_; }
    const QString& Palabra() const { return palabra_; }
    // Cooperative: the pass stops before its next kind or row.
    void Detener() { parar_ = true; }

signals:
    void Encabezado(int numero, int tipo);
    void Entradas(int numero, const QList<zant::core::TResultadoDeBusqueda>& entradas);
    void Terminada(int numero, int entradas);

protected:
    void run() override;

private:
    const int numero_;
    const QString palabra_;
    const TTiposBuscados tipos_;
    std::atomic<bool> parar_{false};
};

} // namespace zant::core
