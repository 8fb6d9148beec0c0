#include "products/AutorizacionesTraspasos.h"

#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Dialogs.h"
#include "products/Avisos.h"
#include "products/ConvencionesCatalogo.h"
#include "products/EntornoProductos.h"
#include "products/ZANT_Producto.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>

namespace zant::products {

namespace {

struct TLineaEntrante
{
    int Producto = 0;
    double Cantidad = 0;
};

// The lines of an incoming document, read whole before anything else uses the connection.
QList<TLineaEntrante> lineasDe(const QSqlDatabase& com, const QString& tablaDetalle, const QString& columnaDocumento,
                               int documento)
{
    auto q = db::exec(com,
                      QStringLiteral("SELECT Producto, Cantidad FROM %1 WHERE %2 = :doc ORDER BY Id")
                          .arg(tablaDetalle, columnaDocumento),
                      {{QStringLiteral("doc"), documento}});
    QList<TLineaEntrante> lineas;
    while (q.next())
        lineas.append({q.value(0).toInt(), q.value(1).toDouble()});
    return lineas;
}

QString renglonesDeProductos(const QList<TLineaEntrante>& lineas)
{
    const QSqlDatabase cnn = ConexionPrincipal();
    QString html;
    for (const auto& linea : lineas) {
        const QString nombre =
            db::scalar(cnn, QStringLiteral("SELECT Nombre FROM Tbl_App_Productos WHERE Id = :id"),
                       {{QStringLiteral("id"), linea.Producto}})
                .toString();
        html += QStringLiteral("<strong>Nombre:&nbsp;</strong> %1 <strong>Código Interno:&nbsp;</strong> %2 "
                               "<strong>Cantidad:&nbsp;</strong> %3<br>")
                    .arg(nombre.toHtmlEscaped())
                    .arg(linea.Producto)
                    .arg(text::FloatToStr(linea.Cantidad));
    }
    return html;
}

QList<int> suscriptoresDeTraspasos()
{
    auto q = db::exec(ConexionPrincipal(),
                      QStringLiteral("SELECT Usuario FROM Tbl_App_ConfAvisosUsuarios WHERE Aviso = 3 ORDER BY Id"));
    QList<int> usuarios;
    while (q.next())
        usuarios << q.value(0).toInt();
    return usuarios;
}

// Each document not yet announced: marked announced and its notices written in one step; one that
// another workstation announced meanwhile is skipped.
template <typename ArmarAviso>
void anunciar(const QString& tabla, const QList<int>& usuarios, ArmarAviso armar)
{
    const QSqlDatabase com = ConexionComplementaria();
    auto q = db::exec(com, QStringLiteral("SELECT * FROM %1 WHERE Aviso = 0 ORDER BY Id").arg(tabla));
    QList<QSqlRecord> pendientes;
    while (q.next())
        pendientes << q.record();
    for (const QSqlRecord& documento : pendientes) {
        db::TransactionGuard transaccion(com);
        auto marcar = db::exec(com, QStringLiteral("UPDATE %1 SET Aviso = 1 WHERE Id = :id AND Aviso = 0").arg(tabla),
                               {{QStringLiteral("id"), documento.value("Id")}});
        if (marcar.numRowsAffected() == 0)
            continue;
        const TAvisoNuevo aviso = armar(documento);
        for (int usuario : usuarios)
            EscribirAviso(com, aviso, usuario);
        transaccion.commit();
    }
}

int almacenDe(const QVariant& almacen)
{
    return almacen.toInt() < 1 ? 0 : almacen.toInt();
}

// Takes the incoming document if nobody has accepted it yet, writes it through `escribir` inside
// the main database's transaction and marks it accepted. The companion transaction holds the
// document from the check to the flag, so two workstations cannot both accept it.
template <typename Escribir>
bool aceptar(const QString& tabla, int id, const char* mensajeProcesado, Escribir escribir)
{
    const QSqlDatabase com = ConexionComplementaria();
    {
        db::TransactionGuard transaccionCom(com);
        auto q = db::exec(com, QStringLiteral("SELECT * FROM %1 WHERE Aceptado = 0 AND Id = :id").arg(tabla),
                          {{QStringLiteral("id"), id}});
        if (q.next()) {
            const QSqlRecord documento = q.record();
            q.finish();
            {
                db::TransactionGuard transaccion(ConexionPrincipal());
                escribir(documento);
                transaccion.commit();
            }
            db::exec(com, QStringLiteral("UPDATE %1 SET Aceptado = 1 WHERE Id = :id").arg(tabla),
                     {{QStringLiteral("id"), id}});
            transaccionCom.commit();
            return true;
        }
    }
    ui::ShowMessage(QString::fromUtf8(mensajeProcesado));
    return false;
}

QVariant ahora()
{
    return db::dbDateTime(QDateTime::currentDateTime());
}

} // namespace

void CrearAvisosTraspasos()
{
    const QSqlDatabase com = ConexionComplementaria();
    anunciar(QStringLiteral("Tbl_App_Traspasos"), suscriptoresDeTraspasos(), [&](const QSqlRecord& t) {
        const int id = t.value("Id").toInt();
        const bool solicitado = t.value("Tipo").toString() == QLatin1String("S");
        const QString sucursal = t.value(solicitado ? "SucDestino" : "SucOrigen").toString();
        const QString accion = solicitado ? QStringLiteral("SOLICITANDO") : QStringLiteral("ENVIANDO");
        TAvisoNuevo aviso;
        aviso.Tipo = 3;
        aviso.DeDocumento = true;
        aviso.Titulo = QStringLiteral("Traspaso No. %1 por autorizar...").arg(id);
        aviso.Remitente = sucursal;
        aviso.Resumen = QStringLiteral("La sucursal: %1 esta %2 un traspaso de los productos...").arg(sucursal, accion);
        aviso.Tag1 = QString::number(id);
        aviso.Tag2 = t.value("Tipo").toString();
        aviso.Mensaje = PaginaDeAviso(
            QString::fromLatin1(ImagenAvisosTraspasos),
            QStringLiteral("<p>La sucursal %1 esta %2 un traspaso con ID: %3 con los siguientes productos:</p> ")
                    .arg(sucursal.toHtmlEscaped(), accion)
                    .arg(id)
                + renglonesDeProductos(lineasDe(com, QStringLiteral("Tbl_App_TraspasosDetalle"),
                                                QStringLiteral("Traspaso"), id)));
        return aviso;
    });
    anunciar(QStringLiteral("Tbl_App_Compras"), UsuariosAvisosCompras(), [&](const QSqlRecord& c) {
        const int id = c.value("Id").toInt();
        TAvisoNuevo aviso;
        aviso.Tipo = 4;
        aviso.DeDocumento = true;
        aviso.Titulo = QStringLiteral("Compra No. %1 por autorizar...").arg(id);
        aviso.Remitente = QStringLiteral("Nube ZANT");
        aviso.Resumen = QStringLiteral("Se esta ENVIANDO una compra con los productos...");
        aviso.Tag1 = QString::number(id);
        aviso.Mensaje = PaginaDeAviso(
            QString::fromLatin1(ImagenAvisosCompras),
            QStringLiteral("<p>Se esta ENVIANDO una compra con ID: %1 con los siguientes productos:</p> ").arg(id)
                + renglonesDeProductos(
                    lineasDe(com, QStringLiteral("Tbl_App_ComprasDetalle"), QStringLiteral("Compra"), id)));
        return aviso;
    });
}

bool AutorizarTraspaso(int traspaso)
{
    return aceptar(QStringLiteral("Tbl_App_Traspasos"), traspaso, MensajeTraspasoProcesado, [&](const QSqlRecord& t) {
        const QSqlDatabase cnn = ConexionPrincipal();
        const int documento = NumeroDeRegistro(cnn, TConsecutivo::ConsecutivoTraspasosSucursales);
        db::exec(cnn,
                 QStringLiteral("INSERT INTO tbl_app_saldosTraspasos (Id, total, Fecha, Tipo, Efectivo, Cambio, Tarjeta, "
                                "Cheque, Factura, Credito, Cliente, SucursalOrigen, SucursalDestino, AlmacenOrigen, "
                                "AlmacenDestino) VALUES (:id, 0, :fecha, 'Venta', 0, 0, 0, 0, 0, 0, 0, :origen, "
                                ":destino, :almorigen, :almdestino)"),
                 {{QStringLiteral("id"), documento},
                  {QStringLiteral("fecha"), ahora()},
                  {QStringLiteral("origen"), t.value("SucOrigen")},
                  {QStringLiteral("destino"), t.value("SucDestino")},
                  {QStringLiteral("almorigen"), t.value("AlmOrigen")},
                  {QStringLiteral("almdestino"), t.value("AlmDestino")}});
        // "S": the other branch asks for the goods, so they leave this shop.
        const bool salen = t.value("Tipo").toString() == QLatin1String("S");
        const int almacen = almacenDe(t.value(salen ? "AlmOrigen" : "AlmDestino"));
        for (const auto& linea : lineasDe(ConexionComplementaria(), QStringLiteral("Tbl_App_TraspasosDetalle"),
                                          QStringLiteral("Traspaso"), traspaso)) {
            TProducto producto;
            producto.SelProductoParaGuardarVenta(QString::number(linea.Producto));
            producto.ModExistencia(TTipoMovimiento::ZTVenta, almacen, salen ? -linea.Cantidad : linea.Cantidad,
                                   documento);
            db::exec(cnn,
                     QStringLiteral("INSERT INTO tbl_app_kardexTraspasos (Codigo, Nombre, Cantidad, Vendedor, Precio, "
                                    "Subtotal, Total, Fecha, Tipo, Saldo, Costo, Proveedor, Usuario, ExAct) VALUES "
                                    "(:codigo, :nombre, :cantidad, 0, 0, 0, 0, :fecha, 'Venta', :saldo, :costo, "
                                    ":proveedor, :usuario, :exact)"),
                     {{QStringLiteral("codigo"), producto.Id()},
                      {QStringLiteral("nombre"), producto.Nombre()},
                      {QStringLiteral("cantidad"), salen ? linea.Cantidad : -linea.Cantidad},
                      {QStringLiteral("fecha"), ahora()},
                      {QStringLiteral("saldo"), documento},
                      {QStringLiteral("costo"), producto.Costo()},
                      {QStringLiteral("proveedor"), producto.Proveedor()},
                      {QStringLiteral("usuario"), UsuarioActual()},
                      {QStringLiteral("exact"), producto.Existencia()}});
        }
    });
}

bool AutorizarCompra(int compra)
{
    return aceptar(QStringLiteral("Tbl_App_Compras"), compra, MensajeCompraProcesada, [&](const QSqlRecord& c) {
        const QSqlDatabase cnn = ConexionPrincipal();
        const int documento = NumeroDeRegistro(cnn, TConsecutivo::ConsecutivoCompras);
        db::exec(cnn,
                 QStringLiteral("INSERT INTO tbl_app_saldosCompras (Id, total, Fecha, Tipo, Proveedor, Documento, "
                                "Almacen, Usuario, TipoPago) VALUES (:id, 0, :fecha, 'Compra', 0, '0', :almacen, "
                                ":usuario, 'Contado')"),
                 {{QStringLiteral("id"), documento},
                  {QStringLiteral("fecha"), ahora()},
                  {QStringLiteral("almacen"), c.value("AlmDestino")},
                  {QStringLiteral("usuario"), UsuarioActual()}});
        const int almacen = almacenDe(c.value("AlmDestino"));
        for (const auto& linea : lineasDe(ConexionComplementaria(), QStringLiteral("Tbl_App_ComprasDetalle"),
                                          QStringLiteral("Compra"), compra)) {
            TProducto producto;
            producto.SelProductoParaGuardarVenta(QString::number(linea.Producto));
            producto.ModExistencia(TTipoMovimiento::ZTVenta, almacen, linea.Cantidad, documento);
            db::exec(cnn,
                     QStringLiteral("INSERT INTO tbl_app_kardexCompras (Codigo, Nombre, Cantidad, Precio, Subtotal, "
                                    "Total, Fecha, Tipo, Saldo, Usuario, ExAct) VALUES (:codigo, :nombre, :cantidad, "
                                    "0, 0, 0, :fecha, 'Compra', :saldo, :usuario, :exact)"),
                     {{QStringLiteral("codigo"), producto.Id()},
                      {QStringLiteral("nombre"), producto.Nombre()},
                      {QStringLiteral("cantidad"), linea.Cantidad},
                      {QStringLiteral("fecha"), ahora()},
                      {QStringLiteral("saldo"), documento},
                      {QStringLiteral("usuario"), UsuarioActual()},
                      {QStringLiteral("exact"), producto.Existencia()}});
        }
    });
}

} // namespace zant::products
