/*
 * Totals stock adjustments per product code and name over a period and feeds them to a report as
 * the dataset DSAjustes. The constructor binds the dataset and declares its fields;
 * PrepararConsultas later sets the same SQL with the period's bounds, and PonerVariables supplies
 * the dates as text.
 */
#include "reports/inventario/RepAjustesPorFecha.h"

#include "core/Conexiones.h"
#include "platform/text/Delphi.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QDateEdit>

namespace {

// One row per product code and name: the same code saved under two names gives two rows.
const QString AjustesPorProducto = QStringLiteral(
    "SELECT MAX(C.NomFamilia) AS NomFamilia2, C.Codigo AS Codigo, C.Nombre AS Nombre, SUM(C.Cantidad) AS TotalAjustes, "
    "AVG(C.Costo) AS PromedioCosto, SUM(C.Cantidad * C.Costo) AS TotalAjustadoDinero FROM ("
    "SELECT A.Codigo AS Codigo, A.Nombre AS Nombre, A.Cantidad AS Cantidad, A.Costo AS Costo, "
    "(SELECT Z.Nombre FROM tbl_app_familias AS Z WHERE Z.Id = B.Familia) AS NomFamilia "
    "FROM tbl_app_kardexajustes AS A LEFT JOIN tbl_app_productos AS B ON A.Codigo = B.Id "
    "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2) AS C GROUP BY C.Codigo, C.Nombre ORDER BY %1, C.Codigo, C.Nombre");

// PromedioCosto is a plain mean of the rows, not weighted by quantity: 10 units at 2 and 1 unit at
// 5 give 3.5, while TotalAjustadoDinero is 25.
QString SentenciaDeAjustesPorFecha() { return AjustesPorProducto.arg(OrdenAscendenteVaciosPrimero(QStringLiteral("MAX(C.NomFamilia)"))); }

} // namespace

TFrmRepAjustesPorFecha::TFrmRepAjustesPorFecha(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepAjustesPorFecha")), parent),
      QAjustes(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Reporte().setDataset(QStringLiteral("DSAjustes"), &QAjustes);
    QAjustes.declareFieldsOf(SentenciaDeAjustesPorFecha());
    Abrir();
}

void TFrmRepAjustesPorFecha::PrepararConsultas(const QVariantMap& periodo)
{
    // Closed first, so that no rows of the earlier period stay behind the new statement.
    QAjustes.close();
    QAjustes.setStatement(SentenciaDeAjustesPorFecha(), periodo);
}

void TFrmRepAjustesPorFecha::PonerVariables(zant::report::Report& reporte)
{
    const QString patron = QStringLiteral("dd/mm/yyyy");
    // The hours are appended as text, so a one-day period shows the same date twice, ending in
    // 00:00:00 and 23:59:59. The query does not use these texts: its bounds come from periodo.
    reporte.setVariable(QStringLiteral("Fecha1"), zant::text::FormatDateTime(patron, Fecha1->date().startOfDay()) + QStringLiteral(" 00:00:00"));
    reporte.setVariable(QStringLiteral("Fecha2"), zant::text::FormatDateTime(patron, Fecha2->date().startOfDay()) + QStringLiteral(" 23:59:59"));
}
