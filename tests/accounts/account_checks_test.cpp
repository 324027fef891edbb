// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "accounts/account_checks.h"
#include "accounts_test_db.h"
#include "res/string_table.h"

namespace {

// Runs the check of an account's name and shortcut over a table of entries, against one set of
// stored accounts. Each case gives what the user typed and the failure expected: message, field to
// focus and text. Cases that break two rules at once fix the order of the checks: empty name,
// length, duplicate name, then shortcut.
struct CheckCase {
  const char* label;
  std::string name;
  KeyCombo shortcut;
  // Empty for a new account; otherwise the ID of the account being modified, whose own name and
  // shortcut do not count as taken.
  std::optional<int> ownId;
  // No value means the entry passes.
  std::optional<AccountCheckFailure> expected;
};

const AccountCheckFailure kEmpty{ids::kAccountNameEmpty, AccountField::Name, LoadString(ids::kAccountNameEmpty)};
const AccountCheckFailure kNameTaken{ids::kAccountNameTaken, AccountField::Name, LoadString(ids::kAccountNameTaken)};
// The message names the account that holds the shortcut, so the expected text depends on the
// holder.
AccountCheckFailure ShortcutOf(const char* holder) {
  return {ids::kAccountShortcutTaken, AccountField::Shortcut,
          std::string("Ya hay una cuenta con ese acceso directo: la tiene «") + holder + "»."};
}
const AccountCheckFailure kShortcutTaken = ShortcutOf("Caja");
// The apostrophe would end an SQL literal if the name were pasted into a query, and the percent
// sign would act as a wildcard under LIKE.
const std::string kQuoted = "L'Oréal 50% \"x\"";

// Repeats whole strings rather than single chars because "é" takes two bytes in UTF-8: 200 of them
// are 400 bytes but still 200 characters.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}
// The limit of 200 is written out in the expected text, so changing the limit means changing this
// and the boundary cases of 200 and 201.
AccountCheckFailure TooLong(int characters) {
  return {kAccountNameTooLongMessage, AccountField::Name,
          "El nombre tiene " + std::to_string(characters) + " caracteres, y puede tener como mucho 200. Acórtelo."};
}

TEST(AccountChecksTest, FirstFailingCheckGivesItsMessageAndFocus) {
  AccountsTestDb t;
  t.AddAccount(1, 0, "Caja", 3, 116);  // Ctrl+Shift+F5
  t.AddAccount(2, 0, "Banco", 0, 65);  // "A" without modifiers
  t.AddAccount(3, 1, "Tarjeta");       // no shortcut
  t.AddAccount(4, 0, "Rara", 5, 0);    // modifiers without a key
  t.AddAccount(5, 0, kQuoted);
  t.AddAccount(6, 0, "Extendida", 2 | 8, 33);  // Ctrl+PgUp stored with the extended-key flag

  // Shortcuts are written as modifiers, then key: {3, 116} is Ctrl+Shift+F5, held by "Caja". With
  // 3 | 8 it is 11, and must still match the stored 3. "L'Oréal 5%" passes although, as a LIKE
  // pattern, it would match the stored name with 50%.
  const CheckCase cases[] = {
      {"empty name", "", {}, {}, kEmpty},
      {"empty name before a taken shortcut", "", {3, 116}, {}, kEmpty},
      {"empty name in modify mode", "", {}, 1, kEmpty},
      {"exact duplicate", "Caja", {}, {}, kNameTaken},
      {"duplicate of a sub-account", "Tarjeta", {}, {}, kNameTaken},
      {"other letter case passes", "caja", {}, {}, std::nullopt},
      {"trailing blank passes", "Caja ", {}, {}, std::nullopt},
      {"blanks are a name", "   ", {}, {}, std::nullopt},
      {"quotes and percent found", kQuoted, {}, {}, kNameTaken},
      {"percent is no wildcard", "L'Oréal 5%", {}, {}, std::nullopt},
      {"name checked before shortcut", "Caja", {3, 116}, {}, kNameTaken},
      {"taken shortcut", "Nueva", {3, 116}, {}, kShortcutTaken},
      {"other modifiers pass", "Nueva", {2, 116}, {}, std::nullopt},
      {"same key without modifiers passes", "Nueva", {0, 65}, {}, std::nullopt},
      {"modifiers without key pass", "Nueva", {5, 0}, {}, std::nullopt},
      {"no shortcut never duplicate", "Nueva", {0, 0}, {}, std::nullopt},
      // The transaction editor matches keys without flag 8: with it or without, one key.
      {"taken shortcut stored with flag 8", "Nueva", {2, 33}, {}, ShortcutOf("Extendida")},
      {"taken shortcut typed with flag 8", "Nueva", {3 | 8, 116}, {}, kShortcutTaken},
      {"flag 8 alone is no modifier", "Nueva", {8, 65}, {}, std::nullopt},
      {"modify keeps own name and shortcut", "Caja", {3, 116}, 1, std::nullopt},
      {"modify to another's name", "Caja", {}, 2, kNameTaken},
      {"modify to another's shortcut", "Banco", {3, 116}, 2, kShortcutTaken},
      {"modify a sub-account keeping its name", "Tarjeta", {}, 3, std::nullopt},
      // Counted in characters, not bytes; checked before the duplicate name.
      {"longest name", std::string(200, 'a'), {}, {}, std::nullopt},
      {"longest name of accented letters", Repeat("é", 200), {}, {}, std::nullopt},
      {"name one too long", std::string(201, 'a'), {3, 116}, {}, TooLong(201)},
      {"accented name one too long", Repeat("é", 201), {}, {}, TooLong(201)},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Compares the whole result, so a right message with the wrong field or holder fails too.
    EXPECT_EQ(CheckAccountEntry(t.db, c.name, c.shortcut, c.ownId), c.expected);
  }
}

}  // namespace
