#pragma once

// The stamping provider's services, as the system binds them: `IWSCFDI33` (CFDI 3.3 and 4.0) and
// `IWSTFD` (CFDI 3.2), SOAP 1.1 document/literal. The action of an operation is the service
// namespace followed by the interface name, "/" and the operation; the answer types live in the
// provider's data-contract namespace of each interface. Both namespaces are named settings, since
// the provider's WSDL fixes them. A new proxy is made for every call.

#include "platform/net/ConnectionSettings.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace zant::invoicing {

// The answer to TimbrarCFDI and the stamp queries (RespuestaTFD33 / RespuestaTFD).
struct TRespuestaTFD
{
    QString CodigoConfirmacion;
    QString CodigoRespuesta;
    int CreditosRestantes = 0;
    QString MensajeError;
    QString MensajeErrorDetallado;
    bool OperacionExitosa = false;
    QString XMLResultado;
};

struct TDetallesPaqueteCreditos
{
    bool EnUso = false;
    QDateTime FechaVencimiento; // invalid when the answer has none
    QString Paquete;
    int Timbres = 0;
    int TimbresRestantes = 0;
    int TimbresUsados = 0;
    bool Vigente = false;
};

struct TRespuestaCreditos
{
    QString MensajeError;
    bool OperacionExitosa = false;
    QList<TDetallesPaqueteCreditos> Paquetes;
};

// Where a proxy talks: the service's address, its namespaces and the connection's limits.
struct TEnlaceServicio
{
    QString Url;
    QString NamespaceServicio;  // the target namespace of the WSDL, ends with "/"
    QString NamespaceContratos; // the data-contract base, "http://schemas.datacontract.org"
    net::ConnectionSettings Conexion;
};

// The operations the system calls; both interfaces have them with the same parameters. Every
// operation throws net::SoapError for a transport failure, an HTTP error or a SOAP fault.
class TServicioTimbrado
{
public:
    TServicioTimbrado(TEnlaceServicio enlace, const char* interfaz) : enlace_(std::move(enlace)), interfaz_(interfaz) {}

    TRespuestaTFD TimbrarCFDI(const QString& usuario, const QString& password, const QString& cadenaXML,
                              const QString& referencia) const;
    // The stamp the provider issued for a reference, when a stamping's answer was lost.
    TRespuestaTFD ConsultarTimbrePorReferencia(const QString& usuario, const QString& password,
                                               const QString& referencia) const;
    TRespuestaCreditos ConsultarCreditos(const QString& usuario, const QString& password) const;

private:
    TEnlaceServicio enlace_;
    const char* interfaz_;
};

// CFDI 3.3 and 4.0.
class IWSCFDI33 : public TServicioTimbrado
{
public:
    explicit IWSCFDI33(TEnlaceServicio enlace) : TServicioTimbrado(std::move(enlace), "IWSCFDI33") {}
};

// CFDI 3.2.
class IWSTFD : public TServicioTimbrado
{
public:
    explicit IWSTFD(TEnlaceServicio enlace) : TServicioTimbrado(std::move(enlace), "IWSTFD") {}
};

// Proxies at the addresses of the named settings UrlTimbradoCFDI33 and UrlTimbradoCFDI32, with the
// namespaces of the settings NamespaceTimbrado and NamespaceContratosTimbrado.
std::unique_ptr<IWSCFDI33> GetIWSCFDI33(const net::ConnectionSettings& conexion = {});
std::unique_ptr<IWSTFD> GetIWSTFD(const net::ConnectionSettings& conexion = {});

// The data-contract namespaces of the two interfaces' answers, and the arrays' one.
QString NamespaceNegociosCFDI33(const QString& base);
QString NamespaceNegociosTFD(const QString& base);
QString NamespaceArreglos(const QString& base);

} // namespace zant::invoicing
