/*
 * Computes the amounts, texts and parsed fields that credit payments and discounts work with, and
 * returns them as values for the caller to store. Balances are compared through Igual, so a
 * residue of floating-point arithmetic does not leave a note open. RepartirAbono and
 * StatusRestaurado both take the partial status from StatusParcial, which keeps its wording the
 * same when a payment is applied and when it is taken back.
 */
#include "credit/ReglasCredito.h"

#include "core/NumLetra.h"
#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zant::credit {

namespace {

// Amounts of money compare at the four decimals they are stored with.
bool Igual(double a, double b)
{
    // Half a unit of the fourth decimal: 10.00004 equals 10, but 10.0001 does not.
    return std::abs(a - b) < 0.00005;
}

} // namespace

TFormaDePagoCredito FormaDePagoCredito(TTipoPagoCredito tipo)
{
    switch (tipo) {
    case TTipoPagoCredito::TarjetaDebito:
        return {text::u8("28-Tarjeta de débito"), text::u8("28-Tarjeta de Débito"), TColumnaDePago::Tarjeta, false, true};
    case TTipoPagoCredito::TarjetaCredito:
        return {text::u8("04-Tarjeta de crédito"), text::u8("04-Tarjeta de crédito"), TColumnaDePago::Tarjeta, false, true};
    case TTipoPagoCredito::Cheque:
        return {text::u8("02-Cheque nominativo"), text::u8("02-Cheque Nominativo"), TColumnaDePago::Cheque, true, true};
    case TTipoPagoCredito::Transferencia:
        return {text::u8("03-Transferencia electrónica de fondos"), text::u8("03-Transferencia electrónica de fondos"),
                TColumnaDePago::Cheque, true, true};
    // Cash leaves the switch and shares the final return, which also covers a value outside the
    // enum.
    case TTipoPagoCredito::Efectivo:
        break;
    }
    return {text::u8("01-Efectivo"), text::u8("01-Efectivo"), TColumnaDePago::Efectivo, false, false};
}

QString StatusParcial(double saldo)
{
    return text::u8("Nota Parcialmente Pagada, Adeudo: ") + text::FormatMoney(saldo);
}

QString StatusRestaurado(double saldo, double cantidad)
{
    // The tolerance matters when the sum falls a hair short: 999.99999 of 1000 counts as whole,
    // while 999.99 is still partial.
    return saldo >= cantidad || Igual(saldo, cantidad) ? text::u8(StatusSinPago) : StatusParcial(saldo);
}

QList<TAplicacion> RepartirAbono(double cantidad, const QList<TEntradaPorPagar>& entradas)
{
    QList<TAplicacion> aplicaciones;
    double resto = cantidad;
    for (const TEntradaPorPagar& entrada : entradas) {
        // Entries after the one that uses up the payment get no application at all, so the result
        // can be shorter than the list.
        if (resto <= 0 || Igual(resto, 0))
            break;
        TAplicacion a;
        a.Entrada = entrada;
        a.SaldoAnterior = entrada.Saldo;
        // A payment of 100 over balances of 60 and 70 pays off the first and leaves 40; the second
        // takes those 40 and keeps a balance of 30. A rest equal to the balance within the
        // tolerance goes to the other branch, which ends the spread.
        if (resto > entrada.Saldo && !Igual(resto, entrada.Saldo)) {
            a.Cantidad = entrada.Saldo;
            resto = text::StrToFloat(text::FormatFloat(text::u8("0.000"), resto - entrada.Saldo));
        } else {
            a.Cantidad = resto;
            resto = 0;
        }
        a.SaldoActual = text::roundHalfEven4(entrada.Saldo - a.Cantidad);
        a.Liquida = Igual(a.SaldoActual, 0);
        // Sets an exact zero, so that no tiny remainder is stored for a paid entry.
        if (a.Liquida)
            a.SaldoActual = 0;
        a.Status = a.Liquida ? text::u8(StatusPagada) : StatusParcial(a.SaldoActual);
        aplicaciones.append(a);
    }
    return aplicaciones;
}

QString CantidadConLetra(double cantidad)
{
    // The cents are the last two characters of this text, so the result depends on FormatMoney
    // ending in two decimals. Figures and cents thus come from the same rounding.
    const QString moneda = text::FormatMoney(cantidad);
    return moneda + text::u8("(") + core::TextoNumLetra(cantidad, 1, 1) + text::u8(" PESOS ") + moneda.right(2) + text::u8("/100 M.N.)");
}

