/*
 * Builds SOAP requests, posts them and turns the answers into trees of SoapElement, with every
 * failure it detects thrown as a SoapError whose kind tells how far the call got. soapResult()
 * checks the address and calls soapCall(), which writes the envelope, sends it and passes the
 * reply to soapBody(). That function finds the Body and has readElement() copy its first element,
 * so the returned tree does not depend on the reader or the reply's bytes.
 */
#include "platform/net/Soap.h"

#include "platform/net/HttpClient.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace zant::net {

namespace {

constexpr char EnvelopeNamespace[] = "http://schemas.xmlsoap.org/soap/envelope/";

// A service's answer is a few levels deep; one nested further is refused before it can exhaust
// the stack.
constexpr int MaxAnswerDepth = 64;

// Expects the reader on a start element and leaves it on the matching end element. On broken XML
// the loop ends with a partial element, so the caller must check hasError().
SoapElement readElement(QXmlStreamReader& reader, int depth = 1)
{
    // The first element in the Body is level 1, so level 64 is still read and level 65 throws.
    if (depth > MaxAnswerDepth)
        throw SoapError(SoapError::Kind::Malformed,
                        QStringLiteral("La respuesta del servicio está anidada en más de %1 niveles.").arg(MaxAnswerDepth));
    SoapElement element;
    element.name = reader.name().toString();
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The recursive call consumes the child's end element, so an end element seen in this loop
        // is this element's own.
        if (token == QXmlStreamReader::StartElement)
            element.children.append(readElement(reader, depth + 1));
        else if (token == QXmlStreamReader::Characters)
            element.text += reader.text();
        else if (token == QXmlStreamReader::EndElement)
            break;
    }
    return element;
}

// isComplex is tested before isList, and a parameter with neither flag is written as text. Child
// elements inherit the service's namespace, but list items use their own.
void writeParameter(QXmlStreamWriter& writer, const QString& ns, const SoapParameter& parameter)
{
    if (parameter.isComplex) {
        writer.writeStartElement(ns, parameter.name);
        for (const SoapParameter& child : parameter.children)
            writeParameter(writer, ns, child);
        writer.writeEndElement();
        return;
    }
    if (!parameter.isList) {
        writer.writeTextElement(ns, parameter.name, parameter.text);
        return;
    }
    writer.writeStartElement(ns, parameter.name);
    for (const QString& item : parameter.items)
        writer.writeTextElement(parameter.itemNamespace, parameter.itemName, item);
    writer.writeEndElement();
}

} // namespace

SoapParameter SoapParameter::leaf(const QString& name, const QString& text)
{
    SoapParameter p;
    p.name = name;
    p.text = text;
    return p;
}

SoapParameter SoapParameter::complex(const QString& name, QList<SoapParameter> children)
{
    SoapParameter p;
    p.name = name;
    p.children = std::move(children);
    p.isComplex = true;
    return p;
}

const SoapElement* SoapElement::child(const QString& localName) const
{
    for (const SoapElement& c : children) {
        if (c.name == localName)
            return &c;
    }
    return nullptr;
}

QString SoapElement::childText(const QString& localName) const
{
    const SoapElement* c = child(localName);
    return c ? c->text : QString();
}

bool SoapElement::childBool(const QString& localName) const
{
    // Accepts the two XML Schema spellings of true, in lower case only; an absent child or any
    // other text reads as false.
    const QString value = childText(localName).trimmed();
    return value == QLatin1String("true") || value == QLatin1String("1");
}

int SoapElement::childInt(const QString& localName) const
{
    // An absent child, text that is not a number and a value beyond int all give 0, so the caller
    // cannot tell them from a real 0.
    return childText(localName).trimmed().toInt();
}

SoapError::SoapError(Kind kind, const QString& message, QString faultCode)
    : std::runtime_error(message.toStdString()), kind_(kind), faultCode_(std::move(faultCode))
{
}

QString SoapError::kindName() const
{
    switch (kind_) {
    case Kind::NotSent:
    case Kind::Unknown:
        return QStringLiteral("SoapTransportError");
    case Kind::Http:
        return QStringLiteral("SoapHttpError");
    case Kind::Fault:
        return QStringLiteral("SoapFault");
    case Kind::Malformed:
        return QStringLiteral("SoapMalformedReply");
    }
    return QStringLiteral("SoapError");
}

