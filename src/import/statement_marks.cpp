// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement_marks.h"

#include <algorithm>

namespace {

// Interprets the words beside a movement's amount: whether it is booked, and whether it is a debit
// or a credit. MovementStateOf and SignMarkOf fold their text first, so the words in their lists
// must be lower-case and without accents. A state word may stand anywhere in the text, whereas a
// sign mark must be the whole of it. SplitTrailingMark takes the letters off the end of an amount
// and lets SignMarkOf decide whether they are a mark.
bool Contains(const std::string& text, std::string_view word) { return text.find(word) != std::string::npos; }

template <size_t N>
bool ContainsAny(const std::string& text, const std::string_view (&words)[N]) {
  return std::any_of(std::begin(words), std::end(words), [&](std::string_view w) { return Contains(text, w); });
}

}  // namespace

std::string FoldedForMatching(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0xC3 && i + 1 < text.size()) {
      // After the lead byte 0xC3, capital and small letters differ by 0x20 in the second byte. "É"
      // (C3 89) becomes A9 and so "e", like "é".
      const auto next = static_cast<unsigned char>(static_cast<unsigned char>(text[++i]) | 0x20);
      if (next >= 0xA0 && next <= 0xA5) out += 'a';
      else if (next == 0xA7) out += 'c';
      else if (next >= 0xA8 && next <= 0xAB) out += 'e';
      else if (next >= 0xAC && next <= 0xAF) out += 'i';
      else if (next == 0xB1) out += 'n';
      else if (next >= 0xB2 && next <= 0xB6) out += 'o';
      else if (next >= 0xB9 && next <= 0xBC) out += 'u';
      else out += '?';
    } else if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else {
      // Bytes of other multibyte characters pass through unchanged.
      out += static_cast<char>(c);
    }
  }
  const size_t start = out.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  return out.substr(start, out.find_last_not_of(" \t") - start + 1);
}

MovementState MovementStateOf(std::string_view text) {
  static const std::string_view kNotBooked[] = {
      "pending", "pendiente", "retenido", "retencion", "reverted", "revertido", "declined", "denegado", "rechazado",
      "cancelled", "canceled", "cancelado", "anulado", "vorgemerkt", "nicht gebucht", "storniert", "en attente",
      "annule", "authorised", "authorized", "autorizado", "on hold", "void", "failed", "fallido", "en curso"};
  static const std::string_view kBooked[] = {
      "booked", "completed", "complete", "posted", "settled", "cleared", "gebucht", "contabilizado", "confirmado",
      "liquidado", "realizado", "aplicado", "ejecutado", "executed", "comptabilise", "effectue", "valide"};
  const std::string folded = FoldedForMatching(text);
  if (folded.empty()) return MovementState::Unknown;
  // Has to come before the booked words, since "nicht gebucht" also contains "gebucht".
  if (ContainsAny(folded, kNotBooked)) return MovementState::NotBooked;
  if (ContainsAny(folded, kBooked)) return MovementState::Booked;
  return MovementState::Unknown;
}

int SignMarkOf(std::string_view text) {
  static const std::string_view kDebit[] = {"d", "dr", "s", "debit", "debito", "soll", "cargo", "debe", "-"};
  static const std::string_view kCredit[] = {"c", "cr", "h", "credit", "credito", "haben", "abono", "haber", "+"};
  const std::string folded = FoldedForMatching(text);
  // Compares whole texts because marks such as "d" or "s" occur inside countless other words.
  if (std::find(std::begin(kDebit), std::end(kDebit), folded) != std::end(kDebit)) return -1;
  if (std::find(std::begin(kCredit), std::end(kCredit), folded) != std::end(kCredit)) return 1;
  return 0;
}

// The returned number is a view into `text` and is valid only as long as the caller's characters
// are.
TrailingMark SplitTrailingMark(std::string_view text) {
  std::string_view number = text;
  while (!number.empty() && (number.back() == ' ' || number.back() == '\t')) number.remove_suffix(1);
  // The longest mark is "credito"; a longer word is none.
  constexpr size_t kLongestMark = 8;
  // Walks back over ASCII letters only and stops at the ninth, enough to know that the word is too
  // long.
  size_t start = number.size();
  while (start > 0 && number.size() - start <= kLongestMark &&
         ((number[start - 1] >= 'A' && number[start - 1] <= 'Z') ||
          (number[start - 1] >= 'a' && number[start - 1] <= 'z')))
    --start;
  if (number.size() - start > kLongestMark) return {text, 0};
  // Refuses a text that is all letters, with no number before them, and one that ends in no
  // letter.
  if (start == 0 || start == number.size()) return {text, 0};
  const std::string_view mark = number.substr(start);
  const bool spaced = number[start - 1] == ' ' || number[start - 1] == '\t';
  const bool digitBefore = number[start - 1] >= '0' && number[start - 1] <= '9';
  // One letter only after a blank ("12,00 S"); "CR" and "DR" also close to the number.
  if (!spaced && !(digitBefore && mark.size() == 2)) return {text, 0};
  const int sign = SignMarkOf(mark);
  // A currency code lands here: "12,00 EUR" comes back whole, code included.
  if (sign == 0) return {text, 0};
  std::string_view rest = number.substr(0, start);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
  return {rest, sign};
}
