/*
 * Turns an incoming transfer or purchase of the companion database into a numbered document of the
 * main one. Traspaso and Compra each supply two lambdas, one for the header and one for a line,
 * and the shared template aceptar runs them in a fixed order: claim, number, header, lines. The
 * header lambda also works out the warehouse that the line lambda then uses, so it must run first.
 * Since the whole body may be tried again, the state it shares is set anew on each attempt.
 */
#include "products/GuardadoAutorizacion.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "products/ConvencionesCatalogo.h"
#include "products/Documento.h"
#include "products/EntornoProductos.h"
#include "products/ZANT_Producto.h"

#include <QDateTime>
#include <QSqlRecord>

#include <optional>

namespace zant::products {

namespace {

QVariant ahora()
{
    return db::dbDateTime(QDateTime::currentDateTime());
}

// The incoming document if nobody has accepted it yet, marked accepted. The document's
// transaction holds both files from this check to its commit, so two workstations cannot both
// take it.
std::optional<QSqlRecord> tomarEntrante(const db::Schema& com, const QString& tabla, int id)
{
    const QSqlDatabase& cnn = com.connection();
    const QString entrantes = com.table(tabla);
    QSqlRecord entrante;
    {
        // The query lives in its own block so that it is finished before the UPDATE runs on the
        // same connection; the record is copied out because it is needed after that.
        auto q = db::exec(cnn, QStringLiteral("SELECT * FROM %1 WHERE Aceptado = 0 AND Id = :id").arg(entrantes),
                          {{QStringLiteral("id"), id}});
        // An unknown Id and a document already accepted look the same here: no row, and so nothing
        // to accept.
        if (!q.next())
            return std::nullopt;
        entrante = q.record();
    }
    db::exec(cnn, QStringLiteral("UPDATE %1 SET Aceptado = 1 WHERE Id = :id").arg(entrantes), {{QStringLiteral("id"), id}});
    return entrante;
}

// What differs between the two kinds of document as far as tables go; the names are those of the
// companion database.
struct TTablasEntrantes
{
    QString Documentos;
    QString Lineas;
    QString ColumnaDocumento; // of the lines: the document's Id
    TConsecutivo Consecutivo; // numbers the accepted document
};

// The acceptance of every incoming document: take it, number it, write its header, and for each
// line load the product, move its stock and write the line; all in one document, tried again
// whole while another workstation holds the files.
template <typename Encabezado, typename Linea>
bool aceptar(const TTablasEntrantes& tablas, int id, Encabezado escribirEncabezado, Linea escribirLinea)
{
    return core::GuardarDocumento(GuardadoDeDocumento(), [&](core::TDocumentoAbierto& documento) {
        const db::Schema com = documento.Esquema(QString::fromLatin1(db::companionSchema));
        const auto entrante = tomarEntrante(com, tablas.Documentos, id);
        // Leaves before a number is taken, so a document somebody else accepted uses up none.
        if (!entrante)
            return false;
        const int numero = NumeroDeRegistro(documento.Conexion(), tablas.Consecutivo);
        escribirEncabezado(*entrante, numero);
        // The lines are looked up by the incoming document's id, while what is written carries the
        // new numero; the two must not be swapped.
        for (const auto& linea : LineasEntrantes(com, tablas.Lineas, tablas.ColumnaDocumento, id)) {
            // A fresh product for each line, so nothing loaded for one line carries over to the
            // next.
            TProducto producto;
            producto.SelProductoParaGuardarVenta(QString::number(linea.Producto));
            escribirLinea(producto, linea, numero);
        }
        return true;
    });
}

} // namespace

QList<TLineaEntrante> LineasEntrantes(const db::Schema& com, const QString& tablaDetalle,
                                      const QString& columnaDocumento, int documento)
{
    // Table and column names cannot be bound as parameters, so they go into the text and must come
    // from the code's own constants; the document's Id is bound.
    auto q = db::exec(com.connection(),
                      QStringLiteral("SELECT Producto, Cantidad FROM %1 WHERE %2 = :doc ORDER BY Id")
                          .arg(com.table(tablaDetalle), columnaDocumento),
                      {{QStringLiteral("doc"), documento}});
    QList<TLineaEntrante> lineas;
    while (q.next())
        lineas.append({q.value(0).toInt(), q.value(1).toDouble()});
    return lineas;
}

// Examples: -1 gives 0, 0 gives 0 and 3 stays 3.
int AlmacenEntrante(int almacen)
{
    return almacen < 1 ? 0 : almacen;
}

// The comparison is exact, so an empty kind or a lower-case "s" counts as goods coming in. Example
// with 5 units: "S" with AlmOrigen 2 changes the stock of warehouse 2 by -5 and writes a line of
// 5; another kind with AlmDestino 0 changes warehouse 0 by +5 and writes a line of -5.
TMovimientoDeTraspaso MovimientoDeTraspaso(const QString& tipo, int almOrigen, int almDestino)
{
    const bool salen = tipo == QLatin1String("S");
    return {AlmacenEntrante(salen ? almOrigen : almDestino), salen};
}

GuardadoAutorizacion::GuardadoAutorizacion(int usuario)
    : usuario_(usuario)
{
}

bool GuardadoAutorizacion::Traspaso(int id) const
{
    const QSqlDatabase cnn = ConexionPrincipal();
    // Shared by the two lambdas: the header fills it from the incoming record and each line reads
    // it.
    TMovimientoDeTraspaso movimiento;
    const TTablasEntrantes tablas{QStringLiteral("Tbl_App_Traspasos"), QStringLiteral("Tbl_App_TraspasosDetalle"),
                                  QStringLiteral("Traspaso"), TConsecutivo::ConsecutivoTraspasosSucursales};
    const auto encabezado = [&](const QSqlRecord& t, int numero) {
        // The header keeps the warehouse numbers just as they came, while the movement uses the
        // adjusted ones: an AlmDestino of -1 is stored as -1 but its stock goes to warehouse 0.
        // The amounts are zero because a transfer charges nothing.
        db::InsertRow(cnn, QStringLiteral("tbl_app_saldosTraspasos"),
                      {{"Id", numero},
                       {"Total", 0},
                       {"Fecha", ahora()},
                       {"Tipo", QStringLiteral("Venta")},
                       {"Efectivo", 0},
                       {"Cambio", 0},
                       {"Tarjeta", 0},
                       {"Cheque", 0},
                       {"Factura", 0},
                       {"Credito", 0},
                       {"Cliente", 0},
                       {"SucursalOrigen", t.value("SucOrigen")},
                       {"SucursalDestino", t.value("SucDestino")},
                       {"AlmacenOrigen", t.value("AlmOrigen")},
                       {"AlmacenDestino", t.value("AlmDestino")}});
        movimiento = MovimientoDeTraspaso(t.value("Tipo").toString(), t.value("AlmOrigen").toInt(),
                                          t.value("AlmDestino").toInt());
    };
    const auto linea = [&](TProducto& producto, const TLineaEntrante& l, int numero) {
        // The movement goes before the line, which reads ExAct from the same product object
        // afterwards. The stock change and the line's Cantidad have opposite signs.
        producto.ModExistencia(TTipoMovimiento::ZTVenta, movimiento.Almacen, movimiento.Existencia(l.Cantidad), numero);
        db::InsertRow(cnn, QStringLiteral("tbl_app_kardexTraspasos"),
                      {{"Codigo", producto.Id()},
                       {"Nombre", producto.Nombre()},
                       {"Cantidad", movimiento.CantidadDeLinea(l.Cantidad)},
                       {"Vendedor", 0},
                       {"Precio", 0},
                       {"Subtotal", 0},
                       {"Total", 0},
                       {"Fecha", ahora()},
                       {"Tipo", QStringLiteral("Venta")},
                       {"Saldo", numero},
                       {"Costo", producto.Costo()},
                       {"Proveedor", producto.Proveedor()},
                       {"Usuario", usuario_},
                       {"ExAct", producto.Existencia()}});
    };
    return aceptar(tablas, id, encabezado, linea);
}

bool GuardadoAutorizacion::Compra(int id) const
{
    const QSqlDatabase cnn = ConexionPrincipal();
    // Set by the header lambda and read by the line lambda, as movimiento is in Traspaso.
    int almacen = 0;
    const TTablasEntrantes tablas{QStringLiteral("Tbl_App_Compras"), QStringLiteral("Tbl_App_ComprasDetalle"),
                                  QStringLiteral("Compra"), TConsecutivo::ConsecutivoCompras};
    const auto encabezado = [&](const QSqlRecord& c, int numero) {
        // Written with no supplier and no amounts; the incoming header contributes only its
        // warehouse, stored unadjusted.
        db::InsertRow(cnn, QStringLiteral("tbl_app_saldosCompras"),
                      {{"Id", numero},
                       {"Total", 0},
                       {"Fecha", ahora()},
                       {"Tipo", QStringLiteral("Compra")},
                       {"Proveedor", 0},
                       {"Documento", QStringLiteral("0")},
                       {"Almacen", c.value("AlmDestino")},
                       {"Usuario", usuario_},
                       {"TipoPago", QStringLiteral("Contado")}});
        almacen = AlmacenEntrante(c.value("AlmDestino").toInt());
    };
    const auto linea = [&](TProducto& producto, const TLineaEntrante& l, int numero) {
        // A purchase only brings goods in, so the quantity goes unsigned to both the stock and the
        // line, with no "S" case to tell apart.
        producto.ModExistencia(TTipoMovimiento::ZTVenta, almacen, l.Cantidad, numero);
        db::InsertRow(cnn, QStringLiteral("tbl_app_kardexCompras"),
                      {{"Codigo", producto.Id()},
                       {"Nombre", producto.Nombre()},
                       {"Cantidad", l.Cantidad},
                       {"Precio", 0},
                       {"Subtotal", 0},
                       {"Total", 0},
                       {"Fecha", ahora()},
                       {"Tipo", QStringLiteral("Compra")},
                       {"Saldo", numero},
                       {"Usuario", usuario_},
                       {"ExAct", producto.Existencia()}});
    };
    return aceptar(tablas, id, encabezado, linea);
}

} // namespace zant::products
