/*
 * Writes the records of the finance screens, where a number of 0 means insert and another one
 * means update. Checks on the given values come first and throw text::Refusal before a transaction
 * is opened. The liability, bank and income or expense saves then go through Documento, which adds
 * an error message naming the record, while cheques, assets, accounts and the exchange rate go
 * straight to core::GuardarRegistro. Movements of liabilities and banks are handed to the products
 * functions with the open connection, so that their work belongs to the same transaction.
 */
#include "backoffice/finance/GuardadoFinanzas.h"

#include "core/ConfiguracionNumerada.h"
#include "core/GuardadoDeDocumento.h"
#include "core/HistorialDeSaldos.h"
#include "core/diagnostico/IndicadoresDiagnostico.h"
#include "platform/db/DbValues.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/ConvencionesCatalogo.h"
#include "products/EntornoProductos.h"

namespace zant::backoffice {

namespace {

constexpr int IdTipoDeCambio = 111;

// The value for the `:id` placeholder that the updates, the deletions and the account check share.
QVariantMap PorId(qint64 id)
{
    return {{text::u8("id"), id}};
}

// One finance operation as one document on the main connection; the user reads `que` and the
// engine's reason when it fails.
template <typename Escribir> auto Documento(const char* que, Escribir&& escribir)
{
    core::TGuardado guardado{products::ConexionPrincipal()};
    const QString nombre = text::u8(que);
    // Holds its own copy of the name, because the message is built later, when the save fails. The
    // step's name is left out of the text.
    guardado.Mensaje = [nombre](const QString&, const QString& detalle) {
        return nombre + text::u8(" no se guardó. Error: ") + detalle;
    };
    // What `escribir` returns becomes the result of the whole operation; the deletions return 0
    // because they have nothing to hand back.
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) { return escribir(documento.Conexion()); });
}

// Call it after the write and on the same connection, so that the snapshot sees the new rows and
// is undone with them if the save fails.
void FotoDePasivos(const QSqlDatabase& cnn)
{
    core::TomarFotoDeSaldos(cnn, core::THistorialDeSaldos::Pasivos, QDateTime::currentDateTime());
}

} // namespace

int GuardarPasivo(const TPasivo& pasivo)
{
    // Trimming serves the check alone: a name of blanks is refused, but an accepted name is stored
    // as it came.
    if (pasivo.Nombre.trimmed().isEmpty())
        throw text::Refusal(text::u8(MensajeFaltanDatos));
    const double cantidad = text::roundHalfEven4(pasivo.Cantidad);
    return Documento("El pasivo", [&](const QSqlDatabase& cnn) {
        int id = pasivo.Id;
        // The columns both branches write. Saldo is left out on purpose of the update: a liability
        // of 5000 paid down to 3000 keeps its 3000 when its name or amount changes. Adding Saldo
        // here would wipe out the effect of its movements.
        const db::RowValues fila{{"Nombre", pasivo.Nombre}, {"Cantidad", cantidad}, {"Fecha", db::dbDateTime(pasivo.Fecha)}};
        if (id == 0) {
            // The number is drawn on the document's connection, together with the row that uses
            // it. The balance of the new row starts at the same rounded amount as Cantidad.
            id = products::NumeroDeRegistro(cnn, products::TConsecutivo::ConsecutivoPasivos);
            db::RowValues nueva = fila;
            nueva.append({"Id", id});
            nueva.append({"Saldo", cantidad});
            db::InsertRow(cnn, text::u8("tbl_app_pasivos"), nueva);
        } else {
            db::UpdateRow(cnn, text::u8("tbl_app_pasivos"), fila, text::u8("Id = :id"), PorId(id));
        }
        FotoDePasivos(cnn);
        return id;
    });
}

void BorrarPasivo(int id)
{
    Documento("El pasivo", [&](const QSqlDatabase& cnn) {
        db::exec(cnn, text::u8("DELETE FROM tbl_app_pasivos WHERE Id = :id"), PorId(id));
        // Taken after the deletion, so it photographs the liabilities that are left.
        FotoDePasivos(cnn);
        return 0;
    });
}

// Passes the number on unchanged, 0 included; insert or change is settled in
// products::GuardarMovimientoPasivo.
qint64 GuardarMovimientoDePasivo(qint64 id, const products::TMovimientoPasivo& movimiento)
{
    return Documento("El movimiento del pasivo", [&](const QSqlDatabase& cnn) {
        return products::GuardarMovimientoPasivo(cnn, id, movimiento, QDateTime::currentDateTime());
    });
}

