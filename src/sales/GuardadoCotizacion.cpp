/*
 * Stores, replaces, lists, reads back and deletes quotations, which are a header in
 * tbl_app_saldoscotizaciones and lines in tbl_app_kardexcotizaciones tied to it by Saldo. Guardar
 * and Borrar write through core::GuardarDocumento on the main connection and share BorrarEn, so a
 * replacement removes the old rows in the commit that adds the new ones. CodigoDeCotizacion turns
 * a line's code into the stored number, and LeerCotizacion reverses it when the quotation is
 * loaded again.
 */
#include "sales/GuardadoCotizacion.h"

#include "core/Conexiones.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/ConvencionesCatalogo.h"
#include "sales/RenglonVenta.h"

#include <QSqlQuery>

namespace zant::sales {

namespace {

QString MensajeCotizacionNoGuardada(const QString& paso, const QString& detalle)
{
    return text::u8("La cotización no se guardó y no quedó registrado nada de ella; si reemplazabas una, sigue como "
             "estaba. Error: ")
        + paso + text::u8("\n") + detalle;
}

core::TGuardado GuardadoPrincipal()
{
    core::TGuardado guardado{core::Conexion(core::CnnPrincipal)};
    guardado.Mensaje = MensajeCotizacionNoGuardada;
    return guardado;
}

// Two codes count as this generic article. Both are stored as -1, so which of them the line had is
// not kept.
bool EsGenericoConIva(const QString& codigo)
{
    return codigo == QLatin1String(CodigoGenericoConIva) || codigo == QLatin1String(CodigoGenericoSinIvaTecleado);
}

// Runs on the connection of the caller's open document, so lines and header disappear together. An
// id without rows deletes nothing and is not an error.
void BorrarEn(const QSqlDatabase& cnn, int id)
{
    const QVariantMap n{{text::u8("n"), id}};
    db::execCached(cnn, text::u8("DELETE FROM tbl_app_kardexcotizaciones WHERE Saldo = :n"), n);
    db::execCached(cnn, text::u8("DELETE FROM tbl_app_saldoscotizaciones WHERE Id = :n"), n);
}

} // namespace

// A text that is not a number becomes 0, for which Guardar looks up no product.
int CodigoDeCotizacion(const QString& codigo)
{
    if (EsGenericoConIva(codigo))
        return -1;
    return codigo.toInt();
}

// In this Delphi pattern mm is the month and nn the minutes. The name is exact to the minute, so
// two quotations for one customer within the same minute are proposed under the same name.
QString NombrePropuesto(const QString& cliente, const QDateTime& ahora)
{
    return cliente + text::FormatDateTime(text::u8("_dd_mm_yyyy_hh_nn"), ahora);
}

// The answer can be out of date by the time of saving, so Guardar searches for the name again
// inside its commit.
std::optional<int> GuardadoCotizacion::Existente(const QString& nombre)
{
    const QVariant id = db::scalar(core::Conexion(core::CnnPrincipal),
                                   text::u8("SELECT Id FROM tbl_app_saldoscotizaciones WHERE Nombre = :n"), {{text::u8("n"), nombre}});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toInt();
}

int GuardadoCotizacion::Guardar(const TCotizacion& c, bool reemplazar) const
{
    // The trimmed name is used from here on, both to find an earlier quotation and to store this
    // one, so a name made of blanks counts as empty.
    const QString nombre = text::Trim(c.Nombre);
    if (nombre.isEmpty())
        throw text::Refusal(text::u8("Por favor introduce un nombre, gracias"));
    // Checked before the document opens: a single top-up or service payment refuses the whole
    // quotation and no number is taken.
    for (const TLineaVenta& linea : c.Lineas)
        if (linea.Codigo == QLatin1String(CodigoRecarga) || linea.Movimiento != 0)
            throw text::Refusal(text::u8("Las recargas y pagos de servicios no se pueden guardar en una cotización, por favor "
                                  "retíralos de la venta antes de guardarla, gracias"));
    return core::GuardarDocumento(GuardadoPrincipal(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        // Read again inside: another till may have saved or removed that name meanwhile.
        documento.Paso(text::u8("4436"));
        QSqlQuery anteriores = db::exec(cnn, text::u8("SELECT Id FROM tbl_app_saldoscotizaciones WHERE Nombre = :n"),
                                        {{text::u8("n"), nombre}});
        QList<int> reemplazadas;
        // The Ids are read to the end before the first delete, so no row is removed while the
        // result is still being read. If several quotations bear the name, they are all replaced.
        while (anteriores.next())
            reemplazadas.append(anteriores.value(0).toInt());
        // Without reemplazar, a name found now is refused instead of overwritten. With it, finding
        // none is no error and the quotation is saved as a new one.
        if (!reemplazadas.isEmpty() && !reemplazar)
            throw text::Refusal(text::u8("Otra caja acaba de guardar una cotización con ese nombre, por favor guárdala de nuevo "
                                  "para reemplazarla, gracias"));
        for (const int id : reemplazadas)
            BorrarEn(cnn, id);

        documento.Paso(text::u8("4440"));
        // A replacement also takes its number from the counter; the number of the deleted
        // quotation is not used again here.
        const int id = products::NumeroDeRegistro(cnn, products::TConsecutivo::ConsecutivoCotizaciones);
        const QVariant ahora = db::dbDateTime(QDateTime::currentDateTime());
        documento.Paso(text::u8("4444"));
        db::InsertRow(cnn, text::u8("tbl_app_saldoscotizaciones"),
                      {{"Id", id},
                       {"Fecha", ahora},
                       {"Cliente", c.Cliente},
                       {"Total", text::roundHalfEven4(c.Total)},
                       {"Nombre", nombre.left(255)},
                       {"Vendedor", c.Vendedor},
                       {"Tipo", text::u8(StatusCotizacionActiva)},
                       {"Efectivo", text::roundHalfEven4(c.Efectivo)},
                       {"Credito", 0}});

        documento.Paso(text::u8("4450"));
        for (const TLineaVenta& linea : c.Lineas) {
            const int codigo = CodigoDeCotizacion(linea.Codigo);
            double costo = 0;
            int proveedor = 0;
            // Codes -1 and 0 have no product to look up and keep cost and supplier at 0, as does a
            // product that is missing or inactive.
            if (codigo > 0) {
                db::CachedQuery producto = db::execCached(
                    cnn, text::u8("SELECT Costo, Proveedor FROM tbl_app_productos WHERE Id = :id AND Inactivo = 0"),
                    {{text::u8("id"), codigo}});
                if (producto->next()) {
                    costo = producto->value(0).toDouble();
                    proveedor = producto->value(1).toInt();
                }
            }
            // Subtotal leaves out the discount, which has a column of its own: 2 units at 50 with
            // a Descuento of 10 store 100.
            db::InsertRow(cnn, text::u8("tbl_app_kardexcotizaciones"),
                          {{"Saldo", id},
                           {"Codigo", codigo},
                           {"Cantidad", linea.Cantidad},
                           {"Precio", text::roundHalfEven4(linea.PrecioBruto)},
                           {"Nombre", linea.Nombre},
                           {"Subtotal", text::roundHalfEven4(linea.Cantidad * linea.PrecioBruto)},
                           {"Descuento", linea.Descuento},
                           {"Costo", text::roundHalfEven4(costo)},
                           {"Proveedor", proveedor},
                           {"Fecha", ahora},
                           {"Corte", 0}});
        }
        return id;
    });
}

void GuardadoCotizacion::Borrar(int id)
{
    core::GuardarDocumento(GuardadoPrincipal(), [&](core::TDocumentoAbierto& documento) {
        documento.Paso(text::u8("4598"));
        BorrarEn(documento.Conexion(), id);
    });
}

QList<TEntradaDeCotizacion> ListaDeCotizaciones(std::optional<int> dias, const QDateTime& ahora)
{
    // The left join keeps quotations without a customer in the list; their text then ends after
    // the date.
    QString sql = text::u8("SELECT S.Id, S.Nombre, S.Fecha, C.Nombre AS NomCliente FROM tbl_app_saldoscotizaciones S "
                    "LEFT JOIN tbl_app_clientes C ON C.Id = S.Cliente");
    QVariantMap parametros;
    if (dias) {
        sql += text::u8(" WHERE S.Fecha >= :desde");
        // The limit is counted back from the time of ahora, not from midnight: 7 days are 604800
        // seconds. The product is computed in 64 bits because in 32 bits it would overflow from
        // 24856 days on.
        parametros.insert(text::u8("desde"), db::dbDateTime(ahora.addSecs(-static_cast<qint64>(*dias) * 86400)));
    }
    sql += text::u8(" ORDER BY S.Fecha DESC, S.Id DESC");
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), sql, parametros);
    QList<TEntradaDeCotizacion> lista;
    while (q.next()) {
        const QString fecha = text::FormatDateTime(text::u8("dd/mm/yyyy hh:nn:ss"), db::readDateTime(q.value(2)));
        lista.append({q.value(0).toInt(), QString::number(q.value(0).toInt()) + text::u8(" - ") + q.value(1).toString()
                                              + text::u8(" - ") + fecha + text::u8(" ") + q.value(3).toString()});
    }
    return lista;
}

