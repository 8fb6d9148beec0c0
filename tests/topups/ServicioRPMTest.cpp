// What each operation of the platform's service puts on the wire that the shop does not call
// itself: the operation's element, its SOAPAction and its parameters in the service's order and
// spelling, as the platform reads them.

#include "RecargasFixture.h"

#include "topups/ServicioRPM.h"

#include <functional>

#include <gtest/gtest.h>

namespace zant::test {
namespace {

using topups::ServiceSoap;

class ServicioRPMTest : public RecargasFixture
{
};

TEST_F(ServicioRPMTest, CadaOperacionEscribeSusElementosEnElOrdenDelServicio)
{
    // The four values differ, and each is checked in at least one case below, so a swapped pair of
    // credentials would be noticed.
    const topups::TCredentials credenciales{21, 22, 23, QStringLiteral("2222")};
    // Only two fields are filled in. The expected list still names Amount and the three
    // references, so unset fields must be written too.
    topups::TTransactionRequest solicitud;
    solicitud.ProductId = 501;
    solicitud.PosTransactionId = 12;
    // The names come in document order with the wrapper first and its children after it, which is
    // why the credentials element itself is in the list.
    const QStringList conCredenciales{"credentials", "ClientId", "StoreId", "PosId", "ClerkCode"};
    struct Caso
    {
        const char* operacion;
        // Wrapping each call in a function with one signature lets a single table drive operations
        // that take different parameters.
        std::function<void(const ServiceSoap&)> llamar;
        QStringList elementos;
        QMap<QString, QString> valores; // some of them, by name
    };
    // Names are compared with their case, so the service's own mix has to be kept: ClientId inside
    // the credentials, but clientId in PaymentsStatus, and carriername all in lower case. An
    // operation without parameters expects an empty list. CheckSuscriberSMSMarketing also has its
    // answer checked, which must be false.
    const QList<Caso> casos{
        {"CancelTransaction", [&](const ServiceSoap& s) { s.CancelTransaction(solicitud); },
         {"transactionRequest", "ProductId", "ClientId", "StoreId", "PosId", "ClerkCode", "Amount", "Reference1",
          "Reference2", "Reference3", "PosTransactionId"},
         {{"ProductId", "501"}, {"PosTransactionId", "12"}}},
        {"GetBalancebyCarrierId", [&](const ServiceSoap& s) { s.GetBalancebyCarrierId(credenciales, 7); },
         conCredenciales + QStringList{"CarrierId"}, {{"ClerkCode", "2222"}, {"CarrierId", "7"}}},
        {"GetAllProductList", [&](const ServiceSoap& s) { s.GetAllProductList(credenciales); }, conCredenciales,
         {{"ClientId", "21"}}},
        {"GetAllProductExtendList", [&](const ServiceSoap& s) { s.GetAllProductExtendList(credenciales); },
         conCredenciales, {{"PosId", "23"}}},
        {"GetProductsByCategoryId", [&](const ServiceSoap& s) { s.GetProductsByCategoryId(credenciales, 3); },
         conCredenciales + QStringList{"CategoryId"}, {{"CategoryId", "3"}}},
        {"PaymentsStatus", [&](const ServiceSoap& s) { s.PaymentsStatus("21", "22", "2222"); },
         {"clientId", "storeId", "clerkCode"}, {{"storeId", "22"}}},
        {"GetAvailableCarriersbyCategory", [&](const ServiceSoap& s) { s.GetAvailableCarriersbyCategory(4); },
         {"CategoryId"}, {{"CategoryId", "4"}}},
        {"GetCarriersSMSMarketing", [&](const ServiceSoap& s) { s.GetCarriersSMSMarketing(); }, {}, {}},
        {"InsertSuscriberSMSMarketing",
         [&](const ServiceSoap& s) { s.InsertSuscriberSMSMarketing(credenciales, "5512345678", "Telcel"); },
         conCredenciales + QStringList{"phoneNumber", "carriername"}, {{"phoneNumber", "5512345678"}}},
        {"UnSuscribeSMSMarketing",
         [&](const ServiceSoap& s) { s.UnSuscribeSMSMarketing(credenciales, "5512345678", "baja"); },
         conCredenciales + QStringList{"phoneNumber", "comments"}, {{"comments", "baja"}}},
        {"CheckSuscriberSMSMarketing",
         [&](const ServiceSoap& s) { EXPECT_FALSE(s.CheckSuscriberSMSMarketing(credenciales, "5512345678")); },
         conCredenciales + QStringList{"phoneNumber"}, {{"phoneNumber", "5512345678"}}},
        {"SendSMS",
         [&](const ServiceSoap& s) {
             // The subscriber id 9000000001 is above 2147483647, so it would be damaged by passing
             // through a 32-bit integer. The accents and the opening exclamation mark do the same
             // job for the text encoding. One subscriber in the list gives one Suscriberinfo with
             // its four children.
             s.SendSMS("tienda", "secreto", {{"M1", 9000000001LL, "5512345678", "A"}}, 22, QString::fromUtf8("¡Promoción!"), 2);
         },
         {"username", "password", "suscribers", "Suscriberinfo", "MessageCode", "Suscriberid", "PhoneNumber", "Status",
          "storeid", "message", "messagetype"},
         {{"Suscriberid", "9000000001"}, {"message", QString::fromUtf8("¡Promoción!")}, {"messagetype", "2"}}},
        {"GetActiveSuscribers", [&](const ServiceSoap& s) { s.GetActiveSuscribers(credenciales); }, conCredenciales,
         {{"StoreId", "22"}}},
    };
    const ServiceSoap servicio(rpm->url(2), 10000);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.operacion);
        // An exception ends the test here, because the last recorded call would then belong to an
        // earlier case and the checks below would judge the wrong one.
        ASSERT_NO_THROW(c.llamar(servicio));
        const FakeRecargas::Llamada l = rpm->llamadas().last();
        EXPECT_EQ(l.Operacion, QString::fromLatin1(c.operacion));
        // The double quotes are part of the header's value, so they are compared as well.
        EXPECT_EQ(l.SoapAction, "\"http://tempuri.org/" + QByteArray(c.operacion) + '"');
        EXPECT_TRUE(l.ContentType.contains("utf-8")) << l.ContentType.constData();
        // The whole list is compared, so a missing, extra, misspelled or misplaced element fails.
        EXPECT_EQ(l.Orden, c.elementos);
        // A parameter that never arrived reads as an empty string, and since no expected value is
        // empty it fails as well.
        for (auto v = c.valores.cbegin(); v != c.valores.cend(); ++v)
            EXPECT_EQ(l.Parametros.value(v.key()), v.value()) << v.key().toStdString();
    }
}

} // namespace
} // namespace zant::test
