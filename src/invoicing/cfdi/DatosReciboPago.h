#pragma once

// Reads what the receipt of a credit payment is made of: the payment (Tbl_App_SaldosCredito),
// the sale notes its lines settle (tbl_app_kardexcredito) with their invoices (Tbl_App_CFDIs,
// Tbl_App_SaldosCFDI) and the sums of their lines, the company and the customer.

#include "invoicing/cfdi/ReciboPagoCFDI40.h"

namespace zant::invoicing {

inline constexpr char MensajeSeleccionaPago[] = "Por favor selecciona un pago para facturar, gracias!";

// The payment's row; Id 0 when it does not exist.
TPagoDeCredito LeerPagoDeCredito(int pago);

// Throws text::Refusal when a settled note has no invoice ("No se puede facturar el pago, ...")
// or the payment does not exist; db::DbError.
TEntradaReciboPago EntradaReciboPago(int pago, int cliente);

} // namespace zant::invoicing
