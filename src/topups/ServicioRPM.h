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

// The records of the operations nothing in the shop calls; they are part of the service all the same.
struct TPaymentsInfo
{
};

struct TSuscriberinfo
{
    QString MessageCode;
    qint64 Suscriberid = 0;
    QString PhoneNumber;
    QString Status;
};

struct TSMS_SendResponse
{
    QString ResponseCode, ResponseMessage;
    QList<TSuscriberinfo> SmsSuscribers;
};

struct TSMS_Suscriber
{
    qint64 SuscriberId = 0;
    QString SusciberPhone;
    int MessageStatus = 0;
    QString ResponseCode, ResponseMessage;
};

struct TProductExtended
{
    int ProductId = 0;
    QString ProductName;
    std::array<QString, 3> Reference;     // Reference1 … Reference3
    std::array<int, 3> LenghtRef{};       // LenghtRef1 … LenghtRef3 (8-bit on the wire)
    std::array<QString, 3> RegexRef;      // RegexRef1 … RegexRef3
    std::array<bool, 3> ValidateRef{};    // ValidateRef1 … ValidateRef3
    std::array<QChar, 3> ValidateCharRef; // ValidateCharRef1 … ValidateCharRef3 (a character's code)
    std::array<QString, 5> ExtraInfoLabel, ExtraInfoContent; // ExtraInfoLabel1/ExtraInfoContent1 …
    double Amount = 0;
    bool FixAmount = false;
    double ClientUtility = 0;
    double ExtraChargeEndClient = 0;
    int OrderPriority = 0;
    int CategoryId = 0;
    QString ProductInfo;
    QString ProductImageUrl;
    bool Include_Tax = false;
    bool IsBillable = false;
    bool IsRePrintable = false;
    QDateTime LastUpdatedDate;
    bool TotalPaymentVisible = false;
};

// The operations in the service's own order.
class ServiceSoap
{
public:
    // `url`: the service address; `timeoutMs`: how long an answer is waited for.
    ServiceSoap(QString url, int timeoutMs);

    QString Url() const { return url_; }
    int TimeoutMs() const { return timeoutMs_; }

    TTransactionResponse DoTransaction(const TTransactionRequest& request) const;
    TTransactionResponse CancelTransaction(const TTransactionRequest& request) const;
    TTransactionResponse CheckTransaction(const TTransactionRequest& request) const;
    QList<TTransactionsSales> GetTransactionFromPeriod(const QString& dtStartyyyyMMdd,
                                                       const QString& dtEndyyyyMMdd, const QString& clientId,
                                                       const QString& storeId, const QString& posid,
                                                       const QString& productcategory) const;
    // The balances as the XML document text the service returns (ArrayOfAccountBalance).
    QString GetAllBalances(const TCredentials& credentials) const;
    QString GetBalancebyCarrierId(const TCredentials& credentials, int carrierId) const;
    QString GetAllProductList(const TCredentials& credentials) const;
    QList<TProductExtended> GetAllProductExtendList(const TCredentials& credentials) const;
    // The product list as the XML document text the service returns (ArrayOfProduct).
    QString GetProductsByCarrier(const TCredentials& credentials, int carrierId) const;
    QString GetProductsByCategoryId(const TCredentials& credentials, int categoryId) const;
    TPayNotificationResult SubmitPayNotification(const QString& clientId, const QString& storeId,
                                                 const QString& clerkCode, const QString& amount,
                                                 const QString& bank, const QString& documentNumber,
                                                 const QString& documentDateyyyyMMdd,
                                                 const QString& originAccountNumber,
                                                 const QString& paymentMethod,
                                                 const QString& carriername) const;
    QList<TPaymentsInfo> PaymentsStatus(const QString& clientId, const QString& storeId,
                                        const QString& clerkCode) const;
    QStringList GetAvailablePaymentMethods() const;
    QStringList GetAvailableBanks() const;
    QList<TCarrier> GetAvailableCarriers() const;
    QList<TCarrier> GetAvailableCarriersbyCategory(int categoryId) const;
    QList<TCarrier> GetCarriersSMSMarketing() const;
    TTransactionResponse InsertSuscriberSMSMarketing(const TCredentials& credentials, const QString& phoneNumber,
                                                     const QString& carriername) const;
    TTransactionResponse UnSuscribeSMSMarketing(const TCredentials& credentials, const QString& phoneNumber,
                                                const QString& comments) const;
    bool CheckSuscriberSMSMarketing(const TCredentials& credentials, const QString& phoneNumber) const;
    TSMS_SendResponse SendSMS(const QString& username, const QString& password,
                              const QList<TSuscriberinfo>& suscribers, int storeid, const QString& message,
                              int messagetype) const;
    QList<TSMS_Suscriber> GetActiveSuscribers(const TCredentials& credentials) const;
    bool ValidateCredentials(const TCredentials& credentials) const;
    TTransactionResponse ChangeClerkCode(qint64 clientId, int storeId, const QString& clerkOld,
                                         const QString& clerkNew) const;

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
