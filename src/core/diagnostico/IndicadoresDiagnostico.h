#pragma once

// The business indicators of the diagnosis window for one period, from the open company's main
// database: stock value, purchases, estimated equity, assets, sales, daily sales average,
// customers per day, average ticket, profit margin, profit and earnings.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace zant::core {

// In the window's fixed order; the check boxes are CheckBox1 … CheckBox11.
enum class TIndicador : int {
    Mercancias,
    Compras,
    CapitalContable,
    Activos,
    Ventas,
    PromedioVentasDiario,
    ClientesPorDia,
    CompraPorCliente,
    MargenDeGanancia,
    Ganancia,
    Utilidad,
};
inline constexpr int NumeroDeIndicadores = 11;

// "Mercancias", "Compras", … as the check boxes show them.
QString NombreDeIndicador(TIndicador indicador);

// Month boundaries crossed from `desde` to `hasta` (negative when `hasta` comes first), as the
// engine's datediff("m") counts them: the months an asset's value has lost by a date.
int MesesEntre(const QDate& desde, const QDate& hasta);

// The value of an asset at the end of a period `meses` whole months after it was bought,
// straight-line: its price less the share of its loss for those months. An asset without a life
// keeps its price; one past its life is worth its resale price.
double ValorDeActivo(double precio, double precioReventa, int tiempoVida, int meses);

// The ticked indicators' values for the period from `inicio` to `fin`, in the order of the list.
// A profit margin over a period without sale lines cannot be computed: throws std::domain_error
// with the division's message. Throws db::DbError.
QList<double> CalcularIndicadores(const QSqlDatabase& cnn, const QDate& inicio, const QDate& fin,
                                  const QList<TIndicador>& marcados);

} // namespace zant::core
