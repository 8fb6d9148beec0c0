#pragma once

// The one way a liability's balance moves: a movement typed as a positive amount raises the debt
// ("Aumento") or pays it ("Pago"); the balance moves first, the row stores the amount signed
// against its effect (negative for "Aumento"), and every liability's balance is snapshotted.

#include <QDateTime>
#include <QSqlDatabase>

namespace zant::products {

enum class TTipoMovimientoPasivo
{
    Aumento, // the debt grows
    Pago,
};

struct TMovimientoPasivo
{
    int Pasivo = 0; // tbl_app_pasivos.Id
    TTipoMovimientoPasivo Tipo = TTipoMovimientoPasivo::Pago;
    double Cantidad = 0; // as typed, positive; stored to four decimals
    QDateTime Fecha;
};

// A new movement (`id` 0) or a change of the stored movement `id`, which is first undone on its
// stored liability. The movement's Id. Throws db::DbError; runs inside the caller's document.
qint64 GuardarMovimientoPasivo(const QSqlDatabase& cnn, qint64 id, const TMovimientoPasivo& movimiento,
                               const QDateTime& momento);

// Undoes the stored movement on its liability and deletes it. Throws db::DbError.
void BorrarMovimientoPasivo(const QSqlDatabase& cnn, qint64 id, const QDateTime& momento);

} // namespace zant::products
