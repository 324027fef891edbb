// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ofx_reader.h"

#include <libofx/libofx.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/text_encoding.h"
#include "import/ofx_pieces.h"
#include "import/statement_amount.h"
#include "import/statement_date.h"
#include "import/statement_text.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

std::string Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return {};
  return std::string(text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1));
}

// One movement as the tags say, before libofx reads it.
struct ScannedMovement {
  int line = 0;
  OfxMovementSpan span;
  std::string posted;
  int postedLine = 0;
  std::string amount;
  int amountLine = 0;
};

struct Scan {
  std::vector<ScannedMovement> movements;
  std::optional<StatementError> error;

  std::vector<OfxMovementSpan> spans() const {
    std::vector<OfxMovementSpan> spans;
    spans.reserve(movements.size());
    for (const ScannedMovement& m : movements) spans.push_back(m.span);
    return spans;
  }
};

// Walks the tags: movements must open and close in turn, and the file must end
// with </OFX>; a file cut short fails one of the two.
Scan ScanTags(std::string_view text) {
  Scan scan;
  int line = 1;
  size_t counted = 0;
  const auto lineAt = [&](size_t offset) {
    for (; counted < offset; ++counted)
      if (text[counted] == '\n') ++line;
    return line;
  };
  bool inMovement = false;
  bool inBankList = false;
  bool closed = false;
  ScannedMovement current;
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const size_t end = text.find_first_of("> \t\r\n<", at + 1);
    if (end == std::string_view::npos) break;
    const std::string_view tag = text.substr(at + 1, end - at - 1);
    const auto content = [&] {
      const size_t stop = text.find('<', end + 1);
      return Trimmed(text.substr(end + 1, (stop == std::string_view::npos ? text.size() : stop) - end - 1));
    };
    if (EqualNoCase(tag, "STMTTRN")) {
      if (inMovement) {
        scan.error = LineError(lineAt(at), "un movimiento <STMTTRN> empieza antes de cerrarse el de la línea " +
                                               std::to_string(current.line) + ".");
        return scan;
      }
      inMovement = true;
      current = ScannedMovement{};
      current.line = lineAt(at);
      current.span.begin = at;
      current.span.inBankList = inBankList;
    } else if (EqualNoCase(tag, "/STMTTRN")) {
      if (!inMovement) {
        scan.error = LineError(lineAt(at), "</STMTTRN> cierra un movimiento que no se abrió.");
        return scan;
      }
      inMovement = false;
      const size_t close = text.find_first_not_of(" \t\r\n", end);
      current.span.end = close != std::string_view::npos && text[close] == '>' ? close + 1 : end;
      scan.movements.push_back(std::move(current));
    } else if (inMovement && EqualNoCase(tag, "DTPOSTED")) {
      current.posted = content();
      current.postedLine = lineAt(at);
    } else if (inMovement && EqualNoCase(tag, "TRNAMT")) {
      current.amount = content();
      current.amountLine = lineAt(at);
    } else if (EqualNoCase(tag, "BANKTRANLIST")) {
      inBankList = true;
    } else if (EqualNoCase(tag, "/BANKTRANLIST") || EqualNoCase(tag, "INVTRANLIST") ||
               EqualNoCase(tag, "INVBANKTRAN")) {
      inBankList = false;
    } else if (EqualNoCase(tag, "/OFX")) {
      closed = true;
    }
  }
  const int lastLine = lineAt(text.size());
  if (inMovement) {
    scan.error = LineError(current.line, "el movimiento que empieza aquí no se cierra: el archivo OFX está incompleto.");
  } else if (!closed) {
    scan.error = LineError(lastLine, "el archivo OFX termina sin cerrar <OFX>: está incompleto.");
  } else if (scan.movements.empty()) {
    scan.error = StatementError{0, "El archivo OFX no tiene ningún movimiento que importar."};
  }
  return scan;
}

std::optional<std::string> PostedDate(std::string_view posted) {
  if (posted.size() < 8) return std::nullopt;
  int numbers[3] = {0, 0, 0};
  const size_t widths[3] = {4, 2, 2};
  size_t at = 0;
  for (int part = 0; part < 3; ++part) {
    for (size_t i = 0; i < widths[part]; ++i, ++at) {
      if (posted[at] < '0' || posted[at] > '9') return std::nullopt;
      numbers[part] = numbers[part] * 10 + (posted[at] - '0');
    }
  }
  return StoredDate(numbers[0], numbers[1], numbers[2]);
}

