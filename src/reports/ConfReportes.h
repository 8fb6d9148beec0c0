#pragma once

#include <QString>

#include <functional>

// What the preview and the e-mail dialog read of the main window's state. The application core
// fills it through setProveedorConfReportes(); until it does, the folders are the installation
// root's and there is no mail account.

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

using ProveedorConfReportes = std::function<TConfReportes()>;

// Null restores the default.
void setProveedorConfReportes(ProveedorConfReportes proveedor);
TConfReportes confReportes();

// The fallback mail account of the installation settings (keys "CorreoRespaldo.Cuenta",
// ".Servidor", ".Usuario", ".Password" (protected), ".Puerto"); TLS follows ConfUsarTLS.
TCuentaCorreo cuentaCorreoRespaldo();
