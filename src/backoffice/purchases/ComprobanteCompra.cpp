#include "backoffice/purchases/ComprobanteCompra.h"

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

const char* const Conjunto = "FDCompra";

// The voucher's dataset over a report while it lives.
class TDatosDelComprobante
{
public:
    TDatosDelComprobante(report::Report& reporte, int compra)
        : reporte_(reporte)
        , lineas_(QString::fromLatin1(core::CnnPrincipal),
                  text::u8("SELECT K.*, S.Fecha AS FechaCompra, S.Id AS numcompra, S.Flete, S.OtrosGastos, S.Descuento, "
                           "S.IVA, S.IEPS, S.IVATot AS IvaTot, S.Subtotal AS SubSIVA, PR.Nombre AS NomProveedor, "
                           "S.Documento AS numfactura, S.Serie, S.UUID, S.TipoPago AS condicionfac, "
                           "COALESCE(A.Almacen, '') AS NomAlmacen, P.Precio1, P.Precio2, P.Precio3, P.Precio4, "
                           "P.Precio5, U.Nombre AS NomUsuario, P.CodigoDeBarras AS CodBarras, "
                           "P.CodigoProveedor AS CodProveedor FROM tbl_app_kardexCompras AS K "
                           "JOIN tbl_app_saldosCompras AS S ON S.Id = K.Saldo "
                           "LEFT JOIN tbl_app_proveedores AS PR ON PR.Id = S.Proveedor "
                           "LEFT JOIN tbl_app_almacenes AS A ON A.Id = S.Almacen "
                           "LEFT JOIN tbl_app_productos AS P ON P.Id = K.Codigo "
                           "LEFT JOIN tbl_app_usuarios AS U ON U.Id = K.Usuario WHERE K.Saldo = :s ORDER BY K.Id"),
                  {{text::u8("s"), compra}})
    {
        reporte_.setDataset(text::u8(Conjunto), &lineas_);
    }
    ~TDatosDelComprobante() { reporte_.setDataset(text::u8(Conjunto), nullptr); }

private:
    report::Report& reporte_;
    report::SqlDataset lineas_;
};

} // namespace

QString TComprobanteCompra::Plantilla()
{
    return core::Sesion().RutaSistema + text::u8("Reportes/ComprobanteCompra.fr3");
}

void TComprobanteCompra::Mostrar(int compra)
{
    report::Report reporte;
    if (!reporte.loadFromFile(Plantilla()))
        throw report::ReportError(text::u8("No se encontró el reporte ") + Plantilla());
    TDatosDelComprobante datos(reporte, compra);
    core::MostrarEnPrevisualizacion(reporte);
}

void TComprobanteCompra::Disenar(QWidget* padre)
{
    report::Report reporte;
    const int ultima =
        db::scalar(core::Conexion(core::CnnPrincipal), text::u8("SELECT MAX(Id) FROM tbl_app_saldosCompras")).toInt();
    TDatosDelComprobante datos(reporte, ultima);
    report::designReport(reporte, Plantilla(), padre);
}

} // namespace zant::backoffice
