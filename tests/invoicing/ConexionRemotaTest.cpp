// The remote-invoicing client against the loopback service: what goes on the wire (the fields set,
// in order, and only those), the action and namespace, and the replies and failures it hands back.
#include "FacturacionFixture.h"

#include "invoicing/remote/ConexionRemota.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "support/FakeConexionRemota.h"
#include "support/TestCertificates.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace zant::invoicing;
using zant::test::FakeConexionRemota;

namespace {

// Sends invoices, cancellations and mail requests to a fake service on this machine, then checks
// both what the fake received and what the caller got back. SetUp starts the fake, saves its
// address as a global setting and accepts the test certificate authority, so a proxy made with no
// address reaches it over TLS. The fake keeps its mode and its success flags between calls, so the
// order of steps within a test matters. The last test takes the longer way, through the registered
// remote service and the stored account.
class ConexionRemotaTest : public zant::test::FacturacionFixture
{
protected:
    void SetUp() override
    {
        FacturacionFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to check for
        // it before using the session.
        if (IsSkipped())
            return;
        ASSERT_TRUE(fake.start());
        // The address is read once the fake is running, and it has to be saved before any proxy is
        // used.
        sesion.Configuracion->GuardarConf(QString::fromLatin1(AjusteUrlConexionRemota), fake.url(), TTipoConfiguracion::ZTGlobal);
        conexion.caBundlePath = zant::test::TestCertificates::instance().caPath();
        // Two seconds at most per call, which also keeps the test of the delayed reply short.
        conexion.totalTimeoutMs = 2000;
    }

    // The empty address makes the client take the one saved in SetUp.
    std::unique_ptr<ConexionRemotaSoap> Proxy() { return GetConexionRemotaSoap(false, {}, conexion); }
    TCredenciales Cuenta() const { return {fake.usuario, fake.cuenta, fake.password}; }

    // Fills some of the fields and leaves the others unset, so that the tests can tell the two
    // apart on the wire. Amounts given as text must arrive with their digits unchanged, such as
    // "100.0000" with its four decimals.
    static TComprobanteRemota Comprobante()
    {
        TComprobanteRemota c;
        c.formaDePago = QStringLiteral("Pago en una sola exhibición");
        c.condicionesDePago = QStringLiteral("Contado");
        c.subTotal = DecimalR(100);
        c.descuento = DecimalR(0);
        c.Moneda = QStringLiteral("MXN");
        c.total = DecimalR(116);
        c.metodoDePago = QStringLiteral("01");
        c.LugarExpedicion = QStringLiteral("86000");
        TReceptorR r;
        r.RFC = QStringLiteral("MCI7306249Y1");
        r.Nombre = QStringLiteral("MUNICIPIO");
        r.referencia = QString(); // set empty: still sent
        r.pais = QStringLiteral("México");
        c.Receptor = r;
        TConceptoR k;
        k.cantidad = QStringLiteral("1.0000");
        k.unidad = QStringLiteral("Pza.");
        k.noIdentificacion = QStringLiteral("7");
        k.descripcion = QStringLiteral("Refresco");
        k.valorUnitario = QStringLiteral("100.0000");
        k.importe = QStringLiteral("100.00");
        k.DetalleConcepto = TDetallesConcepto{TTipoCalculoPartida::PARTIDA, QStringLiteral("0.00")};
        c.Conceptos = QList<TConceptoR>{k};
        TImpuestosR i;
        i.totalImpuestosRetenidos = QStringLiteral("0.00");
        i.totalImpuestosTrasladados = DecimalR(16);
        i.Traslados = QList<TTrasladoR>{{QStringLiteral("IVA"), DecimalR(16), DecimalR(16), QStringLiteral("IVA (IVA 16%)")}};
        c.Impuestos = i;
        c.RegimenesFiscales = QList<TRegimenFiscalR>{{QStringLiteral("601")}};
        c.ClaveCFDI = QStringLiteral("FAC");
        c.FechaTipoCambio = QStringLiteral("2014-12-04");
        return c;
    }

    FakeConexionRemota fake;
    zant::net::ConnectionSettings conexion;
};

// Names of the direct children only, in the order they were sent; deeper levels need their own
// call.
QStringList NombresHijos(const zant::net::SoapElement& e)
{
    QStringList n;
    for (const auto& c : e.children)
        n << c.name;
    return n;
}

} // namespace

