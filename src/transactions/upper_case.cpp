// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/upper_case.h"

#include <cstdint>


namespace {

// Upper case of one code point of the ranges we handle; others unchanged.
char32_t UpperCodePoint(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;  // 0xF7 is the division sign
  if (c == 0xFF) return 0x178;
  // Latin Extended-A pairs capital/small, with a few letters that have no pair.
  if (c >= 0x100 && c <= 0x137) return (c != 0x130 && c != 0x131 && (c & 1)) ? c - 1 : c;
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
  if (c >= 0x14A && c <= 0x177) return (c & 1) ? c - 1 : c;
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
  return c;
}

}  // namespace

void AppendUpperCaseUtf8(std::string_view text, std::string& out) {
  // Every letter we change is a two-byte sequence (U+0080..U+07FF) whose capital
  // is one too, so the text keeps its length and is written in place.
  const size_t n = text.size();
  const size_t start = out.size();
  out.resize(start + n);
  char* to = out.data() + start;
  for (size_t i = 0; i < n; ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (byte < 0x80) {
      to[i] = byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 0x20) : static_cast<char>(byte);
      continue;
    }
    // Anything else, valid or not, is copied byte by byte.
    if ((byte & 0xE0) == 0xC0 && i + 1 < n && (static_cast<uint8_t>(text[i + 1]) & 0xC0) == 0x80) {
      const char32_t c = (static_cast<char32_t>(byte & 0x1F) << 6) | (static_cast<uint8_t>(text[i + 1]) & 0x3F);
      if (c >= 0x80) {
        const char32_t upper = UpperCodePoint(c);
        to[i] = static_cast<char>(0xC0 | (upper >> 6));
        to[i + 1] = static_cast<char>(0x80 | (upper & 0x3F));
        ++i;
        continue;
      }
    }
    to[i] = static_cast<char>(byte);
  }
}

std::string UpperCaseUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUpperCaseUtf8(text, out);
  return out;
}
