#pragma once

// The data reset: after a backup copy of the main database, the groups of operating data whose
// boxes are not ticked are emptied, all of them in one transaction: the database ends fully reset
// or as it was, and the copy is complete before anything is deleted.

#include <QDateTime>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <span>

namespace zant::settings {

// A box of the dialog: its key (the check box is "Chk" + Clave), caption and group.
struct TCajaDeReinicio
{
    const char* Clave;
    const char* Titulo;
    const char* Grupo;
};

// The 39 boxes in the dialog's order, group by group.
std::span<const TCajaDeReinicio> CajasDeReinicio();

// The boxes that lead others: ticking the leader enables and ticks its followers, unticking it
// unticks and disables them.
struct TCajaLider
{
    const char* Lider;
    std::span<const char* const> Seguidoras;
};
std::span<const TCajaLider> CajasLideres();

inline constexpr int GruposDeReinicio = 38;
inline constexpr char MensajeReinicioTerminado[] = "Proceso Terminado!!!";

// Copies the database `cnn` has open (on the server, its schemas) to `carpeta` +
// customers::NombreRespaldo(momento), then empties every group whose box is not in `conservar`,
// in the system's order, in one transaction; `avance(hechos)` after each group (of
// GruposDeReinicio). Returns the backup's path. Throws text::Refusal with MensajeRespaldoFallido
// when the copy cannot be made (nothing is deleted), core::EDocumentoNoGuardado when the reset
// fails (nothing is deleted either).
QString ReiniciarDatos(const QSqlDatabase& cnn, const QString& carpeta, const QDateTime& momento, const QSet<QString>& conservar,
                       const std::function<void(int)>& avance = {});

} // namespace zant::settings
