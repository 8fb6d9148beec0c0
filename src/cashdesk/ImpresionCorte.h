#pragma once

// The cash cut's ticket (CorteDeCajaMini.fr3 with ConfImpCorte = 1, else CorteDeCajaLaser.fr3,
// from Reportes): the statements read, the totals and differences handed over as its variables,
// printed copy by copy or previewed by ConfHImpCorte, and in shift mode the question whether to
// close the cut after each printed copy, or once after the preview. Date-mode cuts close nothing.

#include "cashdesk/DatosDelCorte.h"
#include "cashdesk/ReglasCorte.h"

namespace zant::cashdesk {

struct TResultadoCorte
{
    TTotalesCorte Totales;
    TSumasDelCorte Sumas;
    int Preguntas = 0;     // times "Deseas cerrar este corte?" was asked
    bool Cerrado = false;  // a Yes closed the shift
    bool Cambiado = false; // a Yes found rows the ticket did not count: nothing was closed
};

// Throws core::EDocumentoNoGuardado (the statements, the closing), report::ReportError and
// devices::DeviceError (the template, the printer).
TResultadoCorte ImprimirCorte(const TParametrosCorte& parametros);

} // namespace zant::cashdesk
