// The golden files of the counter's documents: each template printed by its document's own code
// (the sale's, the layaway's, the quotation's, the delivery note's and the transfer's) over one
// small shop, dated on a fixed day, through the preview.

#include "products/ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/devices/Printing.h"
#include "sales/DocumentosApartado.h"
#include "sales/DocumentosCotizacion.h"
#include "sales/DocumentosDeEnvio.h"
#include "sales/DocumentosVenta.h"
#include "sales/GuardadoApartado.h"
#include "sales/GuardadoRemision.h"
#include "sales/GuardadoTraspaso.h"
#include "sales/GuardadoVenta.h"
#include "sales/VentaEnCurso.h"
#include "support/Dorados.h"
#include "support/PlantillasDeLaTienda.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

using sales::TMetodoPago;

// CasoDeVentas names the fixture as a template argument, and the fixture in turn derives from
// WithParamInterface<CasoDeVentas>, so the class has to be declared before it is defined.
class DoradosVentas;
using CasoDeVentas = CasoDorado<DoradosVentas>;

// Prints the documents that kDorados lists. A document method sets its printer type, fills a sale
// with Llenar, saves it if the document is printed from stored rows, dates those rows with Fechar,
// prints, and returns the caught pages. The order matters: rows must exist before they are dated,
// and be dated before they are printed, or the pages would not carry the golden day. The methods
// are public because the lambdas of kDorados call them from outside the class.
class DoradosVentas : public ProductosFixture, public ::testing::WithParamInterface<CasoDeVentas>
{
public:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        sesion.ConfIVA = 16;
        // The final slash belongs to the value, and CopiarPlantillas gets the same one, so the
        // templates land where the documents look for them.
        sesion.RutaSistema = carpeta.path() + QLatin1Char('/');
        CopiarPlantillas(sesion.RutaSistema);
        EscribirTiendaDeDorados(core::Conexion(core::CnnPrincipal));
        EnPrincipal(QStringLiteral("INSERT INTO tbl_App_Sucursales (Id, Sucursal) VALUES (4, 'Sucursal Centro')"));
        // Every document is previewed, so that its pages are caught.
        sesion.ConfHImpVenta = sesion.ConfHImpVentaCredito = sesion.ConfHImpApartado = 2;
        sesion.ConfHImpCotizacion = sesion.ConfHImpRemision = sesion.ConfHImpTraspaso = 2;
    }

    // Two hammers at 10 % off (or `descuento` %) and a kilo and a half of nails, sold by Pedro Luna.
    void Llenar(sales::TVentaEnCurso& venta, bool conCliente, double descuento = 10)
    {
        if (conCliente) {
            sales::TClienteVenta cliente;
            cliente.Id = 7;
            cliente.Nombre = QStringLiteral("Ferretería Juárez");
            venta.PonerCliente(cliente);
        }
        venta.PonerVendedor(6);
        // The lines come to 2 x 100 less 10 % = 180 and 1.5 x 2 = 3; with descuento at 0 the first
        // is 200.
        venta.AgregarLinea({QStringLiteral("1"), QStringLiteral("Martillo de uña 16 oz"), 2, 100, descuento});
        venta.AgregarLinea({QStringLiteral("2"), QStringLiteral("Clavo para madera 2 in"), 1.5, 2});
    }

    // The sale stored as the till stores it, then dated on the golden day.
    int Venta(bool credito, double descuento)
    {
        sales::TVentaEnCurso venta;
        Llenar(venta, credito, descuento);
        if (!credito) {
            sales::TPanelDePagos& cobro = venta.AbrirCobro({});
            EXPECT_FALSE(cobro.AgregarPago(TMetodoPago::ZTEfectivo, QStringLiteral("200")));
            EXPECT_FALSE(cobro.AgregarPago(TMetodoPago::ZTTarjetaDebito, QStringLiteral("50")));
        }
        sales::TDatosDelCobro datos;
        datos.InfoExtra = QStringLiteral("Entregar en bodega");
        sales::TVenta v = venta.Venta(datos);
        // A credit sale took no payment above, so the whole total is owed and goes into Balance
        // with a minus sign.
        if (credito) {
            v.Credito = true;
            v.Balance = -v.Total;
        }
        const int nota = sales::GuardadoVenta(1).Guardar(v).Nota;
        Fechar({"tbl_app_saldos", "tbl_app_kardex", "tbl_app_credito"});
        // Fechar sets only the Fecha column, so the due date needs its own update. It has no WHERE
        // and reaches every credit row.
        EnPrincipal(QStringLiteral("UPDATE tbl_app_credito SET FechaVencimiento = :f"),
                    {{QStringLiteral("f"), FechaDeDorados().addDays(30)}});
        return nota;
    }

    TDocumentoImpreso Nota(int tipoDeImpresora, bool credito, double descuento = 10)
    {
        // Both settings get the type, so one argument serves cash and credit: 1 gives the Mini
        // template and 2 the Laser one.
        sesion.ConfImpVenta = sesion.ConfImpVentaCredito = tipoDeImpresora;
        sales::TDatosDocumentoVenta venta;
        venta.Nota = Venta(credito, descuento);
        venta.Cliente = credito ? 7 : 0;
        venta.Credito = credito;
        sales::TDocumentosVenta(sesion).Emitir(venta);
        return captura.Unico();
    }

    // The drawer's page goes to the ticket printer, never to the preview.
    TDocumentoImpreso Cajon()
    {
        // captura catches previews, and this page is printed, so the job is sent to a temporary
        // folder instead.
        QTemporaryDir trabajos;
        devices::setPrintCaptureFolder(trabajos.path());
        sesion.ConfCajonSImpresion = QStringLiteral("1");
        sales::TDocumentosVenta documentos(sesion);
        sales::TDatosDocumentoVenta venta;
        venta.SinNota = true;
        documentos.Emitir(venta);
        // Capture is turned off before trabajos goes out of scope and deletes its folder.
        devices::setPrintCaptureFolder({});
        devices::clearCapturedJobs();
        // The page is read from the report that documentos holds, which is why documentos is a
        // named object and not a temporary as in Nota.
        return DocumentoDe(documentos.Impresion().Reporte());
    }

    // The layaway of the sale with 100 in cash, due in 30 days, or with no due date asked.
    int NuevoApartado(int tipoDeImpresora, bool conVencimiento)
    {
        sesion.ConfImpApartado = tipoDeImpresora;
        sales::TVentaEnCurso venta;
        Llenar(venta, true);
        sales::TPanelDePagos& cobro = venta.AbrirCobro({});
        // 100 is less than the 183 the lines come to, so the layaway is left partly paid.
        EXPECT_FALSE(cobro.AgregarPago(TMetodoPago::ZTEfectivo, QStringLiteral("100")));
        sales::TDatosDeApartado datos;
        datos.InfoExtra = QStringLiteral("Recoge el sábado");
        if (conVencimiento)
            datos.FechaVencimiento = FechaDeDorados().addDays(30);
        const int apartado = sales::GuardadoApartado(1, false).Nuevo(venta, datos);
        // The payments are dated as well, since Abono prints one of them.
        Fechar({"tbl_app_saldosapartados", "tbl_app_kardexapartados", "tbl_app_saldospagosapartados"});
        return apartado;
    }

    TDocumentoImpreso Apartado(int tipoDeImpresora)
    {
        const int apartado = NuevoApartado(tipoDeImpresora, true);
        sales::TDocumentosApartado(sesion).ImprimirApartado(apartado, QStringLiteral("Ferretería Juárez"), true,
                                                            sales::TDocumentosApartado::TDestino::Venta);
        return captura.Unico();
    }

    // The receipt of the layaway's first payment, on a layaway with no due date.
    TDocumentoImpreso Abono()
    {
        const int apartado = NuevoApartado(1, false);
        // ImprimirRecibo takes the payment's Id, not the layaway's number. MIN(Id) finds the 100
        // in cash that NuevoApartado saved with the layaway.
        const int pago = db::scalar(core::Conexion(core::CnnPrincipal),
                                    QStringLiteral("SELECT MIN(Id) FROM tbl_app_saldospagosapartados WHERE Apartado = :a"),
                                    {{QStringLiteral("a"), apartado}})
                             .toInt();
        sales::TDocumentosApartado(sesion).ImprimirRecibo(pago, QStringLiteral("Ferretería Juárez"), false);
        return captura.Unico();
    }

    TDocumentoImpreso Cotizacion(int tipoDeImpresora)
    {
        sesion.ConfImpCotizacion = tipoDeImpresora;
        sales::TVentaEnCurso venta;
        Llenar(venta, true);
        sales::TDatosDeCotizacion datos;
        // A quotation is printed straight from the sale in progress, so its number and date are
        // given here and there are no rows to save or date.
        datos.Numero = 3;
        datos.Fecha = FechaDeDorados();
        datos.Cliente = 7;
        datos.Vendedor = QStringLiteral("Pedro Luna");
        datos.Usuario = QStringLiteral("Marta Ruiz");
        sales::TDocumentosCotizacion(sesion).Imprimir(venta, datos);
        return captura.Unico();
    }

    TDocumentoImpreso Remision(int tipoDeImpresora)
    {
        sesion.ConfImpRemision = tipoDeImpresora;
        sales::TVentaEnCurso venta;
        Llenar(venta, true);
        // The sale has no payments, and the {} given to Venta carries no extra text, so InfoExtra
        // is set on the delivery note itself.
        sales::TRemision remision = sales::RemisionDeVenta(venta.Venta({}));
        remision.InfoExtra = QStringLiteral("Entregar en bodega");
        const int numero = sales::GuardadoRemision(1).Guardar(remision);
        Fechar({"tbl_app_saldosremisiones", "tbl_app_kardexremisiones"});
        sales::TDocumentosDeEnvio(sesion).ImprimirRemision(numero, false);
        return captura.Unico();
    }

    TDocumentoImpreso Traspaso(int tipoDeImpresora)
    {
        sesion.ConfImpTraspaso = tipoDeImpresora;
        sales::TVentaEnCurso venta;
        Llenar(venta, false);
        // 4 is the branch that SetUp inserts, and the name printed below has to be that row's.
        const int numero = sales::GuardadoTraspaso(1).Guardar(sales::TraspasoDeVenta(venta, 4));
        Fechar({"tbl_app_saldosTraspasos", "tbl_app_kardexTraspasos"});
        sales::TDocumentosDeEnvio(sesion).ImprimirTraspaso(numero, QStringLiteral("Sucursal Centro"));
        return captura.Unico();
    }

