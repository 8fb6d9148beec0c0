// The golden files of the purchase order's printout: an order of the golden shop's two products
// to "Abarrotes del Norte" with its terms and extra costs, asked on the golden day.

#include "OrdenesFixture.h"

#include "backoffice/purchaseorders/ComprobanteOrdenDeCompra.h"
#include "backoffice/purchaseorders/GuardadoOrdenDeCompra.h"
#include "core/Conexiones.h"
#include "support/Dorados.h"
#include "support/PlantillasDeLaTienda.h"

#include <gtest/gtest.h>

#include <optional>

namespace zant::test {
namespace dorados_ordenes_test {

// Stores one order through the capture, prints it by its number and compares the resulting
// document with the golden file of the same name as its template. Each case pairs that name with a
// function that receives the fixture and returns what was printed. The class is declared ahead
// because the case type names it and the class then inherits from a template over that case type.
class DoradosOrdenes;
using CasoDeOrdenes = CasoDorado<DoradosOrdenes>;

class DoradosOrdenes : public OrdenesFixture, public ::testing::WithParamInterface<CasoDeOrdenes>
{
public:
    void SetUp() override
    {
        OrdenesFixture::SetUp();
        // A skip in the base SetUp ends that function alone, so it has to be checked again here.
        if (IsSkipped())
            return;
        CopiarPlantillas(sesion.RutaSistema);
        EscribirTiendaDeDorados(core::Conexion(core::CnnPrincipal));
        // The supplier's address and contact are fixed here so that the printed text cannot vary
        // with the fixture's defaults.
        EnPrincipal(QStringLiteral("UPDATE tbl_app_proveedores SET Direccion = 'Av. Juárez 120', Ciudad = 'Monterrey', "
                                   "Estado = 'Nuevo León', Telefono = '81 8340 1122', Correo = 'ventas@abarrotes.mx', "
                                   "Contacto_Nombre = 'Luis Garza' WHERE Id = 7"));
        captura.emplace();
    }
    void TearDown() override
    {
        // Also runs after a skipped SetUp, when the optional is empty and reset does nothing.
        captura.reset();
        OrdenesFixture::TearDown();
    }

    // Ten hammers at 116 and 25 kg of nails at 2.32, 50 of extra costs.
    TDocumentoImpreso Orden()
    {
        backoffice::TCapturaOrdenDeCompra capturaDeOrden(QStringLiteral("CAJA1"));
        // The overload taking an id comes from the base; without the using declaration below, the
        // function without arguments would hide it.
        capturaDeOrden.Agregar(Orden(1), 10, 116, false);
        capturaDeOrden.Agregar(Orden(2), 25, 2.32, false);
        backoffice::TEncabezadoOrden e;
        e.Proveedor = Proveedor;
        e.NombreProveedor = QStringLiteral("Abarrotes del Norte");
        // Both dates come from the golden day and not from the clock, so the printout is the same
        // on any day. The lines come to 1160 + 58 = 1218 before the extra costs.
        e.FechaPedido = FechaDeDorados().date();
        e.FechaEntrega = FechaDeDorados().date().addDays(7);
        e.TerminosEntrega = QStringLiteral("Entrega en andén de 8 a 14 h");
        e.TerminosPago = QStringLiteral("Crédito a 15 días");
        e.LugarEntrega = QStringLiteral("Bodega Centro");
        e.CostosExtras = 50;
        const int numero = backoffice::GuardadoOrdenDeCompra::Guardar(e, capturaDeOrden.Estacion());
        backoffice::TComprobanteOrdenDeCompra::Mostrar(numero);
        return captura->Unico();
    }

private:
    using OrdenesFixture::Orden;
    std::optional<CapturaDePrevisualizacion> captura;
};

const CasoDeOrdenes kDorados[] = {
    {"OrdenDeCompraMexico", [](DoradosOrdenes& f) { return f.Orden(); }},
};

// Runs once for each entry of kDorados; a new printout needs an entry there and its golden file.
TEST_P(DoradosOrdenes, Plantilla)
{
    CompararConDorados(QString::fromLatin1(GetParam().plantilla), GetParam().imprimir(*this));
}

INSTANTIATE_TEST_SUITE_P(Plantillas, DoradosOrdenes, ::testing::ValuesIn(kDorados), NombreDeCasoDorado());

} // namespace dorados_ordenes_test
} // namespace zant::test
