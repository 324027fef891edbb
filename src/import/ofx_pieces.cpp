// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ofx_pieces.h"

#include <algorithm>

#include "data/text_encoding.h"

namespace {

// Surroundings repeated up to this size cost libofx a few milliseconds at most.
constexpr size_t kRepeatedBytesAlwaysFine = 64 * 1024;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsSpace); }

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

// Calls `each` with every line of `text`, without its "\n".
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    if (!each(text.substr(at, end - at))) return;
    at = end + 1;
  }
}

// The ENCODING header as libofx reads it: name and value split at the first
// ":", on the lines before the one holding <OFX>, the last such line winning.
std::string LibofxEncoding(std::string_view text) {
  std::string encoding;
  ForEachLine(text, [&](std::string_view line) {
    if (line.find("<OFX>") != std::string_view::npos || line.find("<ofx>") != std::string_view::npos) return false;
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && line.substr(0, colon) == "ENCODING") {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && IsLineBreak(value.back())) value.remove_suffix(1);
      encoding = value;
    }
    return true;
  });
  return encoding;
}

// Whether libofx converts every line of `text` whole into UTF-8. It converts
// from UTF-8 when the header says so, otherwise from Windows-1252 or Latin-1,
// line by line into a buffer twice the line's size, and keeps what it
// converted when a byte has no character or the buffer runs out.
bool LibofxConvertsEveryLine(std::string_view text, bool fromUtf8) {
  if (fromUtf8) return IsValidUtf8(text);
  bool whole = true;
  ForEachLine(text, [&](std::string_view line) {
    size_t out = 0;
    for (const char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) whole = false;
      out += byte < 0x80 ? 1 : byte < 0xA0 ? 3 : 2;  // the widest of the two single-byte sets
    }
    if (!line.empty() && out > 2 * line.size() - 1) whole = false;
    return whole;
  });
  return whole;
}

bool LibofxConvertsEveryLine(std::string_view text) {
  const std::string encoding = LibofxEncoding(text);
  return LibofxConvertsEveryLine(text, encoding == "UTF-8" || encoding == "UNICODE");
}

// Whether libofx's line-by-line steps find nothing in the movement: a tag with
// a dot or CATEGORY (dropped up to its closing tag on the same line), </OFX>
// (after whose line nothing is read), or a tag not closed before a line break.
bool IsPlain(std::string_view movement) {
  for (size_t at = movement.find('<'); at != std::string_view::npos; at = movement.find('<', at + 1)) {
    const size_t close = movement.find('>', at + 1);
    if (close == std::string_view::npos) return false;
    const std::string_view tag = movement.substr(at + 1, close - at - 1);
    if (tag.find_first_of(".<\r\n") != std::string_view::npos) return false;
    if (StartsWithNoCase(tag, "CATEGORY") || StartsWithNoCase(tag, "/OFX")) return false;
  }
  return true;
}

// The movement less the line breaks of every blank stretch that touches a tag:
// libofx takes leading and trailing blanks off each text and every line break
// out of it, so only the number of lines changes. Other breaks stay.
void AppendJoined(std::string& piece, std::string_view movement) {
  for (size_t at = 0; at < movement.size();) {
    size_t stop = at;
    while (stop < movement.size() && IsSpace(movement[stop])) ++stop;
    if (stop == at) {
      while (stop < movement.size() && !IsSpace(movement[stop])) ++stop;
      piece += movement.substr(at, stop - at);
    } else {
      const bool touchesTag = (at > 0 && movement[at - 1] == '>') || (stop < movement.size() && movement[stop] == '<');
      for (size_t i = at; i < stop; ++i)
        if (!touchesTag || !IsLineBreak(movement[i])) piece += movement[i];
    }
    at = stop;
  }
}

std::string PieceText(std::string_view text, const std::vector<OfxMovementSpan>& movements, size_t first, size_t last,
                      bool joinLines) {
  std::string piece;
  size_t from = 0;  // where the text before movement i starts
  for (size_t i = 0; i < movements.size(); ++i) {
    const std::string_view before = text.substr(from, movements[i].begin - from);
    const bool kept = i >= first && i < last;
    if (i == 0 || !IsBlank(before) || (kept && i > first && !joinLines)) piece += before;
    const std::string_view movement = text.substr(movements[i].begin, movements[i].end - movements[i].begin);
    if (kept && joinLines) AppendJoined(piece, movement);
    else if (kept) piece += movement;
    from = movements[i].end;
  }
  piece += text.substr(from);
  return piece;
}

}  // namespace

OfxPiecePlan PlanOfxPieces(std::string_view text, const std::vector<OfxMovementSpan>& movements, size_t maxPerPiece) {
  OfxPiecePlan plan;
  plan.perPiece = movements.size();
  if (maxPerPiece == 0 || movements.size() <= maxPerPiece) return plan;
  size_t movementBytes = 0;
  for (const OfxMovementSpan& m : movements) {
    if (!m.inBankList || !IsPlain(text.substr(m.begin, m.end - m.begin))) return plan;
    movementBytes += m.end - m.begin;
  }
  const size_t count = (movements.size() + maxPerPiece - 1) / maxPerPiece;
  // Many statements of few movements each would make every piece nearly the file.
  if ((text.size() - movementBytes) * (count - 1) > std::max(text.size(), kRepeatedBytesAlwaysFine)) return plan;
  plan.count = count;
  plan.perPiece = (movements.size() + count - 1) / count;
  plan.joinLines = LibofxConvertsEveryLine(text);
  return plan;
}

std::string OfxPieceText(std::string_view text, const std::vector<OfxMovementSpan>& movements, size_t first,
                         size_t last, bool joinLines) {
  if (joinLines) {
    std::string joined = PieceText(text, movements, first, last, true);
    // Joined lines hold tags, so their wide characters should never outgrow
    // libofx's buffer; checked all the same, since a cut text would go unseen.
    if (LibofxConvertsEveryLine(joined)) return joined;
  }
  return PieceText(text, movements, first, last, false);
}
