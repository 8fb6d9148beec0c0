/*
 * Gathers the data of the credit documents and sends it to a printer, the preview or the designer.
 * Helper functions build lists of named datasets, Entregar opens them and attaches them to a
 * report, and the public functions choose the template and the output. A report keeps plain
 * pointers to its datasets, so the list has to stay alive until printing, preview or design is
 * done. The receipt reads ticket rows that GuardadoCredito writes for the workstation, so the
 * payment must be saved before it is printed.
 */
#include "credit/DocumentosCredito.h"

#include "core/Conexiones.h"
#include "core/ImpresionDeDocumentos.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "credit/GuardadoCredito.h"
#include "credit/ReglasCredito.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportError.h"
#include "platform/text/Utf8.h"

#include <QSqlQuery>

namespace zant::credit {

namespace {

QString CarpetaReportes()
{
    // Joined without a separator, so RutaSistema has to end with a slash for the path to be valid.
    return core::Sesion().RutaSistema + text::u8("Reportes/");
}

void Entregar(report::Report& reporte, const TDatasets& datasets, const QVariantMap& variables)
{
    for (const auto& [nombre, dataset] : datasets) {
        // Opened before it is attached, so its rows are there when the report reads it. A dataset
        // listed under two names, as the customer's row is, passes here twice.
        dataset->open();
        reporte.setDataset(nombre, dataset.get());
    }
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        reporte.setVariable(it.key(), it.value());
}

// The customer's row and balances as the credit documents offer them.
TDatasets DatosDelCliente(int cliente, double adeudo)
{
    // Overdue and current debt are read as of now, while `adeudo` comes from the caller: on a
    // receipt it is the balance before the payment, which the entries no longer hold.
    const TAdeudos a = GuardadoCredito::Adeudos(core::Conexion(core::CnnPrincipal), cliente, QDateTime::currentDateTime());
    auto datosCliente = Consulta(text::u8("SELECT * FROM tbl_app_clientes WHERE Id = :id"), {{text::u8("id"), cliente}});
    return {{text::u8("FDClientesCredito"), datosCliente},
            {text::u8("FDCliente"), datosCliente},
            {text::u8("FDAdeudoVencido"), UnValor(text::u8("total"), a.Vencido)},
            {text::u8("FDAdeudoCorriente"), UnValor(text::u8("total"), a.Corriente)},
            {text::u8("FDAdeudo"), UnValor(text::u8("total"), adeudo)},
            {text::u8("FDDatosEmpresa"), Consulta(text::u8("SELECT * FROM View_App_Datos"))}};
}

} // namespace

std::shared_ptr<report::ReportDataset> Consulta(const QString& sql, const QVariantMap& params)
{
    return std::make_shared<report::SqlDataset>(QString::fromLatin1(core::CnnPrincipal), sql, params);
}

std::shared_ptr<report::ReportDataset> UnValor(const QString& campo, const QVariant& valor)
{
    return std::make_shared<report::MemoryDataset>(QStringList{campo}, QList<QVariantList>{{valor}});
}

void Previsualizar(const QString& plantilla, const TDatasets& datasets, const QVariantMap& variables)
{
    report::Report reporte;
    // A template that fails to load stops here, before any of the datasets is opened.
    if (!reporte.loadFromFile(CarpetaReportes() + plantilla))
        throw report::ReportError(text::u8("No se encontró el reporte ") + CarpetaReportes() + plantilla);
    Entregar(reporte, datasets, variables);
    core::MostrarEnPrevisualizacion(reporte);
}

TDatasets DatosDelRecibo(int folio, int cliente, double cantidad, const QString& estacion, double adeudo, int documento)
{
    TDatasets datasets = DatosDelCliente(cliente, adeudo);
    datasets.append({text::u8("FDCantidadConLetra"), UnValor(text::u8("conletra"), CantidadConLetra(cantidad))});
    // The ticket table lends its columns to the receipt: Cantidad holds the note's number, Codigo
    // the user's Id as text and Saldo the payment's folio, as LlenarRecibo writes them. Hence the
    // join on t.Cantidad and the cast of u.Id. The left joins keep a line whose note or user is
    // not found.
    datasets.append({text::u8("FDDatosNotas"),
                     Consulta(text::u8("SELECT t.*, s.Factura, s.FechaFactura, '' AS UUID, u.Nombre AS NomUsuario FROM "
                                "tbl_tmp_Ticket AS t LEFT JOIN tbl_app_saldos AS s ON s.Id = t.Cantidad LEFT JOIN "
                                "tbl_app_usuarios AS u ON CAST(u.Id AS TEXT) = t.Codigo WHERE t.Estacion = :e AND "
                                "t.Saldo = :f ORDER BY t.Id"),
                              {{text::u8("e"), estacion}, {text::u8("f"), folio}})});
    datasets.append({text::u8("FdInfoNotas"), Consulta(text::u8("SELECT * FROM tbl_app_saldos WHERE Id = :d"), {{text::u8("d"), documento}})});
    datasets.append({text::u8("FdSaldosCredito"), Consulta(text::u8("SELECT * FROM Tbl_App_SaldosCredito WHERE Id = :f"), {{text::u8("f"), folio}})});
    return datasets;
}

void ImprimirRecibo(int folio, const QString& estacion, double adeudo, int documento)
{
    const TSesion& s = core::Sesion();
    const core::TImpresoraDeDocumento impresora = core::ImpresoraPagoCredito(s);
    // Checked first, so a workstation without credit receipts runs no queries here.
    if (impresora.modo() == core::ModoDeImpresion::Ninguno)
        return;
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    QSqlQuery pago = db::exec(cnn, text::u8("SELECT Cliente, Cantidad FROM Tbl_App_SaldosCredito WHERE Id = :f"), {{text::u8("f"), folio}});
    // An unknown folio prints nothing, and no error is raised.
    if (!pago.next())
        return;
    // Declared before the printing object, so the datasets are destroyed after the report that
    // points at them.
    const TDatasets datasets =
        DatosDelRecibo(folio, pago.value(0).toInt(), pago.value(1).toDouble(), estacion, adeudo, documento);
    core::TImpresionDeDocumentos impresion(CarpetaReportes());
    Entregar(impresion.Reporte(), datasets, {});
    const QString plantilla = s.ConfImpCredito == 1 ? text::u8("NotaPagoCredito.fr3") : text::u8("NotaPagoCreditoLaser.fr3");
    impresion.Imprimir(impresora, plantilla, plantilla);
}

namespace {

QString PlantillaEstadoDeCuenta(bool detallado)
{
    return detallado ? text::u8("EstadoDeCuenta.fr3") : text::u8("EstadoDeCuentaSinDetalle.fr3");
}

TDatasets DatosEstadoDeCuenta(int cliente, double adeudo)
{
    TDatasets datasets = DatosDelCliente(cliente, adeudo);
    // One row for each sale line, so the entry's own columns repeat: a note with three lines gives
    // three rows with the same saldo, and adding saldo over the rows would count it three times.
    // Both statements read this same data; `detallado` only picks the template.
    datasets.append(
        {text::u8("FDEstadoDeCuenta"),
         Consulta(text::u8("SELECT c.Id, c.Cliente, c.Cantidad, c.Documento AS documento, c.Fecha AS fecha, c.Pagado AS pagado, "
                    "c.FechaVencimiento AS fechavencimiento, c.saldo, c.Status AS status, k.Cantidad AS cant, k.Codigo AS "
                    "productoid, k.Nombre AS prodnom, pr.Nombre AS nombre, s.InfoExtra AS Infoex, s.Factura, '' AS UUID "
                    "FROM tbl_app_credito AS c JOIN tbl_app_kardex AS k ON k.Saldo = c.Documento LEFT JOIN "
                    "tbl_app_productos AS pr ON CAST(pr.Id AS TEXT) = k.Codigo LEFT JOIN tbl_app_saldos AS s ON s.Id = "
                    "c.Documento WHERE c.Pagado = 0 AND c.Cliente = :c ORDER BY c.Fecha, c.Id, k.Id"),
                  {{text::u8("c"), cliente}})});
    return datasets;
}

} // namespace

void EstadoDeCuenta(int cliente, bool detallado, double adeudo)
{
    Previsualizar(PlantillaEstadoDeCuenta(detallado), DatosEstadoDeCuenta(cliente, adeudo));
}

void DisenarEstadoDeCuenta(int cliente, bool detallado, double adeudo, QWidget* parent)
{
    const TDatasets datos = DatosEstadoDeCuenta(cliente, adeudo); // the report only points at them
    report::Report reporte;
    Entregar(reporte, datos, {});
    report::designReport(reporte, CarpetaReportes() + PlantillaEstadoDeCuenta(detallado), parent);
}

namespace {

TDatasets DatosHistorialDePagos(int cliente, const QDate& desde, const QDate& hasta)
{
    // The days are widened to the start of the first and the end of the last, so payments made at
    // any hour of `hasta` are included.
    const QVariantMap params{{text::u8("c"), cliente}, {text::u8("desde"), db::periodStart(desde)}, {text::u8("hasta"), db::periodEnd(hasta)}};
    // The history has one row per payment line, so TotalPago repeats: 300 paid on two notes as 200
    // and 100 gives two rows, each with 300. The total is therefore summed in a query of its own
    // without the join, which gives 300 and not 600.
    return {{text::u8("FDHistorialPagos"),
          Consulta(text::u8("SELECT p.Cliente AS clienteid, cl.Nombre AS nomcliente, p.Id AS PagoId, p.Fecha AS FechaPago, "
                     "p.Cantidad AS TotalPago, k.Documento AS Nota, k.Cantidad AS Cantidadabono, k.Status AS status, "
                     "k.TipoPago, k.Referencia, p.InfoExtra, s.Factura FROM Tbl_App_SaldosCredito AS p LEFT JOIN "
                     "tbl_app_kardexcredito AS k ON k.Saldo = p.Id LEFT JOIN tbl_app_clientes AS cl ON cl.Id = p.Cliente "
                     "LEFT JOIN tbl_app_saldos AS s ON s.Id = k.Documento WHERE p.Cliente = :c AND p.Fecha BETWEEN "
                     ":desde AND :hasta ORDER BY p.Id, k.Id"),
                   params)},
         {text::u8("FDTotalPagos"),
          Consulta(text::u8("SELECT SUM(Cantidad) AS total FROM Tbl_App_SaldosCredito WHERE Cliente = :c AND Fecha BETWEEN :desde "
                     "AND :hasta"),
                   params)}};
}

} // namespace

void HistorialDePagos(int cliente, const QDate& desde, const QDate& hasta)
{
    Previsualizar(text::u8("HistorialDePagos.fr3"), DatosHistorialDePagos(cliente, desde, hasta));
}

void DisenarHistorialDePagos(int cliente, const QDate& desde, const QDate& hasta, QWidget* parent)
{
    const TDatasets datos = DatosHistorialDePagos(cliente, desde, hasta); // the report only points at them
    report::Report reporte;
    Entregar(reporte, datos, {});
    report::designReport(reporte, CarpetaReportes() + text::u8("HistorialDePagos.fr3"), parent);
}

QString ConsultaSeguimiento()
{
    // Orden puts the sale (0) before its payments (1), and Linea keeps the payments in the order
    // of their Ids. The column names come from the first SELECT, so both halves must list the same
    // fields in the same order. The caller binds the note's number twice, as :doc and :doc2.
    return text::u8("SELECT s.Id AS Nota, s.Total, s.Total - COALESCE(s.Cambio, 0) AS Pago, s.EfectivoPagado AS Efectivo, "
             "s.Tarjeta, s.Cheque, s.Fecha, u.Nombre AS NomUsuario, 0 AS Orden, 0 AS Linea FROM tbl_app_saldos AS s "
             "LEFT JOIN tbl_app_usuarios AS u ON u.Id = s.Usuario WHERE s.Id = :doc "
             "UNION ALL SELECT k.Documento, s.Total, k.Cantidad, k.Efectivo, k.Tarjeta, k.Cheque, k.Fecha, u.Nombre, 1, "
             "k.Id FROM tbl_app_kardexcredito AS k LEFT JOIN tbl_app_saldos AS s ON s.Id = k.Documento LEFT JOIN "
             "tbl_app_usuarios AS u ON u.Id = k.Usuario WHERE k.Documento = :doc2 ORDER BY Orden, Linea");
}

} // namespace zant::credit
