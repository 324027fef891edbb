#pragma once

#include <optional>
#include <string>

class CppSQLite3DB;

// Which row the currency editor works on: mode 1 changes the currency `id`,
// any other mode creates a new one (the id is then ignored).
struct CurrencyTarget {
  static constexpr int kModifyMode = 1;
  int mode = 0;
  int id = 0;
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

// The first failing check: the message number to show and the control to focus.
// messageId 0 means every check passed.
struct CurrencyCheck {
  int messageId = 0;
  CurrencyControl focus = CurrencyControl::None;
  bool Passed() const { return messageId == 0; }
};

// The fields of a currency to modify; all empty (and a factor of 0) when the
// row does not exist. Throws CppSQLite3Exception.
CurrencyEntry ReadCurrencyEntry(CppSQLite3DB& db, int id);

// Runs the editor's checks in order against the table as it is now; in modify
// mode the edited row itself is left out of every count, so a currency keeps its
// own name, abbreviation and default flag. Throws CppSQLite3Exception.
CurrencyCheck CheckCurrencyEntry(CppSQLite3DB& db, const CurrencyEntry& entry, const CurrencyTarget& target);

// Writes a checked entry in one statement: updates the target row in modify
// mode (nothing when it has vanished), else inserts a row under the highest ID
// plus 1. The factor is stored rounded to four decimals. Returns the ID written.
// Throws CppSQLite3Exception.
int StoreCurrencyEntry(CppSQLite3DB& db, const CurrencyEntry& entry, const CurrencyTarget& target);
