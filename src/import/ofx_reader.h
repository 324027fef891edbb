// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>

#include "import/statement.h"

// True when the first 4 KB hold what starts an OFX file: an "OFXHEADER:"
// header, an OFX processing instruction or an <OFX> tag (stray bytes before
// them, as some banks write, allowed).
bool LooksLikeOfx(std::string_view bytes);

// Reads the movements of an OFX (QFX, QBO) statement with libofx: NAME as the
// description (MEMO without a NAME), TRNAMT as the amount (up to four
// decimals, past the cents only zeros), and the calendar day that DTPOSTED
// writes (libofx would move it by the time zone). Bytes before the header, a
// missing OFX 1 header, comments and trailing NUL bytes are tolerated.
// Before libofx sees the file its tags are checked, so a truncated or broken
// file is refused with the line where it breaks: a movement never closed, one
// opened inside another, no closing </OFX>; and one libofx could not read in
// time is refused too: nesting deeper than kMaxOfxDepth, a movement of many
// tags, more than kMaxOfxMovements movements. Other errors: investment
// statements (InvestmentError), the size limit, a file libofx cannot parse.
// A movement whose date or amount cannot be read is a refused line.
//
// The statements of several accounts are never merged: the file's accounts
// are listed, and `statement` (from 1, in file order) says which is read; none
// chosen, or one not there, gives the list as the error. `stop`, when set,
// ends the reading between libofx's pieces.
//
// The statement reaches libofx through a file with no name in any folder
// (import/private_file.h). libofx makes a named copy of its own in the
// temporary folder, removed when it returns; so that a stopped reading on
// another thread does not leave it, the program's normal end waits for a
// piece libofx is reading.
//
// A long statement goes to libofx in pieces of at most `movementsPerPiece`
// movements (0: the whole file at once), where that reads the same movements
// (import/ofx_pieces.h).
inline constexpr size_t kOfxMovementsPerPiece = 1000;
inline constexpr size_t kMaxOfxMovements = 20000;
// Far deeper than any real statement nests (about ten levels).
inline constexpr int kMaxOfxDepth = 32;
StatementRead ReadOfx(std::string_view bytes, int statement = 0, const std::atomic<bool>* stop = nullptr,
                      size_t movementsPerPiece = kOfxMovementsPerPiece);
