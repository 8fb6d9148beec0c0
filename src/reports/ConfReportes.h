#pragma once

#include <QString>

// What the preview and the e-mail dialog read of the session (core/Sesion.h). Without a session
// the folders are the installation root's and there is no mail account.

struct TCuentaCorreo
{
    QString ConfCuenta;     // sender address
    QString ConfSMTPServer;
    QString ConfSMPTUser;
    QString ConfSMTPPass;   // as stored: protected under the installation key (or a legacy plain value)
    QString ConfSMTPPuerto; // decimal text
    QString ConfUsarTLS;    // "1": STARTTLS
};

struct TConfReportes
{
    QString RutaSistema;        // program folder, with its trailing '/'; templates in "Reportes"
    QString RutaServerArchivos; // shared files folder, with its trailing '/'; "Tmp", "RestoreReports"
    TCuentaCorreo Correo;
};

TConfReportes confReportes();

// The fallback mail account of the installation settings (keys "CorreoRespaldo.Cuenta",
// ".Servidor", ".Usuario", ".Password" (protected), ".Puerto"); TLS follows ConfUsarTLS.
TCuentaCorreo cuentaCorreoRespaldo();
