/*
 * Shows the voucher of one goods delivery in the preview, or opens its template in the designer.
 * Both paths build a local report and bind two SQL datasets to it through a scoped helper, which
 * unbinds them when it goes. The preview loads the template before binding the data, while the
 * designer receives the path, so both work on the same file.
 */
#include "customers/ComprobanteEntrega.h"

#include "core/Conexiones.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportError.h"
#include "platform/text/Utf8.h"

namespace zant::customers {

namespace {

// The voucher's datasets over a report while it lives.
class TDatosDelComprobante
{
public:
    // The value compared with K.Saldo is a delivery's id, as Disenar takes it from
    // Tbl_App_SaldosEntregaMercancia. The LEFT JOIN keeps a line whose customer is not found, with
    // the customer fields null.
    TDatosDelComprobante(report::Report& reporte, int entrega)
        : reporte_(reporte)
        , lineas_(QString::fromLatin1(core::CnnPrincipal),
                  text::u8("SELECT K.*, C.Nombre, C.Correo, C.Id AS IdCliente, C.Telefono, C.RazonSocial, C.RFC, C.Direccion, "
                    "C.Colonia, C.Ciudad, C.Estado, C.CP, C.Credito, C.LimiteCredito, C.Numeroext AS NumeroExt, "
                    "C.Numeroint AS NumeroInt, C.Localidad, C.Referencia, C.Correo2 FROM Tbl_App_KardexEntregaMercancia K "
                    "LEFT JOIN tbl_app_clientes C ON C.Id = K.Cliente WHERE K.Saldo = :s ORDER BY K.Id"),
                  {{text::u8("s"), entrega}})
        , datos_(QString::fromLatin1(core::CnnPrincipal), text::u8("SELECT * FROM View_App_Datos"))
    {
        reporte_.setDataset(text::u8("DSComprobanteentrega"), &lineas_);
        reporte_.setDataset(text::u8("FDDatosPrincipal"), &datos_);
    }
    ~TDatosDelComprobante()
    {
        // The report was given the addresses of the members below, so they are taken back before
        // those members are destroyed.
        reporte_.setDataset(text::u8("DSComprobanteentrega"), nullptr);
        reporte_.setDataset(text::u8("FDDatosPrincipal"), nullptr);
    }

private:
    report::Report& reporte_;
    report::SqlDataset lineas_;
    report::SqlDataset datos_;
};

} // namespace

QString TComprobanteEntrega::Plantilla()
{
    return core::Sesion().RutaSistema + text::u8("Reportes/ComprobanteEntrega.fr3");
}

void TComprobanteEntrega::Mostrar(int entrega)
{
    report::Report reporte;
    if (!reporte.loadFromFile(Plantilla()))
        throw report::ReportError(text::u8("No se encontró el reporte ") + Plantilla());
    TDatosDelComprobante datos(reporte, entrega);
    core::MostrarEnPrevisualizacion(reporte);
}

void TComprobanteEntrega::Disenar(QWidget* padre)
{
    report::Report reporte;
    // MAX over an empty table is NULL, which toInt turns into 0; the designer then opens over the
    // lines whose Saldo is 0.
    const int ultima = db::scalar(core::Conexion(core::CnnPrincipal),
                                  text::u8("SELECT MAX(Id) FROM Tbl_App_SaldosEntregaMercancia"))
                           .toInt();
    TDatosDelComprobante datos(reporte, ultima);
    report::designReport(reporte, Plantilla(), padre);
}

} // namespace zant::customers
