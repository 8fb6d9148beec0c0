/*
 * Supplies the accounts-payable screen with its statement, debt and row colour, and prints or
 * designs the receipt of a payment and the statement of account. The list and the statement of
 * account share one SELECT of open documents and differ in filter and order. The receipt's SQL
 * also serves two users, the printed template and ComprobantePagoCxP, so both show the same
 * figures. Each print loads the template, sets the date, attaches the dataset and then opens the
 * preview.
 */
#include "backoffice/finance/ListaCuentasxPagar.h"

#include "core/Conexiones.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportError.h"
#include "platform/text/Utf8.h"

#include <QSqlQuery>

namespace zant::backoffice {

namespace {

// Ends inside the WHERE clause so that users can append an AND condition and must add their own
// ORDER BY. The LEFT JOIN keeps a document whose supplier is not in the catalogue, with a null
// nomproveedor.
const char* const DocumentosAbiertos =
    "SELECT C.*, P.Nombre AS nomproveedor FROM TblCtrl_CuentasxPagar AS C "
    "LEFT JOIN tbl_app_proveedores AS P ON P.Id = C.Proveedor WHERE C.Pagado = 0";

const char* const ConjuntoComprobante = "DSComprobante";
const char* const ConjuntoEstadoDeCuenta = "DSEstadoCuentaxpagar";

// A template's one dataset over a report while it lives.
class TDatosDeReporte
{
public:
    // The report must be declared before this object: locals die in reverse order, so the
    // destructor below still finds the report alive.
    TDatosDeReporte(report::Report& reporte, const char* conjunto, const QString& sql, const QVariantMap& parametros = {})
        : reporte_(reporte)
        , conjunto_(text::u8(conjunto))
        , datos_(QString::fromLatin1(core::CnnPrincipal), sql, parametros)
    {
        reporte_.setDataset(conjunto_, &datos_);
    }
    // Detaches the dataset first, because datos_ is destroyed right after this body and the report
    // would keep a dangling pointer.
    ~TDatosDeReporte() { reporte_.setDataset(conjunto_, nullptr); }

private:
    report::Report& reporte_;
    QString conjunto_;
    report::SqlDataset datos_;
};

QString DatosDelComprobante()
{
    // The column order is a contract with ComprobantePagoCxP, which reads positions 0 to 5; the
    // aliases are the field names of the report's dataset. A payment whose document no longer
    // exists gives no row, because that join is an inner one. With balances of 300 on this
    // document and 200 on the supplier's other one, saldonota is 300 and saldoproveedor 500.
    return text::u8("SELECT C.Documento AS factura, K.Id AS conse, K.Cantidad AS TotalPago, P.Nombre AS Proveedor, "
                    "C.Saldo AS saldonota, (SELECT SUM(T.Saldo) FROM TblCtrl_CuentasxPagar AS T WHERE T.Proveedor = C.Proveedor) "
                    "AS saldoproveedor FROM TblCtrl_KardexCuentasxPagar AS K "
                    "JOIN TblCtrl_CuentasxPagar AS C ON C.Id = K.Cuenta "
                    "LEFT JOIN tbl_app_proveedores AS P ON P.Id = C.Proveedor WHERE K.Id = :pago");
}

QString DatosDelEstadoDeCuenta()
{
    // Ordered by supplier first so that the documents of one supplier stand together, by due date
    // within each.
    return text::u8(DocumentosAbiertos) + text::u8(" ORDER BY C.Proveedor, C.FechaVencimiento");
}

void CargarPlantilla(report::Report& reporte, const QString& plantilla)
{
    if (!reporte.loadFromFile(plantilla))
        throw report::ReportError(text::u8("No se encontró el reporte ") + plantilla);
}

} // namespace

TConsulta ConsultaCuentasxPagar(std::optional<int> proveedor)
{
    // Tests whether a supplier was given, not its value: a supplier 0 would still filter by 0.
    if (!proveedor)
        return {text::u8(DocumentosAbiertos) + text::u8(" ORDER BY C.FechaVencimiento"), {}};
    return {text::u8(DocumentosAbiertos) + text::u8(" AND C.Proveedor = :proveedor ORDER BY C.FechaVencimiento"),
            {{QStringLiteral("proveedor"), *proveedor}}};
}

std::optional<TComprobantePagoCxP> ComprobantePagoCxP(const QSqlDatabase& cnn, qint64 pago)
{
    QSqlQuery q = db::exec(cnn, DatosDelComprobante(), {{QStringLiteral("pago"), pago}});
    if (!q.next())
        return std::nullopt;
    return TComprobantePagoCxP{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toDouble(),
                               q.value(3).toString(), q.value(4).toDouble(), q.value(5).toDouble()};
}

double AdeudoCuentasxPagar(const QSqlDatabase& cnn, std::optional<int> proveedor)
{
    if (!proveedor)
        return db::scalar(cnn, QStringLiteral("SELECT SUM(Saldo) FROM TblCtrl_CuentasxPagar")).toDouble();
    return db::scalar(cnn, QStringLiteral("SELECT SUM(Saldo) FROM TblCtrl_CuentasxPagar WHERE Proveedor = :p"),
                      {{QStringLiteral("p"), *proveedor}})
        .toDouble();
}

std::optional<QColor> ColorDeCuentaxPagar(const QDateTime& vencimiento, const QDateTime& ahora)
{
    // The comparison is strict: a document due at 10:00 has no colour at 10:00 exactly and turns
    // orange just after. One without a valid due date is not coloured.
    if (vencimiento.isValid() && vencimiento < ahora)
        return QColor(0xFF, 0x80, 0x00);
    return std::nullopt;
}

QString TImpresionCuentasxPagar::PlantillaComprobante()
{
    return core::Sesion().RutaSistema + text::u8("Reportes/ComprobantePagoCuentasxPagar.fr3");
}

QString TImpresionCuentasxPagar::PlantillaEstadoDeCuenta()
{
    return core::Sesion().RutaSistema + text::u8("Reportes/EstadoDeCuentaCuentasXPagar.fr3");
}

void TImpresionCuentasxPagar::MostrarComprobante(qint64 pago, const QDate& impreso)
{
    report::Report reporte;
    // A missing template throws here, before the dataset is attached or the preview opened.
    CargarPlantilla(reporte, PlantillaComprobante());
    reporte.setVariable(QStringLiteral("Date"), impreso);
    TDatosDeReporte datos(reporte, ConjuntoComprobante, DatosDelComprobante(), {{QStringLiteral("pago"), pago}});
    core::MostrarEnPrevisualizacion(reporte);
}

void TImpresionCuentasxPagar::MostrarEstadoDeCuenta(const QDate& impreso)
{
    report::Report reporte;
    CargarPlantilla(reporte, PlantillaEstadoDeCuenta());
    reporte.setVariable(QStringLiteral("Date"), impreso);
    TDatosDeReporte datos(reporte, ConjuntoEstadoDeCuenta, DatosDelEstadoDeCuenta());
    core::MostrarEnPrevisualizacion(reporte);
}

void TImpresionCuentasxPagar::DisenarComprobante(QWidget* padre)
{
    report::Report reporte;
    // The payment with the highest Id serves as sample data in the designer. With no payments MAX
    // is null and becomes 0.
    const qint64 ultimo =
        db::scalar(core::Conexion(core::CnnPrincipal), QStringLiteral("SELECT MAX(Id) FROM TblCtrl_KardexCuentasxPagar")).toLongLong();
    TDatosDeReporte datos(reporte, ConjuntoComprobante, DatosDelComprobante(), {{QStringLiteral("pago"), ultimo}});
    report::designReport(reporte, PlantillaComprobante(), padre);
}

void TImpresionCuentasxPagar::DisenarEstadoDeCuenta(QWidget* padre)
{
    report::Report reporte;
    // The template is not loaded here; designReport gets its path, so the error of CargarPlantilla
    // cannot arise.
    TDatosDeReporte datos(reporte, ConjuntoEstadoDeCuenta, DatosDelEstadoDeCuenta());
    report::designReport(reporte, PlantillaEstadoDeCuenta(), padre);
}

} // namespace zant::backoffice
