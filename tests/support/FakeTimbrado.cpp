/*
 * Answers stamping, query and credit requests over HTTP as the SOAP provider and the cloud would.
 * responder() picks the service by path; SOAP requests are parsed and their SOAPAction checked
 * before the operation runs. Both stamping routes, timbrarSoap() and timbrarNube(), end in
 * timbrar(), which verifies the seal, adds the stamp and records it in emitidos_ for later queries
 * by reference. The mutex guards the mode, canned answers, counters and issued stamps; it is not
 * recursive, so callers release it before timbrar(), which locks it itself.
 */
#include "support/FakeTimbrado.h"

#include "platform/net/Soap.h"
#include "support/CFDIDePrueba.h"
#include "support/RespuestaSoap.h"

#include <QDir>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace zant::test {

namespace {

constexpr char NamespaceTFD[] = "http://www.sat.gob.mx/TimbreFiscalDigital";
constexpr char NamespaceXsi[] = "http://www.w3.org/2001/XMLSchema-instance";
constexpr char RfcProveedor[] = "SPR190613I52";
constexpr char CertificadoSAT[] = "30001000000500003456";

// The key is generated on the first call and kept for the life of the process, so stamps from one
// run share a signer. It changes between runs, so a SelloSAT cannot be compared with a stored
// value.
EVP_PKEY* LlaveDelProveedor()
{
    static EVP_PKEY* llave = EVP_RSA_gen(2048);
    return llave;
}

// Signs with RSA and SHA-256 and returns the signature in base64. With the 2048-bit key that is
// 256 bytes, or 344 characters. When signing cannot be set up the result is an empty string, not
// an error.
QString Firmar(const QByteArray& datos)
{
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t largo = 0;
    QByteArray firma;
    // The first EVP_DigestSign call has no output buffer and just reports the largest size needed.
    // The second writes the signature, and the resize after it trims the array to the length
    // really used.
    if (EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, LlaveDelProveedor()) == 1
        && EVP_DigestSign(ctx, nullptr, &largo,
                          reinterpret_cast<const unsigned char*>(datos.constData()), size_t(datos.size())) == 1) {
        firma.resize(qsizetype(largo));
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(firma.data()), &largo,
                       reinterpret_cast<const unsigned char*>(datos.constData()), size_t(datos.size()));
        firma.resize(qsizetype(largo));
    }
    EVP_MD_CTX_free(ctx);
    return QString::fromLatin1(firma.toBase64());
}

// The stamp element; `propio` declares the schema-instance prefix, for a document of its own.
QString ElementoTimbre(const QMap<QString, QString>& valores, bool propio)
{
    QString xml = QStringLiteral("<tfd:TimbreFiscalDigital xmlns:tfd=\"%1\"").arg(QLatin1String(NamespaceTFD));
    // Inside a CFDI the prefix is left to the enclosing document, so this element cannot be parsed
    // alone unless propio is true.
    if (propio)
        xml += QStringLiteral(" xmlns:xsi=\"%1\"").arg(QLatin1String(NamespaceXsi));
    xml += QStringLiteral(" xsi:schemaLocation=\"http://www.sat.gob.mx/TimbreFiscalDigital "
                          "http://www.sat.gob.mx/sitio_internet/cfd/TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd\"");
    // Attributes missing from valores are skipped. timbrar() relies on this to build the element
    // first without SelloSAT, which is the form that gets signed, and then again with it.
    for (const char* nombre : {"Version", "UUID", "FechaTimbrado", "RfcProvCertif", "SelloCFD", "NoCertificadoSAT",
                               "SelloSAT"}) {
        const QString n = QString::fromLatin1(nombre);
        if (valores.contains(n))
            xml += QStringLiteral(" %1=\"%2\"").arg(n, valores.value(n).toHtmlEscaped());
    }
    return xml + QStringLiteral("/>");
}

// Puts the stamp just before the last closing Complemento tag, so it becomes the last child there.
// Without such a tag a new Complemento is added at the end of the Comprobante. If that closing tag
// is missing too, the text comes back unchanged.
QString ConTimbre(QString xml, const QString& timbre)
{
    const QString cierre = QStringLiteral("</cfdi:Complemento>");
    if (const qsizetype i = xml.lastIndexOf(cierre); i >= 0)
        return xml.insert(i, timbre);
    const QString fin = QStringLiteral("</cfdi:Comprobante>");
    const qsizetype i = xml.lastIndexOf(fin);
    return i < 0 ? xml : xml.insert(i, QStringLiteral("<cfdi:Complemento>") + timbre + cierre);
}

