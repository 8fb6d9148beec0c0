#pragma once

// A finance list or voucher printed from its template in the folder "Reportes": prepared with its
// datasets and shown in the shared preview, or opened in the designer.

#include "backoffice/finance/FiltrosFinanzas.h"

#include <QList>
#include <QString>
#include <utility>

class QWidget;

namespace zant::backoffice {

// The datasets by the names the template reads, each a statement on the main connection.
using TDatosDelReporte = QList<std::pair<QString, TConsulta>>;

// Throws report::ReportError when the template is missing.
void MostrarReporteFinanzas(const QString& plantilla, const TDatosDelReporte& datos);
void DisenarReporteFinanzas(const QString& plantilla, const TDatosDelReporte& datos, QWidget* padre);

} // namespace zant::backoffice
