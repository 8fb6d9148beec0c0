#pragma once

// The rules of a credit sale and of the electronic wallet at the sale: the credit checks, the
// instalment plan and its schedule, wallet points and the wallet's share of a line. Pure
// functions: no database, no widgets.

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zant::sales {

// The customer's open balance plus what this sale leaves unpaid passes the credit limit.
// `balance` is the panel's (negative while owed).
bool ExcedeLimiteDeCredito(double saldoAbierto, double balance, double limiteCredito);

// Whole days between the due date and now, 0 before it is due.
int DiasVencidos(const QDateTime& vencimiento, const QDateTime& ahora);

// The unpaid entry due first blocks credit when it is overdue by more than the tolerated days;
// 0 tolerated days means no limit.
bool VencidaDeMas(const std::optional<QDateTime>& primeraSinPagar, int diasTolerados, const QDateTime& ahora);

// A plan's amounts on a sale total: the total with interest, and the down payment on it as a
// whole number (an exact half to the even neighbour). Percentages: 10 means 10 %.
struct TPlanConIntereses
{
    double TotalConIntereses = 0;
    double Enganche = 0;
};
TPlanConIntereses PlanConIntereses(double total, double intereses, double enganche);

// Instalments of a plan of `meses` months for the customer's payment kind ("Semanal" four a
// month, "Quincenal" two, any other one).
int NumeroDeParcialidades(int meses, const QString& tipoDePago);

struct TParcialidad
{
    double Cantidad = 0;
    QDateTime Vencimiento;
};

// The schedule of `adeudo` over a plan: n instalments of the amount divided by n as a whole
// number (at least 1), the remainder on the last; when the instalments complete the amount
// before the last, the schedule ends with the one that completes it. No instalment is 0 or less.
// Due every 7 days ("Semanal"), every 15 ("Quincenal"), or every calendar month.
QList<TParcialidad> Parcialidades(double adeudo, int meses, const QString& tipoDePago, const QDateTime& ahora);

// The status of a credit sale's single entry: partly paid when the note total differs from what
// is owed.
QString StatusDeCredito(double totalNota, double adeudo);

// Wallet points of a line: the family's percentage when the product has none (Monedero ≤ 0),
// the product's percentage with MonederoTipo 1, else a fixed amount per unit.
double PuntosDeMonedero(double monederoProducto, int monederoTipo, double porcentajeFamilia, double precio,
                        double cantidad);

// The wallet's share of a sale paid partly with it (0 without a wallet payment).
double ParticipacionDelMonedero(double pagoMonedero, double base);

// A line's discount percent once the wallet's share is taken off the price that its own discount
// left: the two compound, so a wallet paying everything gives 100 % whatever the line's discount.
double DescuentoConMonedero(double participacionMonedero, double descuentoLinea);

} // namespace zant::sales
