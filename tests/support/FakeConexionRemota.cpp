/*
 * Plays the remote-invoicing service for the tests: responder checks a request's path, envelope
 * and SOAPAction, then serves one of three operations. Generating an invoice goes through generar,
 * which writes the XML from the request, seals it, stamps it and keeps it; mailing and cancelling
 * record what was asked and answer by a flag. Mode, flags, texts and records are shared between
 * test and server under mutex_, so they can be set and read while it runs. The account fields,
 * serviceNamespace and demoraMs are read without the lock and must be set before requests arrive.
 */
#include "support/FakeConexionRemota.h"

#include "support/CFDIDePrueba.h"
#include "support/RespuestaSoap.h"

#include <QDateTime>
#include <QXmlStreamWriter>

namespace zant::test {

namespace {

const QString NamespaceCFDI3 = QStringLiteral("http://www.sat.gob.mx/cfd/3");

// The answer shared by generating and mailing: a yes or no with two error texts, which are written
// even when empty.
FakeHttpReply RespuestaOperacion(const QString& ns, const QString& operacion, bool exito, const QString& general,
                                 const QString& detallado, const QString& xml = {})
{
    return RespuestaSoap(ns, operacion, {}, [&](QXmlStreamWriter& w) {
        w.writeTextElement(ns, QStringLiteral("OperacionExitosa"), exito ? QStringLiteral("true") : QStringLiteral("false"));
        w.writeTextElement(ns, QStringLiteral("ErrorGeneral"), general);
        w.writeTextElement(ns, QStringLiteral("ErrorDetallado"), detallado);
        // The element is left out altogether when there is no document. Otherwise the invoice
        // travels as escaped text, not as nested elements, so the client has to parse it a second
        // time.
        if (!xml.isEmpty())
            w.writeTextElement(ns, QStringLiteral("XML"), xml);
    });
}

// A required attribute always; an optional one when the request gave it a value.
void Atributo(QXmlStreamWriter& w, const char* nombre, const QString& valor, bool requerido = false)
{
    // A value of blanks counts as none: an optional attribute is then left out, while a required
    // one is written empty. What is written is trimmed in both cases.
    if (requerido || !valor.trimmed().isEmpty())
        w.writeAttribute(QString::fromLatin1(nombre), valor.trimmed());
}

} // namespace

FakeConexionRemota::FakeConexionRemota()
{
    server_.setHandler([this](const RecordedHttpRequest& request) { return responder(request); });
}

bool FakeConexionRemota::start()
{
    return server_.startTls();
}

QString FakeConexionRemota::url() const
{
    // The path must stay equal to the one responder compares with, or no request is served.
    return server_.url(QStringLiteral("/ConexionRemotaCFDI32/ConexionRemota.asmx"));
}

void FakeConexionRemota::setModo(Modo modo)
{
    std::lock_guard lock(mutex_);
    modo_ = modo;
}

void FakeConexionRemota::rechazar(const QString& general, const QString& detallado)
{
    // Mode and texts change under one lock, so a request that finds Rechazar also finds the texts
    // that came with it.
    std::lock_guard lock(mutex_);
    modo_ = Modo::Rechazar;
    errorGeneral_ = general;
    errorDetallado_ = detallado;
}

void FakeConexionRemota::setEnvioExitoso(bool exito)
{
    std::lock_guard lock(mutex_);
    envioExitoso_ = exito;
}

void FakeConexionRemota::setCancelacionExitosa(bool exito)
{
    std::lock_guard lock(mutex_);
    cancelacionExitosa_ = exito;
}

net::SoapElement FakeConexionRemota::ultimoComprobante() const
{
    // Getters return copies made under the lock, so a test can go through them while further
    // requests are recorded.
    std::lock_guard lock(mutex_);
    return ultimo_;
}

QList<QString> FakeConexionRemota::generados() const
{
    std::lock_guard lock(mutex_);
    return generados_;
}

QList<CorreoRemoto> FakeConexionRemota::correos() const
{
    std::lock_guard lock(mutex_);
    return correos_;
}

QList<QStringList> FakeConexionRemota::cancelaciones() const
{
    std::lock_guard lock(mutex_);
    return cancelaciones_;
}

// Builds the invoice in two passes of the same writer: one with an empty seal, from which the
// original chain is taken, and one carrying the seal computed over that chain. The caller must not
// hold mutex_, which is taken here twice.
QString FakeConexionRemota::generar(const net::SoapElement& c, bool folioNumerico)
{
    int folio;
    {
        std::lock_guard lock(mutex_);
        // Taken once, outside the writer, so that both passes carry the same folio. The counter
        // starts at 100 and is raised first: the first invoice is 101, or R101 when a folio that
        // is not a number is wanted.
        folio = ++folio_;
    }
    const auto documento = [&](const QString& sello) {
        QString xml;
        QXmlStreamWriter w(&xml);
        w.writeStartDocument();
        // Declared before the root element is started, so that both declarations land on
        // Comprobante. The schemaLocation attribute below spells its xsi prefix by hand and
        // depends on the second one.
        w.writeNamespace(NamespaceCFDI3, QStringLiteral("cfdi"));
        w.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
        w.writeStartElement(NamespaceCFDI3, QStringLiteral("Comprobante"));
        w.writeAttribute(QStringLiteral("xsi:schemaLocation"),
                         QStringLiteral("http://www.sat.gob.mx/cfd/3 http://www.sat.gob.mx/sitio_internet/cfd/3/cfdv32.xsd"));
        w.writeAttribute(QStringLiteral("version"), QStringLiteral("3.2"));
        w.writeAttribute(QStringLiteral("folio"), folioNumerico ? QString::number(folio) : QStringLiteral("R%1").arg(folio));
        w.writeAttribute(QStringLiteral("fecha"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        w.writeAttribute(QStringLiteral("sello"), sello);
        // Attributes passed true appear even if the request lacks the value, so a missing one
        // shows as an empty attribute in the invoice instead of stopping its generation.
        Atributo(w, "formaDePago", c.childText(QStringLiteral("formaDePago")), true);
        w.writeAttribute(QStringLiteral("noCertificado"), NoCertificadoDePrueba());
        w.writeAttribute(QStringLiteral("certificado"), CertificadoDePruebaBase64());
        Atributo(w, "condicionesDePago", c.childText(QStringLiteral("condicionesDePago")));
        Atributo(w, "subTotal", c.childText(QStringLiteral("subTotal")), true);
        Atributo(w, "Moneda", c.childText(QStringLiteral("Moneda")));
        Atributo(w, "total", c.childText(QStringLiteral("total")), true);
        w.writeAttribute(QStringLiteral("tipoDeComprobante"), QStringLiteral("ingreso"));
        Atributo(w, "metodoDePago", c.childText(QStringLiteral("metodoDePago")), true);
        Atributo(w, "LugarExpedicion", c.childText(QStringLiteral("LugarExpedicion")), true);
        Atributo(w, "NumCtaPago", c.childText(QStringLiteral("NumCtaPago")));

        w.writeStartElement(NamespaceCFDI3, QStringLiteral("Emisor"));
        // The issuer is fixed and does not follow the account fields: changing usuario in a test
        // leaves this RFC as it is. Only the tax regimes come from the request.
        w.writeAttribute(QStringLiteral("rfc"), QStringLiteral("EKU9003173C9"));
        w.writeAttribute(QStringLiteral("nombre"), QStringLiteral("ESCUELA KEMPER URGATE"));
        const net::SoapElement* regimenes = c.child(QStringLiteral("RegimenesFiscales"));
        // A request without the list gives an Emisor with no RegimenFiscal inside; nothing is
        // refused for it.
        const QList<net::SoapElement> listaRegimenes = regimenes ? regimenes->children : QList<net::SoapElement>{};
        for (const net::SoapElement& r : listaRegimenes) {
            w.writeStartElement(NamespaceCFDI3, QStringLiteral("RegimenFiscal"));
            Atributo(w, "Regimen", r.childText(QStringLiteral("Regimen")), true);
            w.writeEndElement();
        }
        w.writeEndElement();

        // An empty element stands in for a missing one, so the reads below need no null checks.
        // Impuestos is treated the same way further down.
        const net::SoapElement receptor = c.child(QStringLiteral("Receptor")) ? *c.child(QStringLiteral("Receptor")) : net::SoapElement{};
        w.writeStartElement(NamespaceCFDI3, QStringLiteral("Receptor"));
        Atributo(w, "rfc", receptor.childText(QStringLiteral("RFC")), true);
        Atributo(w, "nombre", receptor.childText(QStringLiteral("Nombre")));
        w.writeStartElement(NamespaceCFDI3, QStringLiteral("Domicilio"));
        Atributo(w, "calle", receptor.childText(QStringLiteral("calle")));
        Atributo(w, "noExterior", receptor.childText(QStringLiteral("noExterior")));
        Atributo(w, "colonia", receptor.childText(QStringLiteral("colonia")));
        Atributo(w, "municipio", receptor.childText(QStringLiteral("municipio")));
        Atributo(w, "estado", receptor.childText(QStringLiteral("estado")));
        Atributo(w, "pais", receptor.childText(QStringLiteral("pais")), true);
        Atributo(w, "codigoPostal", receptor.childText(QStringLiteral("codigoPostal")));
        w.writeEndElement();
        w.writeEndElement();

        w.writeStartElement(NamespaceCFDI3, QStringLiteral("Conceptos"));
        // Each child becomes a line of the invoice whatever its element name. The Conceptos
        // element itself is written even when there are none.
        if (const net::SoapElement* conceptos = c.child(QStringLiteral("Conceptos"))) {
            for (const net::SoapElement& k : conceptos->children) {
                w.writeStartElement(NamespaceCFDI3, QStringLiteral("Concepto"));
                Atributo(w, "cantidad", k.childText(QStringLiteral("cantidad")), true);
                Atributo(w, "unidad", k.childText(QStringLiteral("unidad")), true);
                Atributo(w, "noIdentificacion", k.childText(QStringLiteral("noIdentificacion")));
                Atributo(w, "descripcion", k.childText(QStringLiteral("descripcion")), true);
                Atributo(w, "valorUnitario", k.childText(QStringLiteral("valorUnitario")), true);
                Atributo(w, "importe", k.childText(QStringLiteral("importe")), true);
                w.writeEndElement();
            }
        }
        w.writeEndElement();

        const net::SoapElement impuestos =
            c.child(QStringLiteral("Impuestos")) ? *c.child(QStringLiteral("Impuestos")) : net::SoapElement{};
        w.writeStartElement(NamespaceCFDI3, QStringLiteral("Impuestos"));
        Atributo(w, "totalImpuestosRetenidos", impuestos.childText(QStringLiteral("totalImpuestosRetenidos")));
        Atributo(w, "totalImpuestosTrasladados", impuestos.childText(QStringLiteral("totalImpuestosTrasladados")));
        // Unlike Conceptos, the two tax lists are left out when empty, since the 3.2 schema wants
        // at least one entry inside each. The request spells its fields with a capital (Impuesto,
        // Importe, Tasa) and the invoice's attributes are lower case, so the two names are not
        // interchangeable.
        if (const net::SoapElement* retenciones = impuestos.child(QStringLiteral("Retenciones"));
            retenciones && !retenciones->children.isEmpty()) {
            w.writeStartElement(NamespaceCFDI3, QStringLiteral("Retenciones"));
            for (const net::SoapElement& r : retenciones->children) {
                w.writeStartElement(NamespaceCFDI3, QStringLiteral("Retencion"));
                Atributo(w, "impuesto", r.childText(QStringLiteral("Impuesto")), true);
                Atributo(w, "importe", r.childText(QStringLiteral("Importe")), true);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        if (const net::SoapElement* traslados = impuestos.child(QStringLiteral("Traslados"));
            traslados && !traslados->children.isEmpty()) {
            w.writeStartElement(NamespaceCFDI3, QStringLiteral("Traslados"));
            for (const net::SoapElement& t : traslados->children) {
                w.writeStartElement(NamespaceCFDI3, QStringLiteral("Traslado"));
                Atributo(w, "impuesto", t.childText(QStringLiteral("Impuesto")), true);
                Atributo(w, "tasa", t.childText(QStringLiteral("Tasa")), true);
                Atributo(w, "importe", t.childText(QStringLiteral("Importe")), true);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
        // Also closes Comprobante, which has no writeEndElement of its own.
        w.writeEndDocument();
        return xml;
    };
    // The 3.2 original chain leaves the seal out, so a document with an empty sello is enough to
    // compute it.
    const QByteArray cadena =
        TransformarConSAT(QStringLiteral("3/cadenaoriginal_3_2/cadenaoriginal_3_2.xslt"), documento({}).toUtf8());
    QString uuid;
    // Stamped after sealing because the TFD stamp carries the invoice's seal. The lock is taken
    // only afterwards, so the test's getters do not wait for the transformation and the signature.
    const QString timbrado = ConTimbreTFD10(documento(SellarConLlaveDePrueba(cadena, DigestoSello::SHA1)), &uuid);
    std::lock_guard lock(mutex_);
    generados_ << timbrado;
    return timbrado;
}

// A request for another path gets no reply from here (nullopt); one that comes to the service but
// is malformed or unknown gets a SOAP fault.
std::optional<FakeHttpReply> FakeConexionRemota::responder(const RecordedHttpRequest& request)
{
    if (request.path != "/ConexionRemotaCFDI32/ConexionRemota.asmx")
        return std::nullopt;
    net::SoapElement operacion;
    try {
        operacion = net::soapBody(request.body);
    } catch (const net::SoapError&) {
        return FallaSoap(QStringLiteral("Mensaje no válido"));
    }
    // The header must be the namespace followed by the operation's name, with the double quotes
    // included; a bare value is refused.
    if (request.headers.value("SOAPAction") != '"' + serviceNamespace.toUtf8() + operacion.name.toUtf8() + '"')
        return FallaSoap(QStringLiteral("Acción SOAP desconocida"));
    const net::SoapElement credenciales =
        operacion.child(QStringLiteral("credenciales")) ? *operacion.child(QStringLiteral("credenciales")) : net::SoapElement{};
    // Only worked out here. Each operation applies it in its own place, so a wrong account is
    // still recorded and yields a refusal in the answer, not a fault.
    const bool cuentaValida = credenciales.childText(QStringLiteral("Usuario")) == usuario
        && credenciales.childText(QStringLiteral("Cuenta")) == cuenta
        && credenciales.childText(QStringLiteral("Password")) == password;
    const QString& ns = serviceNamespace;

    if (operacion.name == QLatin1String("GenerarCFDIv32")) {
        Modo modo;
        {
            // The mode is copied and the lock released before the switch: the Rechazar case,
            // ultimoComprobante and generar lock the same mutex, which is not recursive, and would
            // deadlock. The request is kept before the mode acts, so a test can read it after a
            // refusal, a fault or a time-out.
            std::lock_guard lock(mutex_);
            modo = modo_;
            if (const net::SoapElement* c = operacion.child(QStringLiteral("comprobante")))
                ultimo_ = *c;
        }
        switch (modo) {
        // These three modes come before the account check, so they act the same with wrong
        // credentials.
        case Modo::Fallo:
            return FallaSoap(QStringLiteral("Servicio no disponible"));
        case Modo::Demorar: {
            FakeHttpReply r;
            r.delayMs = demoraMs;
            return r;
        }
        case Modo::Rechazar: {
            std::lock_guard lock(mutex_);
            return RespuestaOperacion(ns, operacion.name, false, errorGeneral_, errorDetallado_);
        }
        // Generar, GenerarYPerder and FolioNoEntero go on to the generation below.
        default:
            break;
        }
        // Refused before generar, so no folio is used up and nothing is added to generados_.
        if (!cuentaValida)
            return RespuestaOperacion(ns, operacion.name, false, QStringLiteral("Credenciales inválidas"),
                                      QStringLiteral("Usuario, cuenta o contraseña incorrectos"));
        FakeHttpReply r = RespuestaOperacion(ns, operacion.name, true, {}, {},
                                             generar(ultimoComprobante(), modo != Modo::FolioNoEntero));
        // The invoice is already in generados_ when the connection drops: it exists for the
        // service while the client never gets it.
        if (modo == Modo::GenerarYPerder)
            r.dropConnection = true;
        return r;
    }
    if (operacion.name == QLatin1String("EnviarCFDI")) {
        std::lock_guard lock(mutex_);
        // Kept before the outcome is decided, so refused mails are listed too. Holding the lock to
        // the end is fine here, as nothing called below takes it.
        correos_ << CorreoRemoto{operacion.childText(QStringLiteral("uuid")), operacion.childText(QStringLiteral("email"))};
        const bool exito = cuentaValida && envioExitoso_;
        return RespuestaOperacion(ns, operacion.name, exito, exito ? QString() : QStringLiteral("Correo no enviado"),
                                  exito ? QString() : QStringLiteral("El servidor de correo rechazó la dirección"));
    }
    if (operacion.name == QLatin1String("CancelarCFDIs")) {
        QStringList uuids;
        if (const net::SoapElement* lista = operacion.child(QStringLiteral("uuids")))
            for (const net::SoapElement& u : lista->children)
                uuids << u.text;
        // One entry per request, refused ones included: cancelling two invoices at once adds a
        // single list of two.
        std::lock_guard lock(mutex_);
        cancelaciones_ << uuids;
        const bool exito = cuentaValida && cancelacionExitosa_;
        return RespuestaSoap(ns, operacion.name, {}, [&](QXmlStreamWriter& w) {
            w.writeTextElement(ns, QStringLiteral("OperacionExitosa"), exito ? QStringLiteral("true") : QStringLiteral("false"));
            w.writeTextElement(ns, QStringLiteral("ErrorGeneral"), exito ? QString() : QStringLiteral("Cancelación rechazada"));
            w.writeTextElement(ns, QStringLiteral("ErrorDetallado"),
                               exito ? QString() : QStringLiteral("El CFDI no puede cancelarse"));
            w.writeStartElement(ns, QStringLiteral("UUIDS"));
            for (const QString& u : uuids) {
                w.writeStartElement(ns, QStringLiteral("RespuestaCancelacionDetallada"));
                w.writeTextElement(ns, QStringLiteral("UUID"), u);
                // One flag decides for the whole request, so with two uuids and a refusal both get
                // 205; a mixed result cannot be produced.
                w.writeTextElement(ns, QStringLiteral("RespuestaServicio"), exito ? QStringLiteral("201") : QStringLiteral("205"));
                w.writeTextElement(ns, QStringLiteral("MensajeError"), QString());
                w.writeEndElement();
            }
            w.writeEndElement();
            // Escaped by writeTextElement, so the receipt arrives as text, and as an empty element
            // on a refusal.
            w.writeTextElement(ns, QStringLiteral("Acuse"), exito ? QStringLiteral("<Acuse/>") : QString());
        });
    }
    return FallaSoap(QStringLiteral("Operación no disponible"));
}

} // namespace zant::test
