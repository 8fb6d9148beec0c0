#pragma once

// The provider's remote-invoicing service (ConexionRemotaSoap), SOAP 1.1 document/literal: the
// service builds, seals and stamps a CFDI 3.2 from the invoice's data, cancels and mails what it
// made. The action of an operation is the service's namespace followed by the operation's name;
// every message class lives in that namespace. The address is the named setting
// UrlConexionRemota, the namespace NamespaceConexionRemota.
//
// A field of a message is sent only when it has been set (an empty text set is sent); Booleans,
// integers and enumerations always. Decimals are kept as the text they go out as (digits with a
// point), so what is sent is what the writer formatted.

#include "invoicing/screen/ServicioRemotoCFDI.h"
#include "platform/net/ConnectionSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zant::invoicing {

using TTextoR = std::optional<QString>;
using TDecimalR = std::optional<QString>; // the decimal's text, "12.5"

// Usuario (setting 71), Cuenta (72), Password (73); CredencialesRemotas() reads them.
using TCredenciales = TCredencialesRemotas;

struct TReceptorR
{
    TTextoR NombreCliente, Contacto, emailContacto, TelefonoContacto, RFC, Nombre, calle, noExterior, noInterior,
        colonia, localidad, referencia, municipio, estado, pais, codigoPostal;
};

enum class TTipoCalculoPartida { PARTIDA, IEPS_GASOLINA, IEPS_TABACO };

struct TDetallesConcepto
{
    TTipoCalculoPartida TipoCalculo = TTipoCalculoPartida::PARTIDA;
    TDecimalR Descuento;
};

struct TConceptoR
{
    TDecimalR cantidad;
    TTextoR unidad;
    TTextoR noIdentificacion;
    TTextoR descripcion;
    TDecimalR valorUnitario;
    TDecimalR importe;
    std::optional<TDetallesConcepto> DetalleConcepto;
};

struct TRetencionR
{
    TTextoR Impuesto;
    TDecimalR Importe;
    TTextoR NombreImpuesto;
};

struct TTrasladoR
{
    TTextoR Impuesto;
    TDecimalR Tasa;
    TDecimalR Importe;
    TTextoR NombreImpuesto;
};

struct TImpuestosR
{
    TDecimalR totalImpuestosRetenidos;
    TDecimalR totalImpuestosTrasladados;
    std::optional<QList<TRetencionR>> Retenciones;
    std::optional<QList<TTrasladoR>> Traslados;
};

struct TRetencionLocalR
{
    TTextoR ImpLocRetenido;
    TDecimalR TasadeRetencion;
    TDecimalR Importe;
    TTextoR NombreImpuesto;
};

struct TTrasladoLocalR
{
    TTextoR ImpLocTrasladado;
    TDecimalR TasadeTraslado;
    TDecimalR Importe;
    TTextoR NombreImpuesto;
};

struct TImpuestosLocalesR
{
    TDecimalR TotaldeRetenciones;
    TDecimalR TotaldeTraslados;
    std::optional<QList<TRetencionLocalR>> RetencionesLocales;
    std::optional<QList<TTrasladoLocalR>> TrasladosLocales;
};

struct TRegimenFiscalR
{
    TTextoR Regimen;
};

// The invoice request, its fields in the service's order. The complements and extra parts that
// the system never fills (tags, signatures, promissory note, payroll and the like) are not kept.
struct TComprobanteRemota
{
    TTextoR formaDePago;
    TTextoR condicionesDePago;
    TDecimalR subTotal;
    TDecimalR descuento;
    TTextoR motivoDescuento;
    TTextoR TipoCambio;
    TTextoR Moneda;
    TDecimalR total;
    TTextoR tipoDeComprobante;
    TTextoR metodoDePago;
    TTextoR LugarExpedicion;
    TTextoR NumCtaPago;
    TTextoR FolioFiscalOrig;
    TTextoR SerieFolioFiscalOrig;
    TTextoR FechaFolioFiscalOrig; // an XML Schema dateTime
    TDecimalR MontoFolioFiscalOrig;
    std::optional<TReceptorR> Receptor;
    std::optional<QList<TConceptoR>> Conceptos;
    std::optional<TImpuestosR> Impuestos;
    std::optional<QList<TRegimenFiscalR>> RegimenesFiscales;
    std::optional<TImpuestosLocalesR> ComplementoImpuestosLocales;
    TTextoR Referencia;
    TTextoR ClaveCFDI;
    TDecimalR PorcentajeDescuento;
    TTextoR FechaTipoCambio; // an XML Schema dateTime
    TTextoR ImporteConLetra;
};

// The reply of GenerarCFDIv32, EnviarCFDI and the other operations that answer with it.
struct TRespuestaOperacion
{
    bool OperacionExitosa = false;
    QString ErrorGeneral;
    QString ErrorDetallado;
    QString XML;
    QString CBB;
    QString PDF;
};

struct TRespuestaCancelacionDetallada
{
    QString UUID;
    QString RespuestaServicio;
    QString MensajeError;
};

struct TRespuestaCancelacionR
{
    bool OperacionExitosa = false;
    QString ErrorGeneral;
    QString ErrorDetallado;
    QList<TRespuestaCancelacionDetallada> UUIDS;
    QString Acuse;
};

// The operations the system calls. Each is a synchronous call that returns the reply or throws
// net::SoapError (transport failure, HTTP error, fault); a refusal is a reply with
// OperacionExitosa false.
class ConexionRemotaSoap
{
public:
    ConexionRemotaSoap(QString url, QString serviceNamespace, net::ConnectionSettings conexion);

    TRespuestaOperacion GenerarCFDIv32(const TCredenciales& credenciales, const TComprobanteRemota& comprobante) const;
    TRespuestaCancelacionR CancelarCFDIs(const TCredenciales& credenciales, const QStringList& uuids) const;
    TRespuestaOperacion EnviarCFDI(const TCredenciales& credenciales, const QString& uuid, const QString& email) const;

    const QString& Url() const { return url_; }

private:
    QString url_;
    QString namespace_;
    net::ConnectionSettings conexion_;
};

inline constexpr char AjusteNamespaceConexionRemota[] = "NamespaceConexionRemota";
// The service's path on the provider's host; its description is the address with "?WSDL".
inline constexpr char RutaConexionRemota[] = "/ConexionRemotaCFDI32/ConexionRemota.asmx";

// The time-outs and trust of the proxies made without a connection of their own.
net::ConnectionSettings& ConexionRemotaPorOmision();

// A proxy at `direccion`, or at the setting UrlConexionRemota when it is empty (its WSDL form
// with `usarWSDL`: the service description names the same address, so the call goes there).
std::unique_ptr<ConexionRemotaSoap> GetConexionRemotaSoap(bool usarWSDL = false, const QString& direccion = {},
                                                          std::optional<net::ConnectionSettings> conexion = {});

// The invoicing screen's cancel and resend of mode 3 on this client (registered at start-up).
std::unique_ptr<IServicioRemotoCFDI> NuevoServicioRemotoFEL();

// The remote service's decimal text: the shortest form with a point.
QString DecimalR(double valor);

} // namespace zant::invoicing
