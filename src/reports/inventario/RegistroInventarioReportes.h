#pragma once

namespace zant::reports {

// The catalogue, stock, transfer, waste and after-sale reports.
void RegistrarReportesDeInventario();

} // namespace zant::reports