QString NamespaceDatos()
{
    return QStringLiteral("http://schemas.datacontract.org/2004/07/TES.TFD.V33.Negocios");
}

// Builds the result shared by stamping and by the query by reference, for success and refusal
// alike. An empty xml leaves XMLResultado out altogether instead of sending it empty.
FakeHttpReply RespuestaTFD(const QString& ns, const QString& operacion, bool exito, const QString& codigo,
                           const QString& mensaje, const QString& detalle, const QString& xml)
{
    const QString d = NamespaceDatos();
    return RespuestaSoap(ns, operacion, d, [&](QXmlStreamWriter& w) {
        // The elements are written in alphabetical order, the default order of a WCF data
        // contract. Keep that order when adding one.
        w.writeTextElement(d, QStringLiteral("CodigoRespuesta"), codigo);
        w.writeTextElement(d, QStringLiteral("CreditosRestantes"), QStringLiteral("100"));
        w.writeTextElement(d, QStringLiteral("MensajeError"), mensaje);
        w.writeTextElement(d, QStringLiteral("MensajeErrorDetallado"), detalle);
        w.writeTextElement(d, QStringLiteral("OperacionExitosa"), exito ? QStringLiteral("true") : QStringLiteral("false"));
        if (!xml.isEmpty())
            w.writeTextElement(d, QStringLiteral("XMLResultado"), xml);
    });
}

} // namespace

FakeTimbrado::FakeTimbrado()
{
    // The handler captures this, so the object must stay at the same address while the server can
    // call it.
    server_.setHandler([this](const RecordedHttpRequest& request) { return responder(request); });
}

FakeTimbrado::~FakeTimbrado() = default;

bool FakeTimbrado::start()
{
    return server_.startTls();
}

bool FakeTimbrado::startPlain()
{
    return server_.start();
}

QString FakeTimbrado::urlCFDI33() const
{
    return server_.url(QStringLiteral("/WSTimbrado33/WSCFDI33.svc"));
}

QString FakeTimbrado::urlCFDI32() const
{
    return server_.url(QStringLiteral("/WSTimbrado/WSTFD.svc"));
}

QString FakeTimbrado::urlTimbradoZANT() const
{
    return server_.url(QStringLiteral("/default/TimbradoZANT1"));
}

QString FakeTimbrado::urlCreditosZANT() const
{
    return server_.url(QStringLiteral("/default/ChecaCreditosTimbrado"));
}

void FakeTimbrado::setModo(Modo modo)
{
    // Requests may be handled while a test changes the settings, so the setters lock.
    // timbrarSoap() copies the mode as it starts; a change made later affects the following
    // request.
    std::lock_guard lock(mutex_);
    modo_ = modo;
}

// Mode and texts change under one lock, so no request can meet the new mode with the previous
// refusal's texts.
void FakeTimbrado::rechazar(const QString& codigo, const QString& mensaje, const QString& detalle)
{
    std::lock_guard lock(mutex_);
    modo_ = Modo::Rechazar;
    codigoRechazo_ = codigo;
    mensajeRechazo_ = mensaje;
    detalleRechazo_ = detalle;
}

void FakeTimbrado::setConsultaDisponible(bool disponible)
{
    std::lock_guard lock(mutex_);
    consultaDisponible_ = disponible;
}

void FakeTimbrado::setPaquetes(const QList<FakePaqueteCreditos>& paquetes)
{
    std::lock_guard lock(mutex_);
    paquetes_ = paquetes;
}

void FakeTimbrado::setCodigoNube(const QString& codigo, const QString& errmsg)
{
    std::lock_guard lock(mutex_);
    codigoNube_ = codigo;
    errmsgNube_ = errmsg;
}

void FakeTimbrado::setCreditosNube(int creditos)
{
    std::lock_guard lock(mutex_);
    creditosNube_ = creditos;
}

QList<TimbreEmitido> FakeTimbrado::emitidos() const
{
    std::lock_guard lock(mutex_);
    return emitidos_;
}

// Counts attempts, not stamps. SOAP requests count in every mode, even with a wrong password;
// cloud requests count once their token is accepted.
int FakeTimbrado::timbradosPedidos() const
{
    std::lock_guard lock(mutex_);
    return pedidos_;
}

QString FakeTimbrado::CadenaDelTimbreDeSAT(const QString& timbre)
{
    return QString::fromUtf8(
        TransformarConSAT(QStringLiteral("TimbreFiscalDigital/cadenaoriginal_TFD_1_1.xslt"), timbre.toUtf8()));
}

