#pragma once

// The workstation's journal of approved card charges. A charge is recorded in the workstation's
// own database (core::CnnEstacion, a file that needs no server) the moment it is approved, under
// the save key of the sale that will carry it; it leaves the journal when that sale is stored,
// or when it is passed on to the shared pending charges (Tbl_App_CobrosTarjetaPendientes). So a
// database lost after the approval, or the program killed before the save, loses no charge: the
// next start of the sales screen passes on what was left and tells the cashier.

#include <QString>

namespace zant::sales {

struct TCobroAnotado
{
    QString Medio;      // "Terminal" or "Pasarela"
    QString Referencia; // the terminal's trn_id or the gateway's reference
    double Importe = 0;
};

// Records an approved charge under the sale's save key. Throws db::DbError.
void AnotarCobroAprobado(const TCobroAnotado& cobro, const QString& claveDeGuardado);

// The charges recorded under the key leave the journal: the sale was stored, or they were
// passed on as pending charges. Throws db::DbError.
void SaldarCobrosAnotados(const QString& claveDeGuardado);

// The sale under the key is on a payment panel (or no longer is): its charges are not passed
// on meanwhile.
void ClaveEnPantalla(const QString& claveDeGuardado, bool enPantalla);

// The charges left in the journal by sales no longer on a panel (an earlier run killed, a screen
// closed while the server was gone): those whose sale is stored leave it, the others are passed
// on as pending charges (once, whatever a kill meanwhile) and leave it. The notice for the cashier, empty when none was passed on. Nothing changes while the
// shared database does not answer (they are passed on at a later start), and without the
// workstation's database.
QString ConciliarCobrosAnotados();

} // namespace zant::sales
