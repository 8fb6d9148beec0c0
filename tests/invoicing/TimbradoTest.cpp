// The stamping window against the loopback provider and cloud: what reaches them, what comes back,
// and the messages of every failure.
#include "TimbradoFixture.h"

#include "core/Sesion.h"
#include "invoicing/cfdi/DatosCFDI40.h"
#include "invoicing/cfdi/XmlCFDI40.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "invoicing/stamping/LecturaDelTimbre.h"
#include "invoicing/stamping/Timbrado.h"
#include "platform/files/InstallRoot.h"
#include "support/DialogScript.h"

#include <gtest/gtest.h>

using namespace zant::invoicing;
using zant::test::DialogScript;
using zant::test::FakeTimbrado;

namespace {

// Every test that is not skipped starts with note 100 of customer 1: two units at 15.5 make 31,
// plus 4.96 of tax at 16% make 35.96, which is 2 x 17.98.
class TimbradoTest : public zant::test::TimbradoFixture
{
protected:
    void SetUp() override
    {
        TimbradoFixture::SetUp();
        if (IsSkipped())
            return;
        Nota(100, 1, false, {{7, "Refresco", 17.98, 15.5, 2, 16, 4.96}});
    }

    // Factura.xml of the note, sealed, as the writer leaves it for stamping.
    QByteArray Sellar()
    {
        TSolicitudCFDI40 s;
        s.Notas = {100};
        s.Cliente = 1;
        s.Opciones.UsoCFDI = QStringLiteral("G03 Gastos en general.");
        s.Serie = QStringLiteral("A");
        s.Folio = QStringLiteral("42");
        s.Ahora = QDateTime::currentDateTime();
        // The keys come from the stored settings, so the seal is made with the certificate and key
        // the fixture configured. The window is not handed this XML: it picks up what was left
        // under RutaSistema, so a test calls Sellar() before stamping and keeps the bytes only to
        // compare them.
        return SellarCFDI40(ContenidoCFDI40(EntradaCFDI40(s)), LlavesDelEmisor(LeerConfiguracionFacturacion()),
                            sesion.RutaSistema)
            .Xml;
    }
};

} // namespace

// The successful path through the provider: no dialog, a stamped copy of the very document that
// was sealed, the UUID the fake issued, and a SOAP request over TLS carrying the caller's
// reference.
TEST_F(TimbradoTest, ElProveedorTimbraElCFDIEnviadoConSuCadenaDeTimbre)
{
    const QByteArray enviado = Sellar();
    DialogScript script;
    const QString timbrado = FrmTimbrado->Timbrar3_3(QStringLiteral("A42"));
    EXPECT_EQ(script.shownTexts(), QStringList());
    ASSERT_TRUE(EsCopiaTimbrada(enviado, timbrado));
    ASSERT_EQ(fake.emitidos().size(), 1);
    EXPECT_EQ(ValorDelTimbre(timbrado, QStringLiteral("UUID")), fake.emitidos().first().uuid);
    EXPECT_EQ(fake.emitidos().first().referencia, QStringLiteral("A42"));
    const auto peticion = fake.requests().back();
    EXPECT_TRUE(peticion.tls);
    EXPECT_EQ(peticion.headers.value("SOAPAction"), QByteArray("\"http://tempuri.org/IWSCFDI33/TimbrarCFDI\""));
    EXPECT_TRUE(peticion.headers.value("Content-Type").startsWith("text/xml; charset=utf-8"));

    // The stamp's chain, as SAT's transformation gives it over the stamp alone.
    const qsizetype inicio = timbrado.indexOf(QStringLiteral("<tfd:TimbreFiscalDigital"));
    // The length runs from the start of the element to the end of its closing mark; the 2 is the
    // length of that mark.
    QString timbre = timbrado.mid(inicio, timbrado.indexOf(QStringLiteral("/>"), inicio) + 2 - inicio);
    // Cut out of the invoice, the element loses the xsi prefix its ancestors declare and would not
    // parse alone. The declaration goes in at the first space, right after the element name.
    timbre.insert(timbre.indexOf(QLatin1Char(' ')), QStringLiteral(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""));
    EXPECT_EQ(CadenaOriginalDelTimbre(timbrado), FakeTimbrado::CadenaDelTimbreDeSAT(timbre));
    EXPECT_TRUE(CadenaOriginalDelTimbre(timbrado).contains(QStringLiteral("|SPR190613I52|")));
}

