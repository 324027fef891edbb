// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_names.h"

#include <functional>
#include <unordered_map>
#include <vector>

#include "cli/cli_accounts.h"
#include "cli/cli_error.h"
#include "currencies/currency_list.h"
#include "transactions/upper_case.h"

namespace {

// The letter without its accent, for a Latin-1 capital (U+00C0..U+00DD).
char BaseLetter(unsigned char latin1) {
  // One entry for each code from 0xC0 to 0xDD, 30 in all, so the position is the code minus 0xC0.
  // The '*' fills the place of the multiplication sign (0xD7), which NameKey never passes.
  static constexpr char kBase[] = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUY";
  // There is no range check here: the caller must keep the code within 0xC0..0xDD. Ó is 0xD3, so
  // index 19, which is 'O'.
  return kBase[latin1 - 0xC0];
}

// The text of each account's path, names joined by ':' from the top of the tree.
std::unordered_map<std::int64_t, std::string> Paths(const std::vector<CliAccount>& accounts) {
  // Holds pointers into `accounts`, which stays unchanged while they are in use.
  std::unordered_map<std::int64_t, const CliAccount*> byId;
  for (const CliAccount& account : accounts) byId.emplace(account.id, &account);
  std::unordered_map<std::int64_t, std::string> paths;
  for (const CliAccount& account : accounts) {
    std::string path = account.name;
    // A damaged file may loop its parents: no path is longer than the tree.
    const CliAccount* at = &account;
    for (size_t steps = 0; steps < accounts.size(); ++steps) {
      const auto parent = byId.find(at->parentId);
      // Parent 0 is the top; a parent id that is not in the list also ends the path, so such an
      // account is shown as if it were at the top.
      if (at->parentId == 0 || parent == byId.end()) break;
      at = parent->second;
      // Built from the leaf upwards: "Banco", then "Activos:Banco".
      path = at->name + ":" + path;
    }
    paths.emplace(account.id, std::move(path));
  }
  return paths;
}

// The candidates of the first test that any of them passes.
template <typename Item>
std::vector<const Item*> FirstFitting(const std::vector<Item>& items,
                                      std::initializer_list<std::function<bool(const Item&)>> tests) {
  std::vector<const Item*> fitting;
  for (const auto& test : tests) {
    for (const Item& item : items)
      if (test(item)) fitting.push_back(&item);
    // The order of the tests is their priority: a looser test runs only when the stricter ones
    // before it found nothing.
    if (!fitting.empty()) break;
  }
  return fitting;
}

bool EndsWithPath(const std::string& path, const std::string& tail) {
  // The tail must start right after a ':', so "Banco" fits "Activos:Banco" and "anco" does not.
  // The strict size test comes first because it keeps the index of that ':' from going below zero.
  return path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0 &&
         path[path.size() - tail.size() - 1] == ':';
}

}  // namespace

std::string NameKey(std::string_view name) {
  // Upper case comes first, so that only the accented capitals are left to handle below.
  std::string upper = UpperCaseUtf8(name);
  std::string key;
  key.reserve(upper.size());
  for (size_t i = 0; i < upper.size(); ++i) {
    const auto byte = static_cast<unsigned char>(upper[i]);
    const auto next = i + 1 < upper.size() ? static_cast<unsigned char>(upper[i + 1]) : 0;
    if (byte == 0xC3 && (next & 0xC0) == 0x80) {
      const unsigned char latin1 = static_cast<unsigned char>(0xC0 | (next & 0x3F));
      // Æ, Ð, × and whatever lies above Ý keep their two bytes. Ó comes as C3 93, which gives 0xD3
      // and passes.
      if (latin1 <= 0xDD && latin1 != 0xD7 && latin1 != 0xC6 && latin1 != 0xD0) {
        key += BaseLetter(latin1);
        // Steps over the second byte of the letter; the loop steps over the first.
        ++i;
        continue;
      }
    }
    key += upper[i];
  }
  return key;
}

CliAccountChoice ResolveAccount(CppSQLite3DB& db, std::string_view text) {
  const std::vector<CliAccount> accounts = LoadCliAccounts(db);
  const auto paths = Paths(accounts);
  const std::string key = NameKey(text);
  // `paths` has an entry for every loaded account, so at() finds each id. Two accounts with the
  // same exact name already tie in the first test, and then a path is what tells them apart.
  const std::vector<const CliAccount*> fitting = FirstFitting<CliAccount>(
      accounts, {[&](const CliAccount& a) { return a.name == text; },
                 [&](const CliAccount& a) { return NameKey(a.name) == key; },
                 [&](const CliAccount& a) { return NameKey(paths.at(a.id)) == key; },
                 [&](const CliAccount& a) { return EndsWithPath(NameKey(paths.at(a.id)), key); }});
  if (fitting.empty()) throw CliError("cuenta desconocida: " + std::string(text));
  if (fitting.size() > 1) {
    std::string list;
    for (const CliAccount* account : fitting) list += (list.empty() ? "" : ", ") + paths.at(account->id);
    throw CliError("cuenta ambigua: " + std::string(text) + " (puede ser: " + list + ")");
  }
  // The name is copied out, since `accounts` and the pointers into it end with this call.
  return {fitting.front()->id, fitting.front()->name};
}

std::string ResolveCurrency(CppSQLite3DB& db, std::string_view text) {
  const std::vector<CurrencyRow> currencies = LoadCurrencies(db);
  const std::string key = NameKey(text);
  // Name and abbreviation share one test, so a text that is the name of one currency and the
  // abbreviation of another is ambiguous.
  const std::vector<const CurrencyRow*> fitting = FirstFitting<CurrencyRow>(
      currencies, {[&](const CurrencyRow& c) { return c.name == text; },
                   [&](const CurrencyRow& c) { return NameKey(c.name) == key || NameKey(c.abr) == key; }});
  if (fitting.empty()) throw CliError("moneda desconocida: " + std::string(text));
  if (fitting.size() > 1) {
    std::string list;
    for (const CurrencyRow* row : fitting) list += (list.empty() ? "" : ", ") + row->name + " (" + row->abr + ")";
    throw CliError("moneda ambigua: " + std::string(text) + " (puede ser: " + list + ")");
  }
  return fitting.front()->name;
}
