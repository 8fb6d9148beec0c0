#include "sales/RegistroVentas.h"

#include "core/RegistroDeVentanas.h"
#include "sales/BuscaVendedores.h"
#include "sales/CatVendedores.h"

namespace zant::sales {

void RegistrarVentas()
{
    core::RegistrarPantalla(QStringLiteral("TFrmCatVendedores"), [] { return new TFrmCatVendedores; });
    core::RegistrarVentanaPrecreada(37, FrmBuscaVendedores);
}

} // namespace zant::sales
