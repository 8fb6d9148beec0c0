#pragma once

// "Restaurar Reporte": the shipped copy of a template (RestoreReports of the shared files folder)
// goes back over the template in Reportes of the program folder. Report screens and the labels
// screen use the one routine.

#include <QString>

class QWidget;

namespace zant::core {

// Copies origen over destino through a temporary file beside destino that is renamed over it, so
// a failed copy leaves destino as it was. False when origen is missing or the copy fails.
bool RestaurarArchivo(const QString& origen, const QString& destino);

// The template's path in Reportes of the session's program folder, and its shipped copy: in
// RestoreReports of the shared files folder, else of the installation folder.
QString RutaDePlantilla(const QString& nombreArchivo);
QString RutaDePlantillaOriginal(const QString& nombreArchivo);
// The folder of the shipped copies, with its separator.
QString CarpetaDePlantillasOriginales();

// Asks the question, restores on Yes and shows the outcome.
void RestaurarReporte(const QString& nombreArchivo, QWidget* parent = nullptr);

} // namespace zant::core