QList<TLineaDeArchivo> CortarArchivoDePagos(const QString& texto)
{
    QString contenido = texto;
    // A leading byte order mark would otherwise become part of the first line's first field.
    if (contenido.startsWith(QChar(0xFEFF)))
        contenido.remove(0, 1);
    QStringList lineas = contenido.split(u'\n');
    // Text ending in a line break splits into one extra empty piece. Only that one is dropped;
    // empty text gives no lines, and blank lines elsewhere stay and are numbered, so Numero
    // matches the line in the file.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    QList<TLineaDeArchivo> resultado;
    int numero = 0;
    for (QString linea : lineas) {
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        TLineaDeArchivo l;
        l.Numero = ++numero;
        const QStringList campos = linea.split(u'\t');
        if (campos.size() == 1) {
            l.Fecha = text::Trim(campos[0]);
        } else {
            l.Cliente = text::Trim(campos[0]);
            l.Fecha = text::Trim(campos[1]);
        }
        l.Cantidad = campos.size() >= 3 ? text::Trim(campos[2]) : text::u8("0");
        l.Vacia = text::Trim(linea).isEmpty();
        resultado.append(l);
    }
    return resultado;
}

std::optional<QDate> LeerFechaCorta(const QString& texto)
{
    const text::LocaleProfile& perfil = text::workstationLocale();
    const QStringList partes = text::Trim(texto).split(perfil.dateSeparator);
    if (partes.size() != 3)
        return std::nullopt;
    // The order of day, month and year as the format names them.
    QString orden;
    // Keeps the first appearance of each letter: "MM/dd/yyyy" gives "mdy". A format lacking one of
    // the three falls back to day, month, year.
    for (const QChar c : perfil.shortDateFormat.toLower())
        if ((c == u'd' || c == u'm' || c == u'y') && !orden.contains(c))
            orden += c;
    if (orden.size() != 3)
        orden = text::u8("dmy");
    int d = 0, m = 0, y = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const QString parte = partes[i].trimmed();
        const int n = parte.toInt(&ok);
        if (!ok || parte.isEmpty() || parte.size() > 4)
            return std::nullopt;
        // The position decides what the number means. For the year the count of digits matters,
        // not the value: "24" becomes 2024, but "0024" stays year 24.
        const QChar c = orden[i];
        if (c == u'd')
            d = n;
        else if (c == u'm')
            m = n;
        else
            y = parte.size() <= 2 ? 2000 + n : n;
    }
    // QDate rejects impossible days such as 31 February, so those also return nothing.
    const QDate fecha(y, m, d);
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}

TLineaConDescuento DescuentoDeLinea(const TLineaDeVenta& linea, double porcentaje)
{
    TLineaConDescuento r;
    const double n = linea.PrecioSIVA - linea.PrecioSIVA * porcentaje / 100;
    r.PrecioSIVA = n;
    // The line amount is rounded to two decimals before taxes. Three units at 100 with 10 % off
    // and 16 % IVA give a price of 90, a base of 270.00, IVA of 43.20, a unit price with tax of
    // 104.40 and a subtotal of 313.20.
    const double b = text::StrToFloat(text::FormatFloat(text::u8("0.00"), linea.Cantidad * n));
    // A total kept because its rate is 0 still enters the subtotal below.
    r.TotalIVA = linea.Iva > 0 ? linea.Iva / 100 * b : linea.TotalIVA;
    r.TotalIEPS = linea.IEPS > 0 ? b * linea.IEPS / 100 : linea.TotalIEPS;
    r.Precio = n + n * linea.Iva / 100 + n * linea.IEPS / 100;
    r.Subtotal = b + r.TotalIVA + r.TotalIEPS;
    return r;
}

TEntradaConDescuento SaldoConDescuento(double cantidad, double saldo, double nuevoTotal)
{
    const double diferencia = cantidad - nuevoTotal;
    // An entry that had nothing open returns Liquida false, since it was not this discount that
    // paid it off.
    if (diferencia <= 0 || saldo <= 0 || Igual(saldo, 0))
        return {saldo, false};
    // For a note lowered from 1000 to 900, an open balance of 400 becomes 300. One of 80 stops at
    // 0 and is reported as paid off.
    const double queda = std::max(0.0, text::roundHalfEven4(saldo - diferencia));
    return Igual(queda, 0) ? TEntradaConDescuento{0, true} : TEntradaConDescuento{queda, false};
}

} // namespace zant::credit