// A file that says it is Windows-1252 but holds UTF-8 (common in bank
// exports) would come out of libofx garbled; say UTF-8 in its header instead.
std::string WithTruthfulCharset(std::string_view bytes) {
  std::string text(bytes);
  if (IsAscii(bytes) || !IsValidUtf8(bytes)) return text;
  const size_t body = [&] {
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
      if (StartsWithNoCase(std::string_view(text).substr(at), "<OFX")) return at;
    return text.size();
  }();
  std::string header = text.substr(0, body);
  const auto replaceLine = [&header](std::string_view key, std::string_view value) {
    for (size_t at = 0; at < header.size();) {
      size_t end = header.find('\n', at);
      if (end == std::string::npos) end = header.size();
      if (StartsWithNoCase(std::string_view(header).substr(at), key)) {
        size_t stop = end;
        if (stop > at && header[stop - 1] == '\r') --stop;
        header.replace(at, stop - at, std::string(key) + std::string(value));
        return;
      }
      at = end + 1;
    }
  };
  replaceLine("ENCODING:", "UTF-8");
  replaceLine("CHARSET:", "NONE");
  return header + text.substr(body);
}

// libofx reads files only: the bytes go to a private temporary file, removed
// however the read ends.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "dunro-ofx-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return;
    m_path = pattern;
    size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    close(fd);
    m_ok = written == bytes.size();
  }
  ~TemporaryFile() {
    if (!m_path.empty()) std::remove(m_path.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool ok() const { return m_ok; }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
  bool m_ok = false;
};

struct ParsedMovement {
  bool amountValid = false;
  double amount = 0;
  std::string name;
  std::string memo;
};

int OnTransaction(const OfxTransactionData data, void* user) {
  auto& movements = *static_cast<std::vector<ParsedMovement>*>(user);
  ParsedMovement movement;
  movement.amountValid = data.amount_valid != 0;
  movement.amount = data.amount;
  // Fixed-size buffers; never read past them.
  if (data.name_valid) movement.name.assign(data.name, strnlen(data.name, sizeof data.name));
  if (data.memo_valid) movement.memo.assign(data.memo, strnlen(data.memo, sizeof data.memo));
  movements.push_back(std::move(movement));
  return 0;
}

// Runs libofx on the file. Its status is not looked at: it reports every
// departure from the OFX document type (a missing sign-on block, say) while
// still giving every movement, and the movements are what is checked.
void ParseWithLibofx(const std::string& path, std::vector<ParsedMovement>& movements) {
  // libofx talks on standard error unless told otherwise.
  ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = ofx_DEBUG4_msg = ofx_DEBUG5_msg = 0;
  ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;
  LibofxContextPtr context = libofx_get_new_context();
  ofx_set_transaction_cb(context, OnTransaction, &movements);
  libofx_proc_file(context, path.c_str(), OFX);
  libofx_free_context(context);
}

// What libofx gave for the movements [first, first + expected) of the file.
struct PieceRead {
  size_t first = 0;
  size_t expected = 0;
  std::vector<ParsedMovement> parsed;
};

// Gives libofx the text as the plan says, a temporary file per piece. Fails
// only when a file cannot be written.
std::optional<StatementError> ParsePieces(const std::string& text, const std::vector<OfxMovementSpan>& spans,
                                          const OfxPiecePlan& plan, std::vector<PieceRead>& pieces) {
  for (size_t first = 0; first < spans.size(); first += plan.perPiece) {
    PieceRead& piece = pieces.emplace_back();
    piece.first = first;
    piece.expected = std::min(plan.perPiece, spans.size() - first);
    const TemporaryFile file(plan.count == 1 ? std::string_view(text)
                                             : OfxPieceText(text, spans, first, first + piece.expected, plan.joinLines));
    if (!file.ok())
      return StatementError{0, "No se pudo preparar la lectura del archivo OFX (carpeta temporal llena o sin permiso)."};
    ParseWithLibofx(file.path(), piece.parsed);
  }
  return std::nullopt;
}

// libofx must give one movement for each <STMTTRN>: more are not bank
// movements, fewer mean it stopped at a fault the tags did not show.
std::optional<StatementError> CheckCounts(const std::vector<PieceRead>& pieces, const Scan& scan) {
  for (const PieceRead& piece : pieces)
    if (piece.parsed.size() > piece.expected)
      return StatementError{0, "El archivo OFX tiene movimientos que no son de una cuenta bancaria."};
  for (const PieceRead& piece : pieces)
    if (piece.parsed.size() < piece.expected)
      return LineError(scan.movements[piece.first + piece.parsed.size()].line,
                       "este movimiento no se pudo leer: el archivo OFX está dañado.");
  return std::nullopt;
}

// The movement as the tags write it; libofx adds the texts and the amount.
std::optional<StatementError> ReadScanned(const ScannedMovement& scanned, StatementRow& row) {
  const auto date = PostedDate(scanned.posted);
  if (!date)
    return LineError(scanned.postedLine > 0 ? scanned.postedLine : scanned.line,
                     scanned.posted.empty() ? "el movimiento no tiene fecha (DTPOSTED)."
                                            : "la fecha «" + scanned.posted + "» no se puede leer.");
  const bool readable = !scanned.amount.empty() && (ParseStatementAmount(scanned.amount, '.').has_value() ||
                                                    ParseStatementAmount(scanned.amount, ',').has_value());
  if (!readable)
    return LineError(scanned.amountLine > 0 ? scanned.amountLine : scanned.line,
                     scanned.amount.empty() ? "el movimiento no tiene importe (TRNAMT)."
                                            : "el importe «" + scanned.amount + "» no se puede leer.");
  row.line = scanned.line;
  row.date = *date;
  return std::nullopt;
}

}  // namespace

