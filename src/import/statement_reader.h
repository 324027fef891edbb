// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <string_view>

#include "import/csv_layout.h"
#include "import/qif_reader.h"
#include "import/statement.h"
#include "import/statement_description.h"

enum class StatementFormat { Csv, Ofx, Qif };

// How to read one statement file: its format and, for CSV and QIF, the
// settings the user sees and may change; for a file of several accounts, the
// one chosen (from 1, in file order; 0 while none is).
struct StatementOptions {
  StatementFormat format = StatementFormat::Csv;
  CsvLayout csv;
  QifLayout qif;
  int statement = 0;
  DescriptionSource description = DescriptionSource::Name;  // OFX and QIF
};

// Tells the format from the content (an OFX or QIF header; anything else is
// taken for CSV) and guesses its settings.
StatementOptions GuessStatement(std::string_view bytes);

// Reads the movements with the given options: the one entry point of the
// dialog, the command-line tool and the tests. `stop`, when set, ends a long
// reading early; what it then gives is to be dropped.
StatementRead ReadStatement(std::string_view bytes, const StatementOptions& options,
                            const std::atomic<bool>* stop = nullptr);

// "CSV", "OFX" or "QIF".
const char* StatementFormatName(StatementFormat format);
