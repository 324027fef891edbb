// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_import_checks.h"
#include "import/csv_reader.h"
#include "import/statement_reader.h"

// The guess must hold for any bytes, and so must every reading the user can
// ask for by changing it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CsvLayout layout = GuessCsvLayout(bytes);
  const StatementRead read = ReadCsv(bytes, layout);
  CheckStatementRead(read, bytes);
  StatementOptions options;
  options.csv = layout;
  CheckDescriptionsAndKey(read, bytes, options);
  layout.decimal = layout.decimal == ',' ? '.' : ',';
  layout.hasHeader = !layout.hasHeader;
  layout.amounts = layout.amounts == AmountColumns::Signed ? AmountColumns::DebitCredit : AmountColumns::Signed;
  layout.debitColumn = 0;
  layout.creditColumn = 1;
  layout.skipLines = static_cast<int>(size % 7);
  CheckStatementRead(ReadCsv(bytes, layout), bytes);
  // Every date order, and a state, a sign and a balance column wherever they fall.
  layout.dateOrder = static_cast<DateOrder>(size % 3);
  layout.amounts = AmountColumns::Signed;
  layout.amountColumn = 1;
  layout.stateColumn = static_cast<int>(size % 4);
  layout.signColumn = static_cast<int>(size % 5);
  layout.balanceColumn = static_cast<int>(size % 6);
  CheckStatementRead(ReadCsv(bytes, layout), bytes);
  return 0;
}
