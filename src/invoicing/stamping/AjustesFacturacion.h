#pragma once

// The invoicing settings every writer and the stamping client read: the numbered settings of the
// provider account, the tax rate, the issuer's certificate and key, the retention rates, and the
// named settings of the services. The passwords (Ids 73, 149, 156) and the cloud token are kept
// protected under the installation key; the readers here give them in clear. A value stored in
// clear by an earlier version reads as it stands and is protected at the next save.

#include "invoicing/cfdi/XmlCFDI40.h"

#include <QString>

namespace zant::invoicing {

// Numbered settings (Tbl_App_Configuracion, company-wide).
enum TAjusteFacturacion : int {
    AjusteTipoFactura = 69,       // 3 remote invoicing, 5 stamping
    AjusteIVA = 70,               // percent
    AjusteRfcrac = 71,            // the remote account's RFC
    AjusteCuentarac = 72,         // the provider account
    AjustePasswordrac = 73,       // its password, protected
    AjusteCerrac = 147,           // the issuer's certificate file
    AjusteKeyrac = 148,           // the private key file
    AjusteKeyClave = 149,         // the key's password, protected
    AjusteCuentaCorreo = 152,     // ConfCuenta
    AjusteCorreoCopia = 153,      // ConfCuentacopia
    AjusteServidorSMTP = 154,     // ConfSMTPServer
    AjusteUsuarioSMTP = 155,      // ConfSMPTUser
    AjusteContrasenaSMTP = 156,   // ConfSMTPPass, protected
    AjustePuertoSMTP = 157,       // ConfSMTPPuerto
    AjusteCorreoAutomatico = 158, // ConfCorreoAut
    AjusteMensajeCorreo = 175,    // ConfMensajeCorreo
    AjusteMensajeSiempre = 177,   // ConfMensajeSiempre
    AjusteRetenerIVA = 211,       // percent
    AjusteRetenerISR = 212,       // percent
    AjusteUsarTLS = 213,          // ConfUsarTLS
};

// Named settings (tbl_app_ConfiguracionV3, company-wide).
inline constexpr char AjusteTimbradoZANT[] = "TimbradoZANT";
inline constexpr char AjusteUrlTimbradoCFDI33[] = "UrlTimbradoCFDI33";
inline constexpr char AjusteUrlTimbradoCFDI32[] = "UrlTimbradoCFDI32";
inline constexpr char AjusteUrlTimbradoZANT[] = "UrlTimbradoZANT";
inline constexpr char AjusteUrlCreditosZANT[] = "UrlCreditosZANT";
inline constexpr char AjusteAutorizacionTimbradoZANT[] = "AutorizacionTimbradoZANT";
inline constexpr char AjusteUrlConexionRemota[] = "UrlConexionRemota";
// The provider's WSDL namespaces: the service's target namespace and the data-contract base.
inline constexpr char AjusteNamespaceTimbrado[] = "NamespaceTimbrado";
inline constexpr char AjusteNamespaceContratosTimbrado[] = "NamespaceContratosTimbrado";
// The SAT's CFDI verification page, the start of an invoice's QR text.
inline constexpr char AjusteUrlVerificacionCFDI[] = "UrlVerificacionCFDI";

// The writers' one-row settings query, passwords in clear.
struct TConfiguracionFacturacion
{
    QString TipoFactura;
    QString IVA;
    QString Rfcrac;
    QString Cuentarac;
    QString Passwordrac;
    QString Cerrac;
    QString Keyrac;
    QString KeyClave;
    QString RetenerIVA;
    QString RetenerISR;
};

// Reads on the main connection. Throws db::DbError, crypto::CryptoError for a protected value
// that does not open under this installation's key.
TConfiguracionFacturacion LeerConfiguracionFacturacion();

// The issuer's certificate, key and key password of the settings.
TLlavesDelEmisor LlavesDelEmisor(const TConfiguracionFacturacion& configuracion);

// A protected setting's stored text and its clear text. An empty password is stored empty.
QString SecretoEnClaro(const QString& guardado);
QString SecretoProtegido(const QString& claro);

// A switch as the settings keep it: "1" or "0".
inline QString Interruptor(bool encendido)
{
    return encendido ? QStringLiteral("1") : QStringLiteral("0");
}

// The cloud endpoints' "authorization" value, in clear.
QString AutorizacionTimbradoZANT();

// A named company-wide setting of the invoicing (tbl_app_ConfiguracionV3).
QString AjusteConNombre(const char* nombre);

} // namespace zant::invoicing
