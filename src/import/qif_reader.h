// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <string_view>

#include "data/text_encoding.h"
#include "import/statement.h"
#include "import/statement_date.h"

// How to read a QIF file; each setting is guessed and can be changed.
struct QifLayout {
  TextEncoding encoding = TextEncoding::Utf8;
  DateOrder dateOrder = DateOrder::Dmy;
  char decimal = '.';

  bool operator==(const QifLayout&) const = default;
};

// True when the text starts (blank lines and a byte-order mark aside) with a
// QIF header line ("!Type:", "!Account", "!Option:"), or with the date and
// amount records of one without a header.
bool LooksLikeQif(std::string_view bytes);

// Guesses the encoding, the date order from every date of the file (a first
// number above 12 proves day first, a second one month first; day first when
// nothing tells) and the decimal separator from the amounts.
QifLayout GuessQifLayout(std::string_view bytes);

// Reads the movements of a bank, cash or card account in QIF: D date, T (or U)
// amount, P payee as the description (M memo without a payee), "^" ending each
// one; splits, categories and the other fields are passed over. A file without
// any "!Type:" line is read as a bank's. Each "!Account" block followed by
// movements is an account of its own: a file of several gives their list, and
// `statement` (from 1, in file order; 0 for none chosen) says which is read;
// with several and none chosen, or one that is not there, the list is the
// error. Sections of other things (prices, memorised movements, investments,
// categories, options) are skipped and named. A movement without date or
// amount, or with one that cannot be read, is a refused line. Errors: lines
// that are not QIF, two dates that prove opposite orders, only investments,
// no movements, the size limit and the encoding.
StatementRead ReadQif(std::string_view bytes, const QifLayout& layout, int statement = 0,
                      const std::atomic<bool>* stop = nullptr);