TEST_F(ConexionRemotaTest, GenerarEnviaSoloLosCamposPuestosEnSuOrdenYDevuelveElTimbrado)
{
    const TRespuestaOperacion r = Proxy()->GenerarCFDIv32(Cuenta(), Comprobante());
    ASSERT_TRUE(r.OperacionExitosa) << r.ErrorGeneral.toStdString();
    EXPECT_TRUE(r.XML.contains(QStringLiteral("tfd:TimbreFiscalDigital")));
    EXPECT_TRUE(r.XML.contains(QStringLiteral("version=\"3.2\"")));

    const auto enviado = fake.ultimoComprobante();
    // The whole list is compared, so a field sent without being set, or sent out of place, fails
    // the test.
    EXPECT_EQ(NombresHijos(enviado),
              QStringList({"formaDePago", "condicionesDePago", "subTotal", "descuento", "Moneda", "total", "metodoDePago",
                           "LugarExpedicion", "Receptor", "Conceptos", "Impuestos", "RegimenesFiscales", "ClaveCFDI",
                           "FechaTipoCambio"}));
    // "referencia" is here although its value is empty: a field set to empty is sent, and one
    // never set is left out.
    EXPECT_EQ(NombresHijos(*enviado.child("Receptor")), QStringList({"RFC", "Nombre", "referencia", "pais"}));
    const auto& concepto = enviado.child("Conceptos")->children.at(0);
    // An item of a list is named after its type, not after the list that holds it.
    EXPECT_EQ(concepto.name, QStringLiteral("ConceptoR"));
    EXPECT_EQ(concepto.childText("valorUnitario"), QStringLiteral("100.0000"));
    EXPECT_EQ(concepto.child("DetalleConcepto")->childText("TipoCalculo"), QStringLiteral("PARTIDA"));
    const auto& traslado = enviado.child("Impuestos")->child("Traslados")->children.at(0);
    EXPECT_EQ(traslado.name, QStringLiteral("TrasladoR"));
    EXPECT_EQ(NombresHijos(traslado), QStringList({"Impuesto", "Tasa", "Importe", "NombreImpuesto"}));

    const auto pedidos = fake.requests();
    ASSERT_EQ(pedidos.size(), 1u);
    // The quotes belong to the header's value, so they are part of the comparison.
    EXPECT_EQ(pedidos[0].headers.value("SOAPAction"), QByteArray("\"http://www.fel.mx/WSConexionRemota/GenerarCFDIv32\""));
    EXPECT_TRUE(pedidos[0].tls);
}

TEST_F(ConexionRemotaTest, RechazoFallaYDemoraLlegangComoRespuestaOError)
{
    // A refusal is an ordinary reply: nothing is thrown, and the two texts arrive in separate
    // fields.
    fake.rechazar(QStringLiteral("RFC inválido"), QStringLiteral("El RFC del receptor no existe"));
    TRespuestaOperacion r = Proxy()->GenerarCFDIv32(Cuenta(), Comprobante());
    EXPECT_FALSE(r.OperacionExitosa);
    EXPECT_EQ(r.ErrorGeneral, QStringLiteral("RFC inválido"));
    EXPECT_EQ(r.ErrorDetallado, QStringLiteral("El RFC del receptor no existe"));

    // A SOAP fault, unlike a refusal, comes as an exception, with the service's text as its
    // message.
    fake.setModo(FakeConexionRemota::Modo::Fallo);
    try {
        Proxy()->GenerarCFDIv32(Cuenta(), Comprobante());
        // Reached only if the call returns normally, which would otherwise let the test pass
        // without checking the error.
        ADD_FAILURE() << "una falla SOAP debe lanzarse";
    } catch (const zant::net::SoapError& e) {
        EXPECT_EQ(e.kind(), zant::net::SoapError::Kind::Fault);
        EXPECT_EQ(e.message(), QStringLiteral("Servicio no disponible"));
    }
    // The reply now takes longer than the two seconds allowed.
    fake.setModo(FakeConexionRemota::Modo::Demorar);
    try {
        Proxy()->GenerarCFDIv32(Cuenta(), Comprobante());
        ADD_FAILURE() << "una demora debe lanzarse";
    } catch (const zant::net::SoapError& e) {
        // After a timeout the caller can't know whether the service did the work, so the error has
        // to say so and not pass for a plain failure.
        EXPECT_TRUE(e.outcomeUnknown());
    }
}

