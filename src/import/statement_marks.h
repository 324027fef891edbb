// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The words statements write beside a movement's amount: its state and the
// marks of its sign, in the languages of the banks users bring.

// Lower-case ASCII with the accents of Latin letters taken off ("Pendiente",
// "PENDIENTE" and "pendiénte" compare equal); blanks at the ends dropped.
std::string FoldedForMatching(std::string_view text);

enum class MovementState {
  Unknown,    // no state word
  Booked,     // "Booked", "Contabilizado", "Umsatz gebucht"…
  NotBooked,  // "PENDING", "Pendiente", "Retenido", "REVERTED", "DECLINED", "Umsatz vorgemerkt"…
};
MovementState MovementStateOf(std::string_view text);

// The sign a mark gives: -1 for a debit ("D", "DR", "S", "Debit", "Soll",
// "Cargo", "-"), +1 for a credit ("C", "CR", "H", "Credit", "Haben", "Abono",
// "+"), 0 for any other text.
int SignMarkOf(std::string_view text);

// A mark written after the number ("12,00 S", "45.10 CR", "3.00DR"): the text
// of the number without it, and its sign; sign 0 and the text unchanged when
// there is none.
struct TrailingMark {
  std::string_view number;
  int sign = 0;
};
TrailingMark SplitTrailingMark(std::string_view text);
