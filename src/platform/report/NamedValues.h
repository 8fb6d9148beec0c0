#pragma once

#include <QLatin1String>
#include <QStringView>

#include <cstddef>
#include <optional>

namespace zant::report {

// The words a template uses for a closed set of values (object kinds, alignments, barcode types).
struct NamedValue
{
    const char* name;
    int value;
};

// The first name of a value; the table's first name for an unknown value.
template <std::size_t N>
const char* nameOf(const NamedValue (&table)[N], int value)
{
    for (const auto& entry : table)
        if (entry.value == value) return entry.name;
    return table[0].name;
}

// Template words are read without regard to case.
template <std::size_t N>
std::optional<int> valueOf(const NamedValue (&table)[N], QStringView name)
{
    for (const auto& entry : table)
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return entry.value;
    return std::nullopt;
}

} // namespace zant::report
