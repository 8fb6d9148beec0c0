#include "cashdesk/GuardadoApartados.h"

#include "cashdesk/NotaDeVenta.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "products/ColaNube.h"
#include "products/ConvencionesCatalogo.h"
#include "products/Documento.h"
#include "products/ZANT_Producto.h"
#include "sales/Apartados.h"

#include <QDateTime>

namespace zant::cashdesk {

namespace {

using namespace sales::mensajes_apartado;

QString p(const char* texto)
{
    return QString::fromUtf8(texto);
}

QVariant Ahora()
{
    return db::dbDateTime(QDateTime::currentDateTime());
}

core::TGuardado Guardado(const char* operacion)
{
    core::TGuardado guardado = products::GuardadoDeDocumento();
    const QString que = p(operacion);
    guardado.Mensaje = [que](const QString& paso, const QString& detalle) {
        return que + p(" no se guardó y no quedó registrado nada de ella. Si el problema persiste, envía a soporte "
                       "técnico ZANT una impresión de pantalla sobre este error, Gracias! Error: ")
            + paso + p("\n") + detalle;
    };
    return guardado;
}

// The payment row's column of each kind; the wallet has none, so the cut expects no cheque.
QString ColumnaDelAbono(TFormaDeAbono forma, bool liquidacion)
{
    switch (forma) {
    case TFormaDeAbono::Efectivo: return p("Efectivo");
    case TFormaDeAbono::TarjetaDebito:
    case TFormaDeAbono::TarjetaCredito: return p("Tarjeta");
    case TFormaDeAbono::Transferencia: return liquidacion ? p("Cheque") : p("Transferencia");
    case TFormaDeAbono::Monedero: return {};
    }
    return {};
}

void EscribirPago(const QSqlDatabase& cnn, int id, const sales::TApartado& a, double importe, TFormaDeAbono forma,
                  int usuario, const QVariant& tipo, const QVariant& cambio, const QVariant& nota)
{
    db::RowValues pago{{"Id", id},
                       {"Apartado", a.Id},
                       {"Cliente", a.Cliente},
                       {"Fecha", Ahora()},
                       {"Total", text::roundHalfEven4(importe)},
                       {"Tipo", tipo},
                       {"Cambio", cambio},
                       {"Nota", nota},
                       {"Usuario", usuario},
                       {"Cancelado", 0},
                       {"Credito", 0},
                       {"Corte", 0}};
    const QString columna = ColumnaDelAbono(forma, nota.isValid());
    if (!columna.isEmpty())
        pago.append(db::ColumnValue{columna, text::roundHalfEven4(importe)});
    db::InsertRow(cnn, p("tbl_app_saldospagosapartados"), pago);
}

// The record of the stock a layaway's change moved.
void EscribirMovimiento(const QSqlDatabase& cnn, int codigo, const QString& nombre, double cantidad,
                        const QVariant& exAct, int apartado, int usuario)
{
    db::InsertRow(cnn, p("Tbl_App_KardexApartadosCanceladosInv"),
                  RegistroDeExistencia(codigo, nombre, cantidad, p("Cancelación"), usuario, exAct,
                                       apartado, Ahora()));
}

// The stock given back or taken by the layaway window, with its record.
void MovimientoRegistrado(const QSqlDatabase& cnn, int codigo, const QString& nombre, double cantidad, int almacen,
                          int apartado, int usuario, bool registrar)
{
    const QVariant exAct = RegresarExistencia(codigo, almacen, cantidad, apartado);
    if (!exAct.isValid() || !registrar)
        return;
    EscribirMovimiento(cnn, codigo, nombre, std::abs(cantidad), exAct, apartado, usuario);
}

bool EsKit(const QSqlDatabase& cnn, int codigo)
{
    return db::scalarCached(cnn, p("SELECT TipoProducto FROM tbl_app_productos WHERE Id = :id"), {{p("id"), codigo}})
               .toInt()
        == 3;
}

} // namespace

QString MetodoPagoDeAbono(TFormaDeAbono forma)
{
    switch (forma) {
    case TFormaDeAbono::Efectivo: return p("01-Efectivo");
    case TFormaDeAbono::TarjetaDebito: return p("28-Tarjeta de Débito");
    case TFormaDeAbono::TarjetaCredito: return p("04-Tarjeta de Crédito");
    case TFormaDeAbono::Transferencia:
    case TFormaDeAbono::Monedero: return p("99-Otros");
    }
    return {};
}

GuardadoApartados::GuardadoApartados(int usuario, bool existenciaAlPagar)
    : usuario_(usuario)
    , existenciaAlPagar_(existenciaAlPagar)
{
}

int GuardadoApartados::Abonar(int apartado, double importe, TFormaDeAbono forma, const QString& monedero) const
{
    if (!(importe > 0))
        throw text::Refusal(p(AbonoCero));
    if (forma == TFormaDeAbono::Monedero && monedero.trimmed().isEmpty())
        throw text::Refusal(p(SinMonedero));
    return core::GuardarDocumento(Guardado("El abono"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(p("3451"));
        const sales::TApartado a = sales::ApartadoExistente(cnn, apartado);
        if (text::roundHalfEven4(importe) >= text::roundHalfEven4(a.Restante()))
            throw text::Refusal(p(AbonoMayor));
        documento.Paso(p("3456"));
        const double cambio = text::roundHalfEven4(a.Cambio + importe);
        db::execCached(cnn, p("UPDATE tbl_app_saldosapartados SET Abonado = :a, Cambio = :c, Cancelado = 0 WHERE Id = :id"),
                       {{p("a"), text::roundHalfEven4(a.Abonado + importe)}, {p("c"), cambio}, {p("id"), apartado}});
        const int id = sales::TomarNumero(cnn, sales::ConsecutivoPagosApartados);
        EscribirPago(cnn, id, a, importe, forma, usuario_, p("Abono"), cambio, QVariant());
        if (forma == TFormaDeAbono::Monedero) {
            documento.Paso(p("3312"));
            sales::MoverMonederoDeApartado(cnn, monedero, importe, id);
        }
        return id;
    });
}

TLiquidacion GuardadoApartados::PagarTotalmente(int apartado, TFormaDeAbono forma, const QString& monedero) const
{
    if (forma == TFormaDeAbono::Monedero && monedero.trimmed().isEmpty())
        throw text::Refusal(p(SinMonedero));
    return core::GuardarDocumento(Guardado("La liquidación del apartado"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(p("3340"));
        const sales::TApartado a = sales::ApartadoExistente(cnn, apartado);
        if (a.Liquidado())
            throw text::Refusal(p(YaLiquidado));
        TLiquidacion r;
        r.Restante = text::roundHalfEven4(a.Restante());
        documento.Paso(p("3350"));
        r.Nota = static_cast<int>(products::TomarConsecutivo(cnn, products::TColumnaConsecutivo::Notas));
        db::InsertRow(cnn, p("tbl_app_saldos"),
                      {{"Id", r.Nota},
                       {"Total", text::roundHalfEven4(a.Total)},
                       {"Fecha", Ahora()},
                       {"Tipo", p("Venta")},
                       {"Descuento", 0},
                       {"Efectivo", text::roundHalfEven4(a.Total)},
                       {"EfectivoPagado", 0},
                       {"Dolares", 0},
                       {"TipoDeCambio", 0},
                       {"Cambio", 0},
                       {"Tarjeta", 0},
                       {"Cheque", 0},
                       {"Factura", p("0")},
                       {"Credito", 0},
                       {"Apartado", 1},
                       {"Cliente", a.Cliente},
                       {"Vendedor", a.Vendedor != 0 ? QVariant(a.Vendedor) : QVariant()},
                       {"Usuario", usuario_},
                       {"Corte", 0},
                       {"MetodoPago", MetodoPagoDeAbono(forma)}});
        documento.Paso(p("3360"));
        products::EncolarNotaNueva(cnn, r.Nota);
        documento.Paso(p("3364"));
        r.Pago = sales::TomarNumero(cnn, sales::ConsecutivoPagosApartados);
        EscribirPago(cnn, r.Pago, a, r.Restante, forma, usuario_, QVariant(), QVariant(), r.Nota);
        if (forma == TFormaDeAbono::Monedero && r.Restante > 0)
            sales::MoverMonederoDeApartado(cnn, monedero, r.Restante, r.Pago);
        db::execCached(cnn, p("UPDATE tbl_app_saldosapartados SET Abonado = Total, Cambio = 0, Factura = :n WHERE Id = :id"),
                       {{p("n"), r.Nota}, {p("id"), apartado}});
        documento.Paso(p("3376"));
        struct TLinea
        {
            int Codigo;
            QString Nombre;
            double Cantidad;
            qint64 Id;
        };
        QList<TLinea> movidas;
        // The layaway's lines become the note's, as the layaway priced them.
        db::InsertSelect(cnn, p("tbl_app_kardex"),
                         {{"Saldo", p(":nota")},
                          {"Codigo"},
                          {"Nombre", p("SUBSTR(Nombre, 1, 255)")},
                          {"Cantidad"},
                          {"PrecioSIVA"},
                          {"Iva"},
                          {"Precio"},
                          {"TotalIVA"},
                          {"Subtotal"},
                          {"Total"},
                          {"PrecioEspecial"},
                          {"Vendedor"},
                          {"Costo"},
                          {"Proveedor"},
                          {"Comision"},
                          {"Unidad"},
                          {"IEPS"},
                          {"TotalIEPS"},
                          {"ISH"},
                          {"TotalISH"},
                          {"SubTotalIVA"},
                          {"Fecha", p(":fecha")},
                          {"Tipo", p("'Venta'")},
                          {"Usuario", p(":usuario")},
                          {"Corte", p("0")}},
                         p("FROM tbl_app_kardexapartados WHERE Saldo = :id ORDER BY Id"),
                         {{p("nota"), r.Nota},
                          {p("fecha"), Ahora()},
                          {p("usuario"), usuario_},
                          {p("id"), apartado}});
        if (existenciaAlPagar_) {
            QSqlQuery q = db::exec(cnn, p("SELECT Id, Codigo, Nombre, Cantidad FROM tbl_app_kardex WHERE Saldo = :n ORDER BY Id"),
                                   {{p("n"), r.Nota}});
            while (q.next())
                movidas.append({q.value(1).toInt(), q.value(2).toString(), q.value(3).toDouble(), q.value(0).toLongLong()});
            q.finish();
            for (const TLinea& l : movidas) {
                const QVariant exAct = RegresarExistencia(l.Codigo, a.Almacen, -l.Cantidad, apartado);
                if (!exAct.isValid())
                    continue;
                // The note's line records the stock it moved, so that cancelling the pay-off
                // gives back exactly this.
                db::execCached(cnn, p("UPDATE tbl_app_kardex SET ExAct = :e, Almacen = :a WHERE Id = :id"),
                               {{p("e"), exAct}, {p("a"), a.Almacen}, {p("id"), l.Id}});
                EscribirMovimiento(cnn, l.Codigo, l.Nombre, l.Cantidad, exAct, apartado, usuario_);
            }
        }
        return r;
    });
}

void GuardadoApartados::Cancelar(int apartado) const
{
    core::GuardarDocumento(Guardado("La cancelación del apartado"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(p("3469"));
        const sales::TApartado a = sales::ApartadoExistente(cnn, apartado);
        if (a.Liquidado())
            throw text::Refusal(p(YaLiquidado));
        if (!existenciaAlPagar_) {
            struct TLinea
            {
                int Codigo;
                QString Nombre;
                double Cantidad;
            };
            QList<TLinea> lineas;
            QSqlQuery q = db::exec(cnn,
                                   p("SELECT k.Codigo, p.Nombre, k.Cantidad FROM tbl_app_kardexapartados k JOIN "
                                     "tbl_app_productos p ON p.Id = k.Codigo WHERE k.Saldo = :id ORDER BY k.Id"),
                                   {{p("id"), apartado}});
            while (q.next())
                lineas.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDouble()});
            q.finish();
            documento.Paso(p("3480"));
            for (const TLinea& l : lineas)
                MovimientoRegistrado(cnn, l.Codigo, l.Nombre, l.Cantidad, a.Almacen, apartado, usuario_,
                                     !EsKit(cnn, l.Codigo));
        }
        documento.Paso(p("3490"));
        const QVariantMap id{{p("id"), apartado}};
        CopiarRenglones(cnn, p("tbl_app_kardexapartados"), p("tbl_app_kardexApartadosCancelados"), p("Saldo = :id"), id);
        db::exec(cnn, p("DELETE FROM tbl_app_kardexapartados WHERE Saldo = :id"), id);
        db::exec(cnn, p("DELETE FROM tbl_app_saldosapartados WHERE Id = :id"), id);
    });
}

