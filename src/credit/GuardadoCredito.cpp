/*
 * Keeps the debts of credit customers: adds entries, records and deletes payments, applies the
 * prompt-payment discount and sums what is owed. The writing methods run inside EnTransaccion, so
 * a document is stored whole or not at all. Payments by amount, by note and from a file meet in
 * EscrituraDePago::Escribir, which numbers the payment, writes its lines, lowers the entries'
 * saldo, books the optional bank deposit and fills the workstation's receipt rows. BorrarPago uses
 * the payment's folio to give the balances back and remove the rows. A rule that fails throws a
 * Refusal, which ends the operation.
 */
#include "credit/GuardadoCredito.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/MovimientoBancario.h"

#include <QHash>
#include <QSqlQuery>

#include <cmath>

namespace zant::credit {

namespace {

// Ids of rows in Tbl_app_Consecutivos2: this one numbers credit entries, the next one payments.
// The two sequences are separate, so an entry and a payment may bear the same number.
constexpr int ConsecutivoCredito = 11;
constexpr int ConsecutivoPagosCredito = 21;
// Must stay equal to IdSinDescuento of the chooser, which hands this value over for "Ninguno".
constexpr int SinDescuento = 99999;
constexpr int IntentosSiOcupada = 5;

QSqlDatabase Principal()
{
    return core::Conexion(core::CnnPrincipal);
}

[[noreturn]] void Rechazar(const QString& mensaje)
{
    throw text::Refusal(mensaje);
}

// The sale note a credit entry `c` reaches, as `s`: only a credit sale's own entry has one. An
// opening balance's document number is whatever the user typed, and may be any note's Id.
const char NotaDeLaEntrada[] = "s.Id = c.Documento AND s.Credito = 1 AND s.Cliente = c.Cliente";

// One document in one transaction; while another workstation holds the file the whole document
// is tried again, a few times with growing pauses, never one step of it.
template <typename Escribir>
auto EnTransaccion(Escribir escribir)
{
    // The lambda may run more than once, so whatever it accumulates has to be declared inside it;
    // a list kept outside would hold the lines of a failed try as well.
    core::TGuardado guardado{Principal()};
    guardado.Intentos = IntentosSiOcupada;
    return core::GuardarDocumento(guardado,
                                  [&](core::TDocumentoAbierto& documento) { return escribir(documento.Conexion()); });
}

int TomarConsecutivo(const QSqlDatabase& cnn, int tipo)
{
    // The stored number is the next one to hand out: with 57 stored, 57 is returned and 58
    // written. Read and update must share the caller's transaction, otherwise two workstations
    // could take the same number.
    const QVariant c = db::scalar(cnn, text::u8("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = :k"), {{text::u8("k"), tipo}});
    if (!c.isValid())
        throw db::DbError(text::u8("Falta el consecutivo ") + QString::number(tipo));
    db::exec(cnn, text::u8("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = :c WHERE Id = :k"), {{text::u8("c"), c.toInt() + 1}, {text::u8("k"), tipo}});
    return c.toInt();
}

bool Cero(double cantidad)
{
    // Amounts are stored to four decimals, so less than half of the last one counts as zero:
    // 0.00004 is zero, 0.0001 is not.
    return std::abs(cantidad) < 0.00005;
}

QList<TEntradaPorPagar> LeerEntradas(QSqlQuery& q)
{
    // Values are taken by position, so the SELECTs that feed this must list Id, Documento, Cliente
    // and saldo in that order.
    QList<TEntradaPorPagar> entradas;
    while (q.next())
        entradas.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toDouble()});
    return entradas;
}

// The customer's open entries, earliest due first (ties by Id).
QList<TEntradaPorPagar> EntradasAbiertas(const QSqlDatabase& cnn, int cliente)
{
    QSqlQuery q = db::exec(cnn,
                           text::u8("SELECT Id, Documento, Cliente, saldo FROM tbl_app_credito WHERE Cliente = :c AND saldo > 0 "
                             "ORDER BY FechaVencimiento, Id"),
                           {{text::u8("c"), cliente}});
    return LeerEntradas(q);
}

