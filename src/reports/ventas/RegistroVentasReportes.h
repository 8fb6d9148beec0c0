#pragma once

namespace zant::reports {

// The sales reports and charts, each by the class its main-window action opens.
void RegistrarReportesDeVentas();

} // namespace zant::reports