bool LooksLikeOfx(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  const std::string_view text = bytes.substr(start);
  if (StartsWithNoCase(text, "OFXHEADER:") || StartsWithNoCase(text, "<OFX>")) return true;
  if (!StartsWithNoCase(text, "<?xml")) return false;
  const std::string_view head = text.substr(0, 1024);
  for (size_t at = head.find('<'); at != std::string_view::npos; at = head.find('<', at + 1))
    if (StartsWithNoCase(head.substr(at), "<?OFX") || StartsWithNoCase(head.substr(at), "<OFX>")) return true;
  return false;
}

StatementRead ReadOfx(std::string_view bytes, size_t movementsPerPiece) {
  StatementRead read;
  if ((read.error = CheckStatementSize(bytes.size()))) return read;
  if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
    read.error = StatementError{0, "El archivo no es de texto, así que no es un extracto bancario."};
    return read;
  }
  // Only header lines change, so lines and tags are those of the file.
  const std::string text = WithTruthfulCharset(bytes);
  Scan scan = ScanTags(text);
  if (scan.error) {
    read.error = std::move(scan.error);
    return read;
  }
  std::vector<StatementRow> rows(scan.movements.size());
  for (size_t i = 0; i < scan.movements.size(); ++i) {
    if (auto error = ReadScanned(scan.movements[i], rows[i])) {
      read.error = std::move(error);
      return read;
    }
  }
  const std::vector<OfxMovementSpan> spans = scan.spans();
  const OfxPiecePlan plan = PlanOfxPieces(text, spans, movementsPerPiece);
  std::vector<PieceRead> pieces;
  if ((read.error = ParsePieces(text, spans, plan, pieces)) || (read.error = CheckCounts(pieces, scan))) return read;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ParsedMovement& movement = pieces[i / plan.perPiece].parsed[i % plan.perPiece];
    if (!movement.amountValid || !std::isfinite(movement.amount) || std::fabs(movement.amount) > 1e13) {
      read.error = LineError(scan.movements[i].amountLine, "el importe «" + scan.movements[i].amount +
                                                              "» no se puede leer.");
      return read;
    }
    rows[i].cents = std::llround(movement.amount * 100.0);
    rows[i].description = Trimmed(movement.name.empty() ? movement.memo : movement.name);
  }
  read.rows = std::move(rows);
  return read;
}
