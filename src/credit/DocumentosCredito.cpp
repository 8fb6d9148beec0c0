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

#include <QSqlQuery>

namespace zant::credit {

namespace {

QString p(const char* texto)
{
    return QString::fromUtf8(texto);
}

QString CarpetaReportes()
{
    return core::Sesion().RutaSistema + p("Reportes/");
}

void Entregar(report::Report& reporte, const TDatasets& datasets, const QVariantMap& variables)
{
    for (const auto& [nombre, dataset] : datasets) {
        dataset->open();
        reporte.setDataset(nombre, dataset.get());
    }
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        reporte.setVariable(it.key(), it.value());
}

// The customer's row and balances as the credit documents offer them.
TDatasets DatosDelCliente(int cliente, double adeudo)
{
    const TAdeudos a = GuardadoCredito::Adeudos(core::Conexion(core::CnnPrincipal), cliente, QDateTime::currentDateTime());
    auto datosCliente = Consulta(p("SELECT * FROM tbl_app_clientes WHERE Id = :id"), {{p("id"), cliente}});
    return {{p("FDClientesCredito"), datosCliente},
            {p("FDCliente"), datosCliente},
            {p("FDAdeudoVencido"), UnValor(p("total"), a.Vencido)},
            {p("FDAdeudoCorriente"), UnValor(p("total"), a.Corriente)},
            {p("FDAdeudo"), UnValor(p("total"), adeudo)},
            {p("FDDatosEmpresa"), Consulta(p("SELECT * FROM View_App_Datos"))}};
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
    if (!reporte.loadFromFile(CarpetaReportes() + plantilla))
        throw report::ReportError(p("No se encontró el reporte ") + CarpetaReportes() + plantilla);
    Entregar(reporte, datasets, variables);
    core::MostrarEnPrevisualizacion(reporte);
}

TDatasets DatosDelRecibo(int folio, int cliente, double cantidad, const QString& estacion, double adeudo, int documento)
{
    TDatasets datasets = DatosDelCliente(cliente, adeudo);
    datasets.append({p("FDCantidadConLetra"), UnValor(p("conletra"), CantidadConLetra(cantidad))});
    datasets.append({p("FDDatosNotas"),
                     Consulta(p("SELECT t.*, s.Factura, s.FechaFactura, '' AS UUID, u.Nombre AS NomUsuario FROM "
                                "tbl_tmp_Ticket AS t LEFT JOIN tbl_app_saldos AS s ON s.Id = t.Cantidad LEFT JOIN "
                                "tbl_app_usuarios AS u ON CAST(u.Id AS TEXT) = t.Codigo WHERE t.Estacion = :e AND "
                                "t.Saldo = :f ORDER BY t.Id"),
                              {{p("e"), estacion}, {p("f"), folio}})});
    datasets.append({p("FdInfoNotas"), Consulta(p("SELECT * FROM tbl_app_saldos WHERE Id = :d"), {{p("d"), documento}})});
    datasets.append({p("FdSaldosCredito"), Consulta(p("SELECT * FROM Tbl_App_SaldosCredito WHERE Id = :f"), {{p("f"), folio}})});
    return datasets;
}

void ImprimirRecibo(int folio, const QString& estacion, double adeudo, int documento)
{
    const TSesion& s = core::Sesion();
    const core::TImpresoraDeDocumento impresora = core::ImpresoraPagoCredito(s);
    if (impresora.modo() == core::ModoDeImpresion::Ninguno)
        return;
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    QSqlQuery pago = db::exec(cnn, p("SELECT Cliente, Cantidad FROM Tbl_App_SaldosCredito WHERE Id = :f"), {{p("f"), folio}});
    if (!pago.next())
        return;
    const TDatasets datasets =
        DatosDelRecibo(folio, pago.value(0).toInt(), pago.value(1).toDouble(), estacion, adeudo, documento);
    core::TImpresionDeDocumentos impresion(CarpetaReportes());
    Entregar(impresion.Reporte(), datasets, {});
    const QString plantilla = s.ConfImpCredito == 1 ? p("NotaPagoCredito.fr3") : p("NotaPagoCreditoLaser.fr3");
    impresion.Imprimir(impresora, plantilla, plantilla);
}

namespace {

QString PlantillaEstadoDeCuenta(bool detallado)
{
    return detallado ? p("EstadoDeCuenta.fr3") : p("EstadoDeCuentaSinDetalle.fr3");
}

TDatasets DatosEstadoDeCuenta(int cliente, double adeudo)
{
    TDatasets datasets = DatosDelCliente(cliente, adeudo);
    datasets.append(
        {p("FDEstadoDeCuenta"),
         Consulta(p("SELECT c.Id, c.Cliente, c.Cantidad, c.Documento AS documento, c.Fecha AS fecha, c.Pagado AS pagado, "
                    "c.FechaVencimiento AS fechavencimiento, c.saldo, c.Status AS status, k.Cantidad AS cant, k.Codigo AS "
                    "productoid, k.Nombre AS prodnom, pr.Nombre AS nombre, s.InfoExtra AS Infoex, s.Factura, '' AS UUID "
                    "FROM tbl_app_credito AS c JOIN tbl_app_kardex AS k ON k.Saldo = c.Documento LEFT JOIN "
                    "tbl_app_productos AS pr ON CAST(pr.Id AS TEXT) = k.Codigo LEFT JOIN tbl_app_saldos AS s ON s.Id = "
                    "c.Documento WHERE c.Pagado = 0 AND c.Cliente = :c ORDER BY c.Fecha, c.Id, k.Id"),
                  {{p("c"), cliente}})});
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
    const QVariantMap params{{p("c"), cliente}, {p("desde"), db::periodStart(desde)}, {p("hasta"), db::periodEnd(hasta)}};
    return {{p("FDHistorialPagos"),
          Consulta(p("SELECT p.Cliente AS clienteid, cl.Nombre AS nomcliente, p.Id AS PagoId, p.Fecha AS FechaPago, "
                     "p.Cantidad AS TotalPago, k.Documento AS Nota, k.Cantidad AS Cantidadabono, k.Status AS status, "
                     "k.TipoPago, k.Referencia, p.InfoExtra, s.Factura FROM Tbl_App_SaldosCredito AS p LEFT JOIN "
                     "tbl_app_kardexcredito AS k ON k.Saldo = p.Id LEFT JOIN tbl_app_clientes AS cl ON cl.Id = p.Cliente "
                     "LEFT JOIN tbl_app_saldos AS s ON s.Id = k.Documento WHERE p.Cliente = :c AND p.Fecha BETWEEN "
                     ":desde AND :hasta ORDER BY p.Id, k.Id"),
                   params)},
         {p("FDTotalPagos"),
          Consulta(p("SELECT SUM(Cantidad) AS total FROM Tbl_App_SaldosCredito WHERE Cliente = :c AND Fecha BETWEEN :desde "
                     "AND :hasta"),
                   params)}};
}

} // namespace

void HistorialDePagos(int cliente, const QDate& desde, const QDate& hasta)
{
    Previsualizar(p("HistorialDePagos.fr3"), DatosHistorialDePagos(cliente, desde, hasta));
}

void DisenarHistorialDePagos(int cliente, const QDate& desde, const QDate& hasta, QWidget* parent)
{
    const TDatasets datos = DatosHistorialDePagos(cliente, desde, hasta); // the report only points at them
    report::Report reporte;
    Entregar(reporte, datos, {});
    report::designReport(reporte, CarpetaReportes() + p("HistorialDePagos.fr3"), parent);
}

QString ConsultaSeguimiento()
{
    return p("SELECT s.Id AS Nota, s.Total, s.Total - COALESCE(s.Cambio, 0) AS Pago, s.EfectivoPagado AS Efectivo, "
             "s.Tarjeta, s.Cheque, s.Fecha, u.Nombre AS NomUsuario, 0 AS Orden, 0 AS Linea FROM tbl_app_saldos AS s "
             "LEFT JOIN tbl_app_usuarios AS u ON u.Id = s.Usuario WHERE s.Id = :doc "
             "UNION ALL SELECT k.Documento, s.Total, k.Cantidad, k.Efectivo, k.Tarjeta, k.Cheque, k.Fecha, u.Nombre, 1, "
             "k.Id FROM tbl_app_kardexcredito AS k LEFT JOIN tbl_app_saldos AS s ON s.Id = k.Documento LEFT JOIN "
             "tbl_app_usuarios AS u ON u.Id = k.Usuario WHERE k.Documento = :doc2 ORDER BY Orden, Linea");
}

} // namespace zant::credit
