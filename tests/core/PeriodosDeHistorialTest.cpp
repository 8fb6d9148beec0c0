/*
 * Checks the list of history periods, its entries and their order, and the number of days that
 * DiasDelPeriodo reads from the selected one.
 */
#include "core/PeriodosDeHistorial.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <iterator>
#include <optional>

using namespace zant;

namespace {

TEST(PeriodosDeHistorial, EachEntryReachesItsDaysBackAndTodoHasNoLimit)
{
    // Months count as 31 days, so 6 months give 186, but 12 months are a year of 365 and 4 years
    // are 1460. An empty optional means no limit.
    const struct
    {
        const char* entrada;
        std::optional<int> dias;
    } casos[] = {
        {"Último Día", 1},          {"Último Mes", 31},          {"Últimos 2 Meses", 62},
        {"Últimos 4 Meses", 124},   {"Últimos 6 Meses", 186},    {"Últimos 12 Meses", 365},
        {"Últimos 2 años", 730},    {"Últimos 4 Años", 1460},    {"Todo", std::nullopt},
    };
    QWidget ventana;
    QComboBox* lista = core::ListaDePeriodos(&ventana, QStringLiteral("CmbDias"));
    EXPECT_EQ(lista->objectName(), "CmbDias");
    EXPECT_EQ(lista->currentIndex(), 0);
    ASSERT_EQ(lista->count(), int(std::size(casos)));
    for (int i = 0; i < lista->count(); ++i) {
        SCOPED_TRACE(casos[i].entrada);
        EXPECT_EQ(lista->itemText(i), QString::fromUtf8(casos[i].entrada));
        lista->setCurrentIndex(i);
        EXPECT_EQ(core::DiasDelPeriodo(lista), casos[i].dias);
    }
}

TEST(PeriodosDeHistorial, AListThatStartsWithTheMonthLeavesTheDayOut)
{
    QWidget ventana;
    QComboBox* lista = core::ListaDePeriodos(&ventana, QStringLiteral("CmbDias"), false);
    // Nine entries less the day leave eight, with the month now selected at the start.
    ASSERT_EQ(lista->count(), 8);
    EXPECT_EQ(lista->itemText(0), "Último Mes");
    EXPECT_EQ(core::DiasDelPeriodo(lista), 31);
    EXPECT_EQ(lista->itemText(7), "Todo");
}

} // namespace
