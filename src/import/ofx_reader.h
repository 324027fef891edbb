// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

#include "import/statement.h"

// True when the text starts as an OFX file does: an "OFXHEADER:" header, an
// XML declaration followed by an OFX processing instruction, or an <OFX> tag.
bool LooksLikeOfx(std::string_view bytes);

// Reads the movements of an OFX (or QFX) statement with libofx: NAME as the
// description (MEMO without a NAME), TRNAMT as the amount, and the calendar
// day that DTPOSTED writes (libofx would move it by the time zone). Before
// libofx sees the file its tags are checked, so a truncated or broken file
// is refused with the line where it breaks: a movement never closed, one
// opened inside another, no closing </OFX>; also a date or amount that cannot
// be read, the size limit, and a file libofx cannot parse.
//
// A long statement goes to libofx in pieces of at most `movementsPerPiece`
// movements (0: the whole file at once), where that reads the same movements
// (import/ofx_pieces.h).
inline constexpr size_t kOfxMovementsPerPiece = 1000;
StatementRead ReadOfx(std::string_view bytes, size_t movementsPerPiece = kOfxMovementsPerPiece);
