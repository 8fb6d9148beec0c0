#include "customers/ComprobanteEntrega.h"

#include "core/Conexiones.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportError.h"

namespace zant::customers {

namespace {

QString p(const char* texto)
{
    return QString::fromUtf8(texto);
}

// The voucher's datasets over a report while it lives.
class TDatosDelComprobante
{
public:
    TDatosDelComprobante(report::Report& reporte, int entrega)
        : reporte_(reporte)
        , lineas_(QString::fromLatin1(core::CnnPrincipal),
                  p("SELECT K.*, C.Nombre, C.Correo, C.Id AS IdCliente, C.Telefono, C.RazonSocial, C.RFC, C.Direccion, "
                    "C.Colonia, C.Ciudad, C.Estado, C.CP, C.Credito, C.LimiteCredito, C.Numeroext AS NumeroExt, "
                    "C.Numeroint AS NumeroInt, C.Localidad, C.Referencia, C.Correo2 FROM Tbl_App_KardexEntregaMercancia K "
                    "LEFT JOIN tbl_app_clientes C ON C.Id = K.Cliente WHERE K.Saldo = :s ORDER BY K.Id"),
                  {{p("s"), entrega}})
        , datos_(QString::fromLatin1(core::CnnPrincipal), p("SELECT * FROM View_App_Datos"))
    {
        reporte_.setDataset(p("DSComprobanteentrega"), &lineas_);
        reporte_.setDataset(p("FDDatosPrincipal"), &datos_);
    }
    ~TDatosDelComprobante()
    {
        reporte_.setDataset(p("DSComprobanteentrega"), nullptr);
        reporte_.setDataset(p("FDDatosPrincipal"), nullptr);
    }

private:
    report::Report& reporte_;
    report::SqlDataset lineas_;
    report::SqlDataset datos_;
};

} // namespace

QString TComprobanteEntrega::Plantilla()
{
    return core::Sesion().RutaSistema + p("Reportes/ComprobanteEntrega.fr3");
}

void TComprobanteEntrega::Mostrar(int entrega)
{
    report::Report reporte;
    if (!reporte.loadFromFile(Plantilla()))
        throw report::ReportError(p("No se encontró el reporte ") + Plantilla());
    TDatosDelComprobante datos(reporte, entrega);
    core::MostrarEnPrevisualizacion(reporte);
}

void TComprobanteEntrega::Disenar(QWidget* padre)
{
    report::Report reporte;
    const int ultima = db::scalar(core::Conexion(core::CnnPrincipal),
                                  p("SELECT MAX(Id) FROM Tbl_App_SaldosEntregaMercancia"))
                           .toInt();
    TDatosDelComprobante datos(reporte, ultima);
    report::designReport(reporte, Plantilla(), padre);
}

} // namespace zant::customers
