#include "reports/RegistroReportes.h"

#include "core/RegistroDeVentanas.h"
#include "reports/EnviarCorreo.h"
#include "reports/ReportePers.h"

namespace zant::reports {

void RegistrarReportes()
{
    core::RegistrarVentanaPrecreada({18, QStringLiteral("TFrmPrevisualizacion"),
                                     [](QWidget*) {
                                         auto* ventana = new TFrmPrevisualizacion;
                                         setFrmPrevisualizacion(ventana);
                                         return ventana;
                                     },
                                     [] { setFrmPrevisualizacion(nullptr); }, false});
    core::RegistrarVentanaPrecreada({19, QStringLiteral("TFrmEnviarCorreo"),
                                     [](QWidget*) {
                                         auto* ventana = new TFrmEnviarCorreo;
                                         setFrmEnviarCorreo(ventana);
                                         return ventana;
                                     },
                                     [] { setFrmEnviarCorreo(nullptr); }, false});
}

} // namespace zant::reports
