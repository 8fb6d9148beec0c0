/*
 * Plays the SOAP top-up service for tests: responder(), installed as the HTTP server's handler,
 * takes the account from the path, reads the operation and its parameters from the envelope,
 * records the call and builds the answer. DoTransaction uses up scripts and books charges in
 * cobros_, which CheckTransaction and GetTransactionFromPeriod read back. Scripts, charges and
 * calls are guarded by mutex_. Public settings such as carriers or fecha are read without it, so
 * set them before the client sends requests.
 */
#include "support/FakeRecargas.h"

#include "support/RespuestaSoap.h"

#include <QXmlStreamReader>

namespace zant::test {

namespace {

const QString Ns = QStringLiteral("http://tempuri.org/");

// The operation (first element of the Body) and every leaf element under it.
QString LeerSolicitud(const QByteArray& cuerpo, QMap<QString, QString>* parametros, QStringList* orden)
{
    // One pass over the envelope: the first element inside Body becomes the operation, each later
    // one a parameter. A DoTransaction element holding Amount with the text 100 returns
    // "DoTransaction" and stores Amount as "100". Malformed XML ends the loop and leaves what was
    // read so far; without a Body the operation is empty.
    QXmlStreamReader xml(cuerpo);
    QString operacion;
    bool enBody = false;
    QString hoja;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("Body")) {
                enBody = true;
            } else if (enBody && operacion.isEmpty()) {
                operacion = xml.name().toString();
            } else if (enBody) {
                hoja = xml.name().toString();
                // Stored before its text arrives, so that an element without text still counts as
                // a parameter. A repeated name starts over in the map but is listed twice in
                // orden.
                parametros->insert(hoja, QString());
                orden->append(hoja);
            }
        } else if (xml.isCharacters() && !hoja.isEmpty()) {
            (*parametros)[hoja] += xml.text().toString();
        } else if (xml.isEndElement()) {
            // Forgetting the name at each end tag keeps the white space between elements from
            // being added to the last parameter.
            hoja.clear();
        }
    }
    return operacion;
}

// Sends texto as character data, so a document in it arrives escaped, as the text of the result
// and not as nested elements.
FakeHttpReply Texto(const QString& operacion, const QString& texto)
{
    return RespuestaSoap(Ns, operacion, {}, [&](QXmlStreamWriter& w) { w.writeCharacters(texto); });
}

} // namespace

FakeRecargas::FakeRecargas()
{
    // For a path outside both accounts the handler returns nothing, and the HTTP server falls back
    // to its own lookup, which ends in 404 here because no route or queued reply is set.
    server_.setHandler([this](const RecordedHttpRequest& r) { return responder(r); });
}

bool FakeRecargas::start()
{
    return server_.startTls();
}

QString FakeRecargas::wsdl(int cuenta) const
{
    return server_.url(QStringLiteral("/cuenta%1/Service.asmx?WSDL").arg(cuenta));
}

QString FakeRecargas::url(int cuenta) const
{
    return server_.url(QStringLiteral("/cuenta%1/Service.asmx").arg(cuenta));
}

void FakeRecargas::guionTransaccion(const Guion& g)
{
    std::lock_guard lock(mutex_);
    transacciones_.push_back(g);
}

void FakeRecargas::guionConsulta(const Guion& g)
{
    std::lock_guard lock(mutex_);
    consultas_.push_back(g);
}

QList<FakeRecargas::Cobro> FakeRecargas::cobros() const
{
    std::lock_guard lock(mutex_);
    return cobros_;
}

QList<FakeRecargas::Llamada> FakeRecargas::llamadas() const
{
    std::lock_guard lock(mutex_);
    return llamadas_;
}

int FakeRecargas::cuantas(const QString& operacion) const
{
    int n = 0;
    // llamadas() takes mutex_ and returns a copy, so this method must not lock it as well. Calls
    // from both accounts are counted together.
    for (const Llamada& l : llamadas())
        n += l.Operacion == operacion ? 1 : 0;
    return n;
}

