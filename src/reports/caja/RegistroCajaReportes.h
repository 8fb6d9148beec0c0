#pragma once

namespace zant::reports {

// The cash, credit, balance and purchase reports, each by the class its main-window action opens.
void RegistrarReportesDeCaja();

} // namespace zant::reports
