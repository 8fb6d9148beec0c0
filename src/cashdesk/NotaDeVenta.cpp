/*
 * Reads a sale note with its lines, copies rows to other tables by column name, and gives back
 * what a sale moved: stock, points earned and wallet payments. Both wallet functions work alike:
 * they read the balance, write the new one and record a movement carrying that same balance. No
 * transaction is opened here, so a caller that needs these steps to stand or fall together must
 * already be inside one.
 */
#include "cashdesk/NotaDeVenta.h"

#include "cashdesk/ReglasDevolucion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/ZANT_Producto.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace zant::cashdesk {

// Returns a pointer into Renglones, good only while the list is neither changed nor destroyed;
// nullptr when no line has that Id.
const TRenglonDeNota* TNotaDeVenta::Renglon(int id) const
{
    for (const TRenglonDeNota& r : Renglones)
        if (r.Id == id)
            return &r;
    return nullptr;
}

std::optional<TNotaDeVenta> LeerNota(const QSqlDatabase& cnn, int nota)
{
    // Values are read by position below, so a column added or moved in either SELECT must be
    // matched in the q.value or r.value indexes.
    QSqlQuery q = db::exec(cnn,
                           QStringLiteral("SELECT Id, Factura, Credito, Apartado, Almacen, Total, Efectivo, EfectivoPagado, "
                                          "Tarjeta, DatosEVO, Corte FROM tbl_app_saldos WHERE Id = :id AND Tipo = 'venta'"),
                           {{QStringLiteral("id"), nota}});
    if (!q.next())
        return std::nullopt;
    TNotaDeVenta n;
    n.Id = q.value(0).toInt();
    // A NULL invoice becomes "0", which Facturada() takes as not invoiced, just like an empty
    // text.
    n.Factura = q.value(1).isNull() ? QStringLiteral("0") : q.value(1).toString();
    n.Credito = db::readBool(q.value(2));
    n.Apartado = db::readBool(q.value(3));
    n.Almacen = q.value(4).toInt();
    n.Total = q.value(5).toDouble();
    n.Efectivo = q.value(6).toDouble();
    n.EfectivoPagado = q.value(7).toDouble();
    n.Tarjeta = q.value(8).toDouble();
    n.DatosEVO = q.value(9).toString();
    n.Corte = db::readBool(q.value(10));
    QSqlQuery r = db::exec(cnn,
                           QStringLiteral("SELECT Id, Codigo, Nombre, Cantidad, Precio, Subtotal, PrecioSIVA, Iva, IEPS, "
                                          "Monedero, MonederoId, Movimiento FROM tbl_app_kardex WHERE Saldo = :id ORDER BY Id"),
                           {{QStringLiteral("id"), nota}});
    while (r.next()) {
        TRenglonDeNota l;
        l.Id = r.value(0).toInt();
        l.Codigo = r.value(1).toInt();
        l.Nombre = r.value(2).toString();
        l.Cantidad = CantidadDeRenglon(r.value(3).toDouble());
        l.Precio = r.value(4).toDouble();
        l.Subtotal = r.value(5).toDouble();
        l.PrecioSIVA = r.value(6).toDouble();
        l.Iva = r.value(7).toDouble();
        l.IEPS = r.value(8).toDouble();
        l.Monedero = r.value(9).toDouble();
        l.MonederoId = r.value(10).toInt();
        l.Movimiento = r.value(11).toInt();
        n.Renglones.append(l);
    }
    return n;
}

QStringList ColumnasDe(const QSqlDatabase& cnn, const QString& tabla)
{
    // The condition matches no row, yet the result still describes its columns, so the names come
    // without reading data.
    QSqlQuery q = db::exec(cnn, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabla));
    QStringList columnas;
    const QSqlRecord registro = q.record();
    for (int i = 0; i < registro.count(); ++i)
        columnas << registro.fieldName(i);
    return columnas;
}

void CopiarRenglones(const QSqlDatabase& cnn, const QString& origen, const QString& destino,
                     const QString& condicion, const QVariantMap& parametros)
{
    // The same list names the target's columns and the source's, so values pair by name even if
    // the two tables order their columns differently. Id is copied too when the source has it. The
    // condition's placeholders must match the keys of parametros.
    const QString columnas = ColumnasDe(cnn, origen).join(QStringLiteral(", "));
    db::exec(cnn, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4").arg(destino, columnas, origen, condicion),
             parametros);
}

// The product has to be loaded before its stock is changed. A codigo of 0 or less, or a product
// that fails to load, moves nothing and returns an invalid QVariant, which RegistroDeExistencia
// accepts as exAct.
QVariant RegresarExistencia(int codigo, int almacen, double cantidad, int nota)
{
    TProducto producto;
    if (codigo <= 0 || !producto.SelProductoParaGuardarVenta(QString::number(codigo)))
        return {};
    return producto.ModExistencia(TTipoMovimiento::ZTVenta, almacen, cantidad, nota);
}

