// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "data/text_encoding.h"
#include "import/statement.h"

// The order of day and month in a QIF file's dates, which the format leaves open.
enum class QifDateOrder { DayMonth, MonthDay };

// How to read a QIF file; each setting is guessed and can be changed.
struct QifLayout {
  TextEncoding encoding = TextEncoding::Utf8;
  QifDateOrder dateOrder = QifDateOrder::DayMonth;
  char decimal = '.';

  bool operator==(const QifLayout&) const = default;
};

// True when the text starts (blank lines and a byte-order mark aside) with a
// QIF header line ("!Type:", "!Account", "!Option:").
bool LooksLikeQif(std::string_view bytes);

// Guesses the encoding, the date order (a first number above 12 is a day, a
// second one above 12 is one too; day first when nothing tells) and the
// decimal separator from the amounts.
QifLayout GuessQifLayout(std::string_view bytes);

// Reads the movements of a bank, cash or card account in QIF: D date, T (or U)
// amount, P payee as the description (M memo without a payee), "^" ending each
// one; splits, categories and the other fields are passed over. Errors naming
// the line: no "!Type:" header, an investment account, a movement without
// date or amount, a date or amount that cannot be read, a day that does not
// exist; also the size limit and the encoding.
StatementRead ReadQif(std::string_view bytes, const QifLayout& layout);
