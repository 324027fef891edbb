// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_copies.h"

#include "copies/copy_folder.h"
#include "copies/copy_name.h"
#include "copies/copy_report.h"

// Turns the reports on the copies in the folders for `dataPath` into table rows, in the order
// ReportCopies gives them.
CliTable CopiesTable(const std::string& dataPath, const DatabaseLocation& location) {
  CliTable table{{"Fecha", "Tamaño", "Transacciones", "Integridad", "Archivo"}, {}};
  for (const CopyReport& copy : ReportCopies(CopyFoldersFor(dataPath, location))) {
    // Stays as "-" with no number when the report has no transaction count, so an unknown count is
    // not taken for zero.
    CliCell transactions{"-", std::nullopt, 0, true};
    if (copy.transactions)
      transactions = {std::to_string(*copy.transactions),
                      static_cast<double>(*copy.transactions), 0};
    table.rows.push_back({{copy.stamp.IsoText(), std::nullopt},
                          {std::to_string(copy.size), static_cast<double>(copy.size), 0},
                          transactions,
                          {copy.integrity, std::nullopt},
                          {copy.path, std::nullopt}});
  }
  return table;
}
