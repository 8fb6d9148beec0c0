#pragma once

// The running balances of the finance records, every bank account's and every liability's, and
// their histories (tbl_hist_bancos, tbl_hist_pasivos). The histories only grow: a snapshot after each change of a balance,
// one row per account or liability, so that a balance at any past moment can be read back.

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>

namespace zant::core {

enum class THistorialDeSaldos
{
    Bancos,  // tbl_app_cuentasbancos into tbl_hist_bancos
    Pasivos, // tbl_app_pasivos into tbl_hist_pasivos
};

// The account's (liability's) balance moved by `cantidad`, relative so that workstations writing
// at once add up; a balance never set starts from 0. Throws db::DbError.
void SumarASaldo(const QSqlDatabase& cnn, THistorialDeSaldos historial, int id, double cantidad);

// One snapshot row per account (liability) of its present balance, every row dated `momento`,
// whether or not that one changed. Throws db::DbError.
void TomarFotoDeSaldos(const QSqlDatabase& cnn, THistorialDeSaldos historial, const QDateTime& momento);

// The balance each account (liability) still on file had at `hasta`, by its Id: the snapshot with
// the highest Id among its rows dated not later (two workstations' clocks may disagree, the order
// of writing does not). One with no snapshot by then is left out. Throws db::DbError.
QHash<int, double> SaldosAl(const QSqlDatabase& cnn, THistorialDeSaldos historial, const QDateTime& hasta);

} // namespace zant::core
