#pragma once

#include "core/CuentaCorreo.h"

#include <QString>

// What the preview and the e-mail dialog read of the session (core/Sesion.h). Without a session
// the folders are the installation root's and there is no mail account.

struct TConfReportes
{
    QString RutaSistema;        // program folder, with its trailing '/'; templates in "Reportes"
    QString RutaServerArchivos; // shared files folder, with its trailing '/'; "Tmp", "RestoreReports"
    TCuentaCorreo Correo;
};

TConfReportes confReportes();

