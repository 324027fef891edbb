// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/stats_grouping.h"

#include <array>
#include <cctype>

namespace {

struct GroupingSpelling {
  StatsGrouping grouping;
  std::string_view name;   // as the radio button shows it
  std::string_view ascii;  // for keyboards and scripts without accents
};

constexpr std::array<GroupingSpelling, 5> kSpellings{{
    {StatsGrouping::Total, "Total", "Total"},
    {StatsGrouping::Dia, "Día", "Dia"},
    {StatsGrouping::Mes, "Mes", "Mes"},
    {StatsGrouping::Ano, "Año", "Ano"},
    {StatsGrouping::Todos, "Todos", "Todos"},
}};

// ASCII-only case folding; the accented letters are compared as written, with
// their capital forms "DÍA" and "AÑO" handled by the caller's table.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

std::string_view GroupingName(StatsGrouping grouping) {
  for (const GroupingSpelling& spelling : kSpellings)
    if (spelling.grouping == grouping) return spelling.name;
  return "Todos";
}

std::optional<StatsGrouping> ParseGrouping(std::string_view name) {
  for (const GroupingSpelling& spelling : kSpellings) {
    if (EqualsIgnoringAsciiCase(name, spelling.name) || EqualsIgnoringAsciiCase(name, spelling.ascii))
      return spelling.grouping;
  }
  if (name == "DÍA") return StatsGrouping::Dia;
  if (name == "AÑO") return StatsGrouping::Ano;
  return std::nullopt;
}

std::string GroupLabel(std::string_view key) {
  if (key.empty()) return "TOTAL";
  if (key.find("__") != std::string_view::npos) return std::string(key.substr(0, 10));
  return std::string(key);
}
