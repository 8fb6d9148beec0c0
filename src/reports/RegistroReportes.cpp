#include "reports/RegistroReportes.h"

#include "core/Principal.h"
#include "core/RegistroDeVentanas.h"
#include "reports/ConfReportes.h"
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
    // The preview and the e-mail dialog read the folders and the mail account from here.
    setProveedorConfReportes([] {
        TConfReportes conf;
        if (!FrmPrincipal)
            return conf;
        conf.RutaSistema = FrmPrincipal->RutaSistema;
        conf.RutaServerArchivos = FrmPrincipal->RutaServerArchivos;
        conf.Correo = {FrmPrincipal->ConfCuenta,   FrmPrincipal->ConfSMTPServer, FrmPrincipal->ConfSMPTUser,
                       FrmPrincipal->ConfSMTPPass, FrmPrincipal->ConfSMTPPuerto, FrmPrincipal->ConfUsarTLS};
        return conf;
    });
}

} // namespace zant::reports
