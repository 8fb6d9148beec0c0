// The golden files of the inventory vouchers, dated on the golden day: a physical count of three
// products in "Bodega" with a shortage, a surplus and a line that matches; a transfer of the
// golden shop's two products from the principal warehouse to "Bodega".

#include "ProduccionFixture.h"

#include "backoffice/inventory/ComprobanteInvFisico.h"
#include "backoffice/inventory/ComprobanteTraspasoAlmacenes.h"
#include "backoffice/inventory/GuardadoInventarioFisico.h"
#include "backoffice/inventory/GuardadoTraspasoAlmacenes.h"
#include "core/Conexiones.h"
#include "platform/db/DbValues.h"
#include "support/Dorados.h"
#include "support/PlantillasDeLaTienda.h"

#include <gtest/gtest.h>

#include <optional>

namespace zant::test {
namespace dorados_inventario_test {

// Two vouchers are produced from documents stored through the real save functions, and each
// captured preview is compared with its golden file. A case in the table pairs a template name
// with the fixture method that makes its document, and the one parametrized test runs each case.
// Both methods keep the same order: store the document, move its dates to the golden day, show the
// voucher, take the single preview captured.
class DoradosInventario;
using CasoDeInventario = CasoDorado<DoradosInventario>;

// The case type takes this fixture as its argument while the fixture inherits from an interface
// over that same case type, so the class has to be declared before the alias can name it.
class DoradosInventario : public ProduccionFixture, public ::testing::WithParamInterface<CasoDeInventario>
{
public:
    void SetUp() override
    {
        ProduccionFixture::SetUp();
        CopiarPlantillas(sesion.RutaSistema);
        captura.emplace();
    }
    void TearDown() override
    {
        // The capture ends before the base fixture is torn down, the reverse of the order in
        // SetUp.
        captura.reset();
        ProduccionFixture::TearDown();
    }

    TDocumentoImpreso InventarioFisico()
    {
        backoffice::TInventarioFisico conteo;
        conteo.Almacen = 2;
        conteo.NombreAlmacen = QStringLiteral("Bodega");
        // Each line gives the counted quantity, the stock and the cost. 7 against 10 at 80 is
        // -240, 26.5 against 25 at 1.6 is 2.40, and 5 against 5 is nothing, so the voucher covers
        // both signs, a fraction and a zero.
        conteo.Lineas = {{21, "7501055300013", "MART-16", "Martillo de uña 16 oz", 7, 10, 80, "Merma"},
                         {22, "7501055300020", "", "Clavo 2 1/2\" (kg)", 26.5, 25, 1.6, "Sobrante"},
                         {23, "7501055300037", "DES-PH2", "Desarmador de cruz PH2", 5, 5, 35.5, ""}};
        const int numero = backoffice::GuardarInventarioFisico(conteo, 1);
        // Storing stamps a date of its own. Document and lines are both moved to the golden day,
        // or the printed text could change from one run to the next. The updates need no WHERE
        // because this count is the only one stored here.
        const QVariant dia = db::dbDateTime(FechaDeDorados());
        EnPrincipal("UPDATE Tbl_App_SaldosInventarioFisico SET Fecha = :f", {{"f", dia}});
        EnPrincipal("UPDATE tbl_app_kardexinventariofisico SET Fecha = :f", {{"f", dia}});
        backoffice::TComprobanteInvFisico::Mostrar(numero);
        return captura->Unico();
    }

    TDocumentoImpreso TraspasoAlmacenes()
    {
        // Products are emptied first, so ids 1 and 2 in the transfer below are the ones the golden
        // shop writes.
        EnPrincipal("DELETE FROM tbl_app_productos");
        EscribirTiendaDeDorados(core::Conexion(core::CnnPrincipal));
        EnPrincipal("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (2, 'Bodega')");
        // The empty first side stands for the principal warehouse. Only the number is kept from
        // the result, so a refused line would show up as a difference in the voucher.
        const int numero =
            backoffice::GuardarTraspasoAlmacenes({{}, {2, QStringLiteral("Bodega")},
                                                  {{1, QString::fromUtf8("Martillo de uña 16 oz"), 4},
                                                   {2, QStringLiteral("Clavo para madera 2 in"), 25.5}}},
                                                 1)
                .Numero;
        const QVariant dia = db::dbDateTime(FechaDeDorados());
        EnPrincipal("UPDATE Tbl_App_SaldosTraspasosAlmacenes SET Fecha = :f", {{"f", dia}});
        EnPrincipal("UPDATE tbl_app_kardextraspasosalmacenes SET Fecha = :f", {{"f", dia}});
        backoffice::TComprobanteTraspasoAlmacenes::Mostrar(numero);
        return captura->Unico();
    }

private:
    std::optional<CapturaDePrevisualizacion> captura;
};

const CasoDeInventario kDorados[] = {
    {"ComInvFisico", [](DoradosInventario& f) { return f.InventarioFisico(); }},
    {"TraspasoAlmacenes", [](DoradosInventario& f) { return f.TraspasoAlmacenes(); }},
};

TEST_P(DoradosInventario, Plantilla)
{
    // The fixture passes itself to the function of the case, which calls the matching method on
    // it.
    CompararConDorados(QString::fromLatin1(GetParam().plantilla), GetParam().imprimir(*this));
}

INSTANTIATE_TEST_SUITE_P(Plantillas, DoradosInventario, ::testing::ValuesIn(kDorados), NombreDeCasoDorado());

} // namespace dorados_inventario_test
} // namespace zant::test
