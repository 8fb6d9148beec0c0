#pragma once

// The print templates of the "Tickets" pages: which file a page's button designs (the variant of
// the printer kind selected on screen, found without regard to case), and the sample datasets and
// variables a template is run over before the designer opens on it.

#include "credit/DocumentosCredito.h"
#include "settings/AjustesDeConfiguracion.h"

#include <QString>
#include <QStringList>

class QWidget;

#include <memory>
#include <vector>

namespace zant::report {
class Report;
class ReportDataset;
} // namespace zant::report

namespace zant::sales {
class TDatosDeTicket;
}

namespace zant::cashdesk {
class TDatosDelCorte;
}

namespace zant::settings {

// The file name of the page's template: the ticket-printer variant or the regular one.
QString PlantillaDeTicket(const TPaginaDeTicket& pagina, bool impresoraDeTickets);

// The template's file under the program's Reportes folder, matched without regard to case; the
// path as named when there is no such file.
QString RutaDePlantilla(const QString& nombre);

// The datasets the shipped templates bind, each over a sample of the shop's rows: the documents'
// own datasets (the sale's ticket of the first sale line's note, the first credit payment's
// receipt, today's cash cut of the session's user) and, for the other names, a first row of their
// tables.
class TDatosDeMuestra
{
public:
    TDatosDeMuestra();
    ~TDatosDeMuestra();
    // Hands every dataset to the report under its names, or takes them back.
    void Entregar(report::Report& reporte) const;
    void Retirar(report::Report& reporte) const;
    // The cash cut's templates read other rows under some of the same names (frxDBDataset2 is the
    // cut's sales): they get the cut's own datasets and variables over the others.
    void EntregarCorte(report::Report& reporte) const;

private:
    std::vector<std::pair<QStringList, std::unique_ptr<report::ReportDataset>>> datos_;
    credit::TDatasets recibo_;
    std::unique_ptr<sales::TDatosDeTicket> ticket_;
    std::unique_ptr<cashdesk::TDatosDelCorte> corte_;
};

// Loads the template into a report with its variables and the sample data, runs it once as the
// page's button does; the designer then opens on it. Returns the page count of the run; throws
// report::ReportError for a broken file. The datasets stay handed to the report.
int PrepararPlantilla(report::Report& reporte, const QString& nombre, const TDatosDeMuestra& muestra);
void EditarPlantillaDeTicket(const QString& nombre, QWidget* padre);

} // namespace zant::settings
