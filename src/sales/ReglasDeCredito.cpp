/*
 * Computes whether a customer may buy on credit, how a debt is split into dated instalments, and
 * how wallet points and wallet payments affect a line. The caller passes in the current time, so
 * the same arguments give the same dates. Amounts and percentages are plain doubles, but the
 * schedule is worked out in whole cents so that its instalments add up to the debt.
 */
#include "sales/ReglasDeCredito.h"

#include "platform/text/Delphi.h"
#include "platform/text/Rounding.h"

#include <cmath>

namespace zant::sales {

bool ExcedeLimiteDeCredito(double saldoAbierto, double balance, double limiteCredito)
{
    // Change (a positive balance) counts as 0 and does not lower the open debt. With 800 open and
    // a limit of 1000, a balance of -200 still passes, since reaching the limit is not exceeding
    // it.
    const double sinPagar = balance < 0 ? -balance : 0;
    return saldoAbierto + sinPagar > limiteCredito;
}

int DiasVencidos(const QDateTime& vencimiento, const QDateTime& ahora)
{
    if (!vencimiento.isValid() || ahora < vencimiento)
        return 0;
    // Counts full spans of 24 hours, not calendar dates: 47 hours late is 1 day.
    return static_cast<int>(vencimiento.secsTo(ahora) / 86400);
}

bool VencidaDeMas(const std::optional<QDateTime>& primeraSinPagar, int diasTolerados, const QDateTime& ahora)
{
    // Also guards the dereference below, as a customer may have no unpaid entry.
    if (!primeraSinPagar || diasTolerados == 0)
        return false;
    return DiasVencidos(*primeraSinPagar, ahora) > diasTolerados;
}

TPlanConIntereses PlanConIntereses(double total, double intereses, double enganche)
{
    TPlanConIntereses plan;
    plan.TotalConIntereses = total + intereses / 100 * total;
    // The down payment is taken on the total with interest: 1000 at 10 % is 1100, and 15 % of that
    // is 165.
    plan.Enganche = static_cast<double>(text::Round(enganche / 100 * plan.TotalConIntereses));
    return plan;
}

int NumeroDeParcialidades(int meses, const QString& tipoDePago)
{
    if (tipoDePago == QLatin1String("Semanal"))
        return meses * 4;
    if (tipoDePago == QLatin1String("Quincenal"))
        return meses * 2;
    return meses;
}

QList<TParcialidad> Parcialidades(double adeudo, int meses, const QString& tipoDePago, const QDateTime& ahora)
{
    QList<TParcialidad> plan;
    // In cents, so that the remainder is exact.
    const qint64 total = text::Round(std::abs(adeudo) * 100);
    // At least 1, since n divides below and a plan of 0 months would otherwise divide by zero.
    const int n = std::max(1, NumeroDeParcialidades(meses, tipoDePago));
    if (total <= 0)
        return plan;
    // A whole number of pesos, held in cents. 1000 over 3 months gives 333, 333 and 334; 2 over 3
    // gives 1 and 1, ending early.
    const qint64 cuota = std::max<qint64>(1, text::Round(static_cast<double>(total) / 100 / n)) * 100;
    qint64 resto = total;
    for (int k = 1; resto > 0; ++k) {
        // Instalment n takes whatever is left, which ends the loop after n turns at the latest.
        const qint64 cantidad = (k == n || resto <= cuota) ? resto : cuota;
        resto -= cantidad;
        // Each date is counted from ahora and not from the previous one, so monthly dates from a
        // 31st return to the 31st after a shorter month.
        QDateTime vence;
        if (tipoDePago == QLatin1String("Semanal"))
            vence = ahora.addSecs(qint64(k) * 168 * 3600);
        else if (tipoDePago == QLatin1String("Quincenal"))
            vence = ahora.addSecs(qint64(k) * 360 * 3600);
        else
            vence = ahora.addMonths(k);
        plan.append({static_cast<double>(cantidad) / 100, vence});
    }
    return plan;
}

QString StatusDeCredito(double totalNota, double adeudo)
{
    if (totalNota != adeudo)
        return QStringLiteral("Nota Parcialmente Pagada, Adeudo: ") + text::FormatMoney(adeudo);
    return QStringLiteral("Sin Pago");
}

double PuntosDeMonedero(double monederoProducto, int monederoTipo, double porcentajeFamilia, double precio,
                        double cantidad)
{
    // For a price of 200 and 3 units, a family at 2 % gives 12 points, a product at 5 with type 1
    // gives 30, and at 5 with another type gives 15.
    if (monederoProducto <= 0)
        return precio * porcentajeFamilia / 100 * cantidad;
    if (monederoTipo == 1)
        return precio * monederoProducto / 100 * cantidad;
    return monederoProducto * cantidad;
}

double ParticipacionDelMonedero(double pagoMonedero, double base)
{
    return pagoMonedero > 0 && base != 0 ? pagoMonedero / base : 0;
}

double DescuentoConMonedero(double participacionMonedero, double descuentoLinea)
{
    // Multiplies what each reduction leaves: a share of 0.25 and a discount of 20 leave 0.75 * 0.8
    // = 0.6, so the result is 40 %.
    return 100 * (1 - (1 - participacionMonedero) * (1 - descuentoLinea / 100));
}

} // namespace zant::sales
