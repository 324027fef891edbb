// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/name_length.h"

namespace {

// The callers pass the subject and the closing advice because the Spanish gender must agree
// between them; a text of exactly 200 characters still passes.
std::optional<std::string> Refusal(std::string_view text, const char* subject, const char* shorten) {
  const std::size_t count = CharacterCount(text);
  if (count <= kMaxNameLength) return std::nullopt;
  return std::string(subject) + " tiene " + std::to_string(count) + " caracteres, y puede tener como mucho " +
         std::to_string(kMaxNameLength) + ". " + shorten;
}

}  // namespace

std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped, so "año", four bytes long, counts
  // as 3. Malformed text is counted the same way, not rejected.
  for (const char byte : utf8)
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
  return count;
}

std::optional<std::string> NameLengthRefusal(std::string_view name) {
  return Refusal(name, "El nombre", "Acórtelo.");
}

std::optional<std::string> AbbreviationLengthRefusal(std::string_view abbreviation) {
  return Refusal(abbreviation, "La abreviatura", "Acórtela.");
}
