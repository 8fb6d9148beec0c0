#pragma once

// The invoice templates that the invoicing settings let users redesign: the invoice (CFDi.fr3,
// or CFDI33.fr3 for CFDI 4.0) and the payment receipt (CFDI33Pagos.fr3), each opened in the
// designer with the datasets an invoice is printed with, here without rows.

#include <QString>

class QWidget;

namespace zant::invoicing {

QString PlantillaDeFactura(bool cfdi40);
inline const QString PlantillaDePagos = QStringLiteral("CFDI33Pagos.fr3");

// What the designer saves goes into the template of Reportes itself.
void DisenarFormatoDeFactura(const QString& plantilla, QWidget* parent);

} // namespace zant::invoicing
