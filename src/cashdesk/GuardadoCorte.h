#pragma once

// The cash cut's writes, each one document of the save frame (tried again whole while the
// database is busy); they show no dialog.
//   - the fund: the day's row holding only the initial fund (its amounts the -1 mark);
//   - the counted row: the amounts the cashier counted, on the day's row (a closed one opens again:
//     that is how a second shift of the same day is counted);
//   - the closing: the user's open rows of the eight tables marked as cut, all in one commit, and
//     only when they are still the rows the ticket counted;
//   - the running cash cleared, of the user or, for "Todos", of everyone.

#include "cashdesk/DatosDelCorte.h"
#include "cashdesk/ReglasCorte.h"

#include <QDateTime>

namespace zant::cashdesk {

class GuardadoCorte
{
public:
    // `usuario`: the cut's user (0 = "Todos"); `fecha`: the picker's date and time, which a new row
    // takes and whose calendar day chooses the row.
    GuardadoCorte(int usuario, QDateTime fecha);

    // Throws text::Refusal for a negative fund, core::EDocumentoNoGuardado.
    void GuardarFondo(double saldoInicial) const;
    // The counted row's Id. Throws text::Refusal for a negative amount, core::EDocumentoNoGuardado.
    int GuardarConteo(const TCantidadesCorte& cantidades, double tipoDeCambio) const;
    // False, with nothing written, when the user's open rows are no longer those of `contados`
    // (another till saved for the user since the ticket was made). Throws core::EDocumentoNoGuardado.
    bool Cerrar(const THuellaDelTurno& contados) const;
    void LimpiarEfectivoAcumulado() const;

private:
    int usuario_;
    QDateTime fecha_;
};

} // namespace zant::cashdesk