QList<TEntradaPorPagar> EntradasElegidas(const QSqlDatabase& cnn, const QList<int>& ids)
{
    // Entries already paid are dropped without a message, so the result can be shorter than `ids`;
    // PagarNota relies on that to detect a note with nothing left to pay. An Id given twice is
    // read once.
    QVariantMap params;
    QVariantList valores;
    for (int id : ids)
        valores.append(id);
    db::bindList(params, text::u8("e"), valores);
    QSqlQuery q = db::exec(cnn,
                           text::u8("SELECT Id, Documento, Cliente, saldo FROM tbl_app_credito WHERE Id IN (")
                               + db::inList(text::u8("e"), valores.size()) + text::u8(") AND saldo > 0 ORDER BY Id"),
                           params);
    return LeerEntradas(q);
}

double Suma(const QList<TEntradaPorPagar>& entradas)
{
    double total = 0;
    for (const TEntradaPorPagar& e : entradas)
        total += e.Saldo;
    // Entries of 0.7 and 0.1 add up to 0.7999999999999999 as doubles; without the rounding,
    // Repartir would refuse a payment of 0.8 as more than the debt.
    return text::roundHalfEven4(total);
}

// The writes of one payment on the open transaction.
class EscrituraDePago
{
public:
    EscrituraDePago(const QSqlDatabase& cnn, int usuario, const QString& estacion, const QDateTime& ahora)
        : cnn_(cnn), usuario_(usuario), estacion_(estacion), ahora_(ahora)
    {
    }

