#pragma once

// The printed documents of credit: the payment receipt (printed or previewed by the
// workstation's credit-receipt settings), the two account statements, the payment history and
// the note follow-up (shown in the shared preview). Templates are read from the installation's
// Reportes folder at each use.

#include "platform/report/ReportDataset.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

class QWidget;

#include <memory>
#include <utility>

namespace zant::credit {

// A template's datasets, by the names the template reads.
using TDatasets = QList<std::pair<QString, std::shared_ptr<report::ReportDataset>>>;

// A dataset over the main connection.
std::shared_ptr<report::ReportDataset> Consulta(const QString& sql, const QVariantMap& params = {});
// A dataset of one row with one field.
std::shared_ptr<report::ReportDataset> UnValor(const QString& campo, const QVariant& valor);

// The datasets of a credit payment's receipt (NotaPagoCredito.fr3, NotaPagoCreditoLaser.fr3):
// payment `folio` of the customer `cliente`, its ticket lines of the workstation, the paid note.
TDatasets DatosDelRecibo(int folio, int cliente, double cantidad, const QString& estacion, double adeudo, int documento);

// Loads the template of Reportes, hands it the datasets and variables, prepares it into the
// shared preview. Throws report::ReportError for a missing or broken template.
void Previsualizar(const QString& plantilla, const TDatasets& datasets, const QVariantMap& variables = {});

// The receipt of the payment `folio`, whose rows the workstation `estacion` filled; `adeudo` is
// the open balance the window showed before the payment and `documento` the note of the row
// current in the window. Prints nothing when the workstation prints no credit receipts.
void ImprimirRecibo(int folio, const QString& estacion, double adeudo, int documento);

// "Estado de Cuenta" (detallado: with the sale lines) of the customer.
void EstadoDeCuenta(int cliente, bool detallado, double adeudo);

// The designer on the statement's template, with the statement's datasets of the customer (0:
// none chosen, the fields without rows); what it saves goes into the template of Reportes.
void DisenarEstadoDeCuenta(int cliente, bool detallado, double adeudo, QWidget* parent);

// "Historial de Pagos" of the customer between two days.
void HistorialDePagos(int cliente, const QDate& desde, const QDate& hasta);
void DisenarHistorialDePagos(int cliente, const QDate& desde, const QDate& hasta, QWidget* parent);

// The follow-up of one note: the sale itself and every payment line that reached it.
QString ConsultaSeguimiento();

} // namespace zant::credit
