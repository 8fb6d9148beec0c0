#include "sales/RegistroVentas.h"

#include "core/RegistroDeVentanas.h"
#include "sales/Calculadora.h"
#include "sales/CambiaUsuario.h"
#include "sales/Fotografia.h"

namespace zant::sales {

void RegistrarVentas()
{
    // Windows of the start-up table, at their places.
    core::RegistrarVentanaPrecreada(15, FrmCalculadora);
    core::RegistrarVentanaPrecreada(43, FrmCambiaUsuario);
    // "Cambiar Usuario" shows it modally.
    core::RegistrarDialogo(QStringLiteral("TFrmCambiaUsuario"), [] { return static_cast<QDialog*>(FrmCambiaUsuario); });
    // Shown by the payment panel; registered so that it can be reached by its class like the rest.
    core::RegistrarDialogo(QStringLiteral("TFrmCalculadora"), [] { return static_cast<QDialog*>(FrmCalculadora); });
    // Opened by "Ver Imagen" and by the product catalogue.
    core::RegistrarPantalla(QStringLiteral("TFrmFotografia"), [] { return new TFrmFotografia; });
}

} // namespace zant::sales