void BorrarMovimientoDePasivo(qint64 id)
{
    Documento("El movimiento del pasivo", [&](const QSqlDatabase& cnn) {
        products::BorrarMovimientoPasivo(cnn, id, QDateTime::currentDateTime());
        return 0;
    });
}

qint64 GuardarMovimientoDeBanco(qint64 id, const products::TMovimientoBancario& movimiento)
{
    if (movimiento.Cuenta == 0)
        throw text::Refusal(text::u8(MensajeSinCuenta));
    return Documento("El movimiento bancario", [&](const QSqlDatabase& cnn) {
        const QDateTime ahora = QDateTime::currentDateTime();
        if (id == 0)
            return products::RegistrarMovimientoBancario(cnn, movimiento, ahora);
        // Looks at the account the stored movement belongs to, not the one chosen in `movimiento`.
        // The join yields 0 both when that account was deleted and when the movement itself no
        // longer exists, and either way the change is refused before anything is written.
        const bool cuentaViva = db::scalar(cnn,
                                           text::u8("SELECT COUNT(*) FROM tbl_app_bancos AS A JOIN tbl_app_cuentasbancos AS B "
                                                    "ON B.Id = A.Cuenta WHERE A.Id = :id"),
                                           PorId(id))
                                    .toInt()
                                > 0;
        if (!cuentaViva)
            throw text::Refusal(text::u8(MensajeCuentaQueYaNoExiste));
        products::CambiarMovimientoBancario(cnn, id, movimiento, ahora);
        return id;
    });
}

void BorrarMovimientoDeBanco(qint64 id)
{
    Documento("El movimiento bancario", [&](const QSqlDatabase& cnn) {
        products::BorrarMovimientoBancario(cnn, id, QDateTime::currentDateTime());
        return 0;
    });
}

qint64 GuardarMovimientoFinanzas(const TMovimientoFinanzas& movimiento)
{
    if (movimiento.Categoria == 0)
        throw text::Refusal(text::u8(MensajeSinCategoria));
    // The caller gives positive amounts and the kind sets the sign. An expense of 100 plus 16 IVA,
    // total 116, is stored as -100, -16 and -116; an income keeps the three positive. A caller
    // that passed negative expenses would turn them into positive ones.
    const double signo = movimiento.Tipo == ZTEgreso ? -1 : 1;
    const double total = text::roundHalfEven4(signo * movimiento.Total);
    return Documento("El movimiento", [&](const QSqlDatabase& cnn) {
        const db::RowValues fila{{"Titulo", movimiento.Titulo},
                                 {"Categoria", movimiento.Categoria},
                                 {"Tipo", int(movimiento.Tipo)},
                                 {"Cantidad", total},
                                 {"SubTotal", signo * movimiento.SubTotal},
                                 {"IVA", signo * movimiento.IVA},
                                 {"Descripcion", movimiento.Descripcion},
                                 {"Fecha", db::dbDateTime(movimiento.Fecha)}};
        qint64 id = movimiento.Id;
        if (id != 0) {
            db::UpdateRow(cnn, text::u8("tbl_app_movimientosfinanzas"), fila, text::u8("Id = :id"), PorId(id));
            // Leaves before the bank part, so changing a movement does not book it a second time.
            return id;
        }
        db::InsertRow(cnn, text::u8("tbl_app_movimientosfinanzas"), fila);
        // Must be read before the bank booking below: that one inserts too, and the number
        // returned would then be that of another row.
        id = db::lastInsertId(cnn);
        if (movimiento.CuentaBancaria != 0) {
            products::TMovimientoBancario banco;
            banco.Cuenta = movimiento.CuentaBancaria;
            banco.Tipo = movimiento.Tipo == ZTEgreso ? products::ZTRetiroBancario : products::ZTDepositoBancario;
            // The bank movement carries the signed total, -116 in the example above, along with
            // its kind.
            banco.Cantidad = total;
            banco.Concepto = movimiento.Titulo + u'-' + movimiento.Descripcion;
            banco.Fecha = movimiento.Fecha;
            // Uses the same connection, so a failed booking also undoes the finance movement just
            // inserted.
            products::RegistrarMovimientoBancario(cnn, banco, QDateTime::currentDateTime());
        }
        return id;
    });
}

// Needs no snapshot or balance change, so it is a plain record deletion rather than a call to
// Documento.
void BorrarMovimientoFinanzas(qint64 id)
{
    core::GuardarRegistro(products::ConexionPrincipal(), [&](core::TDocumentoAbierto& documento) {
        db::exec(documento.Conexion(), text::u8("DELETE FROM tbl_app_movimientosfinanzas WHERE Id = :id"), PorId(id));
    });
}

