// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <string_view>

#include "import/csv_layout.h"
#include "import/statement.h"

// Reads the movements of a statement CSV with a layout (guessed or chosen).
// Blank records are passed over. Every other record from the header on is a
// movement or a skipped line with its reason: refused (a missing or unreadable
// date, one that reads in another order only, a missing or unreadable amount,
// fractions of a cent, both a debit and a credit, cells beyond the header's
// that are not empty, too few fields), or not booked (a state column says
// pending, cancelled…). The non-blank records above the header are listed as
// such. Errors, which give no rows: the size limit, the encoding, a broken
// quotation mark, an empty file (no bytes, or only blank lines), no date or
// amount column chosen, two dates that prove opposite orders of day and month,
// a file with neither movements nor refused lines. With a balance column the
// read gives the ending balance (EndingBalance). `stop`, when set, ends the
// reading early (the caller then drops what was read).
StatementRead ReadCsv(std::string_view bytes, const CsvLayout& layout, const std::atomic<bool>* stop = nullptr);

// The same on text already decoded and split.
StatementRead ReadCsvRecords(const CsvRecords& records, const CsvLayout& layout,
                             const std::atomic<bool>* stop = nullptr);
