/*
 * Turns a workstation's capture into a stored purchase order, deletes stored orders and reads
 * their headers back. Guardar works within a single document: it totals the capture, takes a
 * number, writes the header under it, copies the lines with that number in Saldo and then empties
 * the capture. EncabezadoDeOrden reads the same header columns that Guardar fills from
 * TEncabezadoOrden, so the two must be changed together.
 */
#include "backoffice/purchaseorders/GuardadoOrdenDeCompra.h"

#include "backoffice/purchaseorders/CapturaOrdenDeCompra.h"
#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "products/ConvencionesCatalogo.h"

#include <QDateTime>
#include <QSqlQuery>

namespace zant::backoffice {

// A box holding just spaces counts as empty, since the text is trimmed first.
double CostosExtrasDeOrden(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? 0 : text::StrToFloat(t);
}

int GuardadoOrdenDeCompra::Guardar(const TEncabezadoOrden& e, const QString& estacion)
{
    // Checked before the document is opened, so a refusal uses up no order number.
    if (e.Proveedor <= 0)
        throw text::Refusal(text::u8(MensajeSinProveedorParaOrden));
    core::TGuardado guardado{core::Conexion(core::CnnPrincipal)};
    // `paso` tells the user which stage failed; the stages are named by the Paso calls below.
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return text::u8("La orden de compra no se guardó, por favor inténtalo de nuevo. Error: ") + paso + u'\n' + detalle;
    };
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(text::u8("Encabezado"));
        // The total of the capture as it stands inside the transaction.
        const double total = db::scalar(cnn,
                                        QStringLiteral("SELECT COALESCE(SUM(Cantidad * Costo), 0) FROM "
                                                       "tbl_tmp_ordenesdecompra WHERE Estacion = :estacion"),
                                        {{QStringLiteral("estacion"), estacion}})
                                 .toDouble();
        // Taken before the inserts because both need it: as Id of the header and as Saldo of the
        // lines.
        const int orden = products::NumeroDeRegistro(cnn, products::TConsecutivo::ConsecutivoOrdenesDeCompra);
        // Cliente receives the supplier's Id and Tipo the supplier's name as shown on screen.
        // Total covers the lines alone; CostosExtras is stored beside it and not added in. The
        // three free texts are cut to their first 255 characters, so a text of 300 loses its last
        // 45.
        db::InsertRow(cnn, QStringLiteral("Tbl_App_Saldos_OrdenesDeCompra"),
                      {{"Id", orden},
                       {"Total", db::dbMoney(total)},
                       {"Fecha", db::dbDateTime(QDateTime::currentDateTime())},
                       {"Cliente", e.Proveedor},
                       {"Tipo", e.NombreProveedor},
                       {"FechaPedido", db::dbDate(e.FechaPedido)},
                       {"FechaEntrega", db::dbDate(e.FechaEntrega)},
                       {"TerminosEntrega", e.TerminosEntrega.left(255)},
                       {"TerminosPago", e.TerminosPago.left(255)},
                       {"LugarEntrega", e.LugarEntrega.left(255)},
                       {"CostosExtras", db::dbMoney(e.CostosExtras)},
                       {"Credito", db::dbBool(false)}});
        documento.Paso(text::u8("Renglones"));
        // Copied in capture order, so that reading the lines by their own Id shows them as they
        // were typed. The rows come from the same table and workstation that the total was summed
        // over.
        db::InsertSelect(cnn, QStringLiteral("Tbl_App_Kardex_OrdenesDeCompra"),
                         {{"Cantidad"},
                          {"CodigoInterno"},
                          {"CodigoDeBarras"},
                          {"CodigoDeProveedor"},
                          {"Nombre"},
                          {"Costo"},
                          {"Saldo", ":orden"}},
                         QStringLiteral("FROM tbl_tmp_ordenesdecompra WHERE Estacion = :estacion ORDER BY Id"),
                         {{QStringLiteral("orden"), orden}, {QStringLiteral("estacion"), estacion}});
        documento.Paso(text::u8("Captura"));
        // Has to come after the copy, which reads these rows. Being in the same transaction, it is
        // undone with the rest if storing fails, and the capture is still there for another try.
        VaciarCapturaDeOrden(cnn, estacion);
        return orden;
    });
}

// The lines carry the order number in Saldo, the header in Id. A number that matches nothing
// deletes nothing and raises no error here.
void GuardadoOrdenDeCompra::Borrar(int orden)
{
    core::GuardarRegistro(core::Conexion(core::CnnPrincipal), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        db::exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Kardex_OrdenesDeCompra WHERE Saldo = :orden"),
                 {{QStringLiteral("orden"), orden}});
        db::exec(cnn, QStringLiteral("DELETE FROM Tbl_App_Saldos_OrdenesDeCompra WHERE Id = :orden"),
                 {{QStringLiteral("orden"), orden}});
    });
}

std::optional<TEncabezadoOrden> EncabezadoDeOrden(int orden)
{
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           QStringLiteral("SELECT Cliente, Tipo, FechaPedido, FechaEntrega, TerminosEntrega, TerminosPago, "
                                          "LugarEntrega, CostosExtras FROM Tbl_App_Saldos_OrdenesDeCompra WHERE Id = :orden"),
                           {{QStringLiteral("orden"), orden}});
    if (!q.next())
        return std::nullopt;
    // Read by position, in the order of the SELECT list above.
    TEncabezadoOrden e;
    e.Proveedor = q.value(0).toInt();
    e.NombreProveedor = q.value(1).toString();
    e.FechaPedido = db::readDate(q.value(2));
    e.FechaEntrega = db::readDate(q.value(3));
    e.TerminosEntrega = q.value(4).toString();
    e.TerminosPago = q.value(5).toString();
    e.LugarEntrega = q.value(6).toString();
    e.CostosExtras = q.value(7).toDouble();
    return e;
}

} // namespace zant::backoffice
