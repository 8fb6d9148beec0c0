#pragma once

// The CFDI 4.0 document of an invoice and its original string, sealed with the issuer's
// certificate and key, and the working files Cadena.txt and Factura.xml.
//
// Each value is cleaned once (LimpiaCampo) and goes so into its attribute and into the chain,
// so that SAT's transformation of the document gives back the very chain that was signed. An
// attribute that the schemas make optional and that comes out empty is left out.

#include "invoicing/cfdi/CadenaOriginal.h"
#include "invoicing/cfdi/ContenidoCFDI40.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace zant::invoicing {

class IOpenSSL;

// The certificate file of the settings cannot be read, or has no serial number.
class ECertificadoDelEmisor : public std::runtime_error
{
public:
    ECertificadoDelEmisor();
};

inline constexpr char MensajeCertificadoDelEmisor[] =
    "Hay un problema con la ubicación del certificado, por favor revisa la configuración de facturación, gracias!";

// The issuer's certificate as the invoice carries it.
struct TCertificadoCFDI
{
    QString NoCertificado;
    QString Certificado; // the Base64 body, without the PEM marker lines and line breaks
};

// The certificate's text lacks one of its PEM marker lines.
class ETextoDelCertificado : public std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Throws ECertificadoDelEmisor; ETextoDelCertificado when the PEM text lacks a marker line.
TCertificadoCFDI CertificadoDelEmisor(const QString& archivo);

// The invoice with every text value cleaned.
TFacturaCFDI40 ConValoresLimpios(TFacturaCFDI40 factura);

// A cleaned tax's five values into the chain, in the order of SAT's 4.0 transformation (the
// invoice's and the payment receipt's alike).
void AgregarImpuesto(TCadenaOriginal& cadena, const TImpuestoCFDI& limpio);

// On a cleaned invoice: the chain in the order of SAT's transformation, closed.
TCadenaOriginal CadenaOriginalCFDI40(const TFacturaCFDI40& limpia, const TCertificadoCFDI& certificado);
// On a cleaned invoice: the document, UTF-8, with the seal.
QByteArray DocumentoCFDI40(const TFacturaCFDI40& limpia, const TCertificadoCFDI& certificado, const QString& sello);

struct TCFDISellado
{
    QByteArray Xml;
    QByteArray Cadena; // the UTF-8 chain that was signed
    QString Sello;
    TCertificadoCFDI Certificado;
};

// The issuer's files and the key's password (in clear) from the invoicing settings.
struct TLlavesDelEmisor
{
    QString Certificado;
    QString Llave;
    QString Clave;
};

// Chain, seal and document, without files. `antesDeSellar` gets the chain before it is signed
// (and may assign the key); without it `sello` holds its key already.
TCFDISellado SellarDocumentoCFDI40(const TFacturaCFDI40& factura, const TCertificadoCFDI& certificado, IOpenSSL& sello,
                                   const std::function<void(const QByteArray& cadena)>& antesDeSellar = {});

// The seal object with the issuer's key, refused (ECertificadoDeOtraLlave) when the key is not the
// certificate's; the key's own failures as IOpenSSL::AsignarLlavePrivada throws them.
std::unique_ptr<IOpenSSL> SelloDelEmisor(const TLlavesDelEmisor& llaves);

inline constexpr char ArchivoCadena[] = "Cadena.txt";
inline constexpr char ArchivoFactura[] = "Factura.xml";

// The whole road: certificate, chain (written whole to Cadena.txt in `carpeta`), SHA-256 seal
// with the key, and the document (written whole to Factura.xml there, the file stamping sends).
// A certificate failure writes nothing; a key failure (the seal's exceptions) leaves Cadena.txt.
// The road of every CFDI 4.0 writer: the certificate, the chain `cadena` makes (written to
// Cadena.txt in `carpeta`), the seal with the key, and the document `documento` makes (written to
// Factura.xml there).
TCFDISellado SellarConArchivos(const TLlavesDelEmisor& llaves, const QString& carpeta,
                               const std::function<QByteArray(const TCertificadoCFDI&)>& cadena,
                               const std::function<QByteArray(const TCertificadoCFDI&, const QString& sello)>& documento);

TCFDISellado SellarCFDI40(const TFacturaCFDI40& factura, const TLlavesDelEmisor& llaves, const QString& carpeta);

} // namespace zant::invoicing