// A null cobro means that nothing was charged: TransactionId is 0 and the authorization and legal
// text are empty, but every element is still written, so the answer keeps one shape for success
// and refusal.
FakeHttpReply FakeRecargas::respuestaTransaccion(const QString& operacion, const QString& codigo,
                                                 const QString& mensaje, const Cobro* cobro) const
{
    return RespuestaSoap(Ns, operacion, {}, [&](QXmlStreamWriter& w) {
        w.writeTextElement(Ns, QStringLiteral("ResponseCode"), codigo);
        w.writeTextElement(Ns, QStringLiteral("ResponseMessage"), mensaje);
        w.writeTextElement(Ns, QStringLiteral("TransactionId"), QString::number(cobro ? cobro->TransactionId : 0));
        w.writeTextElement(Ns, QStringLiteral("TransactionDate"), fecha);
        w.writeTextElement(Ns, QStringLiteral("ProviderAuthorization"), cobro ? autorizacion : QString());
        w.writeTextElement(Ns, QStringLiteral("LegalInformation"), cobro ? legal : QString());
        for (int i = 1; i <= 6; ++i)
            w.writeTextElement(Ns, QStringLiteral("AditionalInfo%1").arg(i), QString());
    });
}

// Takes one script, or the default when none is left, and lets its modo decide both whether a
// charge is booked and what the client hears of it. Falla, Http500 and Basura use up the script
// without charging, Tarde and CobrarYPerder charge whatever Codigo says, and Responder charges
// only with "000".
FakeHttpReply FakeRecargas::transaccion(int cuenta, const QMap<QString, QString>& p)
{
    Guion g;
    {
        // The inner block frees mutex_ before cobrar() locks it again; held any longer, it would
        // deadlock.
        std::lock_guard lock(mutex_);
        if (!transacciones_.empty()) {
            g = transacciones_.front();
            transacciones_.pop_front();
        } else {
            g = transaccionPorOmision;
        }
    }
    const auto cobrar = [&] {
        // Taking the number and adding the row under one lock keeps ids unique and rising: 987654
        // for the first charge by default, then 987655. A parameter that is absent or not a number
        // is booked as 0.
        std::lock_guard lock(mutex_);
        Cobro c{cuenta, p.value(QStringLiteral("PosTransactionId")).toInt(), p.value(QStringLiteral("ProductId")).toInt(),
                p.value(QStringLiteral("Amount")).toDouble(), siguienteTransaccion++};
        cobros_.append(c);
        return c;
    };
    FakeHttpReply r;
    switch (g.modo) {
    case Modo::Falla: return FallaSoap(QStringLiteral("Error interno del servicio"));
    case Modo::Http500:
        r.status = 500;
        r.body = "<html><body>Internal Server Error</body></html>";
        return r;
    case Modo::Basura:
        r.body = "<html>no es un sobre</html>";
        return r;
    // The charge is booked before the connection drops, so the client hears nothing, yet a later
    // CheckTransaction with the same PosTransactionId finds it.
    case Modo::CobrarYPerder:
        cobrar();
        r.dropConnection = true;
        return r;
    // The charge enters the ledger at once; the wait happens later, in the HTTP server, through
    // delayMs. The code sent is "000" even if the script holds another.
    case Modo::Tarde: {
        const Cobro c = cobrar();
        r = respuestaTransaccion(QStringLiteral("DoTransaction"), QStringLiteral("000"), g.Mensaje, &c);
        r.delayMs = g.DemoraMs;
        return r;
    }
    case Modo::Responder:
        break;
    }
    // Any other code is a refusal: it leaves the ledger alone and answers with no charge data.
    if (g.Codigo == QLatin1String("000")) {
        const Cobro c = cobrar();
        return respuestaTransaccion(QStringLiteral("DoTransaction"), g.Codigo, g.Mensaje, &c);
    }
    return respuestaTransaccion(QStringLiteral("DoTransaction"), g.Codigo, g.Mensaje, nullptr);
}

