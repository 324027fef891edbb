// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_import_checks.h"
#include "import/qif_reader.h"
#include "import/statement_reader.h"

// Feeds arbitrary bytes to the QIF reader, first with the guessed layout, then with another date
// order and decimal sign and for single statements, trapping when a reading breaks the shared
// checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  QifLayout layout = GuessQifLayout(bytes);
  const StatementRead read = ReadQif(bytes, layout);
  CheckStatementRead(read, bytes);
  StatementOptions options;
  options.format = StatementFormat::Qif;
  options.qif = layout;
  CheckDescriptionsAndKey(read, bytes, options);
  // Any order other than Dmy becomes Dmy, and any decimal sign other than a comma becomes a comma.
  layout.dateOrder = layout.dateOrder == DateOrder::Dmy ? DateOrder::Mdy : DateOrder::Dmy;
  layout.decimal = layout.decimal == ',' ? '.' : ',';
  CheckStatementRead(ReadQif(bytes, layout), bytes);
  // Each account of a file of several, and one beyond them.
  for (int statement = 1; statement <= 3; ++statement) CheckStatementRead(ReadQif(bytes, layout, statement), bytes);
  return 0;
}
