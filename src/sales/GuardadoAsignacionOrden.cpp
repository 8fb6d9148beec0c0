/*
 * Turns the sale on the screen into concepts of a work order. AsignacionDeVenta copies what is
 * needed out of the sale, and Guardar reads the order's status inside the open document, then
 * prices and inserts the lines one by one, moving their stock if the setting asks for it. A
 * refusal or failure leaves none of the concepts stored.
 */
#include "sales/GuardadoAsignacionOrden.h"

#include "core/Sesion.h"
#include "customers/DatosOrdenDeTrabajo.h"
#include "customers/GuardadoOrdenDeTrabajo.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/Documento.h"
#include "products/ZANT_Producto.h"

namespace zant::sales {

TAsignacionDeOrden AsignacionDeVenta(const TVenta& venta, int orden)
{
    TAsignacionDeOrden a;
    a.Orden = orden;
    a.Lineas = venta.Lineas;
    a.Total = venta.Total;
    a.Iva = venta.Iva;
    a.Almacen = venta.Almacen;
    // The setting must be exactly "1"; an empty or different text leaves the stock alone. It is
    // read here, so Guardar follows the value held when the assignment was built.
    a.DescontarExistencia = core::Sesion().ConfDescontarOrden == QLatin1String("1");
    return a;
}

void GuardadoAsignacionOrden::Guardar(const TAsignacionDeOrden& a) const
{
    core::GuardarDocumento(products::GuardadoDeDocumento(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const QVariant status = db::scalar(cnn, text::u8("SELECT Status FROM tbl_app_OrdenesDeTrabajo WHERE Id = :id"),
                                           {{text::u8("id"), a.Orden}});
        // An invalid value means that no row has this Id. An existing status goes to
        // RechazoParaAsignar, where an empty text means that the order may take lines.
        if (!status.isValid())
            throw text::Refusal(text::u8("La orden de trabajo ") + QString::number(a.Orden) + text::u8(" no existe, gracias!"));
        if (const QString rechazo = customers::RechazoParaAsignar(status.toString()); !rechazo.isEmpty())
            throw text::Refusal(rechazo);
        for (const TLineaVenta& linea : a.Lineas) {
            // Priced as the sale line is, so the order's total is what its sale will charge.
            TProducto producto;
            producto.SelProducto(linea.Codigo, TTipoSeleccion::ZTT_Id, TPerfilesDeCampos::ZTP_AgregarProductoVenta);
            const TPartida partida = producto.CalcularPartida(linea.Cantidad, linea.PrecioBruto, a.Iva, linea.Descuento);
            db::InsertRow(cnn, text::u8("tbl_app_OrdenesDeTrabajo_Conceptos"),
                          {{"Saldo", a.Orden},
                           {"Codigo", linea.Codigo},
                           {"Nombre", linea.Nombre},
                           {"Cantidad", linea.Cantidad},
                           {"Precio", text::roundHalfEven4(partida.PrecioNeto)},
                           {"Subtotal", text::roundHalfEven4(partida.Total)},
                           {"PrecioSIVA", text::roundHalfEven4(partida.PrecioBruto)},
                           {"Descuento", linea.Descuento},
                           {"Total", text::roundHalfEven4(a.Total)},
                           {"Almacen", a.Almacen}});
            // The minus sign takes the goods out: a line of 2 moves -2.
            if (a.DescontarExistencia)
                customers::MoverExistenciaDeConcepto(linea.Codigo, a.Almacen, -linea.Cantidad, 0);
        }
    });
}

} // namespace zant::sales