    // The order matters: the folio is needed by the rows that follow, the bank account is read
    // before the header row that stores its number, and the receipt is filled last because it
    // copies the payment lines just written. `lineas` must come from entries read in this same
    // transaction, since their new balances overwrite the stored ones.
    TPagoGuardado Escribir(int cliente, double cantidad, const QList<TAplicacion>& lineas, const TDatosDePago& d)
    {
        const TFormaDePagoCredito forma = FormaDePagoCredito(d.Tipo);
        TPagoGuardado pago;
        pago.Folio = TomarConsecutivo(cnn_, ConsecutivoPagosCredito);
        pago.Cliente = cliente;
        pago.Cantidad = cantidad;
        pago.Lineas = lineas;
        QString cuenta, rfc;
        if (d.CuentaBanco) {
            QSqlQuery q = db::exec(cnn_, text::u8("SELECT Cuenta, RFC FROM tbl_app_cuentasbancos WHERE Id = :id"), {{text::u8("id"), *d.CuentaBanco}});
            if (!q.next())
                Rechazar(text::u8(MensajeSinCuenta));
            cuenta = q.value(0).toString();
            rfc = q.value(1).toString();
        }
        db::InsertRow(cnn_, text::u8("Tbl_App_SaldosCredito"),
                      {{"Id", pago.Folio},
                       {"Cliente", cliente},
                       {"Cantidad", text::roundHalfEven4(cantidad)},
                       {"Fecha", db::dbDateTime(d.Fecha)},
                       {"Usuario", usuario_},
                       {"Corte", 0},
                       {"InfoExtra", d.InfoExtra},
                       {"FormaDePago", forma.Texto},
                       {"CuentaOrdenante", d.CuentaOrdenante},
                       {"RFCEmisorCuentaOrdenante", d.RFCEmisorCuentaOrdenante},
                       {"NombreBancoOrdenante", d.NombreBancoOrdenante},
                       {"NoOperacion", d.NoOperacion},
                       {"Referencia", d.Referencia},
                       {"CuentaBeneficiaria", cuenta},
                       {"RFCBancoCuentaBeneficiaria", rfc}});
        for (const TAplicacion& a : lineas)
            Linea(pago.Folio, a, d, forma);
        // The deposit is one movement for the whole amount, however many entries it covers; its
        // text names only the last of them.
        if (d.CuentaBanco && !lineas.isEmpty())
            Deposito(*d.CuentaBanco, pago, lineas.last().Entrada.Id);
        LlenarRecibo(pago.Folio);
        return pago;
    }

private:
    void Linea(int folio, const TAplicacion& a, const TDatosDePago& d, const TFormaDePagoCredito& forma)
    {
        const double cantidad = text::roundHalfEven4(a.Cantidad);
        // The amount goes only into the column of the chosen payment form and the others stay
        // NULL: 150 with the form's column Efectivo gives Efectivo 150, Tarjeta and Cheque NULL.
        auto columna = [&](TColumnaDePago c) { return forma.Columna == c ? QVariant(cantidad) : QVariant(); };
        db::InsertRow(cnn_, text::u8("tbl_app_kardexcredito"),
                      {{"Saldo", folio},
                       {"Credito", a.Entrada.Id},
                       {"Documento", a.Entrada.Documento},
                       {"Cliente", a.Entrada.Cliente},
                       {"Cantidad", cantidad},
                       {"Fecha", db::dbDateTime(d.Fecha)},
                       {"Status", a.Status},
                       {"TipoPago", forma.Texto},
                       {"Efectivo", columna(TColumnaDePago::Efectivo)},
                       {"Tarjeta", columna(TColumnaDePago::Tarjeta)},
                       {"Cheque", columna(TColumnaDePago::Cheque)},
                       {"Referencia", forma.ConReferencia ? d.Referencia : QString()},
                       {"SaldoAnterior", text::roundHalfEven4(a.SaldoAnterior)},
                       {"SaldoActual", text::roundHalfEven4(a.SaldoActual)},
                       {"Usuario", usuario_},
                       {"Corte", 0}});
        // The balance is set to the value already worked out for the line, not reduced by the
        // amount, so it is right only if the entry has not changed since it was read; sharing one
        // transaction sees to that. FechaLiquidacion gets the payment's date when the line settles
        // the entry and is left alone on a part payment.
        db::exec(cnn_,
                 text::u8("UPDATE tbl_app_credito SET saldo = :saldo, Pagado = :pagado, Status = :status, FechaLiquidacion = "
                   "CASE WHEN :pagado2 = 1 THEN :fecha ELSE FechaLiquidacion END WHERE Id = :id"),
                 {{text::u8("saldo"), text::roundHalfEven4(a.SaldoActual)},
                  {text::u8("pagado"), a.Liquida ? 1 : 0},
                  {text::u8("pagado2"), a.Liquida ? 1 : 0},
                  {text::u8("status"), a.Status},
                  {text::u8("fecha"), db::dbDateTime(d.Fecha)},
                  {text::u8("id"), a.Entrada.Id}});
    }

    void Deposito(int cuenta, const TPagoGuardado& pago, int entrada)
    {
        const QString nombre =
            db::scalar(cnn_, text::u8("SELECT Nombre FROM tbl_app_clientes WHERE Id = :c"), {{text::u8("c"), pago.Cliente}}).toString();
        products::TMovimientoBancario deposito;
        deposito.Cuenta = cuenta;
        deposito.Cantidad = pago.Cantidad;
        deposito.Concepto = text::u8("Abono a Crédito No. ") + QString::number(entrada) + text::u8(" Cliente: ") + nombre;
        deposito.Fecha = ahora_;
        // The link back to the payment: BorrarPago finds the deposit by this folio.
        deposito.PagoCredito = pago.Folio;
        products::RegistrarMovimientoBancario(cnn_, deposito, ahora_);
    }

public:
    void LlenarRecibo(int folio)
    {
        // A workstation holds the rows of one receipt at a time, so those of the previous one are
        // removed first. The rows of other workstations stay.
        db::exec(cnn_, text::u8("DELETE FROM tbl_tmp_Ticket WHERE Estacion = :e"), {{text::u8("e"), estacion_}});
        // The receipt's lines, as the ticket's layout names them.
        db::InsertSelect(
            cnn_, text::u8("tbl_tmp_Ticket"),
            {{"Id"},
             {"Estacion", text::u8(":e")},
             {"Codigo", text::u8(":usuario")},
             {"Cantidad", text::u8("Documento")},
             {"Precio", text::u8("Cantidad")},
             {"Costo", text::u8("0")},
             {"Fecha"},
             {"Saldo"},
             {"Nombre", text::u8("Status")}},
            text::u8("FROM tbl_app_kardexcredito WHERE Saldo = :folio ORDER BY Id"),
            {{text::u8("e"), estacion_}, {text::u8("usuario"), QString::number(usuario_)}, {text::u8("folio"), folio}});
    }

private:
    QSqlDatabase cnn_;
    int usuario_;
    QString estacion_;
    QDateTime ahora_;
};