private:
    // A table name cannot be a bound value, so it is placed in the text and only the date is
    // bound. Without a WHERE every row of the table gets the golden day.
    void Fechar(std::initializer_list<const char*> tablas)
    {
        for (const char* tabla : tablas)
            EnPrincipal(QStringLiteral("UPDATE %1 SET Fecha = :f").arg(QLatin1String(tabla)),
                        {{QStringLiteral("f"), FechaDeDorados()}});
    }

    // As a member it is built before SetUp and lasts until after TearDown, so it is in place for
    // each preview of the test.
    CapturaDePrevisualizacion captura;
};

// Each row pairs the name of a golden file with the way to print its document. The lambdas take
// the fixture as a parameter because the table is built before any fixture exists. NotaMini and
// NotaMini_SinDescuento print the same kind of ticket, with the hammers at 10 % off and at 0.
const CasoDeVentas kDorados[] = {
    {"NotaMini", [](DoradosVentas& f) { return f.Nota(1, false); }},
    {"NotaMini_SinDescuento", [](DoradosVentas& f) { return f.Nota(1, false, 0); }},
    {"NotaLaser", [](DoradosVentas& f) { return f.Nota(2, false); }},
    {"NotaCreditoMini", [](DoradosVentas& f) { return f.Nota(1, true); }},
    {"NotaCreditoLaser", [](DoradosVentas& f) { return f.Nota(2, true); }},
    {"Dummy", [](DoradosVentas& f) { return f.Cajon(); }},
    {"ApartadoMini", [](DoradosVentas& f) { return f.Apartado(1); }},
    {"ApartadoMini_Abono", [](DoradosVentas& f) { return f.Abono(); }},
    {"ApartadoLaser", [](DoradosVentas& f) { return f.Apartado(2); }},
    {"CotizacionMini", [](DoradosVentas& f) { return f.Cotizacion(1); }},
    {"CotizacionLaser", [](DoradosVentas& f) { return f.Cotizacion(2); }},
    {"RemisionMini", [](DoradosVentas& f) { return f.Remision(1); }},
    {"RemisionLaser", [](DoradosVentas& f) { return f.Remision(2); }},
    {"TraspasoMini", [](DoradosVentas& f) { return f.Traspaso(1); }},
    {"TraspasoLaser", [](DoradosVentas& f) { return f.Traspaso(2); }},
};

TEST_P(DoradosVentas, Plantilla)
{
    CompararConDorados(QString::fromLatin1(GetParam().plantilla), GetParam().imprimir(*this));
}

// Each row becomes a test with its own fixture, so SetUp prepares the shop and the session again
// for each document.
INSTANTIATE_TEST_SUITE_P(Plantillas, DoradosVentas, ::testing::ValuesIn(kDorados), NombreDeCasoDorado());

} // namespace
} // namespace zant::test