db::RowValues RegistroDeExistencia(int codigo, const QString& nombre, double cantidad,
                                   const QString& tipo, int usuario, const QVariant& exAct,
                                   int nota, const QVariant& fecha)
{
    // An invalid exAct is replaced by a null of type double, so ExAct is stored as NULL; a real
    // stock of 0 is valid and stays 0.
    return {{"Codigo", codigo},
            {"Nombre", nombre},
            {"Cantidad", cantidad},
            {"Fecha", fecha},
            {"Tipo", tipo},
            {"Usuario", usuario},
            {"ExAct", exAct.isValid() ? exAct : QVariant(QMetaType::fromType<double>())},
            {"Saldo", nota}};
}

namespace {

// A wallet movement of a cancelled note: `abonado` signed (what the wallet gets back).
void MovimientoDeCancelacion(const QSqlDatabase& cnn, const QString& codigo, int nota, double cantidadProducto,
                             const QString& producto, double abonado, double saldo, double precio)
{
    // Only the points and the price are rounded here; saldo is written as given, so callers pass
    // the rounded balance they have just stored.
    db::InsertRow(cnn, text::u8("tbl_app_KardexMonedero"),
                  {{"CodigoMonedero", codigo},
                   {"Nota", nota},
                   {"Familia", text::u8("NA")},
                   {"CantidadProducto", cantidadProducto},
                   {"Producto", producto},
                   {"CantidadAbonada", text::roundHalfEven4(abonado)},
                   {"Tipo", text::u8("Cancelación")},
                   {"Saldo", saldo},
                   {"PrecioProducto", text::roundHalfEven4(precio)}});
}

} // namespace

// Takes the points off the wallet found by the line's MonederoId. With a balance of 120.5 and
// 20.25 points, the wallet is left at 100.25 and the movement records -20.25.
void DevolverPuntos(const QSqlDatabase& cnn, int nota, const TRenglonDeNota& renglon, double puntos)
{
    QSqlQuery q = db::exec(cnn, text::u8("SELECT CodigoMonedero, Cantidad FROM Tbl_App_Monedero WHERE Id = :id"),
                           {{text::u8("id"), renglon.MonederoId}});
    if (!q.next())
        return; // a wallet deleted since holds no points to take back
    const QString codigo = q.value(0).toString();
    const double saldo = text::roundHalfEven4(q.value(1).toDouble() - puntos);
    // Ends the read before the same connection updates the table it came from.
    q.finish();
    db::exec(cnn, text::u8("UPDATE Tbl_App_Monedero SET Cantidad = :s WHERE Id = :id"),
             {{text::u8("s"), saldo}, {text::u8("id"), renglon.MonederoId}});
    MovimientoDeCancelacion(cnn, codigo, nota, renglon.Cantidad, renglon.Nombre, -puntos, saldo, renglon.Precio);
}

// Finds the note's 'Retiro' movements and adds each amount back to its wallet, looked up by code
// and not by Id. Withdrawals are stored negative, so the sign is turned while reading: -50 becomes
// 50, and a balance of 10 rises to 60.
void DevolverPagoConMonedero(const QSqlDatabase& cnn, int nota)
{
    // The sale took the payment with one movement of its note; a layaway's carry no note.
    QSqlQuery q = db::exec(cnn,
                           text::u8("SELECT CodigoMonedero, CantidadAbonada FROM tbl_app_KardexMonedero WHERE Nota = :n AND "
                             "Tipo = 'Retiro' ORDER BY Id"),
                           {{text::u8("n"), nota}});
    // The payments are collected and the query finished first, because the loop below inserts into
    // the table being read.
    QList<std::pair<QString, double>> pagos;
    while (q.next())
        pagos.append({q.value(0).toString(), -q.value(1).toDouble()});
    q.finish();
    for (const auto& [codigo, cantidad] : pagos) {
        // The balance is read anew for each payment, so two from one wallet add up: from 10,
        // payments of 30 and 20 give 40 and then 60.
        const QVariant saldo = db::scalar(cnn, text::u8("SELECT Cantidad FROM Tbl_App_Monedero WHERE CodigoMonedero = :c"),
                                          {{text::u8("c"), codigo}});
        // An amount that is not positive after the sign change is skipped as well, leaving both
        // balance and movements untouched.
        if (!saldo.isValid() || cantidad <= 0)
            continue; // a wallet deleted since has nothing to take it back
        const double nuevo = text::roundHalfEven4(saldo.toDouble() + cantidad);
        db::exec(cnn, text::u8("UPDATE Tbl_App_Monedero SET Cantidad = :s WHERE CodigoMonedero = :c"),
                 {{text::u8("s"), nuevo}, {text::u8("c"), codigo}});
        MovimientoDeCancelacion(cnn, codigo, nota, 0, text::u8("Aplicación de Puntos"), cantidad, nuevo, 0);
    }
}

} // namespace zant::cashdesk