void ComprobarDatos(const TDatosDePago& d, const QDateTime& ahora)
{
    if (d.Fecha > ahora)
        Rechazar(text::u8(MensajeFechaFutura));
}

void ComprobarCantidad(double cantidad)
{
    if (cantidad <= 0 || Cero(cantidad))
        Rechazar(text::u8(MensajeCantidadCero));
}

// The entries a payment reaches and what it leaves on each; refuses an amount above the debt.
QList<TAplicacion> Repartir(const QSqlDatabase& cnn, const TAbono& abono)
{
    // An empty list of entries means a payment on account, which goes to the customer's open
    // entries by due date. With chosen entries only those can be paid, in order of Id.
    const QList<TEntradaPorPagar> entradas =
        abono.Entradas.isEmpty() ? EntradasAbiertas(cnn, abono.Cliente) : EntradasElegidas(cnn, abono.Entradas);
    // Owing 500, a payment of 500.00001 passes because it rounds to 500, and 500.01 is refused.
    // The debt is read inside the transaction, so it takes in payments that other workstations
    // have already saved.
    if (text::roundHalfEven4(abono.Cantidad) > Suma(entradas))
        Rechazar(text::u8(MensajeAdeudoMenor));
    return RepartirAbono(abono.Cantidad, entradas);
}

} // namespace

GuardadoCredito::GuardadoCredito(int usuario, QString estacion, std::function<QDateTime()> ahora)
    : usuario_(usuario)
    , estacion_(std::move(estacion))
    , ahora_(std::move(ahora))
{
}

QDateTime GuardadoCredito::ahora() const
{
    return ahora_ ? ahora_() : QDateTime::currentDateTime();
}

TPagoGuardado GuardadoCredito::Abonar(const TAbono& abono) const
{
    // Taken once, outside the lambda, so a repeated try keeps the same date.
    const QDateTime momento = ahora();
    ComprobarDatos(abono.Datos, momento);
    ComprobarCantidad(abono.Cantidad);
    return EnTransaccion([&](const QSqlDatabase& cnn) {
        const QList<TAplicacion> lineas = Repartir(cnn, abono);
        // With chosen entries the customer is the one they belong to; abono.Cliente counts only
        // without them or when no line results.
        const int cliente = abono.Entradas.isEmpty() || lineas.isEmpty() ? abono.Cliente : lineas.first().Entrada.Cliente;
        return EscrituraDePago(cnn, usuario_, estacion_, momento).Escribir(cliente, abono.Cantidad, lineas, abono.Datos);
    });
}

TPagoGuardado GuardadoCredito::PagarNota(int entrada, const TDatosDePago& datos) const
{
    const QDateTime momento = ahora();
    ComprobarDatos(datos, momento);
    return EnTransaccion([&](const QSqlDatabase& cnn) {
        // The entry is read again here, so the amount paid is the balance at this moment and not a
        // figure passed in by the window.
        const QList<TEntradaPorPagar> entradas = EntradasElegidas(cnn, {entrada});
        if (entradas.isEmpty())
            Rechazar(text::u8("Por favor selecciona una nota por pagar, gracias!"));
        const TEntradaPorPagar& e = entradas.first();
        const TFormaDePagoCredito forma = FormaDePagoCredito(datos.Tipo);
        // Writes the payment form on the sale note itself. An opening balance whose number happens
        // to be that of another customer's note leaves that note alone, because the customer has
        // to match too.
        db::exec(cnn,
                 text::u8("UPDATE tbl_app_saldos SET MetodoPago = :metodo, Cuenta = :cuenta WHERE Id IN (SELECT s.Id FROM "
                   "tbl_app_saldos AS s JOIN tbl_app_credito AS c ON ")
                     + text::u8(NotaDeLaEntrada) + text::u8(" WHERE c.Id = :entrada)"),
                 {{text::u8("metodo"), forma.MetodoPago},
                  {text::u8("cuenta"), forma.ConCuenta ? datos.CuentaOrdenante : QString()},
                  {text::u8("entrada"), e.Id}});
        return EscrituraDePago(cnn, usuario_, estacion_, momento)
            .Escribir(e.Cliente, e.Saldo, RepartirAbono(e.Saldo, entradas), datos);
    });
}

