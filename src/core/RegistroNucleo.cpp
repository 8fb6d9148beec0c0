/*
 * Connects the core's dialogs and windows with the registries that look them up. Dialogs go in
 * under a text name with a function that returns the pointer; windows go in under a place
 * constant, the child ones through a separate call. The multi-company, search and diagnostics
 * areas then add their own entries.
 */
#include "core/RegistroNucleo.h"

#include "core/AcercaDe.h"
#include "core/Ayuda.h"
#include "core/ConfAvisos.h"
#include "core/EsperaSubiendoDatos.h"
#include "core/Estilo.h"
#include "core/Login.h"
#include "core/ManualesMultimedia.h"
#include "core/Menu.h"
#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "core/busqueda/RegistroBusqueda.h"
#include "core/diagnostico/RegistroDiagnostico.h"
#include "core/multiempresa/RegistroMultiempresa.h"

namespace zant::core {

void RegistrarNucleo()
{
    // The lambda reads the global when it runs, so it returns the pointer held at that moment, not
    // the one held at registration.
    RegistrarDialogo(QStringLiteral("TFrmEstilo"), [] { return static_cast<QDialog*>(FrmEstilo); });
    RegistrarDialogo(QStringLiteral("TFrmAcercaDe"), [] { return static_cast<QDialog*>(FrmAcercaDe); });
    RegistrarDialogo(QStringLiteral("TFrmConfAvisos"), [] { return static_cast<QDialog*>(FrmConfAvisos); });

    RegistrarVentanaPrecreada(LugarLogin, FrmLogin);
    RegistrarVentanaHijaPrecreada(LugarMenu, FrmMenu);
    RegistrarVentanaPrecreada(LugarEstilo, FrmEstilo);
    RegistrarVentanaPrecreada(LugarAcercaDe, FrmAcercaDe);
    RegistrarVentanaPrecreada(LugarManualesMultimedia, FrmManualesMultimedia);
    RegistrarVentanaHijaPrecreada(LugarAyuda, FrmAyuda);
    RegistrarVentanaPrecreada(LugarEsperaSubiendoDatos, FrmEsperaSubiendoDatos);
    RegistrarVentanaPrecreada(LugarConfAvisos, FrmConfAvisos);

    RegistrarMultiempresa();
    RegistrarBusquedaGlobal();
    RegistrarDiagnostico();
}

} // namespace zant::core
