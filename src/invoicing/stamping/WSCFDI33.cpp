/*
 * Turns the provider's operations into SOAP calls and the answers into plain structs. The GetIWS
 * functions read the address and the namespaces from the named settings for each new proxy and
 * give it a copy of the connection. A proxy method lists its parameters for Llamar, which builds
 * and sends the request, and passes the resulting element to one of the two readers. The two
 * interfaces share all of this and differ in their address and in the interface name that goes
 * into the SOAP action. Exceptions from the call pass through to the caller.
 */
#include "invoicing/stamping/WSCFDI33.h"

#include "invoicing/stamping/AjustesFacturacion.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Soap.h"

namespace zant::invoicing {

namespace {

// Lets a setting be written with or without its final slash: "base" and "base/" both give "base/".
// An empty text becomes "/".
QString ConBarra(QString texto)
{
    if (!texto.endsWith(QLatin1Char('/')))
        texto += QLatin1Char('/');
    return texto;
}

net::SoapParameter Parametro(const QString& nombre, const QString& texto)
{
    net::SoapParameter p;
    p.name = nombre;
    p.text = texto;
    return p;
}

net::SoapElement Llamar(const TEnlaceServicio& enlace, const char* interfaz, const char* operacion,
                        QList<net::SoapParameter> parametros)
{
    net::SoapRequest request;
    request.url = enlace.Url;
    request.serviceNamespace = ConBarra(enlace.NamespaceServicio);
    request.operation = QString::fromLatin1(operacion);
    // Built from the namespace that already has its slash: with "N/", IWSTFD and ConsultarCreditos
    // it gives "N/IWSTFD/ConsultarCreditos".
    request.soapAction = request.serviceNamespace + QString::fromLatin1(interfaz) + QLatin1Char('/') + request.operation;
    request.parameters = std::move(parametros);
    request.connection = enlace.Conexion;
    // The account's password travels in the message.
    return net::soapResult(request, QStringLiteral("timbrado"));
}

// Copies the fields without judging them, so a refusal comes back as an ordinary struct and not as
// an exception: callers must test OperacionExitosa before using XMLResultado.
TRespuestaTFD LeerRespuestaTFD(const net::SoapElement& e)
{
    TRespuestaTFD r;
    r.CodigoConfirmacion = e.childText(QStringLiteral("CodigoConfirmacion"));
    r.CodigoRespuesta = e.childText(QStringLiteral("CodigoRespuesta"));
    r.CreditosRestantes = e.childInt(QStringLiteral("CreditosRestantes"));
    r.MensajeError = e.childText(QStringLiteral("MensajeError"));
    r.MensajeErrorDetallado = e.childText(QStringLiteral("MensajeErrorDetallado"));
    r.OperacionExitosa = e.childBool(QStringLiteral("OperacionExitosa"));
    r.XMLResultado = e.childText(QStringLiteral("XMLResultado"));
    return r;
}

TRespuestaCreditos LeerRespuestaCreditos(const net::SoapElement& e)
{
    TRespuestaCreditos r;
    r.MensajeError = e.childText(QStringLiteral("MensajeError"));
    r.OperacionExitosa = e.childBool(QStringLiteral("OperacionExitosa"));
    // An answer without Paquetes leaves the list empty. Inside it every child is read as a
    // package, whatever its element name, and the order of the answer is kept.
    if (const net::SoapElement* paquetes = e.child(QStringLiteral("Paquetes"))) {
        for (const net::SoapElement& p : paquetes->children) {
            TDetallesPaqueteCreditos d;
            d.EnUso = p.childBool(QStringLiteral("EnUso"));
            // Trimmed because white space around the date would make the ISO parse fail. A missing
            // or unreadable date gives an invalid QDateTime, which the credit list uses to leave
            // the package out.
            d.FechaVencimiento = QDateTime::fromString(p.childText(QStringLiteral("FechaVencimiento")).trimmed(), Qt::ISODate);
            d.Paquete = p.childText(QStringLiteral("Paquete"));
            d.Timbres = p.childInt(QStringLiteral("Timbres"));
            d.TimbresRestantes = p.childInt(QStringLiteral("TimbresRestantes"));
            d.TimbresUsados = p.childInt(QStringLiteral("TimbresUsados"));
            d.Vigente = p.childBool(QStringLiteral("Vigente"));
            r.Paquetes.append(d);
        }
    }
    return r;
}

TEnlaceServicio EnlaceDeAjustes(const char* ajusteUrl, const net::ConnectionSettings& conexion)
{
    TEnlaceServicio enlace;
    enlace.Url = AjusteConNombre(ajusteUrl);
    enlace.NamespaceServicio = AjusteConNombre(AjusteNamespaceTimbrado);
    enlace.NamespaceContratos = AjusteConNombre(AjusteNamespaceContratosTimbrado);
    enlace.Conexion = conexion;
    return enlace;
}

} // namespace

// A base "B" gives "B/2004/07/TES.TFD.V33.Negocios"; the base may come with or without its slash.
QString NamespaceNegociosCFDI33(const QString& base)
{
    return ConBarra(base) + QStringLiteral("2004/07/TES.TFD.V33.Negocios");
}

QString NamespaceNegociosTFD(const QString& base)
{
    return ConBarra(base) + QStringLiteral("2004/07/TES.TFD.Negocios");
}

QString NamespaceArreglos(const QString& base)
{
    return ConBarra(base) + QStringLiteral("2003/10/Serialization/Arrays");
}

TRespuestaTFD TServicioTimbrado::TimbrarCFDI(const QString& usuario, const QString& password,
                                             const QString& cadenaXML, const QString& referencia) const
{
    return LeerRespuestaTFD(Llamar(enlace_, interfaz_, "TimbrarCFDI",
                                   {Parametro(QStringLiteral("usuario"), usuario),
                                    Parametro(QStringLiteral("password"), password),
                                    Parametro(QStringLiteral("cadenaXML"), cadenaXML),
                                    Parametro(QStringLiteral("referencia"), referencia)}));
}

// Sends no document, just the reference given at TimbrarCFDI, and answers in the same struct, so
// the caller can check the XML in the same way.
TRespuestaTFD TServicioTimbrado::ConsultarTimbrePorReferencia(const QString& usuario, const QString& password,
                                                              const QString& referencia) const
{
    return LeerRespuestaTFD(Llamar(enlace_, interfaz_, "ConsultarTimbrePorReferencia",
                                   {Parametro(QStringLiteral("usuario"), usuario),
                                    Parametro(QStringLiteral("password"), password),
                                    Parametro(QStringLiteral("referencia"), referencia)}));
}

TRespuestaCreditos TServicioTimbrado::ConsultarCreditos(const QString& usuario, const QString& password) const
{
    return LeerRespuestaCreditos(Llamar(enlace_, interfaz_, "ConsultarCreditos",
                                        {Parametro(QStringLiteral("usuario"), usuario),
                                         Parametro(QStringLiteral("password"), password)}));
}

// The caller owns the proxy. It holds copies of the settings and of `conexion`, so later changes
// to either do not reach a proxy already made.
std::unique_ptr<IWSCFDI33> GetIWSCFDI33(const net::ConnectionSettings& conexion)
{
    return std::make_unique<IWSCFDI33>(EnlaceDeAjustes(AjusteUrlTimbradoCFDI33, conexion));
}

std::unique_ptr<IWSTFD> GetIWSTFD(const net::ConnectionSettings& conexion)
{
    return std::make_unique<IWSTFD>(EnlaceDeAjustes(AjusteUrlTimbradoCFDI32, conexion));
}

} // namespace zant::invoicing