void GuardadoCredito::BorrarPago(int folio) const
{
    const QDateTime momento = ahora();
    EnTransaccion([&](const QSqlDatabase& cnn) {
        const QString factura =
            db::scalar(cnn, text::u8("SELECT COALESCE(Factura, '') FROM Tbl_App_SaldosCredito WHERE Id = :id"), {{text::u8("id"), folio}})
                .toString()
                .trimmed();
        // Empty and "0" both mean that no receipt was stamped; anything else blocks the deletion
        // before a row is touched.
        if (!factura.isEmpty() && factura != QLatin1String("0"))
            Rechazar(text::u8("El pago tiene un recibo de pago (CFDI) timbrado con el folio ") + factura
                     + text::u8(", cancélalo antes de borrar el pago, gracias!"));
        QSqlQuery lineas = db::exec(cnn,
                                    text::u8("SELECT k.Credito, k.Cantidad, c.saldo, c.Cantidad FROM tbl_app_kardexcredito AS k "
                                      "JOIN tbl_app_credito AS c ON c.Id = k.Credito WHERE k.Saldo = :folio ORDER BY k.Id"),
                                    {{text::u8("folio"), folio}});
        struct TRestauracion
        {
            int Entrada;
            double Saldo;
            QString Status;
        };
        QList<TRestauracion> restauraciones;
        QHash<int, double> saldos; // two lines of one entry add up
        while (lineas.next()) {
            const int entrada = lineas.value(0).toInt();
            // Adds each line back to the balance, starting from the stored one the first time an
            // entry appears. With saldo 400 and lines of 250 and 100 on the same entry, the first
            // gives 650 and the second 750; the updates run in that order, so 750 is what stays.
            const double saldo =
                text::roundHalfEven4(saldos.value(entrada, lineas.value(2).toDouble()) + lineas.value(1).toDouble());
            saldos.insert(entrada, saldo);
            restauraciones.append({entrada, saldo, StatusRestaurado(saldo, lineas.value(3).toDouble())});
        }
        for (const TRestauracion& r : restauraciones)
            db::exec(cnn,
                     text::u8("UPDATE tbl_app_credito SET saldo = :saldo, Pagado = 0, Status = :status, FechaLiquidacion = NULL "
                       "WHERE Id = :id"),
                     {{text::u8("saldo"), r.Saldo}, {text::u8("status"), r.Status}, {text::u8("id"), r.Entrada}});
        QSqlQuery depositos = db::exec(cnn, text::u8("SELECT Id FROM tbl_app_bancos WHERE PagoCredito = :folio"), {{text::u8("folio"), folio}});
        // The Ids are collected before anything is deleted, so the query is not being read while
        // rows of its table go away.
        QList<qint64> aBorrar;
        while (depositos.next())
            aBorrar.append(depositos.value(0).toLongLong());
        for (const qint64 id : aBorrar)
            products::BorrarMovimientoBancario(cnn, id, momento);
        // The lines are removed only now, because the balances above were worked out from them.
        db::exec(cnn, text::u8("DELETE FROM tbl_app_kardexcredito WHERE Saldo = :folio"), {{text::u8("folio"), folio}});
        db::exec(cnn, text::u8("DELETE FROM Tbl_App_SaldosCredito WHERE Id = :folio"), {{text::u8("folio"), folio}});
        return 0;
    });
}

