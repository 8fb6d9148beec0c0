/*
 * Opens an invoice template in the report designer with empty datasets, so its fields can be
 * placed without any invoice at hand. Five queries are bound to one report under the dataset names
 * listed in the table, and the designer then works on the template file in the Reportes folder.
 */
#include "invoicing/stamping/FormatosDeFactura.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportDesigner.h"

#include <memory>
#include <vector>

namespace zant::invoicing {

QString PlantillaDeFactura(bool cfdi40) { return cfdi40 ? QStringLiteral("CFDI33.fr3") : QStringLiteral("CFDi.fr3"); }

void DisenarFormatoDeFactura(const QString& plantilla, QWidget* parent)
{
    // The printing statements, on a folio no invoice has: the columns without the rows.
    const QVariantMap ninguno{{QStringLiteral("folio"), -1}};
    // Each name is the one the report registers the query under, so renaming one here would break
    // templates that refer to it. All take the same :folio, though the last compares it with Saldo
    // instead of Folio.
    const struct
    {
        const char* nombre;
        const char* sentencia;
    } datos[] = {
        {"DSCFDi", "SELECT * FROM Tbl_App_CFDIs WHERE Folio = :folio"},
        {"DSSaldosCFDI", "SELECT * FROM Tbl_App_SaldosCFDI AS S LEFT JOIN tbl_app_clientes AS C ON S.Cliente = C.Id "
                         "WHERE S.Folio = :folio"},
        {"DSKardexCFDI", "SELECT K.*, P.CodigoDeBarras, P.CodigoProveedor FROM Tbl_App_KardexCFDI AS K LEFT JOIN "
                         "tbl_app_Productos AS P ON K.Codigo = CAST(P.Id AS TEXT) WHERE K.Folio = :folio"},
        {"DSSaldosCFDIPagos", "SELECT S.*, S.Id AS IdPago, C.*, C.Id AS IdCliente FROM Tbl_App_SaldosCFDIPagos AS S LEFT "
                              "JOIN tbl_app_clientes AS C ON S.Cliente = C.Id WHERE S.Folio = :folio"},
        {"DSKardexCFDIPagos", "SELECT K.*, P.CodigoDeBarras FROM Tbl_App_KardexCFDIPagos AS K LEFT JOIN tbl_app_Productos "
                              "AS P ON K.Codigo = CAST(P.Id AS TEXT) WHERE K.Saldo = :folio"},
    };
    // Declared before the report, so it is destroyed after it: the report is handed raw pointers.
    // The unique_ptr keeps each dataset at its address when the vector grows.
    std::vector<std::unique_ptr<report::SqlDataset>> datasets;
    report::Report reporte;
    for (const auto& d : datos) {
        datasets.push_back(std::make_unique<report::SqlDataset>(QString::fromLatin1(core::CnnPrincipal),
                                                                QString::fromLatin1(d.sentencia), ninguno));
        reporte.setDataset(QString::fromLatin1(d.nombre), datasets.back().get());
    }
    reporte.setVariable(QStringLiteral("cancelada"), QString());
    // RutaSistema is joined without a separator, so it has to end in one.
    report::designReport(reporte, core::Sesion().RutaSistema + QStringLiteral("Reportes/") + plantilla, parent);
}

} // namespace zant::invoicing
