// The golden files of the cash desk's documents: the cancellation, a return, the withdrawal, the
// exchange and its voucher, and the cash cut, each printed by its own code after its own save,
// over one small shop dated on a fixed day, through the preview.

#include "CajaFixture.h"

#include "cashdesk/CambioDeMercancia.h"
#include "cashdesk/DatosDelCorte.h"
#include "cashdesk/DocumentosCaja.h"
#include "cashdesk/GuardadoCambio.h"
#include "cashdesk/GuardadoCancelacion.h"
#include "cashdesk/GuardadoCorte.h"
#include "cashdesk/GuardadoDevolucion.h"
#include "cashdesk/GuardadoRetiro.h"
#include "cashdesk/ImpresionCorte.h"
#include "core/Conexiones.h"
#include "support/Dorados.h"

#include <gtest/gtest.h>

#include <optional>

namespace zant::test {
namespace {

using namespace zant::cashdesk;

class DoradosCaja;
using CasoDeCaja = CasoDorado<DoradosCaja>;

class DoradosCaja : public CajaFixture, public ::testing::WithParamInterface<CasoDeCaja>
{
public:
    void SetUp() override
    {
        CajaFixture::SetUp();
        EscribirTiendaDeDorados(core::Conexion(core::CnnPrincipal));
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_categoriasfinanzas (Id, Categoria) VALUES (4, 'Pago a proveedor')"));
        // After the fixture's own preview, which this one replaces while the test runs.
        captura.emplace();
    }
    void TearDown() override
    {
        captura.reset();
        CajaFixture::TearDown();
    }

    // Note 5: two hammers and a kilo and a half of nails, paid in cash on the golden day.
    void Venta()
    {
        Nota(5, {{1, 2, 116}, {2, 1.5, 2.32}}, {{QStringLiteral("Fecha"), FechaDeDorados()}});
        EnPrincipal(QStringLiteral("UPDATE tbl_app_kardex SET Fecha = :f, Nombre = (SELECT P.Nombre FROM "
                                   "tbl_app_productos P WHERE P.Id = tbl_app_kardex.Codigo)"),
                    {{QStringLiteral("f"), FechaDeDorados()}});
    }

    TDocumentoImpreso Cancelacion(int tipoDeImpresora)
    {
        sesion.ConfImpVenta = tipoDeImpresora;
        Venta();
        GuardadoCancelacion(1).Cancelar(5, QStringLiteral("El cliente cambió de opinión"));
        Fechar({"tbl_app_saldoscanceladas", "Tbl_App_KardexCanceladas"});
        EnPrincipal(QStringLiteral("UPDATE tbl_app_saldoscanceladas SET FechaCancelacion = :f"),
                    {{QStringLiteral("f"), FechaDeDorados().addSecs(3600)}});
        ImprimirCancelacion(5, QString());
        return captura->Unico();
    }

    // Half a kilo of the nails back: the return ticket reads quantity, price and amount.
    TDocumentoImpreso Devolucion()
    {
        sesion.ConfImpVenta = 1;
        Venta();
        const TDevolucionGuardada devuelto = GuardadoDevolucion(1).Devolver({5, 501, 0.5});
        Fechar({"Tbl_App_KardexDevolucionesInv"});
        ImprimirDevoluciones({devuelto.Registro});
        return captura->Unico();
    }

    TDocumentoImpreso Retiro(int tipoDeImpresora)
    {
        sesion.ConfImpRetiro = tipoDeImpresora;
        sesion.ConfCImpRetiro = 1;
        sesion.ConfHImpRetiro = 2;
        const int id = GuardadoRetiro(1, 18.5, QStringLiteral("0")).Guardar({350, false, QStringLiteral("Luis Gómez"), 4});
        Fechar({"tbl_app_KardexRetiros"});
        ImprimirRetiro(id);
        return captura->Unico();
    }

