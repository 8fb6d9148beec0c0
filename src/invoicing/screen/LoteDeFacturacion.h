#pragma once

// What batch invoicing reads: the customers with unbilled sale notes (Factura "0") in a period,
// with their number of notes and amount, and the notes of the listed customers, by customer. A
// period runs from its first day at 00:00:00 to its last at 23:59:59.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace zant::invoicing {

struct TResumenCliente
{
    int Cliente = 0;
    QString NomCliente;
    int TotalNotas = 0;
    double TotalAFacturar = 0;
};

struct TPeriodo
{
    QDate Desde;
    QDate Hasta;
};

// One customer's summary; none when he has no unbilled note in the period.
std::optional<TResumenCliente> ResumenDelCliente(const TPeriodo& periodo, int cliente);
// Every customer above 0 with unbilled notes in the period, by customer number.
QList<TResumenCliente> ResumenDeClientes(const TPeriodo& periodo);

struct TNotasDelCliente
{
    int Cliente = 0;
    QList<int> Notas;
};

// The unbilled notes of the period of those customers, grouped by customer in the order given.
QList<TNotasDelCliente> NotasDelLote(const TPeriodo& periodo, const QList<int>& clientes);

} // namespace zant::invoicing
