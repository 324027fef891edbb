// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "import/csv_layout.h"
#include "import/qif_reader.h"
#include "import/statement.h"

enum class StatementFormat { Csv, Ofx, Qif };

// How to read one statement file: its format and, for CSV and QIF, the
// settings the user sees and may change.
struct StatementOptions {
  StatementFormat format = StatementFormat::Csv;
  CsvLayout csv;
  QifLayout qif;
};

// Tells the format from the content (an OFX or QIF header; anything else is
// taken for CSV) and guesses its settings.
StatementOptions GuessStatement(std::string_view bytes);

// Reads the movements with the given options: the one entry point of the
// dialog, the command-line tool and the tests.
StatementRead ReadStatement(std::string_view bytes, const StatementOptions& options);

// "CSV", "OFX" or "QIF".
const char* StatementFormatName(StatementFormat format);
