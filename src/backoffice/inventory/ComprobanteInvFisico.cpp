#include "backoffice/inventory/ComprobanteInvFisico.h"

#include "core/Conexiones.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportError.h"
#include "platform/text/Utf8.h"

namespace zant::backoffice {

namespace {

const char* const Conjunto = "DSTicketInvFis";

class TDatosDelComprobante
{
public:
    TDatosDelComprobante(report::Report& reporte, int conteo)
        : reporte_(reporte)
        , lineas_(QString::fromLatin1(core::CnnPrincipal),
                  text::u8("SELECT A.Id, A.Saldo, A.Codigo, A.CBarras, A.CProveedor, A.Nombre, A.Cantidad, "
                           "A.Existencia, A.Diferencia, A.Costo, A.Total, A.Motivo, A.Fecha, B.Id AS IdSaldos, "
                           "B.Fecha AS FechaSaldos, B.Usuario, B.Total AS TotalSaldos, B.Almacen "
                           "FROM tbl_app_kardexinventariofisico AS A "
                           "LEFT JOIN Tbl_App_SaldosInventarioFisico AS B ON A.Saldo = B.Id "
                           "WHERE A.Saldo = :saldo ORDER BY A.Id"),
                  {{text::u8("saldo"), conteo}})
    {
        reporte_.setDataset(text::u8(Conjunto), &lineas_);
    }
    ~TDatosDelComprobante() { reporte_.setDataset(text::u8(Conjunto), nullptr); }

private:
    report::Report& reporte_;
    report::SqlDataset lineas_;
};

} // namespace

QString TComprobanteInvFisico::Plantilla()
{
    return core::Sesion().RutaSistema + text::u8("Reportes/ComInvFisico.fr3");
}

void TComprobanteInvFisico::Mostrar(int conteo)
{
    report::Report reporte;
    if (!reporte.loadFromFile(Plantilla()))
        throw report::ReportError(text::u8("No se encontró el reporte ") + Plantilla());
    TDatosDelComprobante datos(reporte, conteo);
    core::MostrarEnPrevisualizacion(reporte);
}

void TComprobanteInvFisico::Disenar(QWidget* padre)
{
    report::Report reporte;
    const int ultimo = db::scalar(core::Conexion(core::CnnPrincipal),
                                  text::u8("SELECT MAX(Id) FROM Tbl_App_SaldosInventarioFisico"))
                           .toInt();
    TDatosDelComprobante datos(reporte, ultimo);
    report::designReport(reporte, Plantilla(), padre);
}

} // namespace zant::backoffice
