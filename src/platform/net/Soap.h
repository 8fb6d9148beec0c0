#pragma once

// SOAP 1.1, document/literal, over HttpClient: the request is one element named after the
// operation in the service's namespace, its parameters child elements of that namespace; the
// answer is the first element of the Body. UTF-8 both ways; the server's certificate is verified
// and every call has its time-outs (ConnectionSettings).

#include "platform/net/ConnectionSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace zant::net {

// An element of an answer, by its local name; namespaces are not compared, since a service's
// answer types live in namespaces of their own.
struct SoapElement
{
    QString name;
    QString text; // the element's own text, for a leaf
    QList<SoapElement> children;

    // The first child of that local name; null when there is none.
    const SoapElement* child(const QString& localName) const;
    // Its text; empty when the child is absent (an optional element not sent).
    QString childText(const QString& localName) const;
    bool childBool(const QString& localName) const;
    int childInt(const QString& localName) const;
};

// A request parameter: text, a list of text items (items named `itemName` in `itemNamespace`), or
// an element of its own with child elements in the service's namespace, in their order (a
// message class, or an array of them).
struct SoapParameter
{
    QString name;
    QString text;
    QStringList items;
    QString itemName;
    QString itemNamespace;
    bool isList = false;
    QList<SoapParameter> children;
    bool isComplex = false;

    static SoapParameter leaf(const QString& name, const QString& text);
    static SoapParameter complex(const QString& name, QList<SoapParameter> children = {});
};

struct SoapRequest
{
    QString url;
    QString serviceNamespace; // the operation and its parameters
    QString soapAction;
    QString operation;
    QList<SoapParameter> parameters;
    ConnectionSettings connection;
};

// A failed call. The kind says whether the server refused it (a fault), whether the request may
// have reached it (the outcome is unknown: it may have acted on it), or whether nothing went out.
class SoapError : public std::runtime_error
{
public:
    enum class Kind {
        NotSent,      // refused connection, bad address, TLS failure before sending
        Unknown,      // time-out or lost connection after the request went out
        Http,         // an HTTP error status without a fault
        Fault,        // a SOAP fault
        Malformed,    // an answer that is not a SOAP envelope
    };

    SoapError(Kind kind, const QString& message, QString faultCode = {});

    Kind kind() const { return kind_; }
    // The kind's name, for the messages that show it.
    QString kindName() const;
    QString message() const { return QString::fromUtf8(what()); }
    QString faultCode() const { return faultCode_; }
    // The request reached the server and no answer tells what it did: a time-out or lost
    // connection after sending, or an answer that cannot be read.
    bool outcomeUnknown() const { return kind_ == Kind::Unknown || kind_ == Kind::Malformed; }

private:
    Kind kind_;
    QString faultCode_;
};

// The envelope of a request.
QByteArray soapEnvelope(const SoapRequest& request);
// The first element of the Body of an answer; throws SoapError (Fault, Malformed).
SoapElement soapBody(const QByteArray& envelope);

// Sends the request and returns the first element of the answer's Body. Throws SoapError.
SoapElement soapCall(const SoapRequest& request);
// The same call's result element ("<operation>Result" in the answer); empty when it has none.
// A request that carries an account's password goes only over HTTPS or to this computer:
// `service` names the service in the NotSent error otherwise.
SoapElement soapResult(const SoapRequest& request, const QString& service);

} // namespace zant::net