// Runs the failures one after another on the same fake and the same sealed document, so what one
// case sets is still there in the next. The order of the list matters. Rechazado cases show the
// provider's reason; Incierto cases show no message here, and neither kind returns XML.
TEST_F(TimbradoTest, CadaFallaDelProveedorTieneSuMensajeYNoDaTimbre)
{
    Sellar();
    struct TCaso
    {
        const char* nombre;
        std::function<void()> preparar;
        QStringList mensajes;
        TEstadoTimbre estado;
    };
    const QList<TCaso> casos{
        {"CFDI40225",
         [&] { fake.rechazar("CFDI40225", "El RFC del receptor es persona moral", "Retención de ISR requerida"); },
         {QString::fromUtf8(MensajeCFDI40225),
          "Error!!!El RFC del receptor es persona moral - Retención de ISR requerida - CFDI40225"},
         TEstadoTimbre::Rechazado},
        {"otra cuenta",
         [&] {
             // The previous case left the fake rejecting with its own code; stamping mode is
             // restored so that the refusal comes from the password. The wrong password then stays
             // until the last case puts the right one back, which it needs to get a stamp for
             // another document.
             fake.setModo(FakeTimbrado::Modo::Timbrar);
             fake.password = "otra";
         },
         {"Error!!!Usuario o contraseña inválidos -  - AUTH"},
         TEstadoTimbre::Rechazado},
        {"fallo SOAP",
         [&] { fake.setModo(FakeTimbrado::Modo::Fallo); },
         {"SoapFault Error generado en el proceso de timbrado. Mensaje: El servicio no está disponible por mantenimiento"},
         TEstadoTimbre::Rechazado},
        {"HTTP 500", [&] { fake.setModo(FakeTimbrado::Modo::Http500); },
         {"SoapHttpError Error generado en el proceso de timbrado. Mensaje: El servicio respondió con el estado HTTP 500."},
         TEstadoTimbre::Rechazado},
        {"basura", [&] { fake.setModo(FakeTimbrado::Modo::Basura); }, {}, TEstadoTimbre::Incierto},
        {"demora", [&] { fake.setModo(FakeTimbrado::Modo::Demorar); }, {}, TEstadoTimbre::Incierto},
        {"otro documento", [&] { fake.password = "secreto-pruebas"; fake.setModo(FakeTimbrado::Modo::TimbrarOtro); }, {},
         TEstadoTimbre::Incierto},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.preparar();
        DialogScript script;
        // Dialogs open during the call, so their answers must be queued before it. Cases without
        // messages queue none, and any text shown would fail the comparison below.
        for (int i = 0; i < caso.mensajes.size(); ++i)
            script.expectMessage();
        const TResultadoTimbrado r = FrmTimbrado->TimbrarCFDI40(QStringLiteral("A42"));
        EXPECT_EQ(script.shownTexts(), caso.mensajes);
        EXPECT_EQ(r.Estado, caso.estado);
        EXPECT_TRUE(r.Xml.isEmpty());
        EXPECT_FALSE(FrmTimbrado->isVisible());
    }
}