qint64 GuardarCheque(const TCheque& cheque)
{
    if (cheque.Cuenta == 0)
        throw text::Refusal(text::u8(MensajeSinCuenta));
    return core::GuardarRegistro(products::ConexionPrincipal(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        // Status is part of the shared row, so a changed cheque is written as "Activo" again, just
        // like a new one.
        const db::RowValues fila{{"NoCheque", cheque.NoCheque},
                                 {"Cuenta", cheque.Cuenta},
                                 {"Cantidad", cheque.Cantidad},
                                 {"Proveedor", cheque.Proveedor},
                                 {"FechaEmision", db::dbDateTime(cheque.FechaEmision)},
                                 {"FechaVencimiento", db::dbDateTime(cheque.FechaVencimiento)},
                                 {"Status", text::u8("Activo")}};
        if (cheque.Id != 0) {
            db::UpdateRow(cnn, text::u8("Tbl_App_Cheques"), fila, text::u8("Id = :id"), PorId(cheque.Id));
            return cheque.Id;
        }
        db::InsertRow(cnn, text::u8("Tbl_App_Cheques"), fila);
        return db::lastInsertId(cnn);
    });
}

void BorrarCheque(qint64 id)
{
    core::GuardarRegistro(products::ConexionPrincipal(), [&](core::TDocumentoAbierto& documento) {
        db::exec(documento.Conexion(), text::u8("DELETE FROM Tbl_App_Cheques WHERE Id = :id"), PorId(id));
    });
}

qint64 GuardarActivo(const TActivo& activo)
{
    // Negative lives are refused as well as 0, since ValorDeActivoAl spreads the loss of value
    // over these months.
    if (activo.Nombre.trimmed().isEmpty() || activo.TiempoVida <= 0)
        throw text::Refusal(text::u8(MensajeFaltanDatos));
    return core::GuardarRegistro(products::ConexionPrincipal(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const db::RowValues fila{{"Nombre", activo.Nombre},
                                 {"Precio", text::roundHalfEven4(activo.Precio)},
                                 {"PrecioReVenta", text::roundHalfEven4(activo.PrecioReVenta)},
                                 {"TiempoVida", activo.TiempoVida},
                                 {"Fecha", db::dbDateTime(activo.Fecha)}};
        if (activo.Id != 0) {
            db::UpdateRow(cnn, text::u8("tbl_app_activos"), fila, text::u8("Id = :id"), PorId(activo.Id));
            return activo.Id;
        }
        db::InsertRow(cnn, text::u8("tbl_app_activos"), fila);
        return db::lastInsertId(cnn);
    });
}

void BorrarActivo(qint64 id)
{
    core::GuardarRegistro(products::ConexionPrincipal(), [&](core::TDocumentoAbierto& documento) {
        db::exec(documento.Conexion(), text::u8("DELETE FROM tbl_app_activos WHERE Id = :id"), PorId(id));
    });
}

// Reads and writes no table: it works from the fields of `activo` as given. The time of day in
// Fecha is dropped, so assets bought in the morning and in the evening of one day are worth the
// same.
double ValorDeActivoAl(const TActivo& activo, const QDate& al)
{
    return core::ValorDeActivo(activo.Precio, activo.PrecioReVenta, activo.TiempoVida,
                               core::MesesEntre(activo.Fecha.date(), al));
}

double GuardarTipoDeCambio(const QString& texto)
{
    double valor = 0;
    // Stored unchecked, the settings loader would read it as 1 for every dollar.
    if (!text::TryStrToFloat(texto, valor))
        throw text::Refusal(text::u8(MensajeTipoDeCambioInvalido));
    core::GuardarRegistro(products::ConexionPrincipal(), [&](core::TDocumentoAbierto& documento) {
        // The text is stored, not the parsed number; `valor` serves as the check and as the result
        // for the caller.
        core::GuardarConfiguracionNumerada(documento.Conexion(), IdTipoDeCambio, texto);
    });
    return valor;
}

// Once the account is gone, GuardarMovimientoDeBanco refuses to change the movements that were
// left in it, because its join finds no account.
void BorrarCuentaBancaria(int id)
{
    core::GuardarRegistro(products::ConexionPrincipal(), [&](core::TDocumentoAbierto& documento) {
        db::exec(documento.Conexion(), text::u8("DELETE FROM tbl_app_cuentasbancos WHERE Id = :id"), PorId(id));
    });
}

} // namespace zant::backoffice
