/*
 * Holds one program-wide pair of functions for top-ups and forwards the sale's calls to them.
 */
#include "sales/RecargasDeVenta.h"

#include "platform/db/DbError.h"

namespace zant::sales {

namespace {

TRecargasDeVenta& registradas()
{
    static TRecargasDeVenta recargas;
    return recargas;
}

} // namespace

void RegistrarRecargasDeVenta(TRecargasDeVenta recargas)
{
    registradas() = std::move(recargas);
}

TRecargaTransmitida TransmitirRecarga(int movimiento)
{
    // The empty answer counts as not approved.
    if (!registradas().Transmitir)
        return {};
    return registradas().Transmitir(movimiento);
}

void LigarRecargaDeVenta(const QSqlDatabase& cnn, int movimiento, int nota)
{
    // Throwing, rather than returning quietly, lets the caller abandon its transaction.
    if (!registradas().Ligar)
        throw db::DbError(QStringLiteral("Las recargas y pagos de servicios no están disponibles en este programa."));
    registradas().Ligar(cnn, movimiento, nota);
}

} // namespace zant::sales
