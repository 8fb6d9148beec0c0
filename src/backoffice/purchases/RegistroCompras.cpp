#include "backoffice/purchases/RegistroCompras.h"

#include "backoffice/purchases/Barra.h"
#include "backoffice/purchases/CargarXMLCompras.h"
#include "backoffice/purchases/Compras.h"
#include "backoffice/purchases/LotesyCaducidades.h"
#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "products/EntregasBuscador.h"
#include "products/LlamadoresDelBuscador.h"

namespace zant::backoffice {

void RegistrarCompras()
{
    core::RegistrarPantalla(QStringLiteral("TFrmCompras"), [] { return new TFrmCompras; });
    core::RegistrarVentanaPrecreada(core::LugarBarra, FrmBarra);
    core::RegistrarVentanaPrecreada(core::LugarLotesyCaducidades, FrmLotesyCaducidades);
    core::RegistrarVentanaPrecreada(core::LugarCargarXMLCompras, FrmCargarXMLCompras);
    core::RegistrarDialogo(QStringLiteral("TFrmBarra"), [] { return static_cast<QDialog*>(FrmBarra); });
    core::RegistrarDialogo(QStringLiteral("TFrmLotesyCaducidades"),
                           [] { return static_cast<QDialog*>(FrmLotesyCaducidades); });
    core::RegistrarDialogo(QStringLiteral("TFrmCargarXMLCompras"),
                           [] { return static_cast<QDialog*>(FrmCargarXMLCompras); });
    // The finder puts the chosen product into the purchase's code box.
    products::RegistrarEntregaDelBuscador(
        products::LlamadorCompras, {true, [](QWidget* abridor, const products::TEleccionDelBuscador& eleccion) {
                                        if (auto* compras = qobject_cast<TFrmCompras*>(abridor))
                                            compras->PonerCodigo(eleccion.Id());
                                        return products::TTrasLaEntrega::Cerrar;
                                    }});
}

} // namespace zant::backoffice