TEST_F(ConexionRemotaTest, CancelarYEnviarDicenSiONo)
{
    TRespuestaCancelacionR c = Proxy()->CancelarCFDIs(Cuenta(), {QStringLiteral("UUID-1"), QStringLiteral("UUID-2")});
    EXPECT_TRUE(c.OperacionExitosa);
    // Asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(c.UUIDS.size(), 2);
    EXPECT_EQ(c.UUIDS[1].UUID, QStringLiteral("UUID-2"));
    // The outer list has one entry per call and the inner one holds that call's UUIDs, so both
    // went in a single request.
    EXPECT_EQ(fake.cancelaciones(), QList<QStringList>({{"UUID-1", "UUID-2"}}));
    fake.setCancelacionExitosa(false);
    c = Proxy()->CancelarCFDIs(Cuenta(), {QStringLiteral("UUID-1")});
    EXPECT_FALSE(c.OperacionExitosa);
    // A failed cancellation must bring a text along with the flag.
    EXPECT_FALSE(c.ErrorGeneral.isEmpty());

    EXPECT_TRUE(Proxy()->EnviarCFDI(Cuenta(), QStringLiteral("UUID-1"), QStringLiteral("a@example.com")).OperacionExitosa);
    fake.setEnvioExitoso(false);
    const TRespuestaOperacion e = Proxy()->EnviarCFDI(Cuenta(), QStringLiteral("UUID-1"), QStringLiteral("b@example.com"));
    EXPECT_FALSE(e.OperacionExitosa);
    // Two mails recorded: the failed request reached the service too, and its failure is the
    // service's answer.
    ASSERT_EQ(fake.correos().size(), 2);
    EXPECT_EQ(fake.correos()[1].email, QStringLiteral("b@example.com"));
}

TEST_F(ConexionRemotaTest, LaCuentaNoViajaPorHttpSinCifrar)
{
    auto proxy = GetConexionRemotaSoap(false, QStringLiteral("http://proveedor.example.com/ConexionRemotaCFDI32/ConexionRemota.asmx"),
                                       conexion);
    // Each call carries the account with its password, so an address without TLS has to end in an
    // error.
    EXPECT_THROW(proxy->EnviarCFDI(Cuenta(), QStringLiteral("U"), QStringLiteral("a@example.com")), zant::net::SoapError);
}

TEST_F(ConexionRemotaTest, ElServicioDelModoTresCancelaYReenviaPorEsteCliente)
{
    // The account goes straight into the settings table, by Id, with the password in its protected
    // form, as the service expects to find it.
    for (const auto& [id, valor] : {std::pair{int(AjusteRfcrac), fake.usuario}, std::pair{int(AjusteCuentarac), fake.cuenta},
                                    std::pair{int(AjustePasswordrac), SecretoProtegido(fake.password)}})
        Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :valor WHERE Id = :id", {{"id", id}, {"valor", valor}});
    // The registered service makes its own proxy, so the test's certificate and time limit can
    // reach it only through this shared default.
    ConexionRemotaPorOmision() = conexion;
    RegistrarServicioRemotoCFDI(NuevoServicioRemotoFEL);
    const auto cancelada = LlamarServicioRemoto([](IServicioRemotoCFDI& s, const TCredencialesRemotas& c) {
        return s.CancelarCFDIs(c, {QStringLiteral("UUID-9")});
    });
    // The result is optional, so it must be known to hold a value before it is read.
    ASSERT_TRUE(cancelada.has_value());
    EXPECT_TRUE(cancelada->OperacionExitosa);
    fake.setEnvioExitoso(false);
    const auto enviada = LlamarServicioRemoto([](IServicioRemotoCFDI& s, const TCredencialesRemotas& c) {
        return s.EnviarCFDI(c, QStringLiteral("UUID-9"), QStringLiteral("c@example.com"));
    });
    ASSERT_TRUE(enviada.has_value());
    EXPECT_FALSE(enviada->OperacionExitosa);
    EXPECT_EQ(fake.cancelaciones(), QList<QStringList>({{"UUID-9"}}));
    // The registration and the default connection outlive the fixture; both are put back to empty
    // so that later tests don't inherit them.
    RegistrarServicioRemotoCFDI({});
    ConexionRemotaPorOmision() = {};
}
