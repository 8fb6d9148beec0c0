// The golden files of the barcode labels: the 30 and 80 to a sheet labels and the shelf headers,
// filled and prepared as the labels screen does it, over three hammers and two bags of nails.

#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/report/Report.h"
#include "products/Etiquetas.h"
#include "support/Dorados.h"
#include "support/PlantillasDeLaTienda.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace {

class DoradosEtiquetas;
using CasoDeEtiquetas = CasoDorado<DoradosEtiquetas>;

class DoradosEtiquetas : public ProductosFixture, public ::testing::WithParamInterface<CasoDeEtiquetas>
{
public:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        if (IsSkipped())
            return;
        sesion.ConfIVA = 16;
        sesion.RutaSistema = carpeta.path() + QLatin1Char('/');
        CopiarPlantillas(sesion.RutaSistema);
        EscribirTiendaDeDorados(core::Conexion(core::CnnPrincipal));
    }

    // The labels with the barcode and price 1 with its IVA.
    TDocumentoImpreso Etiquetas(const char* plantilla)
    {
        products::TOpcionesDeEtiqueta opciones;
        opciones.Codigo = products::TCodigoAImprimir::Barras;
        products::LlenarEtiquetas(core::Conexion(core::CnnPrincipal), Estacion, {{1, 3}, {2, 2}}, opciones, 16);
        products::TDatosEtiquetas datos(QString::fromLatin1(core::CnnPrincipal), Estacion);
        report::Report reporte;
        products::PrepararEtiquetas(reporte, QString::fromLatin1(plantilla), datos);
        return DocumentoDe(reporte);
    }

private:
    const QString Estacion = QStringLiteral("CAJA-DORADA");
};

const CasoDeEtiquetas kDorados[] = {
    {"EtiquetasCB", [](DoradosEtiquetas& f) { return f.Etiquetas(products::PlantillaEtiquetas30); }},
    {"EtiquetasCB80", [](DoradosEtiquetas& f) { return f.Etiquetas(products::PlantillaEtiquetas80); }},
    {"EtiquetasCabezeras", [](DoradosEtiquetas& f) { return f.Etiquetas(products::PlantillaCabezeras); }},
};

TEST_P(DoradosEtiquetas, Plantilla)
{
    CompararConDorados(QString::fromLatin1(GetParam().plantilla), GetParam().imprimir(*this));
}

INSTANTIATE_TEST_SUITE_P(Plantillas, DoradosEtiquetas, ::testing::ValuesIn(kDorados), NombreDeCasoDorado());

} // namespace
} // namespace zant::test