// Returns true with the document in timbrado, or false with codigo and mensaje filled in. The
// checks run in order: readable XML, refused receiver, seal. Nothing is recorded in emitidos_
// unless all of them pass.
bool FakeTimbrado::timbrar(const QString& xml, const QString& referencia, QString* timbrado, QString* codigo,
                           QString* mensaje)
{
    const QMap<QString, QString> comprobante = AtributosDe(xml, QStringLiteral("Comprobante"));
    if (comprobante.isEmpty()) {
        *codigo = QStringLiteral("301");
        *mensaje = QStringLiteral("XML mal formado");
        return false;
    }
    // CFDI 3.2 writes its attributes in lower case and 4.0 capitalises them. The version therefore
    // decides the attribute names below as well as the transformation, the digest and the error
    // code. Anything other than "3.2" is handled as 4.0.
    const bool v32 = comprobante.value(QStringLiteral("version")) == QLatin1String("3.2");
    const QMap<QString, QString> receptor = AtributosDe(xml, QStringLiteral("Receptor"));
    if (!rfcRechazado.isEmpty() && receptor.value(v32 ? QStringLiteral("rfc") : QStringLiteral("Rfc")) == rfcRechazado) {
        *codigo = QStringLiteral("CFDI40145");
        *mensaje = QStringLiteral("El RFC del receptor no se encuentra en la lista de RFC inscritos.");
        return false;
    }
    const QByteArray cadena = TransformarConSAT(v32 ? QStringLiteral("3/cadenaoriginal_3_2/cadenaoriginal_3_2.xslt")
                                                    : QStringLiteral("4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt"),
                                                xml.toUtf8());
    const QString sello = comprobante.value(v32 ? QStringLiteral("sello") : QStringLiteral("Sello"));
    const QString certificado = comprobante.value(v32 ? QStringLiteral("certificado") : QStringLiteral("Certificado"));
    // The seal is checked with the certificate embedded in the document, SHA-1 for 3.2 and SHA-256
    // otherwise. An empty chain is refused with the same code as a seal that does not match.
    if (cadena.isEmpty()
        || !SelloVerificaConCertificado(cadena, sello, certificado, v32 ? DigestoSello::SHA1 : DigestoSello::SHA256)) {
        *codigo = v32 ? QStringLiteral("302") : QStringLiteral("CFDI40102");
        *mensaje = QStringLiteral("El resultado de la digestión debe ser igual al resultado de la desencripción del sello.");
        return false;
    }
    if (v32) {
        QString uuid;
        *timbrado = ConTimbreTFD10(xml, &uuid);
        // The lock is taken after the transformation and signature work, just for the append.
        std::lock_guard lock(mutex_);
        emitidos_.append({uuid, referencia, *timbrado});
        return true;
    }
    // SelloSAT is left out on purpose: it signs the chain built from these other values, so they
    // must all be final first. SelloCFD repeats the document's own seal, which ties the stamp to
    // it.
    QMap<QString, QString> valores{{QStringLiteral("Version"), QStringLiteral("1.1")},
                                   {QStringLiteral("UUID"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                                   {QStringLiteral("FechaTimbrado"),
                                    QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))},
                                   {QStringLiteral("RfcProvCertif"), QString::fromLatin1(RfcProveedor)},
                                   {QStringLiteral("SelloCFD"), comprobante.value(QStringLiteral("Sello"))},
                                   {QStringLiteral("NoCertificadoSAT"), QString::fromLatin1(CertificadoSAT)}};
    // The chain comes from the stamp as a document of its own, hence true. The element inserted in
    // the CFDI on the next line uses the same values plus the signature, with false because the
    // xsi prefix is expected from the CFDI.
    valores.insert(QStringLiteral("SelloSAT"), Firmar(CadenaDelTimbreDeSAT(ElementoTimbre(valores, true)).toUtf8()));
    *timbrado = ConTimbre(xml, ElementoTimbre(valores, false));
    std::lock_guard lock(mutex_);
    emitidos_.append({valores.value(QStringLiteral("UUID")), referencia, *timbrado});
    return true;
}

