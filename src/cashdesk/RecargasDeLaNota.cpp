/*
 * Keeps one process-wide set of callbacks and forwards both top-up calls to it; a movement of 0 or
 * less, or an empty callback, gives false or does nothing.
 */
#include "cashdesk/RecargasDeLaNota.h"

namespace zant::cashdesk {

namespace {

TRecargasDeNotas& registradas()
{
    static TRecargasDeNotas recargas;
    return recargas;
}

} // namespace

void RegistrarRecargasDeNotas(TRecargasDeNotas recargas)
{
    registradas() = std::move(recargas);
}

bool RecargaAplicada(const QSqlDatabase& cnn, int movimiento)
{
    return movimiento > 0 && registradas().Aplicada && registradas().Aplicada(cnn, movimiento);
}

void DesligarRecarga(const QSqlDatabase& cnn, int movimiento)
{
    if (movimiento > 0 && registradas().Desligar)
        registradas().Desligar(cnn, movimiento);
}

} // namespace zant::cashdesk
