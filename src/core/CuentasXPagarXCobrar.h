#pragma once

// The outstanding totals of what the shop owes its suppliers (TblCtrl_CuentasxPagar) and what
// its customers owe it (Tbl_App_Credito), recorded as one row of Tbl_Hist_CuentasXPagarXCobrar:
// at every closing of the main window and at every build of the balance sheet.

namespace zant::core {

// The row now, both sums read in the transaction that writes it. Throws EDocumentoNoGuardado
// with the engine's message; nothing is written then.
void GuardarSaldosXPagarXCobrar();

} // namespace zant::core