// The failure modes answer before the account is looked at, so they work with any user and
// password. The stamping modes share one path and differ only in how the reply is altered at the
// end.
FakeHttpReply FakeTimbrado::timbrarSoap(const QMap<QString, QString>& p)
{
    Modo modo;
    {
        // Copied in a scope of its own because timbrar() and the Rechazar case lock the same mutex
        // further down.
        std::lock_guard lock(mutex_);
        modo = modo_;
        ++pedidos_;
    }
    const QString operacion = QStringLiteral("TimbrarCFDI");
    switch (modo) {
    case Modo::Fallo:
        return FallaSoap(QStringLiteral("El servicio no está disponible por mantenimiento"));
    case Modo::Http500: {
        FakeHttpReply r;
        r.status = 500;
        r.headerLines << "Content-Type: text/html";
        r.body = "<html><body>Internal Server Error</body></html>";
        return r;
    }
    case Modo::Basura: {
        FakeHttpReply r;
        r.body = "\x01\x02 esto no es un sobre";
        return r;
    }
    // The reply is empty and late, and since timbrar() is not reached, a later query by reference
    // finds nothing.
    case Modo::Demorar: {
        FakeHttpReply r;
        r.delayMs = demoraMs;
        return r;
    }
    case Modo::Rechazar: {
        std::lock_guard lock(mutex_);
        return RespuestaTFD(serviceNamespace, operacion, false, codigoRechazo_, mensajeRechazo_, detalleRechazo_, {});
    }
    default:
        break;
    }
    if (p.value(QStringLiteral("usuario")) != usuario || p.value(QStringLiteral("password")) != password)
        return RespuestaTFD(serviceNamespace, operacion, false, QStringLiteral("AUTH"),
                            QStringLiteral("Usuario o contraseña inválidos"), {}, {});
    QString timbrado, codigo, mensaje;
    QString xml = p.value(QStringLiteral("cadenaXML"));
    if (!timbrar(xml, p.value(QStringLiteral("referencia")), &timbrado, &codigo, &mensaje))
        return RespuestaTFD(serviceNamespace, operacion, false, codigo, mensaje, {}, {});
    // TimbrarOtro turns Sello="abc" into Sello="Xabc" in the answer. SelloCFD and SelloSAT do not
    // match the pattern and stay as they were, and so does the copy already stored in emitidos_.
    FakeHttpReply r = RespuestaTFD(serviceNamespace, operacion, true, QStringLiteral("200"), {}, {},
                                   modo == Modo::TimbrarOtro ? timbrado.replace(QStringLiteral("Sello=\""),
                                                                                QStringLiteral("Sello=\"X"))
                                                             : timbrado);
    // By now the stamp is in emitidos_, so a client that loses this answer can still recover the
    // document with ConsultarTimbrePorReferencia.
    if (modo == Modo::TimbrarYPerder)
        r.dropConnection = true;
    if (modo == Modo::TimbrarYDemorar)
        r.delayMs = demoraMs;
    return r;
}

// The cloud takes the CFDI as the raw request body and reports its outcome in the Codigo and
// Errmsg headers. A refusal is therefore not an HTTP error; only a wrong token changes the status,
// to 401.
FakeHttpReply FakeTimbrado::timbrarNube(const RecordedHttpRequest& request)
{
    FakeHttpReply r;
    if (request.headers.value("authorization") != token.toUtf8()) {
        r.status = 401;
        return r;
    }
    QString codigoNube, errmsg;
    {
        std::lock_guard lock(mutex_);
        codigoNube = codigoNube_;
        errmsg = errmsgNube_;
        ++pedidos_;
    }
    if (codigoNube != QLatin1String("000")) {
        r.headerLines << "Codigo: " + codigoNube.toUtf8() << "Errmsg: " + errmsg.toUtf8();
        return r;
    }
    QString timbrado, codigo, mensaje;
    // The cloud request carries no reference, so its stamps are recorded with an empty one.
    if (!timbrar(QString::fromUtf8(request.body), {}, &timbrado, &codigo, &mensaje)) {
        r.headerLines << "Codigo: " + codigo.toUtf8() << "Errmsg: " + mensaje.toUtf8();
        return r;
    }
    // timbrar() has just appended this stamp, so the list is not empty. emitidos() takes the
    // mutex, which must not be held here.
    r.headerLines << "Codigo: 000" << "Errmsg: " << "Uuid: " + emitidos().last().uuid.toUtf8();
    r.headerLines << "Content-Type: text/xml";
    r.body = timbrado.toUtf8();
    return r;
}

