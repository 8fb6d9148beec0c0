#pragma once

// The one way a bank account's money moves, for every writer (the sale's and the credit
// payment's deposits, the finance screens): the movement row with its signed amount, the amount
// read back from that row added to the account's balance, then a snapshot of every account.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace zant::products {

enum TTipoMovimientoBancario
{
    ZTRetiroBancario = 1,
    ZTDepositoBancario = 2,
};

struct TMovimientoBancario
{
    int Cuenta = 0; // tbl_app_cuentasbancos.Id
    TTipoMovimientoBancario Tipo = ZTDepositoBancario;
    double Cantidad = 0; // signed: negative for a withdrawal; stored to four decimals
    QString Concepto;
    QDateTime Fecha;
    int PagoCredito = 0; // the credit payment it deposits, so that deleting the payment takes it back
};

// Stores the movement, adds its stored amount to its account and snapshots every account's
// balance dated `momento`. The movement's Id. Throws db::DbError; runs inside the caller's
// document.
qint64 RegistrarMovimientoBancario(const QSqlDatabase& cnn, const TMovimientoBancario& movimiento,
                                   const QDateTime& momento);

// Rewrites the stored movement `id`: its stored amount leaves its stored account, the new values
// go into the row, the amount read back from it joins the (new) account and every account's
// balance is snapshotted once, dated `momento`. False when there is no such movement (nothing
// changes). Throws db::DbError; runs inside the caller's document.
bool CambiarMovimientoBancario(const QSqlDatabase& cnn, qint64 id, const TMovimientoBancario& movimiento,
                               const QDateTime& momento);

// Takes a stored movement back: its stored amount leaves its stored account, the row is deleted
// and every account's balance is snapshotted dated `momento`. Throws db::DbError.
void BorrarMovimientoBancario(const QSqlDatabase& cnn, qint64 id, const QDateTime& momento);

} // namespace zant::products
