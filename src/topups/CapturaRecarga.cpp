/*
 * Carries a top-up from the product row to the sale: the product is read, the typed references are
 * held against its lengths, the movement is saved and its Id goes into the sale line. The
 * functions keep no state; the caller passes the product and the movement's Id from one to the
 * next, so GuardarMovimiento has to run before LineaDeRecarga.
 */
#include "topups/CapturaRecarga.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Utf8.h"
#include "sales/RenglonVenta.h"

#include <QSqlQuery>

namespace zant::topups {

// All three keys must match, so an IdUnico that belongs to another carrier or account gives
// nullopt just as an absent one does.
std::optional<TProductoDeRecarga> ProductoDeRecarga(const QSqlDatabase& cnn, int idUnico, int carrier, int service)
{
    QSqlQuery q = db::exec(cnn,
                           text::u8("SELECT IdUnico, Id, Service, Nombre, Referencia1, Referencia2, Referencia3, TamRef1, "
                                    "TamRef2, TamRef3, Monto, CargosExtrasClientes, Info1 FROM Tbl_Rec_Productos "
                                    "WHERE IdUnico = :IdUnico AND CarrierId = :CarrierId AND Service = :service"),
                           {{text::u8("IdUnico"), idUnico}, {text::u8("CarrierId"), carrier}, {text::u8("service"), service}});
    if (!q.next())
        return std::nullopt;
    TProductoDeRecarga p;
    p.IdUnico = q.value(0).toInt();
    p.Id = q.value(1).toInt();
    p.Service = q.value(2).toInt();
    p.Nombre = q.value(3).toString();
    // Follows the SELECT's order: captions in columns 4 to 6, lengths in 7 to 9, so for i = 2 it
    // reads columns 6 and 9.
    for (int i = 0; i < 3; ++i) {
        p.Referencia[size_t(i)] = q.value(4 + i).toString();
        p.TamRef[size_t(i)] = q.value(7 + i).toInt();
    }
    p.Monto = q.value(10).toDouble();
    p.CargosExtrasClientes = q.value(11).toDouble();
    p.Info1 = q.value(12).toString();
    return p;
}

std::optional<TReferenciaErronea> RevisarReferencias(const TProductoDeRecarga& producto,
                                                     const std::array<QString, 3>& referencias)
{
    for (int i = 0; i < 3; ++i) {
        // The length must be exact, and a reference with length 0 must be left empty. With TamRef
        // {10, 0, 0}, a first reference of 9 characters returns index 0.
        if (referencias[size_t(i)].size() != producto.TamRef[size_t(i)])
            return TReferenciaErronea{i, text::u8("El ") + producto.Referencia[size_t(i)]
                                             + text::u8(" no tiene el tamaño correcto, por favor captúralo de nuevo, gracias!")};
    }
    return std::nullopt;
}

QString MensajeNoCoincide(const QString& caption)
{
    return text::u8("El ") + caption + text::u8(" no coincide, por favor recaptúralo, gracias!");
}

int GuardarMovimiento(const QSqlDatabase& cnn, const TProductoDeRecarga& producto, double monto,
                      const std::array<QString, 3>& referencias, int usuario)
{
    return core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto& documento) {
        // IdProducto takes the product's Id, not the IdUnico it was looked up by.
        db::InsertRow(documento.Conexion(), text::u8("Tbl_Rec_Movimientos"),
                      {{text::u8("IdProducto"), producto.Id},
                       {text::u8("Servicio"), producto.Service},
                       {text::u8("Monto"), monto},
                       {text::u8("Referencia1"), referencias[0]},
                       {text::u8("Referencia2"), referencias[1]},
                       {text::u8("Referencia3"), referencias[2]},
                       {text::u8("Nombre"), producto.Nombre},
                       {text::u8("Status"), text::u8("Capturada")},
                       {text::u8("Usuario"), usuario},
                       {text::u8("Enviado"), 0}});
        // Asked on the connection that made the insert, inside the same save, since the last Id
        // belongs to a connection.
        return int(db::lastInsertId(documento.Conexion()));
    });
}

sales::TLineaNueva LineaDeRecarga(const TProductoDeRecarga& producto, const QString& referencia1, double total,
                                  double iva, int movimiento)
{
    sales::TLineaNueva linea;
    linea.Codigo = QString::fromLatin1(sales::CodigoRecarga);
    linea.Nombre = producto.Nombre + text::u8("  ******") + referencia1.right(3);
    linea.Cantidad = 1;
    // Takes the tax out of the total: 116 with iva 16 gives 116 / 1.16 = 100.
    linea.PrecioBruto = total / (1 + iva / 100);
    linea.Descuento = 0;
    linea.Movimiento = movimiento;
    return linea;
}

} // namespace zant::topups