FakeHttpReply FakeRecargas::consulta(int cuenta, const QMap<QString, QString>& p)
{
    // Left empty when no script is waiting, since consultasFallan counts only then: a scripted
    // check goes by its script even with the flag set.
    std::optional<Guion> g;
    {
        std::lock_guard lock(mutex_);
        if (!consultas_.empty()) {
            g = consultas_.front();
            consultas_.pop_front();
        }
    }
    if ((g && g->modo == Modo::Falla) || (!g && consultasFallan))
        return FallaSoap(QStringLiteral("Servicio no disponible"));
    // Just a refusal is answered straight from the script. A script with "000", or with a modo
    // such as Tarde, falls through to the ledger, so it can't report a charge that was not booked,
    // and its delay isn't applied.
    if (g && g->modo == Modo::Responder && g->Codigo != QLatin1String("000"))
        return respuestaTransaccion(QStringLiteral("CheckTransaction"), g->Codigo, g->Mensaje, nullptr);
    const int pos = p.value(QStringLiteral("PosTransactionId")).toInt();
    std::optional<Cobro> cobrado;
    {
        std::lock_guard lock(mutex_);
        // The loop runs to the end, so the last match wins: if one PosTransactionId was charged as
        // 987654 and again as 987655, the check reports 987655. The row is copied because the
        // answer is built after the lock is released.
        for (const Cobro& c : cobros_)
            if (c.Cuenta == cuenta && c.PosTransactionId == pos)
                cobrado = c;
    }
    if (!cobrado)
        return respuestaTransaccion(QStringLiteral("CheckTransaction"), QStringLiteral("050"),
                                    QStringLiteral("Transaccion no encontrada"), nullptr);
    return respuestaTransaccion(QStringLiteral("CheckTransaction"), QStringLiteral("000"),
                                QStringLiteral("Transaccion exitosa"), &*cobrado);
}

