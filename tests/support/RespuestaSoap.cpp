/*
 * Builds canned SOAP replies for a fake HTTP server: a result envelope through an XML writer, with
 * the fields left to a callback, and a fault by joining text.
 */
#include "support/RespuestaSoap.h"

namespace zant::test {

FakeHttpReply RespuestaSoap(const QString& ns, const QString& operacion, const QString& namespaceDatos,
                            const std::function<void(QXmlStreamWriter&)>& campos)
{
    QByteArray cuerpo;
    QXmlStreamWriter w(&cuerpo);
    const QString soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    w.writeStartDocument();
    // Declared before any element is open, so the prefix lands on the Envelope that follows.
    w.writeNamespace(soap, QStringLiteral("s"));
    w.writeStartElement(soap, QStringLiteral("Envelope"));
    w.writeStartElement(soap, QStringLiteral("Body"));
    w.writeDefaultNamespace(ns);
    w.writeStartElement(ns, operacion + QStringLiteral("Response"));
    // The Response tag is still open here, so the prefix is declared on it and holds for the
    // fields inside Result.
    if (!namespaceDatos.isEmpty())
        w.writeNamespace(namespaceDatos, QStringLiteral("a"));
    w.writeStartElement(ns, operacion + QStringLiteral("Result"));
    campos(w);
    // Closes whatever is still open, from Result out to Envelope.
    w.writeEndDocument();
    FakeHttpReply r;
    r.headerLines << "Content-Type: text/xml; charset=utf-8";
    r.body = cuerpo;
    return r;
}

FakeHttpReply FallaSoap(const QString& texto)
{
    FakeHttpReply r;
    r.status = 500;
    r.headerLines << "Content-Type: text/xml; charset=utf-8";
    // The text is escaped because it is joined in by hand: a < in it would otherwise break the
    // XML.
    r.body = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
             "<faultcode>s:Server</faultcode><faultstring>"
        + texto.toHtmlEscaped().toUtf8() + "</faultstring></s:Fault></s:Body></s:Envelope>";
    return r;
}

} // namespace zant::test
