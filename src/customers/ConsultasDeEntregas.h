#pragma once

// What the delivery windows read: the notes with goods still pending, a note's pending and
// delivered lines, past deliveries and their lines. Values always as parameters.

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zant::customers {

// How the notes list is filled (CargarNotas's TipoBusqueda).
enum class TBusquedaDeNotas { Todas = 1, Nota = 2, Cliente = 3 };

// One entry of the notes list: "<note> - dd/mmm/yyyy - $0.00" (the largest total among its
// pending lines, their latest date).
struct TNotaPendiente
{
    int Nota = 0;
    QString Texto;
};
// By note number.
QList<TNotaPendiente> NotasPendientes(TBusquedaDeNotas tipo, int parametro = 0);

struct TLineaPendiente
{
    int Id = 0; // tbl_app_kardex.Id
    double Cantidad = 0; // pending (or delivered, for the delivered list)
    QString Nombre;
};
// The note's lines with goods pending, in stored order.
QList<TLineaPendiente> LineasPendientes(int nota);
// The note's lines with something delivered: Cantidad − PendientesEntrega, the name cut to 255.
QList<TLineaPendiente> LineasEntregadas(int nota);

struct TEntregaHecha
{
    int Id = 0;
    int Nota = 0;
    QDateTime Fecha;
};
// Tipo 1 all, 2 the last `dias` days before now, 3 the deliveries of note `nota`; newest first.
enum class THistorialDeEntregas { Todas = 1, Periodo = 2, Nota = 3 };
QList<TEntregaHecha> Entregas(THistorialDeEntregas tipo, int parametro, const QDateTime& ahora);

} // namespace zant::customers