QByteArray soapEnvelope(const SoapRequest& request)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeNamespace(QString::fromLatin1(EnvelopeNamespace), QStringLiteral("s"));
    writer.writeStartElement(QString::fromLatin1(EnvelopeNamespace), QStringLiteral("Envelope"));
    writer.writeStartElement(QString::fromLatin1(EnvelopeNamespace), QStringLiteral("Body"));
    // Body's start tag is still open here, so the declaration lands on it and the operation and
    // its parameters need no prefix.
    writer.writeDefaultNamespace(request.serviceNamespace);
    writer.writeStartElement(request.serviceNamespace, request.operation);
    for (const SoapParameter& parameter : request.parameters)
        writeParameter(writer, request.serviceNamespace, parameter);
    // Also closes the operation, Body and Envelope, which are still open.
    writer.writeEndDocument();
    return xml;
}

SoapElement soapBody(const QByteArray& envelope)
{
    QXmlStreamReader reader(envelope);
    bool inBody = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!inBody) {
            inBody = reader.name() == QLatin1String("Body")
                && reader.namespaceUri() == QLatin1String(EnvelopeNamespace);
            // Envelope and Header are entered, while other elements before the Body are skipped
            // whole, so a "Body" nested inside a header entry is not mistaken for the real one.
            if (!inBody && reader.name() != QLatin1String("Envelope") && reader.name() != QLatin1String("Header"))
                reader.skipCurrentElement();
            continue;
        }
        SoapElement element = readElement(reader);
        // Leaves for the Malformed error below, so a truncated answer is not returned as a partial
        // tree. An empty Body ends there too, when the reader runs out.
        if (reader.hasError())
            break;
        if (element.name == QLatin1String("Fault")) {
            const QString text = element.childText(QStringLiteral("faultstring")).trimmed();
            throw SoapError(SoapError::Kind::Fault, text.isEmpty() ? QStringLiteral("Fallo SOAP sin descripción") : text,
                            element.childText(QStringLiteral("faultcode")).trimmed());
        }
        return element;
    }
    throw SoapError(SoapError::Kind::Malformed,
                    QStringLiteral("La respuesta del servicio no es un mensaje SOAP válido."));
}

SoapElement soapCall(const SoapRequest& request)
{
    HttpRequest http;
    http.method = HttpMethod::Post;
    http.url = request.url;
    http.body = soapEnvelope(request);
    http.contentType = "text/xml; charset=utf-8";
    http.headers.add("SOAPAction", '"' + request.soapAction.toUtf8() + '"');
    http.connection = request.connection;
    const HttpResponse response = HttpClient().send(http);
    // requestSent separates a call that can be repeated without doubling its effect from one the
    // service may already have carried out.
    if (response.failed())
        throw SoapError(response.requestSent ? SoapError::Kind::Unknown : SoapError::Kind::NotSent, response.error);
    // A fault comes with status 500; anything else that is not 200 is the transport's.
    try {
        // The body is read before the status is judged, so a fault sent with status 500 is
        // reported with its own text and code.
        SoapElement body = soapBody(response.body);
        if (response.status != 200)
            throw SoapError(SoapError::Kind::Http, QStringLiteral("El servicio respondió con el estado HTTP %1.").arg(response.status));
        return body;
    } catch (const SoapError& error) {
        // An HTML error page with status 503 fails to parse as SOAP and is reported as HTTP 503.
        // With status 200 the same page stays Malformed, which counts as an unknown outcome.
        // Faults, and the Http error thrown above, pass through unchanged.
        if (error.kind() == SoapError::Kind::Malformed && response.status != 200)
            throw SoapError(SoapError::Kind::Http, QStringLiteral("El servicio respondió con el estado HTTP %1.").arg(response.status));
        throw;
    }
}

SoapElement soapResult(const SoapRequest& request, const QString& service)
{
    // Checked before the envelope is built, so nothing has gone out when this throws.
    if (!mayCarryCredentials(request.url))
        throw SoapError(SoapError::Kind::NotSent,
                        QStringLiteral("La dirección del servicio de %1 no es segura (debe ser https): %2").arg(service, request.url));
    const SoapElement answer = soapCall(request);
    // For an operation "GetStatus" this looks for "GetStatusResult". The pointer leads into
    // `answer`, a local, so the element is returned as a copy.
    const SoapElement* result = answer.child(request.operation + QStringLiteral("Result"));
    return result ? *result : SoapElement{};
}

} // namespace zant::net
