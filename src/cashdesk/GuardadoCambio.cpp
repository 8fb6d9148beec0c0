#include "cashdesk/GuardadoCambio.h"

#include "cashdesk/NotaDeVenta.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "products/ConvencionesCatalogo.h"
#include "products/Documento.h"

#include <QDateTime>

namespace zant::cashdesk {

namespace {

QString p(const char* texto)
{
    return QString::fromUtf8(texto);
}

// The sale note's line that only names a product or a group: no quantity, no amounts.
void RenglonDeNombre(const QSqlDatabase& cnn, int nota, int codigo, const QString& nombre, const QVariant& fecha, int usuario)
{
    db::exec(cnn,
             p("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Precio, Subtotal, Total, Fecha, Tipo, Costo, "
               "Proveedor, Usuario, Corte) VALUES (:n, :codigo, :nombre, 0, 0, 0, 0, :fecha, 'Venta', 0, 0, :u, 0)"),
             {{p("n"), nota}, {p("codigo"), codigo}, {p("nombre"), nombre}, {p("fecha"), fecha}, {p("u"), usuario}});
}

} // namespace

GuardadoCambio::GuardadoCambio(int usuario, double tipoDeCambio, bool nubeVentas, bool valeCambio)
    : usuario_(usuario)
    , tipoDeCambio_(tipoDeCambio)
    , nubeVentas_(nubeVentas)
    , valeCambio_(valeCambio)
{
}

TCambioGuardado GuardadoCambio::Guardar(const TCambioDeMercancia& cambio) const
{
    if (cambio.Vacio())
        throw text::Refusal(p(MensajeCambioVacio));
    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return p("El cambio no se guardó y no cambió nada. Error: ") + paso + u'\n' + detalle;
    };
    const double dif = cambio.Dif();
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const QVariant fecha = db::dbDateTime(QDateTime::currentDateTime());
        TCambioGuardado guardado;
        documento.Paso(p("Consecutivo"));
        guardado.Id = products::NumeroDeRegistro(cnn, products::TConsecutivo::ConsecutivoCambios);
        documento.Paso(p("Cambio"));
        db::exec(cnn,
                 p("INSERT INTO tbl_app_saldoscambios (Id, Total, Fecha, Usuario, Credito, Corte) "
                   "VALUES (:id, :total, :fecha, :u, 0, 0)"),
                 {{p("id"), guardado.Id}, {p("total"), dif}, {p("fecha"), fecha}, {p("u"), usuario_}});

        for (const TLadoDelCambio lado : {TLadoDelCambio::Devuelto, TLadoDelCambio::Llevado}) {
            const bool entrada = lado == TLadoDelCambio::Devuelto;
            for (const TRenglonCambio& r : cambio.Renglones(lado)) {
                documento.Paso(p("Existencias"));
                // Exchanges move the principal warehouse, whatever warehouse sold the goods.
                const QVariant exAct = RegresarExistencia(r.Producto, 0, entrada ? r.Cantidad : -r.Cantidad, guardado.Id);
                documento.Paso(p("Renglones del cambio"));
                db::exec(cnn,
                         p("INSERT INTO Tbl_App_KardexCambios (Codigo, Nombre, Precio, Cantidad, Subtotal, Total, Fecha, "
                           "Tipo, Saldo, Costo, Usuario, ExAct, Corte) VALUES (:codigo, :nombre, :precio, :cantidad, "
                           ":subtotal, :total, :fecha, :tipo, :saldo, "
                           "(SELECT Costo FROM tbl_app_productos WHERE Id = :codigo), :u, :exact, 0)"),
                         {{p("codigo"), r.Producto},
                          {p("nombre"), r.Nombre},
                          {p("precio"), r.Precio},
                          {p("cantidad"), entrada ? r.Cantidad : -r.Cantidad},
                          {p("subtotal"), r.Total()},
                          {p("total"), dif},
                          {p("fecha"), fecha},
                          {p("tipo"), entrada ? p("Entrada") : p("Salida")},
                          {p("saldo"), guardado.Id},
                          {p("u"), usuario_},
                          {p("exact"), exAct.isValid() ? exAct : QVariant(QMetaType::fromType<double>())}});
            }
        }

        documento.Paso(p("Nota"));
        guardado.Nota = int(products::TomarConsecutivo(cnn, products::TColumnaConsecutivo::Notas));
        db::exec(cnn,
                 p("INSERT INTO tbl_app_saldos (Id, Total, Efectivo, EfectivoPagado, Cambio, Fecha, Tipo, Descuento, Tarjeta, "
                   "Cheque, Dolares, TipoDeCambio, Factura, Credito, Usuario, Corte, Apartado) VALUES (:n, :t, :t, :t, 0, "
                   ":fecha, 'Venta', 0, 0, 0, 0, :tc, '0', 0, :u, 0, 0)"),
                 {{p("n"), guardado.Nota}, {p("t"), -dif}, {p("fecha"), fecha}, {p("tc"), tipoDeCambio_}, {p("u"), usuario_}});
        if (nubeVentas_)
            db::exec(cnn, p("INSERT INTO Tbl_Web_Acciones (Id, Tabla, Accion, Status) VALUES (:id, 'Tbl_App_Saldos', 'N', 'N')"),
                     {{p("id"), guardado.Nota}});
        documento.Paso(p("Renglones de la nota"));
        db::exec(cnn,
                 p("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, Precio, Subtotal, Total, Fecha, Tipo, Costo, "
                   "Proveedor, Usuario, Corte) VALUES (:n, 888888, :nombre, 1, :d, :d, :d, :fecha, 'Venta', 0, 0, :u, 0)"),
                 {{p("n"), guardado.Nota}, {p("nombre"), p("Cambios de Mercancía")}, {p("d"), dif}, {p("fecha"), fecha},
                  {p("u"), usuario_}});
        RenglonDeNombre(cnn, guardado.Nota, 0, p("Productos a Cambiar"), fecha, usuario_);
        for (const TRenglonCambio& r : cambio.Renglones(TLadoDelCambio::Devuelto))
            RenglonDeNombre(cnn, guardado.Nota, r.Producto, r.Nombre, fecha, usuario_);
        RenglonDeNombre(cnn, guardado.Nota, 0, p("Productos que se llevo el cliente"), fecha, usuario_);
        for (const TRenglonCambio& r : cambio.Renglones(TLadoDelCambio::Llevado))
            RenglonDeNombre(cnn, guardado.Nota, r.Producto, r.Nombre, fecha, usuario_);

        if (valeCambio_ && dif > 0) {
            documento.Paso(p("Vale"));
            guardado.Vale = int(products::TomarConsecutivo(cnn, products::TColumnaConsecutivo::Vales)) + 1;
        }
        return guardado;
    });
}

} // namespace zant::cashdesk
