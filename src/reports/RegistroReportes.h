#pragma once

namespace zant::reports {

// Everything of the reports that the main program reaches through the core registry.
void RegistrarReportes();

} // namespace zant::reports
