#include "cli/cli_copies.h"

#include "copies/copy_folder.h"
#include "copies/copy_name.h"
#include "copies/copy_report.h"
#include "data/number_separators.h"

namespace {

// Digits grouped by three with the user's thousands separator: "52.428.800".
std::string GroupedDigits(std::uintmax_t value) {
  const std::string digits = std::to_string(value);
  const std::string& separator = CurrentSeparators().thousands;
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text;
}

}  // namespace

CliTable CopiesTable(const std::string& dataPath, const DatabaseLocation& location) {
  CliTable table{{"Fecha", "Tamaño", "Transacciones", "Integridad", "Archivo"}, {}};
  for (const CopyReport& copy : ReportCopies(CopyFoldersFor(dataPath, location), DataFileStem(dataPath))) {
    CliCell transactions{"-", std::nullopt};
    if (copy.transactions)
      transactions = {GroupedDigits(static_cast<std::uintmax_t>(*copy.transactions)),
                      static_cast<double>(*copy.transactions), 0};
    table.rows.push_back({{copy.stamp.Text(), std::nullopt},
                          {GroupedDigits(copy.size), static_cast<double>(copy.size), 0},
                          transactions,
                          {copy.integrity, std::nullopt},
                          {copy.path, std::nullopt}});
  }
  return table;
}
