/*
 * Stores a physical count and, if asked to, corrects the stock by it. Everything runs inside one
 * document: the number is taken first, since the header, the lines, the stock movements and the
 * adjustments all carry it. Each line is written whether or not it differs; only then may it go on
 * to move stock and leave an adjustment.
 */
#include "backoffice/inventory/GuardadoInventarioFisico.h"

#include "platform/db/DbValues.h"
#include "platform/db/Rows.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/AjustesDeExistencia.h"
#include "products/ConvencionesCatalogo.h"
#include "products/Documento.h"
#include "products/ZANT_Producto.h"

#include <QDateTime>

namespace zant::backoffice {

int GuardarInventarioFisico(const TInventarioFisico& inventario, int usuario)
{
    // Summed before the document opens because the header, written ahead of the lines, already
    // carries the total.
    double total = 0;
    for (const TLineaInventario& l : inventario.Lineas)
        total += l.Total();
    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return text::u8("El inventario no se guardó, por favor inténtalo de nuevo. Error: ") + paso + u'\n' + detalle;
    };
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        // The count is dated when it is stored.
        const QVariant ahora = db::dbDateTime(QDateTime::currentDateTime());
        // Paso names the step under way ahead of its writes, so that a failure can be reported
        // with the step or product it happened at.
        documento.Paso(text::u8("Encabezado"));
        const int numero = products::NumeroDeRegistro(cnn, products::TConsecutivo::ConsecutivoInventariosFisicos);
        db::InsertRow(cnn, QStringLiteral("Tbl_App_SaldosInventarioFisico"),
                      {{"Id", numero},
                       {"Fecha", ahora},
                       {"Usuario", usuario},
                       {"Total", db::dbMoney(total)},
                       {"Almacen", inventario.NombreAlmacen}});
        for (const TLineaInventario& l : inventario.Lineas) {
            documento.Paso(text::u8("Renglón ") + QString::number(l.Producto));
            db::InsertRow(cnn, QStringLiteral("tbl_app_kardexinventariofisico"),
                          {{"Saldo", numero},
                           {"Codigo", l.Producto},
                           {"CBarras", l.CBarras},
                           {"CProveedor", l.CProveedor},
                           {"Nombre", l.Nombre},
                           {"Cantidad", text::roundHalfEven4(l.Cantidad)},
                           {"Existencia", text::roundHalfEven4(l.Existencia)},
                           {"Diferencia", text::roundHalfEven4(l.Diferencia())},
                           {"Costo", db::dbMoney(l.Costo)},
                           {"Total", db::dbMoney(l.Total())},
                           {"Motivo", l.Motivo},
                           {"Fecha", ahora}});
            // The counted line is already stored here, so a count without corrections, or a line
            // that matches the stock, is still on record.
            if (!inventario.AjustarExistencias || l.Diferencia() == 0)
                continue;
            TProducto producto;
            producto.SelProductoParaGuardarVenta(QString::number(l.Producto));
            // The difference is applied as a change; the stock is not set to the counted quantity.
            // With a difference of -2 and stock that has since gone from 10 to 9, the result is 7,
            // which keeps the movement made in between.
            const double exAct =
                producto.ModExistencia(TTipoMovimiento::ZTVenta, inventario.Almacen, l.Diferencia(), numero);
            products::TAjusteDeExistencia ajuste;
            ajuste.Codigo = l.Producto;
            ajuste.Nombre = l.Nombre;
            ajuste.Cantidad = l.Diferencia();
            ajuste.Almacen = inventario.Almacen;
            ajuste.Tipo = text::u8(TipoAjustePorInventario);
            ajuste.Saldo = numero;
            // Needs the figure returned by ModExistencia, so the movement has to come before its
            // adjustment.
            products::EscribirAjusteDeExistencia(cnn, ajuste, exAct);
        }
        return numero;
    });
}

} // namespace zant::backoffice
