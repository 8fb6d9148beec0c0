/*
 * Turns typed calls into SOAP requests for the top-up platform and turns its XML answers back into
 * plain records. Small builders such as Solicitud and Credenciales make the parameters, Llamar
 * adds address, namespace, time-outs and trust and sends them, and readers such as Respuesta
 * unpack the element that comes back. The operations do not judge a response code; their callers
 * compare it. The settings behind ConexionRecargas are shared by the whole program, and each
 * request works on its own copy of them. The WSDL functions at the end stand apart from the
 * operations and only find a service address.
 */
#include "topups/ServicioRPM.h"

#include "core/Sesion.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Soap.h"
#include "platform/text/Delphi.h"

#include <QFile>
#include <QXmlStreamReader>

namespace zant::topups {

namespace {

using net::SoapElement;
using net::SoapParameter;

// Element names are passed as plain literals and read as Latin-1; the value is already a QString,
// so accents in it are not affected by that conversion.
SoapParameter Texto(const char* nombre, const QString& valor)
{
    return SoapParameter::leaf(QString::fromLatin1(nombre), valor);
}
// Takes qint64 so that int fields and 64-bit ids share one builder without narrowing. The text has
// no group separators: 12500 goes out as "12500".
SoapParameter Entero(const char* nombre, qint64 valor)
{
    return SoapParameter::leaf(QString::fromLatin1(nombre), QString::number(valor));
}

SoapParameter Solicitud(const TTransactionRequest& r)
{
    // The Part's element order: the service reads them in sequence.
    return SoapParameter::complex(QStringLiteral("transactionRequest"),
                                  {Entero("ProductId", r.ProductId), Entero("ClientId", r.ClientId),
                                   Entero("StoreId", r.StoreId), Entero("PosId", r.PosId),
                                   Texto("ClerkCode", r.ClerkCode),
                                   Texto("Amount", QString::number(r.Amount, 'g', 15)),
                                   Texto("Reference1", r.Reference1), Texto("Reference2", r.Reference2),
                                   Texto("Reference3", r.Reference3),
                                   Entero("PosTransactionId", r.PosTransactionId)});
}

// Operations that take a TCredentials send it as this one block, ahead of their own parameters.
// ClerkCode goes as text, so a code such as "0042" keeps its zeros; the ids go as plain integers.
SoapParameter Credenciales(const TCredentials& c)
{
    return SoapParameter::complex(QStringLiteral("credentials"),
                                  {Entero("ClientId", c.ClientId), Entero("StoreId", c.StoreId),
                                   Entero("PosId", c.PosId), Texto("ClerkCode", c.ClerkCode)});
}

// Shared by the transaction, SMS subscription and clerk change operations, which answer with the
// same fields. A refusal is unpacked just like an approval, so the caller has to look at
// ResponseCode. An empty or non-numeric TransactionId becomes 0.
TTransactionResponse Respuesta(const SoapElement& e)
{
    TTransactionResponse r;
    r.ResponseCode = e.childText(QStringLiteral("ResponseCode"));
    r.ResponseMessage = e.childText(QStringLiteral("ResponseMessage"));
    r.TransactionId = e.childText(QStringLiteral("TransactionId")).trimmed().toLongLong();
    // Empty or unreadable text gives an invalid QDateTime and no exception, so isValid() must be
    // tested before the date is used.
    r.TransactionDate = QDateTime::fromString(e.childText(QStringLiteral("TransactionDate")).trimmed(), Qt::ISODate);
    r.ProviderAuthorization = e.childText(QStringLiteral("ProviderAuthorization"));
    r.LegalInformation = e.childText(QStringLiteral("LegalInformation"));
    // The wire names count from 1 and the array from 0: index 0 takes AditionalInfo1 and index 5
    // takes AditionalInfo6.
    for (int i = 0; i < 6; ++i)
        r.AditionalInfo[size_t(i)] = e.childText(QStringLiteral("AditionalInfo%1").arg(i + 1));
    return r;
}

// Takes the text of each direct child in document order without looking at the child's name, so an
// answer without children gives an empty list.
QStringList Textos(const SoapElement& e)
{
    QStringList textos;
    for (const SoapElement& c : e.children)
        textos.append(c.text);
    return textos;
}

double Numero(const SoapElement& e, const char* nombre)
{
    return e.childText(QString::fromLatin1(nombre)).trimmed().toDouble();
}
// The 64-bit counterpart of childInt, for ids that may not fit an int. Surrounding blanks are
// dropped, and text that is no integer gives 0.
qint64 Largo(const SoapElement& e, const char* nombre)
{
    return e.childText(QString::fromLatin1(nombre)).trimmed().toLongLong();
}

// Each child of the result is taken as one carrier, whatever its element name; the order of the
// answer is kept.
QList<TCarrier> Carriers(const SoapElement& e)
{
    QList<TCarrier> carriers;
    for (const SoapElement& c : e.children)
        carriers.append({c.childInt(QStringLiteral("CarrierId")), c.childText(QStringLiteral("CarrierName"))});
    return carriers;
}

// Builds the names of the numbered product fields: "Reference" with 2 gives "Reference2". Callers
// pass their zero-based index plus one.
QString Numerado(const char* nombre, int n)
{
    return QString::fromLatin1(nombre) + QString::number(n);
}

// Unpacks one product of the extended list. The odd spellings in the element names, such as
// LenghtRef, are part of the lookup: correcting one here would make the field miss its element.
TProductExtended ProductoExtendido(const SoapElement& e)
{
    TProductExtended p;
    p.ProductId = e.childInt(QStringLiteral("ProductId"));
    p.ProductName = e.childText(QStringLiteral("ProductName"));
    // Index i of these five arrays describes the same reference field of the product, so they must
    // be filled and read together.
    for (int i = 0; i < 3; ++i) {
        p.Reference[size_t(i)] = e.childText(Numerado("Reference", i + 1));
        p.LenghtRef[size_t(i)] = e.childInt(Numerado("LenghtRef", i + 1));
        p.RegexRef[size_t(i)] = e.childText(Numerado("RegexRef", i + 1));
        p.ValidateRef[size_t(i)] = e.childBool(Numerado("ValidateRef", i + 1));
        // The character arrives as its numeric code, not as a character: 45 becomes '-'. The cast
        // keeps 16 bits, which is one QChar.
        p.ValidateCharRef[size_t(i)] = QChar(char16_t(e.childInt(Numerado("ValidateCharRef", i + 1))));
    }
    // Label and content with the same index form a pair.
    for (int i = 0; i < 5; ++i) {
        p.ExtraInfoLabel[size_t(i)] = e.childText(Numerado("ExtraInfoLabel", i + 1));
        p.ExtraInfoContent[size_t(i)] = e.childText(Numerado("ExtraInfoContent", i + 1));
    }
    p.Amount = Numero(e, "Amount");
    p.FixAmount = e.childBool(QStringLiteral("FixAmount"));
    p.ClientUtility = Numero(e, "ClientUtility");
    p.ExtraChargeEndClient = Numero(e, "ExtraChargeEndClient");
    p.OrderPriority = e.childInt(QStringLiteral("OrderPriority"));
    p.CategoryId = e.childInt(QStringLiteral("CategoryId"));
    p.ProductInfo = e.childText(QStringLiteral("ProductInfo"));
    p.ProductImageUrl = e.childText(QStringLiteral("ProductImageUrl"));
    p.Include_Tax = e.childBool(QStringLiteral("Include_Tax"));
    p.IsBillable = e.childBool(QStringLiteral("IsBillable"));
    p.IsRePrintable = e.childBool(QStringLiteral("IsRePrintable"));
    p.LastUpdatedDate = QDateTime::fromString(e.childText(QStringLiteral("LastUpdatedDate")).trimmed(), Qt::ISODate);
    p.TotalPaymentVisible = e.childBool(QStringLiteral("TotalPaymentVisible"));
    return p;
}

// The braces fill TSuscriberinfo by position, so this order must follow the struct's field order.
// Three of the fields are QString, and a swap among them would still compile.
TSuscriberinfo Suscriptor(const SoapElement& e)
{
    return {e.childText(QStringLiteral("MessageCode")), Largo(e, "Suscriberid"), e.childText(QStringLiteral("PhoneNumber")),
            e.childText(QStringLiteral("Status"))};
}

} // namespace

// Only stores the two values; no connection is opened until an operation is called, so building a
// client for a single call costs little.
ServiceSoap::ServiceSoap(QString url, int timeoutMs)
    : url_(std::move(url))
    , timeoutMs_(timeoutMs)
{
}

namespace {

// The single way out for every operation: it completes the request and returns the operation's
// result element. Exceptions pass through to the operation's caller, so the readers above run only
// on an answer that arrived.
SoapElement Llamar(const ServiceSoap& servicio, const char* operacion, QList<SoapParameter> parametros)
{
    net::SoapRequest request;
    request.url = servicio.Url();
    request.serviceNamespace = QString::fromLatin1(NamespaceRPM);
    request.operation = QString::fromLatin1(operacion);
    // The namespace already ends in a slash, so plain concatenation gives the full action name; a
    // separator added here would double it.
    request.soapAction = request.serviceNamespace + request.operation;
    request.parameters = std::move(parametros);
    // Assigned by value, so the time-outs set next belong to this request alone and do not leak
    // into the shared settings. A change to the shared settings takes effect from the next call.
    request.connection = ConexionRecargas();
    request.connection.totalTimeoutMs = servicio.TimeoutMs();
    // Connecting may not take longer than the whole call is allowed: with a 5000 ms total, a
    // connect limit of 15000 ms is cut to 5000, while one of 3000 ms stays.
    if (request.connection.connectTimeoutMs > servicio.TimeoutMs())
        request.connection.connectTimeoutMs = servicio.TimeoutMs();
    // The clerk code travels in the message.
    return net::soapResult(request, QStringLiteral("recargas"));
}

} // namespace

// Asks the platform to charge. A net::SoapError here does not prove that nothing was charged,
// since the answer may have been lost on the way back; callers have to settle that with
// CheckTransaction before sending again.
TTransactionResponse ServiceSoap::DoTransaction(const TTransactionRequest& request) const
{
    return Respuesta(Llamar(*this, "DoTransaction", {Solicitud(request)}));
}

// Sends the same full request as DoTransaction, PosTransactionId included, and gets an answer of
// the same shape, so both results can be handled by the same code.
TTransactionResponse ServiceSoap::CheckTransaction(const TTransactionRequest& request) const
{
    return Respuesta(Llamar(*this, "CheckTransaction", {Solicitud(request)}));
}

QList<TCarrier> ServiceSoap::GetAvailableCarriers() const
{
    return Carriers(Llamar(*this, "GetAvailableCarriers", {}));
}

// Also takes the complete transaction request, not just a transaction number.
TTransactionResponse ServiceSoap::CancelTransaction(const TTransactionRequest& request) const
{
    return Respuesta(Llamar(*this, "CancelTransaction", {Solicitud(request)}));
}

// Returns the result element's text as it came, without converting it to a number.
QString ServiceSoap::GetBalancebyCarrierId(const TCredentials& credentials, int carrierId) const
{
    return Llamar(*this, "GetBalancebyCarrierId", {Credenciales(credentials), Entero("CarrierId", carrierId)}).text;
}

QString ServiceSoap::GetAllProductList(const TCredentials& credentials) const
{
    return Llamar(*this, "GetAllProductList", {Credenciales(credentials)}).text;
}

// Calls the service once and converts each child of the result into a product.
QList<TProductExtended> ServiceSoap::GetAllProductExtendList(const TCredentials& credentials) const
{
    QList<TProductExtended> productos;
    // children is a data member, so binding to it keeps the temporary result alive for the whole
    // loop. If it became a function returning a reference, the result would have to be stored in a
    // variable first.
    for (const SoapElement& p : Llamar(*this, "GetAllProductExtendList", {Credenciales(credentials)}).children)
        productos.append(ProductoExtendido(p));
    return productos;
}

QString ServiceSoap::GetProductsByCategoryId(const TCredentials& credentials, int categoryId) const
{
    return Llamar(*this, "GetProductsByCategoryId", {Credenciales(credentials), Entero("CategoryId", categoryId)}).text;
}

// TPaymentsInfo has no fields, so the list carries only a count: an answer with three children
// gives three empty records.
QList<TPaymentsInfo> ServiceSoap::PaymentsStatus(const QString& clientId, const QString& storeId,
                                                 const QString& clerkCode) const
{
    const SoapElement e = Llamar(*this, "PaymentsStatus",
                                 {Texto("clientId", clientId), Texto("storeId", storeId), Texto("clerkCode", clerkCode)});
    return QList<TPaymentsInfo>(e.children.size());
}

// The category narrows the list at the service; the answer is read just like that of
// GetAvailableCarriers.
QList<TCarrier> ServiceSoap::GetAvailableCarriersbyCategory(int categoryId) const
{
    return Carriers(Llamar(*this, "GetAvailableCarriersbyCategory", {Entero("CategoryId", categoryId)}));
}

QList<TCarrier> ServiceSoap::GetCarriersSMSMarketing() const
{
    return Carriers(Llamar(*this, "GetCarriersSMSMarketing", {}));
}

// The credentials go as a block, and phoneNumber and carriername follow with a small initial. XML
// names are case-sensitive, so they must not be aligned with the capitalised names used elsewhere.
TTransactionResponse ServiceSoap::InsertSuscriberSMSMarketing(const TCredentials& credentials, const QString& phoneNumber,
                                                              const QString& carriername) const
{
    return Respuesta(Llamar(*this, "InsertSuscriberSMSMarketing",
                            {Credenciales(credentials), Texto("phoneNumber", phoneNumber), Texto("carriername", carriername)}));
}

TTransactionResponse ServiceSoap::UnSuscribeSMSMarketing(const TCredentials& credentials, const QString& phoneNumber,
                                                         const QString& comments) const
{
    return Respuesta(Llamar(*this, "UnSuscribeSMSMarketing",
                            {Credenciales(credentials), Texto("phoneNumber", phoneNumber), Texto("comments", comments)}));
}

// True only for the exact lower-case text "true" once blanks are trimmed. Any other text, an empty
// one included, counts as not subscribed; a failed call throws instead of giving false.
bool ServiceSoap::CheckSuscriberSMSMarketing(const TCredentials& credentials, const QString& phoneNumber) const
{
    return Llamar(*this, "CheckSuscriberSMSMarketing", {Credenciales(credentials), Texto("phoneNumber", phoneNumber)})
               .text.trimmed()
           == QLatin1String("true");
}

// Authenticates with a user name and password in place of the credentials block. The subscribers
// travel as a nested list with one Suscriberinfo element each; an empty list still sends the
// enclosing suscribers element.
TSMS_SendResponse ServiceSoap::SendSMS(const QString& username, const QString& password,
                                       const QList<TSuscriberinfo>& suscribers, int storeid, const QString& message,
                                       int messagetype) const
{
    QList<SoapParameter> lista;
    for (const TSuscriberinfo& s : suscribers)
        lista.append(SoapParameter::complex(QStringLiteral("Suscriberinfo"),
                                            {Texto("MessageCode", s.MessageCode), Entero("Suscriberid", s.Suscriberid),
                                             Texto("PhoneNumber", s.PhoneNumber), Texto("Status", s.Status)}));
    // Kept in a variable because enviados below points into it and must stay valid through the
    // loop.
    const SoapElement e = Llamar(*this, "SendSMS",
                                 {Texto("username", username), Texto("password", password),
                                  SoapParameter::complex(QStringLiteral("suscribers"), lista), Entero("storeid", storeid),
                                  Texto("message", message), Entero("messagetype", messagetype)});
    TSMS_SendResponse r{e.childText(QStringLiteral("ResponseCode")), e.childText(QStringLiteral("ResponseMessage")), {}};
    // An answer may come without the SmsSuscribers element; the pointer is then null and the list
    // simply stays empty.
    if (const SoapElement* enviados = e.child(QStringLiteral("SmsSuscribers")))
        for (const SoapElement& s : enviados->children)
            r.SmsSuscribers.append(Suscriptor(s));
    return r;
}

// Reads the subscribers by position into TSMS_Suscriber. "SusciberPhone" is spelled that way in
// the answer lookup and in the struct, so both must stay alike.
QList<TSMS_Suscriber> ServiceSoap::GetActiveSuscribers(const TCredentials& credentials) const
{
    QList<TSMS_Suscriber> suscriptores;
    for (const SoapElement& s : Llamar(*this, "GetActiveSuscribers", {Credenciales(credentials)}).children)
        suscriptores.append({Largo(s, "SuscriberId"), s.childText(QStringLiteral("SusciberPhone")),
                             s.childInt(QStringLiteral("MessageStatus")), s.childText(QStringLiteral("ResponseCode")),
                             s.childText(QStringLiteral("ResponseMessage"))});
    return suscriptores;
}

QString ServiceSoap::GetProductsByCarrier(const TCredentials& credentials, int carrierId) const
{
    return Llamar(*this, "GetProductsByCarrier", {Credenciales(credentials), Entero("CarrierId", carrierId)}).text;
}

QString ServiceSoap::GetAllBalances(const TCredentials& credentials) const
{
    return Llamar(*this, "GetAllBalances", {Credenciales(credentials)}).text;
}

// Compares as CheckSuscriberSMSMarketing does: only "true" passes. An unreachable service throws,
// so false means that an answer came and was something else.
bool ServiceSoap::ValidateCredentials(const TCredentials& credentials) const
{
    return Llamar(*this, "ValidateCredentials", {Credenciales(credentials)}).text.trimmed() == QLatin1String("true");
}

// Identifies the clerk by client, store and old code, without a TCredentials block. A refusal
// comes back in ResponseCode, so the caller must check it before treating clerkNew as valid.
TTransactionResponse ServiceSoap::ChangeClerkCode(qint64 clientId, int storeId, const QString& clerkOld,
                                                  const QString& clerkNew) const
{
    return Respuesta(Llamar(*this, "ChangeClerkCode",
                            {Entero("ClientId", clientId), Entero("StoreId", storeId), Texto("Clerk_Old", clerkOld),
                             Texto("Clerk_New", clerkNew)}));
}

QStringList ServiceSoap::GetAvailableBanks() const
{
    return Textos(Llamar(*this, "GetAvailableBanks", {}));
}

QStringList ServiceSoap::GetAvailablePaymentMethods() const
{
    return Textos(Llamar(*this, "GetAvailablePaymentMethods", {}));
}

// All ten values go as text exactly as given: neither amount nor date is checked or reformatted
// here, so the caller must supply them in the service's form. The names start in lower case,
// unlike ClientId and StoreId in the credentials block.
TPayNotificationResult ServiceSoap::SubmitPayNotification(const QString& clientId, const QString& storeId,
                                                          const QString& clerkCode, const QString& amount,
                                                          const QString& bank, const QString& documentNumber,
                                                          const QString& documentDateyyyyMMdd,
                                                          const QString& originAccountNumber,
                                                          const QString& paymentMethod,
                                                          const QString& carriername) const
{
    const SoapElement e = Llamar(*this, "SubmitPayNotification",
                                 {Texto("clientId", clientId), Texto("storeId", storeId), Texto("clerkCode", clerkCode),
                                  Texto("amount", amount), Texto("bank", bank), Texto("documentNumber", documentNumber),
                                  Texto("documentDateyyyyMMdd", documentDateyyyyMMdd),
                                  Texto("originAccountNumber", originAccountNumber),
                                  Texto("paymentMethod", paymentMethod), Texto("carriername", carriername)});
    return {e.childText(QStringLiteral("ResponseCode")), e.childText(QStringLiteral("PaymentId")),
            e.childText(QStringLiteral("ResponseMessage")), e.childText(QStringLiteral("OtherInfo"))};
}

// Both ends of the period are passed on as yyyyMMdd text without a check of their order. The
// answer's TransactionDate also stays text, while ids and amounts are converted, with 0 for those
// that cannot be read. An answer without children gives an empty list.
QList<TTransactionsSales> ServiceSoap::GetTransactionFromPeriod(const QString& dtStartyyyyMMdd,
                                                                const QString& dtEndyyyyMMdd, const QString& clientId,
                                                                const QString& storeId, const QString& posid,
                                                                const QString& productcategory) const
{
    QList<TTransactionsSales> lista;
    const SoapElement e = Llamar(*this, "GetTransactionFromPeriod",
                                 {Texto("dtStartyyyyMMdd", dtStartyyyyMMdd), Texto("dtEndyyyyMMdd", dtEndyyyyMMdd),
                                  Texto("clientId", clientId), Texto("storeId", storeId), Texto("posid", posid),
                                  Texto("productcategory", productcategory)});
    for (const SoapElement& t : e.children) {
        TTransactionsSales s;
        s.TransactionId = Largo(t, "TransactionId");
        s.ClientId = Largo(t, "ClientId");
        s.PosId = Largo(t, "PosId");
        s.TransactionDate = t.childText(QStringLiteral("TransactionDate"));
        s.ProductName = t.childText(QStringLiteral("ProductName"));
        s.CarrierName = t.childText(QStringLiteral("CarrierName"));
        s.Amount = Numero(t, "Amount");
        s.TotalCharge = Numero(t, "TotalCharge");
        s.Authorization = t.childText(QStringLiteral("Authorization"));
        s.ResponseCode = t.childText(QStringLiteral("ResponseCode"));
        s.InternalResponseMessage = t.childText(QStringLiteral("InternalResponseMessage"));
        s.POSTransactionId = Largo(t, "POSTransactionId");
        s.Reference1 = t.childText(QStringLiteral("Reference1"));
        s.Reference2 = t.childText(QStringLiteral("Reference2"));
        s.Reference3 = t.childText(QStringLiteral("Reference3"));
        s.StoreName = t.childText(QStringLiteral("StoreName"));
        s.CashierFirsName = t.childText(QStringLiteral("CashierFirsName"));
        s.CashierLastName = t.childText(QStringLiteral("CashierLastName"));
        s.ClientUtility = Numero(t, "ClientUtility");
        s.StoreId = Largo(t, "StoreId");
        s.ProductCategoryId = Largo(t, "ProductCategoryId");
        lista.append(s);
    }
    return lista;
}

// The address is taken from the session at each call, so a changed setting is picked up by the
// next client and not by one already built.
ServiceSoap GetServiceSoap()
{
    return ServiceSoap(core::Sesion().Rec_UrlServ1, net::DefaultTimeoutMs);
}

ServiceSoap GetServiceSoap2()
{
    return ServiceSoap(core::Sesion().Rec_UrlServ2, net::DefaultTimeoutMs);
}

// An account number other than 1, 0 included, falls to the second service. LeerMovimiento applies
// the same rule to a movement's Servicio column, and the two must agree.
ServiceSoap ServicioDeLaCuenta(int cuenta)
{
    return cuenta == 1 ? GetServiceSoap() : GetServiceSoap2();
}

// Hands out a reference to one object that is built on first use, so a change made through it
// reaches later top-up calls everywhere in the program.
net::ConnectionSettings& ConexionRecargas()
{
    static net::ConnectionSettings conexion;
    return conexion;
}

// Walks the document once with two flags, so an address counts only inside port "ServiceSoap" of
// service "Service"; a sibling port with another name is passed over. Names are compared without
// their prefix, so soap:address matches as "address". Malformed XML ends the loop, and the result
// is then empty unless the address came before the error.
QString DireccionDelWSDL(const QByteArray& wsdl)
{
    // wsdl:service name="Service" / wsdl:port name="ServiceSoap" / soap:address location="…"
    QXmlStreamReader xml(wsdl);
    bool enServicio = false, enPuerto = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView nombre = xml.name();
            const QString atributo = xml.attributes().value(QStringLiteral("name")).toString();
            // Another service or port sets its flag back to false as it opens, so a match found
            // earlier does not carry over to it.
            if (nombre == QLatin1String("service"))
                enServicio = atributo == QLatin1String("Service");
            else if (nombre == QLatin1String("port"))
                enPuerto = enServicio && atributo == QLatin1String("ServiceSoap");
            else if (nombre == QLatin1String("address") && enPuerto)
                return xml.attributes().value(QStringLiteral("location")).toString();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("service"))
                enServicio = false;
            else if (xml.name() == QLatin1String("port"))
                enPuerto = false;
        }
    }
    return {};
}

// Decides by the prefix, in any letter case, whether to download or to open a file. An empty
// setting returns at once without touching the network, and the failures handled here give an
// empty address, so the caller has to allow for one.
QString DireccionDeUbicacionWSDL(const QString& ubicacion)
{
    const QString u = ubicacion.trimmed();
    if (u.isEmpty())
        return {};
    if (u.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || u.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        net::HttpRequest r;
        r.method = net::HttpMethod::Get;
        r.url = u;
        r.connection = ConexionRecargas();
        // A separate limit of ten seconds, on a copy of the settings; the account's own
        // transaction time-out plays no part here.
        r.connection.totalTimeoutMs = 10000;
        const net::HttpResponse respuesta = net::HttpClient().send(r);
        // Only status 200 is accepted, so the body of an error page is not parsed as a WSDL.
        if (respuesta.failed() || respuesta.status != 200)
            return {};
        return DireccionDelWSDL(respuesta.body);
    }
    // Opened without text mode, so the XML reader gets the raw bytes and can follow the encoding
    // that the document declares.
    QFile archivo(u);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    return DireccionDelWSDL(archivo.readAll());
}

} // namespace zant::topups
