/*
 * Prints a quotation from work rows rather than from the saved document, so a sale that was never
 * stored prints too. EscribirRenglones replaces the station's rows in tbl_tmp_Ticket with the
 * lines of the sale in progress, and Imprimir then lets the report read them back by the same
 * station name. TDatosDelDocumento ties the datasets to the report for as long as one print lasts.
 * The rows must be committed before the report opens its query.
 */
#include "sales/DocumentosCotizacion.h"

#include "core/Conexiones.h"
#include "core/EstacionDeTrabajo.h"
#include "core/GuardadoDeDocumento.h"
#include "core/NumLetra.h"
#include "core/Sesion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/StatementCache.h"
#include "platform/report/ReportDataset.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/ZANT_Producto.h"
#include "sales/ConsultasDeVenta.h"

namespace zant::sales {

namespace {

// The datasets of the document while it prints; the report forgets them on every way out.
class TDatosDelDocumento
{
public:
    // Codigo is text in the work table, hence the cast of the product's Id in the join. The left
    // join keeps lines that match no product, and ordering by Id restores the sale's line order,
    // since the rows are numbered as they are written.
    TDatosDelDocumento(report::Report& reporte, const QString& estacion, int cliente, double total)
        : reporte_(reporte)
        , lineas_(QString::fromLatin1(core::CnnPrincipal),
                  text::u8("SELECT T.*, A.CodigoDeBarras, A.Descripcion AS InfoExtra, A.CodigoProveedor, A.Marca, A.ClaveSAT "
                    "FROM tbl_tmp_Ticket T LEFT JOIN tbl_app_productos A ON CAST(A.Id AS TEXT) = T.Codigo "
                    "WHERE T.Estacion = :e ORDER BY T.Id"),
                  {{text::u8("e"), estacion}})
        , datos_(QString::fromLatin1(core::CnnPrincipal), text::u8("SELECT * FROM View_App_Datos"))
        , cliente_(QString::fromLatin1(core::CnnPrincipal), text::u8("SELECT * FROM tbl_app_clientes WHERE Id = :c"),
                   {{text::u8("c"), cliente}})
        , conLetra_(QStringList{text::u8("totalletra")}, QList<QVariantList>{{core::ImporteConLetra(total)}})
    {
        reporte_.setDataset(text::u8("FDDatosCot"), &lineas_);
        reporte_.setDataset(text::u8("frxDBDataset2"), &datos_);
        reporte_.setDataset(text::u8("FDCliente"), &cliente_);
        reporte_.setDataset(text::u8("FDConLetraenprincipal"), &conLetra_);
    }
    // A destructor's body runs before its members are destroyed, so the report drops its pointers
    // while the datasets are still alive.
    ~TDatosDelDocumento()
    {
        for (const char* nombre : {"FDDatosCot", "frxDBDataset2", "FDCliente", "FDConLetraenprincipal"})
            reporte_.setDataset(QString::fromLatin1(nombre), nullptr);
    }

private:
    report::Report& reporte_;
    report::SqlDataset lineas_;
    report::SqlDataset datos_;
    report::SqlDataset cliente_;
    report::MemoryDataset conLetra_;
};

} // namespace

// Only a reference to the session is kept, so it must outlive this object. RutaSistema is expected
// to end in a separator.
TDocumentosCotizacion::TDocumentosCotizacion(const TSesion& sesion)
    : sesion_(sesion)
    , impresion_(sesion.RutaSistema + text::u8("Reportes/"))
{
}

void TDocumentosCotizacion::EscribirRenglones(const TVentaEnCurso& venta, const TDatosDeCotizacion& datos,
                                              const QString& estacion)
{
    // Taken once for the whole sale: each row repeats this figure in Total, which is not the
    // line's own amount.
    const double total = venta.Totales().Total;
    // Fixed before the loop, so the rows share one moment even when the current time is used.
    const QVariant fecha = db::dbDateTime(datos.Fecha.isValid() ? datos.Fecha : QDateTime::currentDateTime());
    core::TGuardado guardado{core::Conexion(core::CnnPrincipal)};
    core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        // Runs in the same commit as the inserts, so the station's old lines and the new ones are
        // never both visible. It also runs for a sale without lines, which leaves no rows from an
        // earlier quotation to be printed.
        db::execCached(cnn, text::u8("DELETE FROM tbl_tmp_Ticket WHERE Estacion = :e"), {{text::u8("e"), estacion}});
        int renglon = 0;
        for (const TRenglonVenta& linea : venta.Renglones()) {
            // The product is loaded afresh for each line, for its cost, list price and codes. The
            // amounts come from CalcularPartida with the line's own quantity, price and discount,
            // so a price changed in the sale is respected.
            TProducto producto;
            producto.SelProducto(linea.Codigo, TTipoSeleccion::ZTT_Id, TPerfilesDeCampos::ZTP_AgregarProductoVenta);
            const TPartida partida =
                producto.CalcularPartida(linea.Cantidad, linea.PrecioBruto, venta.Iva(), linea.Descuento);
            // A line with no product behind it (Producto 0 or less) skips the lookup and prints an
            // empty unit.
            const QString claveUnidad =
                linea.Producto > 0 ? db::scalarCached(cnn, text::u8("SELECT UnidadSAT FROM tbl_app_productos WHERE Id = :id"),
                                                      {{text::u8("id"), linea.Producto}})
                                         .toString()
                                   : QString();
            // Several columns do not take the value their name suggests: Subtotal gets the line's
            // total with partida.Total, and SubTotalIVA gets partida.Subtotal. PrecioEspecial is
            // the list price plus the line's computed taxes: 100 with 16, 8 and 0 gives 124.
            // Codigo passes through toInt, so "0012" is stored as "12", the form the report's join
            // compares with the product's Id; text that is not a number becomes "0".
            db::InsertRow(
                cnn, text::u8("tbl_tmp_Ticket"),
                {{"Id", ++renglon},
                 {"Estacion", estacion},
                 {"Codigo", QString::number(linea.Codigo.toInt())},
                 {"Nombre", linea.Nombre},
                 {"Cantidad", linea.Cantidad},
                 {"Descuento", linea.Descuento},
                 {"Fecha", fecha},
                 {"Tipo", text::u8("Venta")},
                 {"Saldo", datos.Numero},
                 {"Unidad", claveUnidad.isEmpty() ? QString() : TextoDeUnidadSAT(claveUnidad)},
                 {"Costo", text::roundHalfEven4(producto.Costo())},
                 {"PrecioEspecialSIVA", text::roundHalfEven4(producto.Precio1())},
                 {"Iva", partida.IVAPorcentaje},
                 {"TotalIVA", text::roundHalfEven4(partida.IVACantidad)},
                 {"IEPS", partida.IEPSPorcentaje},
                 {"TotalIEPS", text::roundHalfEven4(partida.IEPSCantidad)},
                 {"ISH", partida.ISHPorcentaje},
                 {"TotalISH", text::roundHalfEven4(partida.ISHCantidad)},
                 {"PrecioEspecial",
                  text::roundHalfEven4(producto.Precio1() + partida.IVACantidad +
                                       partida.IEPSCantidad + partida.ISHCantidad)},
                 {"PrecioSIVA", text::roundHalfEven4(partida.PrecioBruto)},
                 {"Precio", text::roundHalfEven4(partida.PrecioNeto)},
                 {"Subtotal", text::roundHalfEven4(partida.Total)},
                 {"SubTotalIVA", text::roundHalfEven4(partida.Subtotal)},
                 {"Total", text::roundHalfEven4(total)},
                 {"CodBarras", producto.CodigoDeBarras()},
                 {"CodProveedor", producto.CodigoProveedor()},
                 {"Efectivo", datos.Efectivo},
                 {"Vendedor", datos.Vendedor}});
        }
    });
}

// The work rows are replaced even when the printer mode is Ninguno; only the report is skipped.
void TDocumentosCotizacion::Imprimir(const TVentaEnCurso& venta, const TDatosDeCotizacion& datos)
{
    const QString estacion = core::EstacionDeTrabajo();
    EscribirRenglones(venta, datos, estacion);
    const core::TImpresoraDeDocumento impresora = core::ImpresoraCotizacion(sesion_);
    if (impresora.modo() == core::ModoDeImpresion::Ninguno)
        return;
    report::Report& reporte = impresion_.Reporte();
    // Built after the rows are written and kept as a named local, so the datasets stay attached
    // until Imprimir returns or throws. Its station must be the one the rows were written under,
    // or the ticket comes out empty.
    TDatosDelDocumento documento(reporte, estacion, datos.Cliente, venta.Totales().Total);
    reporte.setVariable(text::u8("Usuario"), datos.Usuario);
    const QString plantilla = impresora.Tipo == 1 ? text::u8("CotizacionMini.fr3") : text::u8("CotizacionLaser.fr3");
    impresion_.Imprimir(impresora, plantilla, plantilla);
}

} // namespace zant::sales
