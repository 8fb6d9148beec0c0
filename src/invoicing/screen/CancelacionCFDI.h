#pragma once

// "Cancelar Factura" and "Cancelar Pago" of the invoicing screen's lists. An invoice of the
// remote service (mode 3) is cancelled at the provider and nothing local changes; any other is
// cancelled by the user on the SAT's portal (mode 5 says where) and recorded here: its notes'
// headers are copied, with the date and the user, to Tbl_App_SaldosFacturasCanceladas and the
// notes freed for a new invoice. A receipt's payments are copied to
// tbl_app_saldosCreditofacturascanceladas and freed for a new receipt. Copy and reset are one
// transaction. The stored CFDIs and their files are never changed.

#include <QDateTime>
#include <QString>

namespace zant::invoicing {

// Each asks first; returns whether anything was recorded (the screen then reloads its lists).
bool CancelarFactura(const QString& folio);
bool CancelarReciboDePago(const QString& folio);

// The records themselves; each returns the rows copied. Throw core::EDocumentoNoGuardado.
int GuardarCancelacionDeFactura(const QString& folio, int usuario, const QDateTime& fecha);
int GuardarCancelacionDeRecibo(const QString& folio, int usuario, const QDateTime& fecha);

// "La factura debe de cancelarse directamente en el portal del SAT ..." with the portal's address.
QString MensajePortalSAT();

} // namespace zant::invoicing