void GuardadoCredito::DescuentoProntoPago(int entrada, int descuento) const
{
    const QDateTime momento = ahora();
    EnTransaccion([&](const QSqlDatabase& cnn) {
        // One row brings what the checks need. The left join leaves s.Id null when the entry has
        // no sale note, and a count above 1 means that the same document has several entries for
        // this customer, which is a sale in instalments.
        QSqlQuery e = db::exec(cnn,
                               text::u8("SELECT c.Documento, c.Cantidad, c.saldo, COALESCE(c.DescuentoProntoPago, 0), "
                                 "COALESCE(s.Factura, '0'), (SELECT COUNT(*) FROM tbl_app_credito AS o WHERE o.Documento = "
                                 "c.Documento AND o.Cliente = c.Cliente), s.Id FROM tbl_app_credito AS c LEFT JOIN "
                                 "tbl_app_saldos AS s ON ")
                                   + text::u8(NotaDeLaEntrada) + text::u8(" WHERE c.Id = :id"),
                               {{text::u8("id"), entrada}});
        if (!e.next())
            Rechazar(text::u8("Por favor selecciona la nota, gracias!"));
        const int documento = e.value(0).toInt();
        const double cantidad = e.value(1).toDouble();
        const double saldo = e.value(2).toDouble();
        const QString factura = e.value(4).toString().trimmed();
        if (e.value(6).isNull())
            Rechazar(text::u8("La nota no es una venta, no se le puede aplicar el descuento, gracias!"));
        // Without this check a second run would take the percentage off prices that are already
        // reduced.
        if (db::readBool(e.value(3)))
            Rechazar(text::u8("La nota ya tiene aplicado un descuento por pronto pago, gracias!"));
        if (!factura.isEmpty() && factura != QLatin1String("0"))
            Rechazar(text::u8("La nota ya está facturada, no se le puede aplicar el descuento, gracias!"));
        if (e.value(5).toInt() > 1)
            Rechazar(text::u8("La nota se vendió a plazos, no se le puede aplicar el descuento, gracias!"));
        const double porcentaje =
            descuento == SinDescuento
                ? 0
                : db::scalar(cnn, text::u8("SELECT Descuento FROM tbl_app_descuentos WHERE Id = :id"), {{text::u8("id"), descuento}}).toDouble();
        QSqlQuery lineas = db::exec(cnn,
                                    text::u8("SELECT Id, Cantidad, PrecioSIVA, Iva, IEPS, TotalIVA, TotalIEPS FROM tbl_app_kardex "
                                      "WHERE Saldo = :doc ORDER BY Id"),
                                    {{text::u8("doc"), documento}});
        // All lines are worked out before the first is written, since the updates change the table
        // this query reads.
        QList<std::pair<int, TLineaConDescuento>> nuevas;
        while (lineas.next())
            nuevas.append({lineas.value(0).toInt(),
                           DescuentoDeLinea({lineas.value(1).toDouble(), lineas.value(2).toDouble(), lineas.value(3).toDouble(),
                                             lineas.value(4).toDouble(), lineas.value(5).toDouble(), lineas.value(6).toDouble()},
                                            porcentaje)});
        double total = 0;
        for (const auto& [id, l] : nuevas) {
            db::UpdateRow(cnn, text::u8("tbl_app_kardex"),
                          {{"PrecioSIVA", text::roundHalfEven4(l.PrecioSIVA)},
                           {"TotalIVA", text::roundHalfEven4(l.TotalIVA)},
                           {"TotalIEPS", text::roundHalfEven4(l.TotalIEPS)},
                           {"Precio", text::roundHalfEven4(l.Precio)},
                           {"Subtotal", text::roundHalfAway2(l.Subtotal)}},
                          text::u8("Id = :id"), {{text::u8("id"), id}});
            // Adds the rounded subtotals, so the note's total equals the sum of its stored lines:
            // three lines of 33.333 give 99.99, where adding first and rounding later would give
            // 100.00.
            total += text::roundHalfAway2(l.Subtotal);
        }
        total = text::roundHalfAway2(total);
        db::exec(cnn, text::u8("UPDATE tbl_app_saldos SET Total = :t WHERE Id = :doc"), {{text::u8("t"), total}, {text::u8("doc"), documento}});
        // The note's total is repeated on each of its lines, so both places have to change
        // together.
        db::exec(cnn, text::u8("UPDATE tbl_app_kardex SET Total = :t WHERE Saldo = :doc"), {{text::u8("t"), total}, {text::u8("doc"), documento}});
        const TEntradaConDescuento queda = SaldoConDescuento(cantidad, saldo, total);
        db::exec(cnn, text::u8("UPDATE tbl_app_credito SET Cantidad = :c, saldo = :s, DescuentoProntoPago = 1 WHERE Id = :id"),
                 {{text::u8("c"), total}, {text::u8("s"), queda.Saldo}, {text::u8("id"), entrada}});
        // When the lower total leaves the entry settled, it is closed here with the current date,
        // since no payment line is written that would do so.
        if (queda.Liquida)
            db::exec(cnn, text::u8("UPDATE tbl_app_credito SET Pagado = 1, Status = :status, FechaLiquidacion = :fecha WHERE Id = :id"),
                     {{text::u8("status"), text::u8(StatusPagada)}, {text::u8("fecha"), db::dbDateTime(momento)}, {text::u8("id"), entrada}});
        return 0;
    });
}

