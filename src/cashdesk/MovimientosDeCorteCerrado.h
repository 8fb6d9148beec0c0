#pragma once

// Cash that leaves or comes back to the drawer for a row whose cut was closed already: a whole
// cancellation or a return of a closed note and a cancelled closed layaway payment hand money
// back; a cancelled closed withdrawal puts it back. No closed cut is touched: the movement joins
// the open shift of the user who handles the money, whose next cut counts it once and closes it.
// A row still open needs none: leaving its shift's sums already takes its cash out.

#include <QSqlDatabase>

namespace zant::cashdesk {

// The kinds as the cut's ticket lists them, before the document's number.
inline constexpr char MovimientoNotaCancelada[] = "Nota cancelada";
inline constexpr char MovimientoDevolucion[] = "Devolución nota";
inline constexpr char MovimientoPagoApartado[] = "Pago cancelado";
inline constexpr char MovimientoRetiro[] = "Retiro cancelado";

// Inside the refund's own transaction. `efectivo` is what the drawer gains (negative when money
// is handed back). Nothing is written for an open row (`cerrado` false) or a zero amount.
void RegistrarMovimientoDeCorteCerrado(const QSqlDatabase& cnn, bool cerrado, int usuario, const char* tipo,
                                       int documento, double efectivo);

} // namespace zant::cashdesk
