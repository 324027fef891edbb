// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "import/csv_layout.h"
#include "import/statement.h"

// Reads the movements of a statement CSV with a layout (guessed or chosen).
// Records before the first movement, and blank ones, are passed over; so is a
// record whose date and amount fields are all empty. Any other record that
// cannot be read stops the whole file with an error naming its line: a
// missing or unreadable date, dates of another form than the chosen one, a
// missing or unreadable amount, too few fields. Also errors: the size limit,
// the encoding, a broken quotation mark, an empty file (no bytes, or only
// blank lines), no date or amount column chosen.
StatementRead ReadCsv(std::string_view bytes, const CsvLayout& layout);

// The same on text already decoded and split.
StatementRead ReadCsvRecords(const CsvRecords& records, const CsvLayout& layout);