// Names, prices and discounts come from the stored lines, so the quotation returns as it was
// quoted even if the product has changed since. The barcode and the stock are the product's
// present ones.
std::optional<TCotizacionGuardada> LeerCotizacion(int id)
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    TCotizacionGuardada c;
    {
        QSqlQuery q = db::exec(cnn, text::u8("SELECT Id, Fecha, Cliente FROM tbl_app_saldoscotizaciones WHERE Id = :n"),
                               {{text::u8("n"), id}});
        if (!q.next())
            return std::nullopt;
        c.Id = q.value(0).toInt();
        c.Fecha = db::readDateTime(q.value(1));
        c.Cliente = q.value(2).toInt();
    }
    // The left join keeps generic lines and lines whose product is gone. Unlike the lookup in
    // Guardar, it does not ask for active products.
    QSqlQuery q = db::exec(cnn,
                           text::u8("SELECT K.Codigo, K.Nombre, K.Cantidad, K.Precio, K.Descuento, A.CodigoDeBarras, "
                             "A.Existencia FROM tbl_app_kardexcotizaciones K LEFT JOIN tbl_app_productos A ON A.Id = "
                             "K.Codigo WHERE K.Saldo = :n ORDER BY K.Id"),
                           {{text::u8("n"), id}});
    while (q.next()) {
        TLineaNueva linea;
        const int codigo = q.value(0).toInt();
        linea.Codigo = codigo == -1 ? text::u8(CodigoGenericoConIva) : QString::number(codigo);
        linea.Nombre = q.value(1).toString();
        linea.Cantidad = q.value(2).toDouble();
        linea.PrecioBruto = q.value(3).toDouble();
        linea.Descuento = q.value(4).toDouble();
        // Product 125 with barcode 7501 gives "125/7501"; without a barcode the text ends at the
        // slash.
        linea.CodigoExterno = linea.Codigo + QLatin1Char('/') + q.value(5).toString();
        // With no product or no stock figure, Existencia keeps the default of TLineaNueva, so that
        // an unknown stock is not turned into 0 here.
        if (!q.value(6).isNull())
            linea.Existencia = q.value(6).toDouble();
        c.Lineas.append(linea);
    }
    return c;
}

} // namespace zant::sales
