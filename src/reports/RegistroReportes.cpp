#include "reports/RegistroReportes.h"

#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "customers/EntregaDeClientes.h"
#include "products/EntregasBuscador.h"
#include "products/LlamadoresDelBuscador.h"
#include "reports/EnviarCorreo.h"
#include "reports/RepEtiquetasCB.h"
#include "reports/ReportePers.h"
#include "reports/caja/RegistroCajaReportes.h"
#include "reports/inventario/RegistroInventarioReportes.h"
#include "reports/ventas/RegistroVentasReportes.h"

namespace zant::reports {

void RegistrarReportes()
{
    core::RegistrarPrevisualizacion(&mostrarEnPrevisualizacion);
    RegistrarReportesDeVentas();
    RegistrarReportesDeCaja();
    RegistrarReportesDeInventario();
    core::RegistrarPantalla(QStringLiteral("TFrmRepEtiquetasCB"), [] { return new TFrmRepEtiquetasCB; });
    // The labels screen's "Buscar": the chosen product's Id goes to the code box of the one
    // opened last.
    products::RegistrarEntregaDelBuscador(
        products::LlamadorReportes,
        {false, [](QWidget*, const products::TEleccionDelBuscador& eleccion) {
             if (FrmRepEtiquetasCB)
                 FrmRepEtiquetasCB->ProductoBuscado(eleccion.Id());
             return products::TTrasLaEntrega::Cerrar;
         }},
        1);
    core::RegistrarVentanaPrecreada(core::LugarPrevisualizacion, &setFrmPrevisualizacion);
    core::RegistrarVentanaPrecreada(core::LugarEnviarCorreo, &setFrmEnviarCorreo);
    // The dialog's "Clientes": the chosen customer's addresses go to the box left last.
    customers::RegistrarEntregaDeCliente<TFrmEnviarCorreo>(
        customers::VentanaEnviarCorreo, [](TFrmEnviarCorreo& correo, int, const customers::TClienteElegido& cliente) {
            correo.AgregarCliente(cliente.Correo, cliente.Correo2);
            return true;
        });
}

} // namespace zant::reports