// Paths that belong to neither service return nullopt, leaving the answer to the server. On a
// known SOAP path every problem is answered with a fault or a failed result instead.
std::optional<FakeHttpReply> FakeTimbrado::responder(const RecordedHttpRequest& request)
{
    if (request.path == "/default/TimbradoZANT1")
        return timbrarNube(request);
    if (request.path == "/default/ChecaCreditosTimbrado") {
        FakeHttpReply r;
        if (request.headers.value("authorization") != token.toUtf8()) {
            r.status = 401;
            return r;
        }
        std::lock_guard lock(mutex_);
        r.headerLines << "Content-Type: application/json";
        r.body = "{\"RFC\":\"" + request.headers.value("RFC") + "\",\"Creditos\":" + QByteArray::number(creditosNube_) + "}";
        return r;
    }
    // The path only selects the interface name expected in SOAPAction. Whether a document is
    // treated as 3.2 is decided by its own version attribute in timbrar().
    const bool tfd = request.path == "/WSTimbrado/WSTFD.svc";
    if (request.path != "/WSTimbrado33/WSCFDI33.svc" && !tfd)
        return std::nullopt;
    net::SoapElement operacion;
    try {
        operacion = net::soapBody(request.body);
    } catch (const net::SoapError&) {
        return FallaSoap(QStringLiteral("Mensaje no válido"));
    }
    QMap<QString, QString> p;
    // Parameters are looked up by name, so their order does not matter; if a name is repeated the
    // last one wins.
    for (const net::SoapElement& c : operacion.children)
        p.insert(c.name, c.text);
    const QByteArray accion = request.headers.value("SOAPAction");
    const QByteArray interfaz = tfd ? "IWSTFD/" : "IWSCFDI33/";
    if (accion != '"' + serviceNamespace.toUtf8() + interfaz + operacion.name.toUtf8() + '"')
        return FallaSoap(QStringLiteral("Acción SOAP desconocida"));
    if (operacion.name == QLatin1String("TimbrarCFDI"))
        return timbrarSoap(p);
    const bool cuentaValida = p.value(QStringLiteral("usuario")) == usuario && p.value(QStringLiteral("password")) == password;
    if (operacion.name == QLatin1String("ConsultarTimbrePorReferencia")) {
        std::lock_guard lock(mutex_);
        if (!consultaDisponible_)
            return FallaSoap(QStringLiteral("Consulta no disponible"));
        // The oldest stamp with the reference wins when several share it. A wrong account matches
        // nothing and so gets the same 404 as an unknown reference.
        for (const TimbreEmitido& e : emitidos_) {
            if (cuentaValida && e.referencia == p.value(QStringLiteral("referencia")))
                return RespuestaTFD(serviceNamespace, operacion.name, true, QStringLiteral("200"), {}, {}, e.xml);
        }
        return RespuestaTFD(serviceNamespace, operacion.name, false, QStringLiteral("404"),
                            QStringLiteral("No existe timbre con esa referencia"), {}, {});
    }
    if (operacion.name == QLatin1String("ConsultarCreditos")) {
        const QString d = NamespaceDatos();
        std::lock_guard lock(mutex_);
        // A wrong account is reported through OperacionExitosa and MensajeError; the packages are
        // listed all the same.
        return RespuestaSoap(serviceNamespace, operacion.name, d, [&](QXmlStreamWriter& w) {
            w.writeTextElement(d, QStringLiteral("MensajeError"), cuentaValida ? QString() : QStringLiteral("Cuenta inválida"));
            w.writeTextElement(d, QStringLiteral("OperacionExitosa"), cuentaValida ? QStringLiteral("true") : QStringLiteral("false"));
            w.writeStartElement(d, QStringLiteral("Paquetes"));
            for (const FakePaqueteCreditos& paquete : paquetes_) {
                w.writeStartElement(d, QStringLiteral("DetallesPaqueteCreditos"));
                w.writeTextElement(d, QStringLiteral("EnUso"), paquete.EnUso ? QStringLiteral("true") : QStringLiteral("false"));
                if (paquete.FechaVencimiento.isValid())
                    w.writeTextElement(d, QStringLiteral("FechaVencimiento"),
                                       paquete.FechaVencimiento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
                w.writeTextElement(d, QStringLiteral("Paquete"), paquete.Paquete);
                w.writeTextElement(d, QStringLiteral("TimbresRestantes"), QString::number(paquete.TimbresRestantes));
                w.writeTextElement(d, QStringLiteral("TimbresUsados"), QString::number(paquete.TimbresUsados));
                w.writeEndElement();
            }
            w.writeEndElement();
        });
    }
    // The path and the SOAPAction agreed, but the operation is none of the three handled above.
    return FallaSoap(QStringLiteral("Operación no disponible"));
}

} // namespace zant::test
