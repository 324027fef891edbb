// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement_description.h"

#include <cstddef>

namespace {

// OFX's limit for NAME.
constexpr std::size_t kOfxNameLength = 32;

// Counts UTF-8 characters by leaving out continuation bytes (10xxxxxx): "día" has four bytes but
// counts as 3. Counting bytes would misjudge accented names against the limit of 32.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `text` begins with `start`, ASCII letter case and runs of blanks aside.
bool BeginsWith(std::string_view text, std::string_view start) {
  std::size_t t = 0;
  std::size_t s = 0;
  while (s < start.size()) {
    // A run of blanks in `start` needs at least one blank in `text`: "A  B" begins "A B C" but not
    // "ABC".
    if (IsBlank(start[s])) {
      if (t >= text.size() || !IsBlank(text[t])) return false;
      while (s < start.size() && IsBlank(start[s])) ++s;
      while (t < text.size() && IsBlank(text[t])) ++t;
      continue;
    }
    if (t >= text.size() || Folded(text[t]) != Folded(start[s])) return false;
    ++t;
    ++s;
  }
  return true;
}

}  // namespace

const char* DescriptionSourceWord(DescriptionSource source) {
  switch (source) {
    case DescriptionSource::Memo: return "memo";
    case DescriptionSource::Both: return "both";
    case DescriptionSource::Name: break;
  }
  return "name";
}

std::optional<DescriptionSource> ParseDescriptionSource(std::string_view word) {
  // Compares with DescriptionSourceWord's own words, so the two directions cannot drift apart.
  // Letter case must match.
  for (const DescriptionSource source : {DescriptionSource::Name, DescriptionSource::Memo, DescriptionSource::Both})
    if (word == DescriptionSourceWord(source)) return source;
  return std::nullopt;
}

std::string ChooseDescription(std::string_view name, std::string_view memo, DescriptionSource source) {
  if (memo.empty()) return std::string(name);
  if (name.empty()) return std::string(memo);
  const bool memoIsWhole = BeginsWith(memo, name);
  switch (source) {
    case DescriptionSource::Memo: return std::string(memo);
    case DescriptionSource::Both:
      // Tested first, so MEMO's spelling is kept when the texts differ only in case or blanks.
      if (memoIsWhole) return std::string(memo);
      if (BeginsWith(name, memo)) return std::string(name);
      return std::string(name) + " / " + std::string(memo);
    case DescriptionSource::Name: break;
  }
  // Catches a NAME cut at the limit even where MEMO does not repeat its beginning: 32 characters
  // against 40 takes MEMO.
  const bool cut = CharacterCount(name) == kOfxNameLength && CharacterCount(memo) > kOfxNameLength;
  return std::string(memoIsWhole || cut ? memo : name);
}

void ApplyDescriptionSource(std::vector<StatementRow>& rows, DescriptionSource source) {
  // Overwrites the description, so it must still hold NAME: after Both has made "A / B", a second
  // call with Name would not bring "A" back.
  for (StatementRow& row : rows)
    if (!row.memo.empty()) row.description = ChooseDescription(row.description, row.memo, source);
}
