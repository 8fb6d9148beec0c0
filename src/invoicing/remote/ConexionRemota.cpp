/*
 * Client for a remote invoicing service over SOAP: it turns request structures into nested
 * parameter lists, sends them and reads the answer back into plain structures. Field functions
 * built on TCampos describe one message element each and are nested for the larger ones; Llamar
 * then sends the list under the operation's name. ConexionRemotaSoap holds address, namespace and
 * connection settings and offers the operations. GetConexionRemotaSoap builds it from the stored
 * settings, and TServicioRemotoFEL adapts it to the general interface, with a new connection
 * object for each call.
 */
#include "invoicing/remote/ConexionRemota.h"

#include "invoicing/stamping/AjustesFacturacion.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Soap.h"
#include "invoicing/cfdi/NumerosCFDI.h"

namespace zant::invoicing {

namespace {

using net::SoapParameter;

// The fields of one message element, in their order; an unset one is left out.
class TCampos
{
public:
    // Unset and empty are different: an unset value adds nothing, while a set but empty text still
    // adds its element. Names go on the wire exactly as given, so their uneven capitals must be
    // kept.
    TCampos& Texto(const char* nombre, const TTextoR& valor)
    {
        if (valor)
            campos_ << SoapParameter::leaf(QString::fromLatin1(nombre), *valor);
        return *this;
    }
    // For fields that the message carries even when their text is empty. Like the other methods it
    // returns the object itself, so calls can be chained, and the order of the calls is the order
    // of the elements.
    TCampos& Siempre(const char* nombre, const QString& valor)
    {
        campos_ << SoapParameter::leaf(QString::fromLatin1(nombre), valor);
        return *this;
    }
    // Takes the child fields already built, usually from Si. A set but empty list of children
    // still produces the element.
    TCampos& Objeto(const char* nombre, const std::optional<QList<SoapParameter>>& hijos)
    {
        if (hijos)
            campos_ << SoapParameter::complex(QString::fromLatin1(nombre), *hijos);
        return *this;
    }
    // Writes two levels: an outer element called nombre, and inside it one element called clase
    // per entry, filled by campos. Two concepts give Conceptos with two ConceptoR children.
    template <class T, class F>
    TCampos& Arreglo(const char* nombre, const char* clase, const std::optional<QList<T>>& elementos, F campos)
    {
        // An unset list leaves the outer element out; a set list without entries goes on and
        // produces an empty outer element.
        if (!elementos)
            return *this;
        QList<SoapParameter> hijos;
        for (const T& e : *elementos)
            hijos << SoapParameter::complex(QString::fromLatin1(clase), campos(e));
        campos_ << SoapParameter::complex(QString::fromLatin1(nombre), hijos);
        return *this;
    }
    // Returns a copy, so the result outlives the temporary TCampos on which the field functions
    // chain their calls.
    QList<SoapParameter> Lista() const { return campos_; }

private:
    QList<SoapParameter> campos_;
};

// Carries the unset state through a conversion: campos runs only when there is a value, so field
// functions take plain references and need no test of their own. The result fits TCampos::Objeto,
// which leaves out an unset one.
template <class T, class F>
std::optional<QList<SoapParameter>> Si(const std::optional<T>& valor, F campos)
{
    if (!valor)
        return std::nullopt;
    return campos(*valor);
}

QList<SoapParameter> CamposCredenciales(const TCredenciales& c)
{
    // All three are sent in every case, so missing credentials reach the service as empty
    // elements.
    return TCampos().Siempre("Usuario", c.Usuario).Siempre("Cuenta", c.Cuenta).Siempre("Password", c.Password).Lista();
}

QList<SoapParameter> CamposReceptor(const TReceptorR& r)
{
    return TCampos()
        .Texto("NombreCliente", r.NombreCliente)
        .Texto("Contacto", r.Contacto)
        .Texto("emailContacto", r.emailContacto)
        .Texto("TelefonoContacto", r.TelefonoContacto)
        .Texto("RFC", r.RFC)
        .Texto("Nombre", r.Nombre)
        .Texto("calle", r.calle)
        .Texto("noExterior", r.noExterior)
        .Texto("noInterior", r.noInterior)
        .Texto("colonia", r.colonia)
        .Texto("localidad", r.localidad)
        .Texto("referencia", r.referencia)
        .Texto("municipio", r.municipio)
        .Texto("estado", r.estado)
        .Texto("pais", r.pais)
        .Texto("codigoPostal", r.codigoPostal)
        .Lista();
}

// The returned text is the value sent in the message, not a label for display. PARTIDA shares the
// final return, which also serves a value outside the enumeration. The switch has no default, so
// compilers that check switches can warn when an enumerator is added.
QString TipoCalculo(TTipoCalculoPartida tipo)
{
    switch (tipo) {
    case TTipoCalculoPartida::IEPS_GASOLINA:
        return QStringLiteral("IEPS_GASOLINA");
    case TTipoCalculoPartida::IEPS_TABACO:
        return QStringLiteral("IEPS_TABACO");
    case TTipoCalculoPartida::PARTIDA:
        break;
    }
    return QStringLiteral("PARTIDA");
}

QList<SoapParameter> CamposConcepto(const TConceptoR& c)
{
    return TCampos()
        .Texto("cantidad", c.cantidad)
        .Texto("unidad", c.unidad)
        .Texto("noIdentificacion", c.noIdentificacion)
        .Texto("descripcion", c.descripcion)
        .Texto("valorUnitario", c.valorUnitario)
        .Texto("importe", c.importe)
        .Objeto("DetalleConcepto", Si(c.DetalleConcepto, [](const TDetallesConcepto& d) {
                    // TipoCalculo is a plain enumeration with no unset state, so it is always
                    // written. A detail of type PARTIDA without discount gives DetalleConcepto
                    // with that single child.
                    return TCampos().Siempre("TipoCalculo", TipoCalculo(d.TipoCalculo)).Texto("Descuento", d.Descuento).Lista();
                }))
        .Lista();
}

QList<SoapParameter> CamposImpuestos(const TImpuestosR& i)
{
    return TCampos()
        .Texto("totalImpuestosRetenidos", i.totalImpuestosRetenidos)
        .Texto("totalImpuestosTrasladados", i.totalImpuestosTrasladados)
        .Arreglo("Retenciones", "RetencionR", i.Retenciones,
                 [](const TRetencionR& r) {
                     return TCampos().Texto("Impuesto", r.Impuesto).Texto("Importe", r.Importe).Texto("NombreImpuesto", r.NombreImpuesto).Lista();
                 })
        .Arreglo("Traslados", "TrasladoR", i.Traslados,
                 [](const TTrasladoR& t) {
                     return TCampos()
                         .Texto("Impuesto", t.Impuesto)
                         .Texto("Tasa", t.Tasa)
                         .Texto("Importe", t.Importe)
                         .Texto("NombreImpuesto", t.NombreImpuesto)
                         .Lista();
                 })
        .Lista();
}

QList<SoapParameter> CamposImpuestosLocales(const TImpuestosLocalesR& i)
{
    return TCampos()
        .Texto("TotaldeRetenciones", i.TotaldeRetenciones)
        .Texto("TotaldeTraslados", i.TotaldeTraslados)
        .Arreglo("RetencionesLocales", "RetencionLocalR", i.RetencionesLocales,
                 [](const TRetencionLocalR& r) {
                     return TCampos()
                         .Texto("ImpLocRetenido", r.ImpLocRetenido)
                         .Texto("TasadeRetencion", r.TasadeRetencion)
                         .Texto("Importe", r.Importe)
                         .Texto("NombreImpuesto", r.NombreImpuesto)
                         .Lista();
                 })
        .Arreglo("TrasladosLocales", "TrasladoLocalR", i.TrasladosLocales,
                 [](const TTrasladoLocalR& t) {
                     return TCampos()
                         .Texto("ImpLocTrasladado", t.ImpLocTrasladado)
                         .Texto("TasadeTraslado", t.TasadeTraslado)
                         .Texto("Importe", t.Importe)
                         .Texto("NombreImpuesto", t.NombreImpuesto)
                         .Lista();
                 })
        .Lista();
}

// The top of the invoice message. Nested parts pass through Si or Arreglo, so a part that is not
// set leaves no trace in the message. A field added to TComprobanteRemota is not sent until it is
// listed here, at its place in the order.
QList<SoapParameter> CamposComprobante(const TComprobanteRemota& c)
{
    return TCampos()
        .Texto("formaDePago", c.formaDePago)
        .Texto("condicionesDePago", c.condicionesDePago)
        .Texto("subTotal", c.subTotal)
        .Texto("descuento", c.descuento)
        .Texto("motivoDescuento", c.motivoDescuento)
        .Texto("TipoCambio", c.TipoCambio)
        .Texto("Moneda", c.Moneda)
        .Texto("total", c.total)
        .Texto("tipoDeComprobante", c.tipoDeComprobante)
        .Texto("metodoDePago", c.metodoDePago)
        .Texto("LugarExpedicion", c.LugarExpedicion)
        .Texto("NumCtaPago", c.NumCtaPago)
        .Texto("FolioFiscalOrig", c.FolioFiscalOrig)
        .Texto("SerieFolioFiscalOrig", c.SerieFolioFiscalOrig)
        .Texto("FechaFolioFiscalOrig", c.FechaFolioFiscalOrig)
        .Texto("MontoFolioFiscalOrig", c.MontoFolioFiscalOrig)
        .Objeto("Receptor", Si(c.Receptor, CamposReceptor))
        .Arreglo("Conceptos", "ConceptoR", c.Conceptos, CamposConcepto)
        .Objeto("Impuestos", Si(c.Impuestos, CamposImpuestos))
        .Arreglo("RegimenesFiscales", "RegimenFiscalR", c.RegimenesFiscales,
                 [](const TRegimenFiscalR& r) { return TCampos().Texto("Regimen", r.Regimen).Lista(); })
        .Objeto("ComplementoImpuestosLocales", Si(c.ComplementoImpuestosLocales, CamposImpuestosLocales))
        .Texto("Referencia", c.Referencia)
        .Texto("ClaveCFDI", c.ClaveCFDI)
        .Texto("PorcentajeDescuento", c.PorcentajeDescuento)
        .Texto("FechaTipoCambio", c.FechaTipoCambio)
        .Texto("ImporteConLetra", c.ImporteConLetra)
        .Lista();
}

// Shared by the operations that answer with this structure. A refusal by the service does not
// throw here: it comes back with OperacionExitosa false and the error texts filled from the
// answer, so callers must check the flag.
TRespuestaOperacion LeerRespuestaOperacion(const net::SoapElement& e)
{
    TRespuestaOperacion r;
    r.OperacionExitosa = e.childBool(QStringLiteral("OperacionExitosa"));
    r.ErrorGeneral = e.childText(QStringLiteral("ErrorGeneral"));
    r.ErrorDetallado = e.childText(QStringLiteral("ErrorDetallado"));
    r.XML = e.childText(QStringLiteral("XML"));
    r.CBB = e.childText(QStringLiteral("CBB"));
    r.PDF = e.childText(QStringLiteral("PDF"));
    return r;
}

// Adds the slash only if it is missing, so servicio and servicio/ both give servicio/. An empty
// text becomes a single slash.
QString ConBarra(QString texto)
{
    if (!texto.endsWith(QLatin1Char('/')))
        texto += QLatin1Char('/');
    return texto;
}

} // namespace

// The namespace gets its closing slash once, here, because Llamar appends the operation name
// directly to it and CancelarCFDIs uses it for the list items.
ConexionRemotaSoap::ConexionRemotaSoap(QString url, QString serviceNamespace, net::ConnectionSettings conexion)
    : url_(std::move(url)), namespace_(ConBarra(std::move(serviceNamespace))), conexion_(std::move(conexion))
{
}

namespace {

// The single way out for the operations; each brings just its name and its parameters, in the
// order they are to appear.
net::SoapElement Llamar(const QString& url, const QString& ns, const net::ConnectionSettings& conexion,
                        const char* operacion, QList<SoapParameter> parametros)
{
    net::SoapRequest request;
    request.url = url;
    request.serviceNamespace = ns;
    request.operation = QString::fromLatin1(operacion);
    // Plain joining, which relies on the slash at the end of ns: servicio/ and EnviarCFDI give
    // servicio/EnviarCFDI. Without it the two words would run together and the action would not
    // name the operation.
    request.soapAction = ns + request.operation;
    request.parameters = std::move(parametros);
    request.connection = conexion;
    // The account's password travels in the message.
    return net::soapResult(request, QStringLiteral("facturación remota"));
}

} // namespace

TRespuestaOperacion ConexionRemotaSoap::GenerarCFDIv32(const TCredenciales& credenciales,
                                                       const TComprobanteRemota& comprobante) const
{
    return LeerRespuestaOperacion(Llamar(url_, namespace_, conexion_, "GenerarCFDIv32",
                                         {SoapParameter::complex(QStringLiteral("credenciales"), CamposCredenciales(credenciales)),
                                          SoapParameter::complex(QStringLiteral("comprobante"), CamposComprobante(comprobante))}));
}

TRespuestaCancelacionR ConexionRemotaSoap::CancelarCFDIs(const TCredenciales& credenciales, const QStringList& uuids) const
{
    // Built field by field because this is a list of simple texts, not a leaf or an element with
    // named children: each UUID becomes an item called string in the service's namespace.
    SoapParameter lista;
    lista.name = QStringLiteral("uuids");
    lista.isList = true;
    lista.items = uuids;
    lista.itemName = QStringLiteral("string");
    lista.itemNamespace = namespace_;
    const net::SoapElement e =
        Llamar(url_, namespace_, conexion_, "CancelarCFDIs",
               {SoapParameter::complex(QStringLiteral("credenciales"), CamposCredenciales(credenciales)), lista});
    TRespuestaCancelacionR r;
    r.OperacionExitosa = e.childBool(QStringLiteral("OperacionExitosa"));
    r.ErrorGeneral = e.childText(QStringLiteral("ErrorGeneral"));
    r.ErrorDetallado = e.childText(QStringLiteral("ErrorDetallado"));
    r.Acuse = e.childText(QStringLiteral("Acuse"));
    // The detail is optional in the answer: without a UUIDS element the pointer is null and the
    // list stays empty. Otherwise every child is read as one entry, whatever its element name.
    if (const net::SoapElement* detalle = e.child(QStringLiteral("UUIDS"))) {
        for (const net::SoapElement& d : detalle->children)
            r.UUIDS << TRespuestaCancelacionDetallada{d.childText(QStringLiteral("UUID")),
                                                      d.childText(QStringLiteral("RespuestaServicio")),
                                                      d.childText(QStringLiteral("MensajeError"))};
    }
    return r;
}

TRespuestaOperacion ConexionRemotaSoap::EnviarCFDI(const TCredenciales& credenciales, const QString& uuid,
                                                   const QString& email) const
{
    return LeerRespuestaOperacion(Llamar(url_, namespace_, conexion_, "EnviarCFDI",
                                         {SoapParameter::complex(QStringLiteral("credenciales"), CamposCredenciales(credenciales)),
                                          SoapParameter::leaf(QStringLiteral("uuid"), uuid),
                                          SoapParameter::leaf(QStringLiteral("email"), email)}));
}

// Returns a reference to one object shared by the whole process, so callers can change the
// defaults. A change reaches connections made afterwards; existing ones keep the copy they were
// built with.
net::ConnectionSettings& ConexionRemotaPorOmision()
{
    static net::ConnectionSettings conexion;
    return conexion;
}

std::unique_ptr<ConexionRemotaSoap> GetConexionRemotaSoap(bool usarWSDL, const QString& direccion,
                                                          std::optional<net::ConnectionSettings> conexion)
{
    // A given address wins over the stored one. The setting is read at each call, so a changed
    // address takes effect with the next connection.
    QString url = direccion.isEmpty() ? AjusteConNombre(AjusteUrlConexionRemota) : direccion;
    // The description names the service at its own address: the call goes to that address.
    if (usarWSDL && url.endsWith(QStringLiteral("?WSDL"), Qt::CaseInsensitive))
        url.chop(5);
    return std::make_unique<ConexionRemotaSoap>(url, AjusteConNombre(AjusteNamespaceConexionRemota),
                                                conexion.value_or(ConexionRemotaPorOmision()));
}

namespace {

// Holds no state: each call builds its connection from the current settings and drops it
// afterwards, so a long-lived object still follows changes in them.
class TServicioRemotoFEL : public IServicioRemotoCFDI
{
public:
    TRespuestaRemota CancelarCFDIs(const TCredencialesRemotas& credenciales, const QStringList& uuids) override
    {
        const TRespuestaCancelacionR r = GetConexionRemotaSoap()->CancelarCFDIs(credenciales, uuids);
        // Only the overall result passes through the general interface. The acknowledgement and
        // the answers per UUID stay behind; code that needs them has to call ConexionRemotaSoap
        // directly.
        return {r.OperacionExitosa, r.ErrorGeneral, r.ErrorDetallado};
    }
    TRespuestaRemota EnviarCFDI(const TCredencialesRemotas& credenciales, const QString& uuid, const QString& correo) override
    {
        const TRespuestaOperacion r = GetConexionRemotaSoap()->EnviarCFDI(credenciales, uuid, correo);
        return {r.OperacionExitosa, r.ErrorGeneral, r.ErrorDetallado};
    }
};

} // namespace

std::unique_ptr<IServicioRemotoCFDI> NuevoServicioRemotoFEL()
{
    return std::make_unique<TServicioRemotoFEL>();
}

// Gives amounts for the remote message the same text form that TextoSimple gives elsewhere, so the
// format is decided in one place.
QString DecimalR(double valor)
{
    return TextoSimple(valor);
}

} // namespace zant::invoicing
