#pragma once

// What the cash desk asks of the phone top-ups of a note's lines (a line's Movimiento). The
// top-ups folder attaches its answers here; until it does no top-up counts as applied and none
// is unlinked.

#include <QSqlDatabase>

#include <functional>

namespace zant::cashdesk {

struct TRecargasDeNotas
{
    // Whether the top-up movement was applied (its answer's ResponseCode is "000").
    std::function<bool(const QSqlDatabase& cnn, int movimiento)> Aplicada;
    // Inside the cancellation's or return's transaction: the movement no longer belongs to a note
    // (its Nota becomes 0).
    std::function<void(const QSqlDatabase& cnn, int movimiento)> Desligar;
};

// Replaces what was registered; empty functions remove it.
void RegistrarRecargasDeNotas(TRecargasDeNotas recargas);

bool RecargaAplicada(const QSqlDatabase& cnn, int movimiento);
void DesligarRecarga(const QSqlDatabase& cnn, int movimiento);

} // namespace zant::cashdesk