// The cloud gets the sealed XML as the bare request body, with the token in a header, where the
// provider gets a SOAP call.
TEST_F(TimbradoTest, LaNubeTimbraOAvisaSinCreditos)
{
    UsarLaNube();
    const QByteArray enviado = Sellar();
    {
        // The inner block ends this script before the next one is created for the refusal.
        DialogScript script;
        const QString timbrado = FrmTimbrado->Timbrar3_3(QStringLiteral("A42"));
        EXPECT_TRUE(EsCopiaTimbrada(enviado, timbrado));
        EXPECT_EQ(script.shownTexts(), QStringList());
        const auto peticion = fake.requests().back();
        EXPECT_EQ(peticion.headers.value("authorization"), fake.token.toUtf8());
        EXPECT_EQ(peticion.headers.value("Content-Type"), QByteArray("text/xml"));
        EXPECT_EQ(peticion.body, enviado);
    }
    // Any stamping after this is refused, and the window shows two messages in order: its own
    // notice about credits, then the text the cloud sent.
    fake.setCodigoNube("9999", "La cuenta no tiene timbres");
    DialogScript script;
    script.expectMessage(QStringLiteral(
        "Sin créditos de facturación!... Contacta a tu vendedor para adquirir más créditos de timbrado, gracias!"));
    script.expectMessage("La cuenta no tiene timbres");
    EXPECT_EQ(FrmTimbrado->TimbrarCFDI40(QStringLiteral("A43")).Estado, TEstadoTimbre::Rechazado);
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(TimbradoTest, LosCreditosMuestranLosUltimosCincoPaquetes)
{
    QList<zant::test::FakePaqueteCreditos> paquetes;
    // Package i has i used and 100 - i left, so package 3 reads 3 and 97. Only the seventh is in
    // use, and the fourth has no expiry date.
    for (int i = 1; i <= 7; ++i)
        paquetes.append({QStringLiteral("Paquete %1").arg(i), i, 100 - i, i == 7,
                         i == 4 ? QDateTime() : QDateTime(QDate(2027, i, 15), QTime(0, 0))});
    fake.setPaquetes(paquetes);
    DialogScript script;
    script.expectMessage();
    // The cut to five happens before the package without expiry is dropped: four lines come out,
    // and package 2 does not move up to fill the gap.
    const QString texto = FrmTimbrado->Consultar33(QStringLiteral("hola"));
    // Packages 3 to 7; the fourth, without expiry, is left out.
    EXPECT_EQ(texto, QStringLiteral("-- ÚLTIMOS 5 PAQUETES ADQUIRIDOS --\r\n"
                                    "*Paquete 3. Usados: 3, Restantes: 97, En Uso: No, Expiración: 15/mar/2027\r\n"
                                    "*Paquete 5. Usados: 5, Restantes: 95, En Uso: No, Expiración: 15/may/2027\r\n"
                                    "*Paquete 6. Usados: 6, Restantes: 94, En Uso: No, Expiración: 15/jun/2027\r\n"
                                    "*Paquete 7. Usados: 7, Restantes: 93, En Uso: Si, Expiración: 15/jul/2027\r\n"));
    // With fewer than five packages, all three are listed.
    fake.setPaquetes(paquetes.mid(0, 3));
    script.expectMessage();
    EXPECT_EQ(FrmTimbrado->Consultar33(QStringLiteral("hola")).count(QStringLiteral("*Paquete")), 3);

    // The cloud answers with a single number, shown in a message; the returned text is empty.
    UsarLaNube();
    fake.setCreditosNube(250);
    script.expectMessage("El RFC: EKU9003173C9 tiene: 250 créditos de facturación disponibles");
    EXPECT_EQ(FrmTimbrado->Consultar33(QStringLiteral("hola")), QString());
    EXPECT_EQ(script.pending(), 0);
}

// Checks both services with a plain http address. Each is refused with a message about the
// address, and the fake ends without a single request.
TEST_F(TimbradoTest, LaCuentaNoViajaAUnaDireccionSinCifrar)
{
    Sellar();
    sesion.Configuracion->GuardarConf(QString::fromLatin1(AjusteUrlTimbradoCFDI33),
                                      QStringLiteral("http://192.0.2.1/WSTimbrado33/WSCFDI33.svc"), TTipoConfiguracion::ZTGlobal);
    DialogScript script;
    script.expectMessageContaining("no es segura");
    EXPECT_EQ(FrmTimbrado->TimbrarCFDI40(QStringLiteral("A42")).Estado, TEstadoTimbre::Rechazado);
    // The provider's address stays unencrypted; from here the cloud's own address is the one
    // checked, with a different message.
    UsarLaNube();
    sesion.Configuracion->GuardarConf(QString::fromLatin1(AjusteUrlTimbradoZANT), QStringLiteral("http://192.0.2.1/default/TimbradoZANT1"),
                                      TTipoConfiguracion::ZTGlobal);
    script.expectMessage("Error: La dirección del timbrado en la nube no es segura (debe ser https).");
    EXPECT_EQ(FrmTimbrado->TimbrarCFDI40(QStringLiteral("A42")).Estado, TEstadoTimbre::Rechazado);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_TRUE(fake.requests().empty());
}
