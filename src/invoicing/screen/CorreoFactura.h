#pragma once

// The mail of an invoice or a payment receipt: its PDF and XML files to the customer's addresses,
// from the invoicing settings' account or, when none is set, the installation's fallback account.
// Plain SMTP unless ConfUsarTLS is "1", which upgrades the connection (STARTTLS, certificate
// verified).

#include "platform/net/ConnectionSettings.h"

#include <QString>

class TSesion;

namespace zant::invoicing {

// The screen's copy of the mail account, taken at each activation.
struct TCuentaFacturacion
{
    QString ConfCuenta;
    QString ConfCuentacopia;
    QString ConfSMTPServer;
    QString ConfSMPTUser;
    QString ConfSMTPPass; // as stored: protected
    QString ConfSMTPPuerto;
};

TCuentaFacturacion CuentaDeFacturacion(const TSesion& sesion);

inline constexpr char MensajeCorreoFallido[] =
    "No se pudo enviar el correo electrónico automáticamente, favor de checar su configuraciónde correo electrónico o "
    "consulte su proveedor de correo electrónico";
// The same failure of a CFDI 3.2 invoice's mail.
inline constexpr char MensajeCorreoFallido32[] = "Envío de correo fallido!";

// "True" when the plain transport sent it, "" when the TLS one did, "False" on any failure. Shows
// the wait window's mail texts while it runs; asks for the message when ConfMensajeSiempre says so.
QString EnviarCorreoFactura(const TCuentaFacturacion& cuenta, const QString& ArchivoXml, const QString& ArchivoPdf,
                            const QString& RutaArchivos, const QString& Correo, const QString& Correo2,
                            const QString& CopiaCorreo, const QString& Folio,
                            const net::ConnectionSettings& conexion = {});

// The error dialog callers show on "False" (buttons Abort and Ignore).
void AvisarCorreoFallido();

} // namespace zant::invoicing
