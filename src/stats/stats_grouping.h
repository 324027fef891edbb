// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// How the statistics group transactions into result rows.
enum class StatsGrouping { Total, Dia, Mes, Ano, Todos };

// The name as the page's radio buttons show it: "Total", "Día", "Mes", "Año", "Todos".
std::string_view GroupingName(StatsGrouping grouping);

// The grouping of a name: the button texts, their ASCII forms "Dia" and "Ano",
// in any letter case. None for any other text.
std::optional<StatsGrouping> ParseGrouping(std::string_view name);

// The row label of a group key: the empty key is "TOTAL", a key holding "__"
// (a per-transaction key) is cut to its first 10 characters, any other is itself.
std::string GroupLabel(std::string_view key);
