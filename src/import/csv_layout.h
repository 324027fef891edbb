// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/text_encoding.h"
#include "import/csv_records.h"
#include "import/statement_date.h"

// Where a statement CSV keeps its amounts.
enum class AmountColumns {
  Signed,       // one column, negative for money leaving the account
  DebitCredit,  // "cargo" (leaving) and "abono" (arriving)
};

// How to read a statement CSV: every setting is guessed from the file and each
// can be changed by the user. Columns count from 0; -1 is none.
struct CsvLayout {
  TextEncoding encoding = TextEncoding::Utf8;
  char delimiter = ';';
  int skipLines = 0;  // records before the header row (or before the first movement)
  bool hasHeader = true;
  int dateColumn = -1;
  DateOrder dateOrder = DateOrder::Dmy;
  AmountColumns amounts = AmountColumns::Signed;
  int amountColumn = -1;  // Signed
  int debitColumn = -1;   // DebitCredit
  int creditColumn = -1;  // DebitCredit
  int descriptionColumn = -1;
  int stateColumn = -1;  // booked, pending, cancelled…
  int signColumn = -1;   // "D"/"C", "S"/"H", "Debit"/"Credit" beside an unsigned amount
  int balanceColumn = -1;  // the balance after each movement: the statement's ending balance
  char decimal = ',';

  bool operator==(const CsvLayout&) const = default;
};

// Guesses every setting from the file's bytes: encoding, delimiter, then the
// rest as GuessCsvColumns does.
CsvLayout GuessCsvLayout(std::string_view bytes);

// Guesses what follows from the encoding and delimiter already in `layout`:
// the lines before the header, whether there is one, the date column (by its
// header's name: the booking date before the value date; never one whose value
// is the same on every row when another varies) and the order of its dates
// (from the whole column), the amount columns, a state and a sign column, the
// description, the decimal separator (from the whole file) and a balance
// column (by its header's name: Saldo, Balance, Kontostand, Solde…). The
// first two are kept when `keepStart` is set (the user chose them).
void GuessCsvColumns(const CsvRecords& records, CsvLayout& layout, bool keepStart = false);

// The order of day and month that the whole date column of `layout` proves
// (day first when nothing does).
DateOrder GuessCsvDateOrder(const CsvRecords& records, const CsvLayout& layout);

// The names of the columns for the user: the header row's texts, "Columna N"
// where a header cell is empty or there is no header row.
std::vector<std::string> CsvColumnNames(const CsvRecords& records, const CsvLayout& layout);

// The largest number of fields of any record from the header on.
int CsvColumnCount(const CsvRecords& records, const CsvLayout& layout);