void GuardadoApartados::EliminarProducto(int apartado, int linea) const
{
    core::GuardarDocumento(Guardado("La cancelación del producto"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(p("3440"));
        const sales::TApartado a = sales::ApartadoExistente(cnn, apartado);
        if (a.Factura > 0)
            throw text::Refusal(p(YaCobradoEliminar));
        QSqlQuery q = db::exec(cnn, p("SELECT Codigo, Nombre, Cantidad FROM tbl_app_kardexapartados WHERE Id = :l AND Saldo = :a"),
                               {{p("l"), linea}, {p("a"), apartado}});
        if (!q.next())
            throw text::Refusal(p("El producto ya no está en el apartado, por favor verifícalo. Gracias!"));
        const int codigo = q.value(0).toInt();
        const QString nombre = q.value(1).toString();
        const double cantidad = q.value(2).toDouble();
        q.finish();
        if (!existenciaAlPagar_) {
            documento.Paso(p("3444"));
            MovimientoRegistrado(cnn, codigo, nombre, cantidad, a.Almacen, apartado, usuario_, true);
        }
        documento.Paso(p("3450"));
        db::exec(cnn, p("DELETE FROM tbl_app_kardexapartados WHERE Id = :l"), {{p("l"), linea}});
        sales::TotalizarApartado(cnn, apartado);
    });
}