std::optional<FakeHttpReply> FakeRecargas::responder(const RecordedHttpRequest& request)
{
    const QByteArray ruta = request.path;
    // The slash after the digit matters: without it "/cuenta10/" would pass for account 1.
    const int cuenta = ruta.startsWith("/cuenta1/") ? 1 : ruta.startsWith("/cuenta2/") ? 2 : 0;
    if (cuenta == 0)
        return std::nullopt;
    if (request.method == "GET" && request.query.toUpper() == "WSDL") {
        FakeHttpReply r;
        r.headerLines << "Content-Type: text/xml; charset=utf-8";
        // The ServiceSoap12 port is listed first with an address that isn't this server's. A
        // client has to pick the port named ServiceSoap; one that takes the first address it finds
        // never gets here.
        r.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                 "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
                 "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" targetNamespace=\"http://tempuri.org/\">"
                 "<wsdl:service name=\"Service\">"
                 "<wsdl:port name=\"ServiceSoap12\" binding=\"tns:ServiceSoap12\"><soap:address location=\"http://127.0.0.1:1/mal\"/></wsdl:port>"
                 "<wsdl:port name=\"ServiceSoap\" binding=\"tns:ServiceSoap\"><soap:address location=\""
            + url(cuenta).toUtf8() + "\"/></wsdl:port></wsdl:service></wsdl:definitions>";
        return r;
    }
    QMap<QString, QString> p;
    QStringList orden;
    const QString operacion = LeerSolicitud(request.body, &p, &orden);
    {
        std::lock_guard lock(mutex_);
        // Recorded before the operation is handled, so calls that end in a fault or a dropped
        // connection are counted too. WSDL downloads returned earlier and are not.
        llamadas_.append({cuenta, operacion, p, orden, request.headers.value("SOAPAction"),
                          request.headers.value("Content-Type")});
    }
    if (operacion == QLatin1String("DoTransaction"))
        return transaccion(cuenta, p);
    if (operacion == QLatin1String("CheckTransaction"))
        return consulta(cuenta, p);
    if (operacion == QLatin1String("GetAvailableCarriers"))
        return RespuestaSoap(Ns, operacion, {}, [&](QXmlStreamWriter& w) {
            // value() yields an empty list for an account without an entry, so the answer is then
            // a result with no Carrier in it.
            for (const auto& [id, nombre] : carriers.value(cuenta)) {
                w.writeStartElement(Ns, QStringLiteral("Carrier"));
                w.writeTextElement(Ns, QStringLiteral("CarrierId"), QString::number(id));
                w.writeTextElement(Ns, QStringLiteral("CarrierName"), nombre);
                w.writeEndElement();
            }
        });
    if (operacion == QLatin1String("GetProductsByCarrier"))
        return Texto(operacion, productos.value(cuenta).value(p.value(QStringLiteral("CarrierId")).toInt()));
    if (operacion == QLatin1String("ValidateCredentials"))
        return Texto(operacion, p.value(QStringLiteral("ClientId")) == clienteValido.value(cuenta) ? QStringLiteral("true")
                                                                                                     : QStringLiteral("false"));
    // The codes in the request are not compared with anything: codigoCambio alone decides the
    // outcome, and the message follows from it.
    if (operacion == QLatin1String("ChangeClerkCode"))
        return respuestaTransaccion(operacion, codigoCambio, codigoCambio == QLatin1String("000") ? QStringLiteral("OK")
                                                                                                   : QStringLiteral("Codigo anterior incorrecto"),
                                    nullptr);
    if (operacion == QLatin1String("GetAllBalances"))
        return Texto(operacion, saldos.value(cuenta));
    if (operacion == QLatin1String("GetAvailableBanks") || operacion == QLatin1String("GetAvailablePaymentMethods")) {
        // Both operations answer a row of "string" elements; only the source list differs.
        const QStringList& lista = operacion == QLatin1String("GetAvailableBanks") ? bancos : metodos;
        return RespuestaSoap(Ns, operacion, {}, [&](QXmlStreamWriter& w) {
            for (const QString& s : lista)
                w.writeTextElement(Ns, QStringLiteral("string"), s);
        });
    }
    // codigoPago picks the message as well: "000" gives "Recibido", any other code "Folio
    // duplicado". The PaymentId is the same for each notification.
    if (operacion == QLatin1String("SubmitPayNotification"))
        return RespuestaSoap(Ns, operacion, {}, [&](QXmlStreamWriter& w) {
            w.writeTextElement(Ns, QStringLiteral("ResponseCode"), codigoPago);
            w.writeTextElement(Ns, QStringLiteral("PaymentId"), QStringLiteral("PG-77"));
            w.writeTextElement(Ns, QStringLiteral("ResponseMessage"),
                               codigoPago == QLatin1String("000") ? QStringLiteral("Recibido") : QStringLiteral("Folio duplicado"));
            w.writeTextElement(Ns, QStringLiteral("OtherInfo"), QStringLiteral("En revision"));
        });
    if (operacion == QLatin1String("GetTransactionFromPeriod"))
        return RespuestaSoap(Ns, operacion, {}, [&](QXmlStreamWriter& w) {
            std::lock_guard lock(mutex_);
            // The period asked for is not looked at: each charge booked for this account is
            // listed, all with the date in fecha and the same product and carrier names.
            for (const Cobro& c : cobros_) {
                if (c.Cuenta != cuenta)
                    continue;
                w.writeStartElement(Ns, QStringLiteral("TransactionsSales"));
                w.writeTextElement(Ns, QStringLiteral("TransactionId"), QString::number(c.TransactionId));
                // Lookups are case-sensitive, and this operation's parameters are read as
                // "clientId" and "posid", unlike the "ClientId" of ValidateCredentials.
                w.writeTextElement(Ns, QStringLiteral("ClientId"), p.value(QStringLiteral("clientId")));
                w.writeTextElement(Ns, QStringLiteral("PosId"), p.value(QStringLiteral("posid")));
                w.writeTextElement(Ns, QStringLiteral("TransactionDate"), fecha);
                w.writeTextElement(Ns, QStringLiteral("ProductName"), QStringLiteral("TELCEL $100"));
                w.writeTextElement(Ns, QStringLiteral("CarrierName"), QStringLiteral("Telcel"));
                w.writeTextElement(Ns, QStringLiteral("Amount"), QString::number(c.Amount));
                w.writeTextElement(Ns, QStringLiteral("Authorization"), autorizacion);
                w.writeTextElement(Ns, QStringLiteral("ResponseCode"), QStringLiteral("000"));
                w.writeTextElement(Ns, QStringLiteral("POSTransactionId"), QString::number(c.PosTransactionId));
                w.writeEndElement();
            }
        });
    // The operations the shop never calls answer an empty result.
    static const QStringList sinUso{
        "CancelTransaction", "GetBalancebyCarrierId", "GetAllProductList", "GetAllProductExtendList",
        "GetProductsByCategoryId", "PaymentsStatus", "GetAvailableCarriersbyCategory", "GetCarriersSMSMarketing",
        "InsertSuscriberSMSMarketing", "UnSuscribeSMSMarketing", "CheckSuscriberSMSMarketing", "SendSMS",
        "GetActiveSuscribers"};
    if (sinUso.contains(operacion))
        return RespuestaSoap(Ns, operacion, {}, [](QXmlStreamWriter&) {});
    // A misspelled operation, or a body in which none was found, ends in a fault and not in an
    // empty result, so the client can tell the two apart.
    return FallaSoap(QStringLiteral("Operacion desconocida"));
}

} // namespace zant::test
