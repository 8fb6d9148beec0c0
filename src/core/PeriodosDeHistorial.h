#pragma once

// The period lists ("Mostrar:") of the history and document windows: how far back their lists
// reach, one list for all of them.

#include <QString>

#include <optional>

class QComboBox;
class QWidget;

namespace zant::core {

// The days of "Todo": no date limit.
inline constexpr int SinLimiteDeDias = 0;

struct TPeriodoDeHistorial
{
    const char* Nombre;
    int Dias;
};

// "Último Día" (1 day), "Último Mes" (31) … "Últimos 4 Años" (1460), "Todo" (SinLimiteDeDias).
extern const TPeriodoDeHistorial PeriodosDeHistorial[9];

// The list with the periods in their order, the first chosen; each entry's data is its days. The
// windows that start with the month leave the day out.
QComboBox* ListaDePeriodos(QWidget* padre, const QString& nombre, bool conUltimoDia = true);

// The days of the chosen entry; none for "Todo".
std::optional<int> DiasDelPeriodo(const QComboBox* lista);

} // namespace zant::core
