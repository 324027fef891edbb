// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement_reader.h"

#include "import/csv_reader.h"
#include "import/ofx_reader.h"

// Guesses a statement's format and settings from its bytes, then reads its rows with the settings
// given, sending OFX and QIF rows through ApplyDescriptionSource while CSV, whose layout names its
// own description column, returns before it.
StatementOptions GuessStatement(std::string_view bytes) {
  StatementOptions options;
  if (LooksLikeOfx(bytes)) {
    options.format = StatementFormat::Ofx;
  } else if (LooksLikeQif(bytes)) {
    options.format = StatementFormat::Qif;
    options.qif = GuessQifLayout(bytes);
  } else {
    options.format = StatementFormat::Csv;
    options.csv = GuessCsvLayout(bytes);
  }
  return options;
}

StatementRead ReadStatement(std::string_view bytes, const StatementOptions& options, const std::atomic<bool>* stop) {
  if (options.format == StatementFormat::Csv) return ReadCsv(bytes, options.csv, stop);
  StatementRead read = options.format == StatementFormat::Ofx ? ReadOfx(bytes, options.statement, stop)
                                                              : ReadQif(bytes, options.qif, options.statement, stop);
  ApplyDescriptionSource(read.rows, options.description);
  return read;
}

const char* StatementFormatName(StatementFormat format) {
  switch (format) {
    case StatementFormat::Ofx: return "OFX";
    case StatementFormat::Qif: return "QIF";
    // Falls out to the last return, so a value outside the enum also gets a name instead of
    // running off the function's end.
    case StatementFormat::Csv: break;
  }
  return "CSV";
}
