#pragma once

// The top-up platform's SOAP service `ServiceSoap`, the same for both accounts: SOAP 1.1, wrapped
// document/literal in the service's namespace, UTF-8, SOAPAction = namespace + operation. Every
// operation throws net::SoapError on a transport failure, an HTTP error or a fault; an answer
// code other than "000" is no error here.

#include "platform/net/ConnectionSettings.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace zant::topups {

// The provider's namespace (its service description fixes it).
inline constexpr char NamespaceRPM[] = "http://tempuri.org/";

struct TTransactionRequest
{
    int ProductId = 0;
    int ClientId = 0;
    int StoreId = 0;
    int PosId = 0;
    QString ClerkCode;
    double Amount = 0;
    QString Reference1, Reference2, Reference3; // always sent, also empty
    int PosTransactionId = 0;
};

struct TTransactionResponse
{
    QString ResponseCode;
    QString ResponseMessage;
    qint64 TransactionId = 0;
    QDateTime TransactionDate; // invalid when the answer carried none
    QString ProviderAuthorization;
    QString LegalInformation;
    std::array<QString, 6> AditionalInfo; // AditionalInfo1 … AditionalInfo6
};

struct TCredentials
{
    int ClientId = 0;
    int StoreId = 0;
    int PosId = 0;
    QString ClerkCode;
};

struct TCarrier
{
    int CarrierId = 0;
    QString CarrierName;
};

struct TPayNotificationResult
{
    QString ResponseCode, PaymentId, ResponseMessage, OtherInfo;
};

// One platform transaction of a period listing.
struct TTransactionsSales
{
    qint64 TransactionId = 0;
    qint64 ClientId = 0;
    qint64 PosId = 0;
    QString TransactionDate; // as the answer wrote it
    QString ProductName, CarrierName;
    double Amount = 0, TotalCharge = 0;
    QString Authorization, ResponseCode, InternalResponseMessage;
    qint64 POSTransactionId = 0;
    QString Reference1, Reference2, Reference3;
    QString StoreName, CashierFirsName, CashierLastName;
    double ClientUtility = 0;
    qint64 StoreId = 0;
    qint64 ProductCategoryId = 0;
};

class ServiceSoap
{
public:
    // `url`: the service address; `timeoutMs`: how long an answer is waited for.
    ServiceSoap(QString url, int timeoutMs);

    QString Url() const { return url_; }
    int TimeoutMs() const { return timeoutMs_; }

    TTransactionResponse DoTransaction(const TTransactionRequest& request) const;
    TTransactionResponse CheckTransaction(const TTransactionRequest& request) const;
    QList<TCarrier> GetAvailableCarriers() const;
    // The product list as the XML document text the service returns (ArrayOfProduct).
    QString GetProductsByCarrier(const TCredentials& credentials, int carrierId) const;
    // The balances as the XML document text the service returns (ArrayOfAccountBalance).
    QString GetAllBalances(const TCredentials& credentials) const;
    bool ValidateCredentials(const TCredentials& credentials) const;
    TTransactionResponse ChangeClerkCode(qint64 clientId, int storeId, const QString& clerkOld,
                                         const QString& clerkNew) const;
    QStringList GetAvailableBanks() const;
    QStringList GetAvailablePaymentMethods() const;
    TPayNotificationResult SubmitPayNotification(const QString& clientId, const QString& storeId,
                                                 const QString& clerkCode, const QString& amount,
                                                 const QString& bank, const QString& documentNumber,
                                                 const QString& documentDateyyyyMMdd,
                                                 const QString& originAccountNumber,
                                                 const QString& paymentMethod,
                                                 const QString& carriername) const;
    QList<TTransactionsSales> GetTransactionFromPeriod(const QString& dtStartyyyyMMdd,
                                                       const QString& dtEndyyyyMMdd, const QString& clientId,
                                                       const QString& storeId, const QString& posid,
                                                       const QString& productcategory) const;

private:
    QString url_;
    int timeoutMs_;
};

// A fresh client on the account's service address (Rec_UrlServ1 / Rec_UrlServ2), read now, with
// the HTTP layer's default time-out.
ServiceSoap GetServiceSoap();
ServiceSoap GetServiceSoap2();
// The same by account: 1, else 2.
ServiceSoap ServicioDeLaCuenta(int cuenta);

// The trust every top-up call uses (tests point the CA bundle at their own authority).
net::ConnectionSettings& ConexionRecargas();

// The address a WSDL document gives for service "Service", port "ServiceSoap"; empty when it
// names none. `wsdl`: the document's text.
QString DireccionDelWSDL(const QByteArray& wsdl);
// The WSDL at `ubicacion` (an http(s) address or a file) read and its address taken; empty when
// it cannot be read.
QString DireccionDeUbicacionWSDL(const QString& ubicacion);

} // namespace zant::topups
