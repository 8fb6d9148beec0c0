#pragma once

#include <QString>

// A mail account as the screens that send mail read it from the session or the installation.
struct TCuentaCorreo
{
    QString ConfCuenta;     // sender address
    QString ConfSMTPServer;
    QString ConfSMPTUser;
    QString ConfSMTPPass;   // as stored: protected under the installation key (or a legacy plain value)
    QString ConfSMTPPuerto; // decimal text
    QString ConfUsarTLS;    // "1": STARTTLS
};

// The fallback mail account of the installation settings (keys "CorreoRespaldo.Cuenta",
// ".Servidor", ".Usuario", ".Password" (protected), ".Puerto"); TLS follows ConfUsarTLS.
TCuentaCorreo cuentaCorreoRespaldo();
