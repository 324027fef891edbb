// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/sql_value.h"
#include "widgets/amount_mask.h"

class CppSQLite3DB;

// Which row the currency editor works on: mode 1 changes the currency `id`,
// any other mode creates a new one (the id is then ignored). In modify mode
// `shown` is the row exactly as the editor showed it (none: it was gone then).
struct CurrencyTarget {
  static constexpr int kModifyMode = 1;
  int mode = 0;
  std::int64_t id = 0;
  std::optional<RowValues> shown{};
  bool IsModify() const { return mode == kModifyMode; }
};

// What the user has in the editor's fields. `conversion` is empty when the
// factor field's text is empty, which is told apart from a typed zero.
struct CurrencyEntry {
  std::string name;
  std::string abr;
  bool isDefault = false;
  std::optional<double> conversion;
};

// The editor's controls by their dialog ids, the focus targets of the checks.
enum class CurrencyControl { None = 0, Name = 1006, Abr = 1022, Conversion = 1008, Default = 1034 };

// Message numbers of the refusals that are not in the string table.
inline constexpr int kConversionNegativeMessage = -1;
inline constexpr int kConversionUnreadableMessage = -2;
inline constexpr int kCurrencyTextTooLongMessage = -3;

// The first failing check: the message number, its text and the control to
// focus. messageId 0 means every check passed.
struct CurrencyCheck {
  int messageId = 0;
  CurrencyControl focus = CurrencyControl::None;
  std::string text;
  bool Passed() const { return messageId == 0; }
};

// The fields of a currency to modify; all empty (and a factor of 0) when the
// row does not exist. Throws CppSQLite3Exception.
CurrencyEntry ReadCurrencyEntry(CppSQLite3DB& db, std::int64_t id);

// Runs the editor's checks in order against the table as it is now: name (152,
// too long, 153), abbreviation (154, too long, 155), factor present (156), a number (when the entry
// is read from the field's text), not zero at ten decimals (157), not
// negative, which would turn every converted sum round, and the one default
// (158). In modify
// mode the edited row itself is left out of every count, so a currency keeps its
// own name, abbreviation and default flag. Throws CppSQLite3Exception.
CurrencyCheck CheckCurrencyEntry(CppSQLite3DB& db, const CurrencyEntry& entry, const CurrencyTarget& target);

// The same, with the factor read from the field's text under its separators: a
// text that is no number under them is refused after the empty one, and the
// value checked is the one the text shows. Throws CppSQLite3Exception.
CurrencyCheck CheckCurrencyEntry(CppSQLite3DB& db, const CurrencyEntry& entry, const CurrencyTarget& target,
                                 std::string_view conversionText, const AmountSyntax& conversionSyntax);

// Writes a checked entry in one database transaction: in modify mode updates the
// target row, only while it still holds `target.shown`; else inserts a row with
// the next ID (NewId). The factor is stored rounded to ten decimals. Returns
// the ID written. Throws StaleRowError when the row changed or went,
// DataRefusal when no ID is left, CppSQLite3Exception on a database error;
// nothing is written then.
std::int64_t StoreCurrencyEntry(CppSQLite3DB& db, const CurrencyEntry& entry, const CurrencyTarget& target);
