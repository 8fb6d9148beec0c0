/*
 * Builds a report over a set of named statements and hands it to a callback, which shows it in the
 * preview or opens it in the designer. Both public functions go through ConReporte, so the report
 * and its datasets live only as long as that callback runs.
 */
#include "backoffice/finance/ImpresionFinanzas.h"

#include "core/Conexiones.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportError.h"
#include "platform/text/Utf8.h"

#include <memory>
#include <vector>

namespace zant::backoffice {

namespace {

QString Ruta(const QString& plantilla)
{
    return core::Sesion().RutaSistema + QStringLiteral("Reportes/") + plantilla;
}

template <typename Uso> void ConReporte(const QString& plantilla, const TDatosDelReporte& datos, bool cargar, Uso&& uso)
{
    // Declared before the report so that it is destroyed after it: the report is given plain
    // pointers to these datasets. The unique_ptr keeps each address fixed while the vector grows.
    std::vector<std::unique_ptr<report::SqlDataset>> conjuntos;
    report::Report reporte;
    for (const auto& [nombre, consulta] : datos) {
        conjuntos.push_back(std::make_unique<report::SqlDataset>(QString::fromLatin1(core::CnnPrincipal), consulta.Sql,
                                                                 consulta.Parametros));
        reporte.setDataset(nombre, conjuntos.back().get());
    }
    // The designer passes cargar = false, so a template that does not exist yet raises no error
    // here.
    if (cargar && !reporte.loadFromFile(Ruta(plantilla)))
        throw report::ReportError(text::u8("No se encontró el reporte %1, gracias.").arg(Ruta(plantilla)));
    uso(reporte);
}

} // namespace

void MostrarReporteFinanzas(const QString& plantilla, const TDatosDelReporte& datos)
{
    ConReporte(plantilla, datos, true, [](report::Report& reporte) { core::MostrarEnPrevisualizacion(reporte); });
}

void DisenarReporteFinanzas(const QString& plantilla, const TDatosDelReporte& datos, QWidget* padre)
{
    ConReporte(plantilla, datos, false,
               [&](report::Report& reporte) { report::designReport(reporte, Ruta(plantilla), padre); });
}

} // namespace zant::backoffice
