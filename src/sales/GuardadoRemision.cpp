/*
 * Saves a sale as a remission note, a header plus lines priced again through TProducto, and calls
 * no stock movement. RemisionDeVenta copies the sale into a TRemision, and Guardar writes it in
 * one commit. The note's number is decided first, since header and lines both carry it: it is that
 * of the note being replaced, one given by the caller, or the next of the counter.
 */
#include "sales/GuardadoRemision.h"

#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/ConvencionesCatalogo.h"
#include "products/Documento.h"
#include "products/ZANT_Producto.h"
#include "sales/RenglonDeKardex.h"

#include <QDateTime>
#include <QSqlQuery>

namespace zant::sales {

namespace {

QString MensajeRemisionNoGuardada(const QString& paso, const QString& detalle)
{
    return text::u8("La remisión no se guardó y no quedó registrado nada de ella. Si el problema persiste, envía a soporte "
             "técnico ZANT una impresión de pantalla sobre este error, Gracias! Error: ")
        + paso + text::u8("\n") + detalle;
}

} // namespace

// Guardar refuses with this text when the note to replace is no longer active.
QString MensajeRemisionNoActiva(int numero)
{
    return text::u8("La remisión No. ") + QString::number(numero)
        + text::u8(" ya fue cobrada o cancelada, por favor revisa tu ticket. Gracias!");
}

// Numero is not filled in here, while Reemplaza takes the note the sale was loaded from. The
// discount Id is kept only with an amount above zero, so a discount without effect is not
// recorded.
TRemision RemisionDeVenta(const TVenta& venta)
{
    TRemision r;
    r.Lineas = venta.Lineas;
    r.Total = venta.Total;
    r.Iva = venta.Iva;
    r.Cliente = venta.Cliente;
    r.Vendedor = venta.Vendedor;
    r.DescuentoId = venta.DescuentoGeneralCantidad > 0 ? venta.DescuentoId : 0;
    r.DescuentoMostrado = venta.DescuentoGeneralCantidad;
    r.Monedero = venta.Monedero;
    r.InfoExtra = venta.InfoExtra;
    r.Reemplaza = venta.Remision;
    return r;
}

GuardadoRemision::GuardadoRemision(int usuario)
    : usuario_(usuario)
{
}

int GuardadoRemision::Guardar(const TRemision& r) const
{
    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Mensaje = MensajeRemisionNoGuardada;
    // The header insert below stores documento.Clave() in this table and column, so both places
    // must name the same ones.
    guardado.Clave = core::TClaveDeGuardado{text::u8("tbl_app_saldosremisiones"), text::u8("ClaveDeGuardado")};
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        // Checked before the loaded note is touched: an empty grid leaves it as it was.
        if (r.Lineas.isEmpty())
            throw text::Refusal(text::u8("No hay productos capturados"));
        const QSqlDatabase& cnn = documento.Conexion();
        const QVariant ahora = db::dbDateTime(QDateTime::currentDateTime());
        int numero = 0;
        // Reemplaza goes before Numero: with both set, the note keeps the number it had and Numero
        // is ignored.
        if (r.Reemplaza > 0) {
            numero = r.Reemplaza;
            documento.Paso(text::u8("2114"));
            const QVariantMap n{{text::u8("n"), numero}};
            // Another till may have charged or cancelled the loaded note meanwhile: it stays as it is.
            QSqlQuery activa =
                db::exec(cnn, text::u8("DELETE FROM tbl_app_saldosremisiones WHERE Id = :n AND Activa = 1 RETURNING Id"), n);
            // The delete tests and removes the note in one statement, so a returned Id proves that
            // it was still active and is now gone. No row means that it was missing or not active,
            // and the refusal comes before its lines are touched.
            const bool reemplazable = activa.next();
            // Ends the result of the delete before the next statement runs; the answer has already
            // been copied to reemplazable.
            activa.finish();
            if (!reemplazable)
                throw text::Refusal(MensajeRemisionNoActiva(numero));
            db::execCached(cnn, text::u8("DELETE FROM tbl_app_kardexremisiones WHERE Saldo = :n"), n);
        } else if (r.Numero > 0) {
            numero = r.Numero;
            // A cancelled note keeps its number in the copy table, so it is in use too.
            const QVariantMap n{{text::u8("n"), numero}};
            // A valid value means that a row was found, so a number present in either table is
            // refused rather than used twice.
            if (db::scalarCached(cnn, text::u8("SELECT Id FROM tbl_app_saldosremisiones WHERE Id = :n"), n).isValid()
                || db::scalarCached(cnn, text::u8("SELECT Id FROM Tbl_App_SaldosRemisionesCanceladas WHERE Id = :n"), n)
                       .isValid())
                throw text::Refusal(text::u8("Ya existe una remisión con el número ") + QString::number(numero)
                                    + text::u8(", por favor captura otro número."));
        } else {
            documento.Paso(text::u8("2125"));
            numero = static_cast<int>(products::TomarConsecutivo(cnn, products::TColumnaConsecutivo::Remisiones));
        }

        documento.Paso(text::u8("2144"));
        // The amount the discount label shows (to the cent), as a negative number.
        const double descuento = r.DescuentoMostrado > 0 ? -text::roundHalfAway2(r.DescuentoMostrado) : 0.0;
        // Efectivo holds the discount, not cash: 12.346 shown is stored as -12.35, and no discount
        // as 0. An empty wallet is stored as null, and InfoExtra is cut to 250 characters.
        db::InsertRow(
            cnn, text::u8("tbl_app_saldosremisiones"),
            {{"Id", numero},
             {"Fecha", ahora},
             {"Cliente", r.Cliente},
             {"Total", text::roundHalfEven4(r.Total)},
             {"Tipo", text::u8("Activa")},
             {"Usuario", usuario_},
             {"Vendedor", SiNoCero(r.Vendedor)},
             {"Descuento", SiNoCero(r.DescuentoId)},
             {"Activa", 1},
             {"Nota", 0},
             // The wallet card is kept in InfoDescuento, where loading the note back reads it.
             {"InfoDescuento", r.Monedero.isEmpty() ? QVariant() : QVariant(r.Monedero)},
             {"InfoExtra", r.InfoExtra.left(250)},
             {"Efectivo", descuento},
             {"Credito", 0},
             {"Corte", 0},
             {"ClaveDeGuardado", documento.Clave()}});

        documento.Paso(text::u8("2150"));
        for (const TLineaVenta& linea : r.Lineas) {
            TProducto producto;
            // Each line is priced again from its product with the note's IVA rate, so the taxes
            // added below come from this calculation and not from the sale.
            producto.SelProducto(linea.Codigo, TTipoSeleccion::ZTT_Id, TPerfilesDeCampos::ZTP_AgregarProductoVenta);
            const TPartida partida = producto.CalcularPartida(linea.Cantidad, linea.PrecioBruto, r.Iva, linea.Descuento);
            db::RowValues renglon =
                RenglonDeKardex(numero, linea, partida, text::roundHalfEven4(r.Total), ahora);
            // PrecioEspecial is the product's Precio1 plus the tax amounts of this line: 100 with
            // an IVACantidad of 16 and no other tax stores 116.
            renglon +=
                db::RowValues{{"PrecioEspecial",
                               text::roundHalfEven4(producto.Precio1() + partida.IVACantidad +
                                                    partida.IEPSCantidad + partida.ISHCantidad)},
                              {"Descuento", linea.Descuento}};
            db::InsertRow(cnn, text::u8("tbl_app_kardexremisiones"), renglon);
        }
        return numero;
    });
}

} // namespace zant::sales