    // Two hammers back for a kilo and a half of nails: the shop owes the difference, a voucher.
    TCambioGuardado Cambio()
    {
        TCambioDeMercancia cambio;
        cambio.Agregar(TLadoDelCambio::Devuelto, {1, QStringLiteral("Martillo de uña 16 oz"), {}, 50, 116, 2});
        cambio.Agregar(TLadoDelCambio::Llevado, {2, QStringLiteral("Clavo para madera 2 in"), {}, 500, 2.32, 1.5});
        const TCambioGuardado guardado = GuardadoCambio(1, 18.5, false, true).Guardar(cambio);
        Fechar({"tbl_app_saldoscambios", "Tbl_App_KardexCambios", "tbl_app_saldos", "tbl_app_kardex"});
        return guardado;
    }

    TDocumentoImpreso TicketDeCambio(int tipoDeImpresora)
    {
        sesion.ConfImpVenta = tipoDeImpresora;
        ImprimirCambio(Cambio().Id);
        return captura->Unico();
    }

    TDocumentoImpreso Vale()
    {
        const TCambioGuardado guardado = Cambio();
        EXPECT_GT(guardado.Vale, 0) << "the shop owes the customer";
        ImprimirValeCambio(guardado.Id, guardado.Vale);
        return captura->Unico();
    }

    // The day of user 1 by date: the sale, a withdrawal, the fund and the count.
    TDocumentoImpreso Corte(int tipoDeImpresora)
    {
        sesion.ConfImpCorte = tipoDeImpresora;
        sesion.ConfCImpCorte = 1;
        sesion.ConfHImpCorte = 2;
        Venta();
        EnPrincipal(QStringLiteral("UPDATE tbl_app_saldos SET Usuario = 1"));
        GuardadoRetiro(1, 18.5, QStringLiteral("0")).Guardar({100, false, QStringLiteral("Luis Gómez"), 4});
        Fechar({"tbl_app_KardexRetiros"});
        // A note of a closed cut cancelled in this shift: its cash left this drawer.
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_movimientoscortecerrado (Fecha, Tipo, Documento, Efectivo, Usuario, "
                                   "Corte) VALUES (:f, 'Nota cancelada', 3, -50, 1, 0)"),
                    {{QStringLiteral("f"), FechaDeDorados()}});
        const GuardadoCorte corte(1, FechaDeDorados().addSecs(8 * 3600));
        corte.GuardarFondo(500);
        const int contado = corte.GuardarConteo({500, 640, 0, 0, 0}, 18.5);
        TParametrosCorte parametros;
        parametros.Usuario = 1;
        parametros.Fecha = FechaDeDorados().date();
        parametros.RenglonContado = contado;
        parametros.Cajero = QStringLiteral("Marta Ruiz");
        ImprimirCorte(parametros);
        return captura->Unico();
    }

private:
    void Fechar(std::initializer_list<const char*> tablas)
    {
        for (const char* tabla : tablas)
            EnPrincipal(QStringLiteral("UPDATE %1 SET Fecha = :f").arg(QLatin1String(tabla)),
                        {{QStringLiteral("f"), FechaDeDorados()}});
    }

    std::optional<CapturaDePrevisualizacion> captura;
};

const CasoDeCaja kDorados[] = {
    {"CancelacionMini", [](DoradosCaja& f) { return f.Cancelacion(1); }},
    {"CancelacionLaser", [](DoradosCaja& f) { return f.Cancelacion(2); }},
    {"CancelacionMini_Devolucion", [](DoradosCaja& f) { return f.Devolucion(); }},
    {"RetiroEfectivoMini", [](DoradosCaja& f) { return f.Retiro(1); }},
    {"RetiroEfectivoLaser", [](DoradosCaja& f) { return f.Retiro(2); }},
    {"CambioMini", [](DoradosCaja& f) { return f.TicketDeCambio(1); }},
    {"CambioLaser", [](DoradosCaja& f) { return f.TicketDeCambio(2); }},
    {"ValeCambio", [](DoradosCaja& f) { return f.Vale(); }},
    {"CorteDeCajaMini", [](DoradosCaja& f) { return f.Corte(1); }},
    {"CorteDeCajaLaser", [](DoradosCaja& f) { return f.Corte(2); }},
};

TEST_P(DoradosCaja, Plantilla)
{
    CompararConDorados(QString::fromLatin1(GetParam().plantilla), GetParam().imprimir(*this));
}

INSTANTIATE_TEST_SUITE_P(Plantillas, DoradosCaja, ::testing::ValuesIn(kDorados), NombreDeCasoDorado());

} // namespace
} // namespace zant::test
