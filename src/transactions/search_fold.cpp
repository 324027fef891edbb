// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/search_fold.h"

#include <cstdint>

#include "transactions/upper_case.h"

namespace {

// Base letters of U+00C0..U+00FF, upper case; 0 where the letter stays as it is.
constexpr char kLatin1Base[64] = {
    'A', 'A', 'A', 'A', 'A', 'A', 0,   'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',  // C0..CF
    0,   'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,   0,    // D0..DF
    'A', 'A', 'A', 'A', 'A', 'A', 0,   'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',  // E0..EF
    0,   'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,   'Y',  // F0..FF
};

// Base letters of Latin Extended-A, U+0100..U+017F, two per base letter mostly.
char LatinExtendedABase(char32_t c) {
  struct Range {
    char32_t first, last;
    char base;
  };
  static constexpr Range kRanges[] = {
      {0x100, 0x105, 'A'}, {0x106, 0x10D, 'C'}, {0x10E, 0x111, 'D'}, {0x112, 0x11B, 'E'}, {0x11C, 0x123, 'G'},
      {0x124, 0x127, 'H'}, {0x128, 0x131, 'I'}, {0x134, 0x135, 'J'}, {0x136, 0x138, 'K'}, {0x139, 0x142, 'L'},
      {0x143, 0x149, 'N'}, {0x14C, 0x151, 'O'}, {0x154, 0x159, 'R'}, {0x15A, 0x161, 'S'}, {0x162, 0x167, 'T'},
      {0x168, 0x173, 'U'}, {0x174, 0x175, 'W'}, {0x176, 0x178, 'Y'}, {0x179, 0x17E, 'Z'},
  };
  for (const Range& range : kRanges)
    if (c >= range.first && c <= range.last) return range.base;
  return 0;
}

// The base letter of a two-byte code point, or 0 when it has none.
char BaseLetter(char32_t c) {
  if (c >= 0xC0 && c <= 0xFF) return kLatin1Base[c - 0xC0];
  if (c >= 0x100 && c <= 0x17F) return LatinExtendedABase(c);
  return 0;
}

bool IsCombiningMark(char32_t c) { return c >= 0x300 && c <= 0x36F; }

}  // namespace

void AppendSearchFolded(std::string_view text, std::string& out) {
  const std::size_t start = out.size();
  AppendUpperCaseUtf8(text, out);
  // Upper case keeps the length; the bases are put in place behind a reading
  // position, since a base letter is shorter than its accented one.
  char* const data = out.data();
  const std::size_t end = out.size();
  std::size_t to = start;
  for (std::size_t i = start; i < end; ++i) {
    const auto byte = static_cast<std::uint8_t>(data[i]);
    if ((byte & 0xE0) == 0xC0 && i + 1 < end && (static_cast<std::uint8_t>(data[i + 1]) & 0xC0) == 0x80) {
      const char32_t c = (static_cast<char32_t>(byte & 0x1F) << 6) | (static_cast<std::uint8_t>(data[i + 1]) & 0x3F);
      if (IsCombiningMark(c)) {
        ++i;
        continue;
      }
      if (const char base = BaseLetter(c); base != 0) {
        data[to++] = base;
        ++i;
        continue;
      }
    }
    data[to++] = data[i];
  }
  out.resize(to);
}

std::string SearchFolded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendSearchFolded(text, out);
  return out;
}

bool SearchFoldedContains(std::string_view text, std::string_view foldedNeedle, std::string& scratch) {
  scratch.clear();
  AppendSearchFolded(text, scratch);
  return scratch.find(foldedNeedle) != std::string::npos;
}