int GuardadoCredito::AgregarSaldo(int cliente, int documento, double cantidad, const QDateTime& fecha,
                                  const QDateTime& vencimiento) const
{
    // Refused before the transaction starts, so no number is taken for it.
    if (cantidad <= 0 || Cero(cantidad))
        Rechazar(text::u8("La cantidad del saldo debe ser mayor a 0, gracias!"));
    return EnTransaccion([&](const QSqlDatabase& cnn) {
        const int id = TomarConsecutivo(cnn, ConsecutivoCredito);
        // A new entry owes its full amount, so the balance starts equal to Cantidad. `documento`
        // is stored as given and is not checked against the sale notes.
        db::InsertRow(cnn, text::u8("tbl_app_credito"),
                      {{"Id", id},
                       {"Cliente", cliente},
                       {"Cantidad", text::roundHalfEven4(cantidad)},
                       {"Documento", documento},
                       {"Fecha", db::dbDateTime(fecha)},
                       {"Pagado", 0},
                       {"FechaVencimiento", db::dbDateTime(vencimiento)},
                       {"Saldo", text::roundHalfEven4(cantidad)},
                       {"Status", text::u8(StatusSinPago)}});
        return id;
    });
}

QList<TPagoGuardado> GuardadoCredito::AplicarArchivo(const QString& texto, const TDatosDePago& datos) const
{
    const QDateTime momento = ahora();
    const QSqlDatabase cnn = Principal();
    QList<TAbono> abonos;
    QHash<int, double> pendiente; // what the earlier lines already take of each customer's debt
    // The first pass only checks: it turns each line into a TAbono and stops at the first bad one,
    // naming its line number. Nothing is written until the whole text has passed.
    for (const TLineaDeArchivo& linea : CortarArchivoDePagos(texto)) {
        auto malo = [&](const QString& motivo) {
            return text::Refusal(text::u8(MensajeErrorDeArchivo) + text::u8("\nLínea ") + QString::number(linea.Numero) + text::u8(": ")
                                 + motivo);
        };
        if (linea.Vacia)
            throw malo(text::u8("está vacía."));
        int cliente = 0;
        if (!text::TryStrToInt(linea.Cliente, cliente)
            || !db::scalar(cnn, text::u8("SELECT Id FROM tbl_app_clientes WHERE Id = :c"), {{text::u8("c"), cliente}}).isValid())
            throw malo(text::u8("no se encontró el cliente No. ") + linea.Cliente + text::u8("."));
        const std::optional<QDate> dia = LeerFechaCorta(linea.Fecha);
        if (!dia)
            throw malo(text::u8("la fecha \"") + linea.Fecha + text::u8("\" no es válida."));
        double cantidad = 0;
        if (!text::TryStrToFloat(linea.Cantidad, cantidad))
            throw malo(text::u8("la cantidad \"") + linea.Cantidad + text::u8("\" no es un número."));
        if (cantidad <= 0 || Cero(cantidad))
            throw malo(text::u8(MensajeCantidadCero));
        TAbono abono;
        abono.Cliente = cliente;
        abono.Cantidad = cantidad;
        abono.Datos = datos;
        // The line sets the day; the time of day stays the window's.
        abono.Datos.Fecha = QDateTime(*dia, datos.Fecha.isValid() ? datos.Fecha.time() : momento.time());
        // The window's hour can lie ahead of the clock when the day is today: with 18:00 set and
        // 10:30 now, the date falls back to 00:00 of that day. A later day is still ahead of the
        // clock after that and is refused next.
        if (abono.Datos.Fecha > momento)
            abono.Datos.Fecha = QDateTime(*dia, QTime(0, 0));
        if (abono.Datos.Fecha > momento)
            throw malo(text::u8(MensajeFechaFutura));
        // The debt is read once per customer and then lowered by each accepted line. Owing 500, a
        // line of 300 leaves 200, so a later line of 250 for the same customer is refused.
        if (!pendiente.contains(cliente))
            pendiente.insert(cliente, Suma(EntradasAbiertas(cnn, cliente)));
        if (text::roundHalfEven4(cantidad) > text::roundHalfEven4(pendiente.value(cliente)))
            throw malo(text::u8(MensajeAdeudoMenor));
        pendiente[cliente] -= cantidad;
        abonos.append(abono);
    }
    // The lines land together: a failure of one leaves the file unapplied, so it can be run again.
    return EnTransaccion([&](const QSqlDatabase& escritura) {
        QList<TPagoGuardado> pagos;
        // Repartir reads the balances again inside the transaction, after the earlier payments of
        // this file, so two lines of one customer reach the entries in turn. Its check also covers
        // debts changed since the first pass.
        for (const TAbono& abono : abonos)
            pagos.append(
                EscrituraDePago(escritura, usuario_, estacion_, momento).Escribir(abono.Cliente, abono.Cantidad, Repartir(escritura, abono), abono.Datos));
        return pagos;
    });
}

