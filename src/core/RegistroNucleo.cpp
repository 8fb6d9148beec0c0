#include "core/RegistroNucleo.h"

#include "core/AcercaDe.h"
#include "core/Ayuda.h"
#include "core/ConfAvisos.h"
#include "core/EsperaSubiendoDatos.h"
#include "core/Estilo.h"
#include "core/Login.h"
#include "core/ManualesMultimedia.h"
#include "core/Menu.h"
#include "core/RegistroDeVentanas.h"

namespace zant::core {

void RegistrarNucleo()
{
    RegistrarDialogo(QStringLiteral("TFrmEstilo"), [] { return static_cast<QDialog*>(FrmEstilo); });
    RegistrarDialogo(QStringLiteral("TFrmAcercaDe"), [] { return static_cast<QDialog*>(FrmAcercaDe); });
    RegistrarDialogo(QStringLiteral("TFrmConfAvisos"), [] { return static_cast<QDialog*>(FrmConfAvisos); });

    RegistrarVentanaPrecreada(1, FrmLogin);
    RegistrarVentanaHijaPrecreada(2, FrmMenu);
    RegistrarVentanaPrecreada(5, FrmEstilo);
    RegistrarVentanaPrecreada(12, FrmAcercaDe);
    RegistrarVentanaPrecreada(28, FrmManualesMultimedia);
    RegistrarVentanaHijaPrecreada(29, FrmAyuda);
    RegistrarVentanaPrecreada(38, FrmEsperaSubiendoDatos);
    RegistrarVentanaPrecreada(72, FrmConfAvisos);
}

} // namespace zant::core
