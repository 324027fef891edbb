// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// libofx keeps every movement of a file in a tree that it walks whole for each
// new movement, so its time grows with the square of the movements (a 10,000-
// movement statement costs it most of a second). A long bank statement is
// therefore handed to it in pieces: each piece is the whole file less the
// movements of the other pieces, so libofx reads every movement in the same
// surroundings and gives the same dates, amounts and texts.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Where one <STMTTRN>…</STMTTRN> stands in the statement's text.
struct OfxMovementSpan {
  size_t begin = 0;         // its "<"
  size_t end = 0;           // just past its closing tag
  bool inBankList = false;  // inside a <BANKTRANLIST>, which may hold any number of them
};

// How the movements go to libofx: `count` pieces of `perPiece` movements (the
// last may have fewer). `joinLines`: line breaks next to a tag may be taken
// out of the movements, which libofx then reads in far fewer lines.
struct OfxPiecePlan {
  size_t count = 1;
  size_t perPiece = 0;
  bool joinLines = false;
};

// The plan for a statement of `text` (as libofx will be given it) with these
// movements, in file order, and pieces of at most `maxPerPiece` movements (0:
// one piece). One piece, the file itself, unless cutting is sure to change
// nothing: every movement stands in a bank transaction list, none holds what
// libofx treats line by line (a tag with a dot or CATEGORY, which it drops, an
// </OFX>, a tag not closed on its line), and the surroundings repeated in
// every piece stay within the size of the file (or of a small one). Lines are joined only when libofx
// will convert every byte of the file, since it cuts a line at the first byte
// it cannot convert.
OfxPiecePlan PlanOfxPieces(std::string_view text, const std::vector<OfxMovementSpan>& movements, size_t maxPerPiece);

// The text of the piece that holds the movements [first, last): all of `text`
// but the other movements (and the blank space that stood between them).
std::string OfxPieceText(std::string_view text, const std::vector<OfxMovementSpan>& movements, size_t first,
                         size_t last, bool joinLines);
