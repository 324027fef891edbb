// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ledger_names.h"

#include <algorithm>
#include <unordered_set>

#include "widgets/date_mask.h"

namespace {

// Length of the UTF-8 blank at `at` that hledger's parser counts as a space
// (it uses Unicode's notion), 0 when there is none.
size_t UnicodeBlankLength(std::string_view text, size_t at) {
  // The ordinary blank is not in the list; callers treat it themselves. The entries take two or
  // three bytes in UTF-8, so the length returned is what a caller must skip.
  static constexpr std::string_view kBlanks[] = {
      "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
      "\u2007", "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000", "\u2028", "\u2029"};
  // `at` must not lie beyond the end of the text, or substr throws. Near the end substr gives a
  // shorter piece, which simply compares unequal.
  for (const std::string_view blank : kBlanks)
    if (text.substr(at, blank.size()) == blank) return blank.size();
  return 0;
}

// Knows only the ordinary blank, so other blanks must have been replaced before: "  a   b " gives
// "a b".
std::string CollapseBlanks(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Where char is signed, the bytes of UTF-8 letters are negative and would pass as below 0x20
// without the cast.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

// Replaces first and collapses afterwards, so a tab next to a blank leaves one blank and not two;
// two would end the account name for the readers.
std::string LedgerSegment(std::string_view name) {
  std::string blanked;
  for (size_t i = 0; i < name.size();) {
    if (const size_t blank = UnicodeBlankLength(name, i); blank > 0) {
      blanked += ' ';
      i += blank;
      continue;
    }
    const char c = name[i++];
    blanked += c == ':' ? '_' : IsControl(c) ? ' ' : c;
  }
  std::string segment = CollapseBlanks(blanked);
  // Tested after the collapsing, because a ";" behind leading blanks reaches the front only then:
  // " ;x" becomes "_x".
  if (!segment.empty() && segment.front() == ';') segment.front() = '_';
  return segment.empty() ? "sin nombre" : segment;
}

std::string LedgerCommodity(std::string_view abbreviation) {
  if (abbreviation.empty()) return std::string(kNoCurrencyCommodity);
  // Non-ASCII bytes belong to letters and signs such as "€", which need no quotes.
  const bool plain = std::all_of(abbreviation.begin(), abbreviation.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  // Unicode blanks consist of bytes from 0x80 up and so pass as plain above; this second scan
  // makes an abbreviation that contains one get its quotes.
  bool blank = false;
  for (size_t i = 0; i < abbreviation.size() && !blank; ++i) blank = UnicodeBlankLength(abbreviation, i) > 0;
  if (plain && !blank) return std::string(abbreviation);
  std::string quoted = "\"";
  // A '"' inside would close the quotes early. Digits lead here too: A1 becomes "A1" in quotes.
  for (const char c : abbreviation) quoted += c == '"' ? '\'' : IsControl(c) ? ' ' : c;
  return quoted + '"';
}

// Unlike LedgerSegment it keeps runs of blanks inside the text: "a\r\nb\tc " becomes "a b c",
// while "a  b" stays as it is.
std::string LedgerDescription(std::string_view remark) {
  std::string line;
  for (size_t i = 0; i < remark.size(); ++i) {
    const char c = remark[i];
    if (c == '\r' && i + 1 < remark.size() && remark[i + 1] == '\n') continue;  // one blank for CR LF
    line += IsControl(c) ? ' ' : c;
  }
  // A blank after the date would be read as part of the separator anyway.
  line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

bool IsValidStoredDate(std::string_view date) {
  // Fixes the length first, so the indexes used here and below are in range.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  int parts[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8};
  const size_t lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (date[i] < '0' || date[i] > '9') return false;
      parts[p] = parts[p] * 10 + (date[i] - '0');
    }
  }
  // The parts were read as year, month, day and are passed the other way round: "2024-03-09" goes
  // in as 9, 3, 2024.
  return date_mask::IsValidDate(parts[2], parts[1], parts[0]);
}

namespace {

std::string_view GroupOf(const CliAccount& account) {
  if (account.rplus != 0) return kIncomeGroup;
  if (account.rminus != 0) return kExpenseGroup;
  return kAssetGroup;
}

// Binary search: the accounts must be in ascending ID. The pointer is into the caller's vector and
// holds as long as that is not changed.
const CliAccount* FindById(const std::vector<CliAccount>& accounts, std::int64_t id) {
  const auto found = std::lower_bound(accounts.begin(), accounts.end(), id,
                                      [](const CliAccount& a, std::int64_t wanted) { return a.id < wanted; });
  return found != accounts.end() && found->id == id ? &*found : nullptr;
}

}  // namespace

// With 1 "Caja" and 2 "Caja" at the top and 3 "Euro" below 2, none marked, the names are
// activos:Caja, activos:Caja~2 and activos:Caja~2:Euro.
std::unordered_map<std::int64_t, std::string> LedgerAccountNames(const std::vector<CliAccount>& accounts) {
  // Path below the group, per ID; parents are named before their children so a
  // child follows its parent's final (possibly suffixed) path.
  std::unordered_map<std::int64_t, std::string> paths;
  std::unordered_map<std::int64_t, std::string> names;
  std::unordered_set<std::string> taken;
  for (const CliAccount& start : accounts) {
    // The chain of unnamed ancestors, walked without recursion: trees may be deep.
    std::vector<const CliAccount*> chain;
    std::unordered_set<std::int64_t> onChain;
    // Climbs until the top, a missing parent, an ancestor already named or a loop. In a loop of 3
    // and 4 entered at 3 the chain is 3, 4; 4 is named first and, its parent having no path yet,
    // starts its own path, and 3 goes below it.
    for (const CliAccount* a = &start; a != nullptr && paths.count(a->id) == 0 && onChain.insert(a->id).second;) {
      chain.push_back(a);
      a = a->parentId == 0 ? nullptr : FindById(accounts, a->parentId);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const CliAccount& account = **it;
      const auto parent = paths.find(account.parentId);
      const bool underParent = account.parentId != 0 && parent != paths.end();
      std::string path = (underParent ? parent->second + ":" : std::string()) + LedgerSegment(account.name);
      std::string name = std::string(GroupOf(account)) + ":" + path;
      if (!taken.insert(name).second) {
        // The suffix goes into the path as well as the name, since children build on the path and
        // would otherwise end up below the other account.
        path += "~" + std::to_string(account.id);
        name += "~" + std::to_string(account.id);
        taken.insert(name);
      }
      paths[account.id] = std::move(path);
      names[account.id] = std::move(name);
    }
  }
  return names;
}

std::string LedgerMissingAccountName(std::int64_t id) { return std::string(kMissingGroup) + ":" + std::to_string(id); }