void GuardadoApartados::CancelarPago(int pago) const
{
    core::GuardarDocumento(Guardado("La cancelación del pago"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(p("3519"));
        QSqlQuery q = db::exec(cnn, p("SELECT Apartado, Total, Nota, Cancelado FROM tbl_app_saldospagosapartados WHERE Id = :id"),
                               {{p("id"), pago}});
        if (!q.next())
            throw text::Refusal(p("El pago no existe, por favor verifícalo. Gracias!"));
        const int apartado = q.value(0).toInt();
        const double total = q.value(1).toDouble();
        const int nota = q.value(2).toInt();
        const bool cancelado = db::readBool(q.value(3));
        q.finish();
        if (cancelado)
            throw text::Refusal(p(PagoYaCancelado));
        const std::optional<sales::TApartado> a = sales::LeerApartado(cnn, apartado);
        if (nota > 0) {
            documento.Paso(p("3529"));
            const QVariantMap n{{p("n"), nota}};
            // The stock the pay-off took (its lines that moved it) goes back to the layaway's warehouse.
            struct TLinea
            {
                int Codigo;
                double Cantidad;
                int Almacen;
            };
            QList<TLinea> movidas;
            QSqlQuery k = db::exec(cnn, p("SELECT Codigo, Cantidad, Almacen FROM tbl_app_kardex WHERE Saldo = :n AND ExAct IS NOT "
                                          "NULL ORDER BY Id"),
                                   n);
            while (k.next())
                movidas.append({k.value(0).toInt(), k.value(1).toDouble(), k.value(2).toInt()});
            k.finish();
            for (const TLinea& l : movidas)
                RegresarExistencia(l.Codigo, l.Almacen, l.Cantidad, apartado);
            // A note cancelled before keeps its copy as that cancellation wrote it.
            if (db::scalar(cnn, p("SELECT Id FROM tbl_app_saldos WHERE Id = :n"), n).isValid()) {
                CopiarRenglones(cnn, p("tbl_app_kardex"), p("Tbl_App_KardexCanceladas"), p("Saldo = :n"), n);
                CopiarRenglones(cnn, p("tbl_app_saldos"), p("tbl_app_saldoscanceladas"), p("Id = :n"), n);
                db::exec(cnn,
                         p("UPDATE tbl_app_saldoscanceladas SET FechaCancelacion = :f, Usuario = :u, "
                           "UsuarioCancelacion = :u WHERE Id = :n"),
                         {{p("f"), Ahora()}, {p("u"), usuario_}, {p("n"), nota}});
                db::exec(cnn, p("DELETE FROM tbl_app_kardex WHERE Saldo = :n"), n);
                db::exec(cnn, p("DELETE FROM tbl_app_saldos WHERE Id = :n"), n);
            }
        }
        documento.Paso(p("3538"));
        if (a)
            db::execCached(cnn, p("UPDATE tbl_app_saldosapartados SET Cambio = :c, Abonado = :a WHERE Id = :id"),
                           {{p("c"), text::roundHalfEven4(a->Cambio - total)},
                            {p("a"), text::roundHalfEven4(a->Abonado - total)},
                            {p("id"), apartado}});
        QSqlQuery m = db::exec(cnn,
                               p("SELECT CodigoMonedero, CantidadAbonada FROM tbl_app_KardexMonedero WHERE Producto = :p AND "
                                 "Tipo = 'Retiro'"),
                               {{p("p"), p("Abono Apartado ") + QString::number(pago)}});
        if (m.next()) {
            const QString codigo = m.value(0).toString();
            const double cargado = -m.value(1).toDouble();
            m.finish();
            sales::MoverMonederoDeApartado(cnn, codigo, -cargado, pago);
        }
        db::exec(cnn, p("UPDATE tbl_app_saldospagosapartados SET Cancelado = 1 WHERE Id = :id"), {{p("id"), pago}});
    });
}

} // namespace zant::cashdesk
