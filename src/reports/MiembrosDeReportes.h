#pragma once

// The family of report screens: what each member shares with the screen pattern (its caption,
// the main-window action that opens it, its settings dialog, its option record, its period kind,
// the title it is mailed under and its templates). Each member's own folder unit adds its options
// and statements and registers its screen; until then its action stays disabled.

#include "reports/PeriodoDeReporte.h"

#include <QString>
#include <QStringList>

#include <vector>

struct TMiembroReporte
{
    QString Pantalla;      // class name: TFrmRepVentas, ...
    QString Titulo;        // the screen's caption
    QString Accion;        // the main-window action
    QString Configuracion; // the settings dialog's class
    QString TituloConfiguracion;
    int Opcion = 0;        // option record number of tbl_app_personalizacion; 0: none
    TTipoPeriodo Periodo = TTipoPeriodo::BlancoHoy;
    QString NombreReporte; // the mail title
    QStringList Plantillas; // file names in Reportes, the first the screen's main one
};

const std::vector<TMiembroReporte>& MiembrosDeReportes();
// Null when the class is not a member.
const TMiembroReporte* MiembroDeReporte(const QString& pantalla);
