#include "reports/RegistroReportes.h"

#include "core/RegistroDeVentanas.h"
#include "reports/EnviarCorreo.h"
#include "reports/ReportePers.h"

namespace zant::reports {

void RegistrarReportes()
{
    core::RegistrarPrevisualizacion(&mostrarEnPrevisualizacion);
    core::RegistrarVentanaPrecreada(18, &setFrmPrevisualizacion);
    core::RegistrarVentanaPrecreada(19, &setFrmEnviarCorreo);
}

} // namespace zant::reports
