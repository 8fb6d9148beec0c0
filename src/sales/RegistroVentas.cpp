#include "sales/RegistroVentas.h"

#include "core/RegistroDeVentanas.h"
#include "sales/CapturaDatosExtras.h"
#include "sales/ConfDatosExtras.h"

namespace zant::sales {

void RegistrarVentas()
{
    core::RegistrarVentanaPrecreada(53, FrmConfDatosExtras);
    core::RegistrarDialogo("TFrmConfDatosExtras", [] { return static_cast<QDialog*>(FrmConfDatosExtras); });
    core::RegistrarVentanaPrecreada(54, FrmCapturaDatosExtras);
}

} // namespace zant::sales
