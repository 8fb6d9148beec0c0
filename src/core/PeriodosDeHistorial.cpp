/*
 * Offers the history periods as a combo box and reads the choice back as a day count, carried in
 * each entry's item data so that the shown text is never parsed.
 */
#include "core/PeriodosDeHistorial.h"

#include "platform/ui/Controls.h"

#include <QComboBox>

namespace zant::core {

const TPeriodoDeHistorial PeriodosDeHistorial[9] = {
    {"Último Día", 1},        {"Último Mes", 31},       {"Últimos 2 Meses", 62},
    {"Últimos 4 Meses", 124}, {"Últimos 6 Meses", 186}, {"Últimos 12 Meses", 365},
    {"Últimos 2 años", 730},  {"Últimos 4 Años", 1460}, {"Todo", SinLimiteDeDias},
};

QComboBox* ListaDePeriodos(QWidget* padre, const QString& nombre, bool conUltimoDia)
{
    QComboBox* lista = ui::comboBox(padre, nombre);
    for (const TPeriodoDeHistorial& periodo : PeriodosDeHistorial)
        if (conUltimoDia || periodo.Dias != 1)
            lista->addItem(QString::fromUtf8(periodo.Nombre), periodo.Dias);
    return lista;
}

std::optional<int> DiasDelPeriodo(const QComboBox* lista)
{
    const int dias = lista->currentData().toInt();
    // A list with no current entry also lands here: its invalid data converts to 0.
    if (dias == SinLimiteDeDias)
        return std::nullopt;
    return dias;
}

} // namespace zant::core