void GuardadoCredito::LlenarRecibo(int folio) const
{
    EnTransaccion([&](const QSqlDatabase& cnn) {
        // Works from the saved payment lines, so a stored payment's receipt can be prepared again
        // without recording another payment.
        EscrituraDePago(cnn, usuario_, estacion_, ahora()).LlenarRecibo(folio);
        return 0;
    });
}

TAdeudos GuardadoCredito::Adeudos(const QSqlDatabase& cnn, std::optional<int> cliente, const QDateTime& momento)
{
    QSqlQuery q = db::exec(cnn,
                           text::u8("SELECT COALESCE(SUM(saldo), 0), COALESCE(SUM(CASE WHEN FechaVencimiento < :m THEN saldo ELSE 0 "
                             "END), 0), COALESCE(SUM(CASE WHEN FechaVencimiento < :m2 THEN 0 ELSE saldo END), 0) FROM "
                             "tbl_app_credito WHERE saldo > 0 AND (:todos = 1 OR Cliente = :c)"),
                           {{text::u8("m"), db::dbDateTime(momento)},
                            {text::u8("m2"), db::dbDateTime(momento)},
                            {text::u8("todos"), cliente ? 0 : 1},
                            {text::u8("c"), cliente.value_or(0)}});
    TAdeudos a;
    if (q.next()) {
        a.Total = text::roundHalfEven4(q.value(0).toDouble());
        a.Vencido = text::roundHalfEven4(q.value(1).toDouble());
        a.Corriente = text::roundHalfEven4(q.value(2).toDouble());
    }
    return a;
}

} // namespace zant::credit
