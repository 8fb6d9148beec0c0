// The golden files of the purchase voucher: a purchase on credit of the golden shop's two
// products into a warehouse, dated on the golden day, as its save shows it.

#include "ComprasFixture.h"

#include "backoffice/purchases/ComprobanteCompra.h"
#include "backoffice/purchases/GuardadoCompra.h"
#include "core/Conexiones.h"
#include "support/Dorados.h"
#include "support/PlantillasDeLaTienda.h"

#include <gtest/gtest.h>

#include <optional>

namespace zant::test {
namespace {

using backoffice::TCompraEnCurso;

class DoradosCompras;
using CasoDeCompras = CasoDorado<DoradosCompras>;

class DoradosCompras : public ComprasFixture, public ::testing::WithParamInterface<CasoDeCompras>
{
public:
    void SetUp() override
    {
        ComprasFixture::SetUp();
        if (IsSkipped())
            return;
        CopiarPlantillas(sesion.RutaSistema);
        EscribirTiendaDeDorados(core::Conexion(core::CnnPrincipal));
        captura.emplace();
    }
    void TearDown() override
    {
        captura.reset();
        ComprasFixture::TearDown();
    }

    // Ten hammers at 80 and 25 kg of nails at 1.60, freight 50, on credit into "Bodega".
    TDocumentoImpreso Comprobante()
    {
        TCompraEnCurso compra(16, false, false);
        compra.PonerFlete(50);
        compra.Agregar(Leer(1), 10, 80, false);
        compra.Agregar(Leer(2), 25, 1.6, false);
        backoffice::TEncabezadoCompra e;
        e.Proveedor = Proveedor;
        e.Documento = QStringLiteral("30781");
        e.Serie = QStringLiteral("FA");
        e.Credito = true;
        e.Fecha = FechaDeDorados();
        e.Almacen = Almacen;
        const int numero = backoffice::GuardadoCompra(1).Guardar(compra.Compra(e, true));
        backoffice::TComprobanteCompra::Mostrar(numero);
        return captura->Unico();
    }

private:
    std::optional<CapturaDePrevisualizacion> captura;
};

const CasoDeCompras kDorados[] = {
    {"ComprobanteCompra", [](DoradosCompras& f) { return f.Comprobante(); }},
};

TEST_P(DoradosCompras, Plantilla)
{
    CompararConDorados(QString::fromLatin1(GetParam().plantilla), GetParam().imprimir(*this));
}

INSTANTIATE_TEST_SUITE_P(Plantillas, DoradosCompras, ::testing::ValuesIn(kDorados), NombreDeCasoDorado());

} // namespace
} // namespace zant::test
