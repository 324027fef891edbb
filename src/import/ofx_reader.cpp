// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ofx_reader.h"

#include <libofx/libofx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "data/text_encoding.h"
#include "import/ofx_pieces.h"
#include "import/private_file.h"
#include "import/statement_amount.h"
#include "import/statement_date.h"
#include "import/statement_text.h"
#include "data/number_text.h"

namespace {

// ASCII letters only, so the result does not depend on the locale and the bytes of accented
// letters pass unchanged.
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

// Text that is all blanks gives an empty string, which ReadScanned reports as a missing date or
// amount.
std::string Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return {};
  return std::string(text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1));
}

// One movement as the tags say, before libofx reads it.
struct ScannedMovement {
  int line = 0;
  size_t statement = 0;  // index into Scan::statements
  OfxMovementSpan span;
  std::string posted;
  // Stays 0 until the tag is seen; errors then fall back to the line of the movement.
  int postedLine = 0;
  std::string amount;
  int amountLine = 0;
};

// One account's statement: <STMTRS> or <CCSTMTRS>.
struct ScannedStatement {
  bool card = false;
  std::string accountId;
  std::string accountType;
  // <LEDGERBAL>: the balance the bank booked at the statement's end.
  std::string ledgerAmount;  // BALAMT
  std::string ledgerDate;    // DTASOF
};

struct Scan {
  std::vector<ScannedMovement> movements;
  std::vector<ScannedStatement> statements;
  bool investments = false;
  std::optional<StatementError> error;

  // Same order and indexes as `movements`, which lets a position in a piece lead back to the
  // scanned movement.
  std::vector<OfxMovementSpan> spans() const {
    std::vector<OfxMovementSpan> spans;
    spans.reserve(movements.size());
    for (const ScannedMovement& m : movements) spans.push_back(m.span);
    return spans;
  }
};

// Far more tags than a movement has: beyond them libofx's time grows out of bounds.
constexpr int kMaxTagsPerMovement = 200;

// Walks the tags: movements must open and close in turn, and the file must end
// with </OFX>; a file cut short fails one of the two. Also notes each account's
// statement, and refuses nesting no statement has.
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
  bool inLedger = false;
  bool closed = false;
  int depth = 0;
  int movementTags = 0;
  std::string_view leaf;  // the last element opened with text after it (its XML end tag nests nothing)
  ScannedMovement current;
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const size_t end = text.find_first_of("> \t\r\n<", at + 1);
    if (end == std::string_view::npos) break;
    const std::string_view tag = text.substr(at + 1, end - at - 1);
    const auto content = [&] {
      const size_t stop = text.find('<', end + 1);
      return Trimmed(text.substr(end + 1, (stop == std::string_view::npos ? text.size() : stop) - end - 1));
    };
    if (tag.empty() || tag.front() == '?' || tag.front() == '!') continue;
    if (tag.front() == '/') {
      if (!EqualNoCase(tag.substr(1), leaf) && depth > 0) --depth;
      leaf = {};
    } else {
      const size_t closing = text.find('>', end);
      const size_t next =
          closing == std::string_view::npos ? std::string_view::npos : text.find_first_not_of(" \t\r\n", closing + 1);
      if (next == std::string_view::npos || text[next] == '<') {
        leaf = {};
        if (++depth > kMaxOfxDepth) {
          scan.error = LineError(lineAt(at), "las etiquetas del archivo OFX se anidan a más de " +
                                                 std::to_string(kMaxOfxDepth) +
                                                 " niveles, mucho más que en un extracto real: no se lee.");
          return scan;
        }
      } else {
        leaf = tag;
      }
    }
    if (inMovement && ++movementTags > kMaxTagsPerMovement) {
      scan.error = LineError(current.line, "el movimiento que empieza aquí tiene más de " +
                                               std::to_string(kMaxTagsPerMovement) +
                                               " etiquetas, mucho más que uno real: el archivo OFX no se lee.");
      return scan;
    }
    if (EqualNoCase(tag, "STMTTRN")) {
      if (inMovement) {
        scan.error = LineError(lineAt(at), "un movimiento <STMTTRN> empieza antes de cerrarse el de la línea " +
                                               std::to_string(current.line) + ".");
        return scan;
      }
      inMovement = true;
      movementTags = 0;
      current = ScannedMovement{};
      current.line = lineAt(at);
      current.span.begin = at;
      current.span.inBankList = inBankList;
      current.statement = scan.statements.empty() ? 0 : scan.statements.size() - 1;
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
    } else if (EqualNoCase(tag, "STMTRS") || EqualNoCase(tag, "CCSTMTRS")) {
      scan.statements.push_back({EqualNoCase(tag, "CCSTMTRS"), {}, {}});
    } else if (EqualNoCase(tag, "INVSTMTRS") || EqualNoCase(tag, "INVSTMTMSGSRSV1")) {
      scan.investments = true;
    } else if (!inMovement && !scan.statements.empty() && EqualNoCase(tag, "ACCTID") &&
               scan.statements.back().accountId.empty()) {
      scan.statements.back().accountId = content();
    } else if (!inMovement && !scan.statements.empty() && EqualNoCase(tag, "ACCTTYPE") &&
               scan.statements.back().accountType.empty()) {
      scan.statements.back().accountType = content();
    } else if (EqualNoCase(tag, "LEDGERBAL")) {
      inLedger = !scan.statements.empty();
    } else if (EqualNoCase(tag, "/LEDGERBAL") || EqualNoCase(tag, "AVAILBAL")) {
      inLedger = false;  // AVAILBAL too: its BALAMT must not stand in for an unclosed ledger's
    } else if (inLedger && EqualNoCase(tag, "BALAMT") && scan.statements.back().ledgerAmount.empty()) {
      scan.statements.back().ledgerAmount = content();
    } else if (inLedger && EqualNoCase(tag, "DTASOF") && scan.statements.back().ledgerDate.empty()) {
      scan.statements.back().ledgerDate = content();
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
  if (scan.investments) {
    scan.error = InvestmentError();
  } else if (inMovement) {
    scan.error = LineError(current.line, "el movimiento que empieza aquí no se cierra: el archivo OFX está incompleto.");
  } else if (!closed) {
    scan.error = LineError(lastLine, "el archivo OFX termina sin cerrar <OFX>: está incompleto.");
  } else if (scan.movements.empty()) {
    scan.error = StatementError{0, "El archivo OFX no tiene ningún movimiento que importar."};
  } else if (scan.movements.size() > kMaxOfxMovements) {
    scan.error = StatementError{0, "El archivo OFX tiene " + FormatCount(static_cast<std::int64_t>(scan.movements.size())) +
                                       " movimientos y se leen como mucho " +
                                       FormatCount(static_cast<std::int64_t>(kMaxOfxMovements)) +
                                       " de una vez: pida al banco el extracto de un periodo más corto."};
  }
  return scan;
}

// Takes the first eight digits as year, month and day and ignores what follows:
// "20240315120000[-5:EST]" gives 2024, 3 and 15. The day is the one the bank wrote, with no shift
// for the time zone.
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
  // Pure ASCII reads the same under either charset, and bytes that are not valid UTF-8 leave the
  // header's claim as it is.
  if (IsAscii(bytes) || !IsValidUtf8(bytes)) return text;
  // The header ends at "<OFX"; "<?OFX" does not match because of its question mark. Replacing only
  // before this point keeps a movement's text that happens to start like a header line from being
  // changed.
  const size_t body = [&] {
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
      if (StartsWithNoCase(std::string_view(text).substr(at), "<OFX")) return at;
    return text.size();
  }();
  std::string header = text.substr(0, body);
  // Changes the first line that starts with the key and keeps its line ending, so line numbers
  // hold. A key that is absent is not added.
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

// libofx keeps its settings in globals, so it reads one file at a time. It
// also copies the statement into a named file of its own in the temporary
// folder, removed only when it returns; a stopped reading may still be in
// libofx on its thread when the program ends, so the end waits for that
// reading (a few seconds at most) and lets no other start. Recursive, so that
// an end called from within libofx itself goes on.
class LibofxTurn {
 public:
  LibofxTurn() = default;
  ~LibofxTurn() { m_mutex.lock(); }  // never given back: the program is ending
  LibofxTurn(const LibofxTurn&) = delete;
  LibofxTurn& operator=(const LibofxTurn&) = delete;

  std::recursive_mutex& mutex() { return m_mutex; }

 private:
  std::recursive_mutex m_mutex;
};

struct ParsedMovement {
  bool amountValid = false;
  double amount = 0;
  std::string name;
  std::string memo;
};

// libofx calls this once per transaction with the vector registered in ParseWithLibofx as `user`.
// The order of the calls becomes the order of the movements, which is all that ties them to the
// scan.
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
  // A stopped reading may still be finishing its piece while the next one starts.
  static LibofxTurn turn;
  const std::lock_guard<std::recursive_mutex> lock(turn.mutex());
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

// Gives libofx the text as the plan says, a temporary file per piece; `stop`
// is looked at between pieces. Fails only when a file cannot be written.
std::optional<StatementError> ParsePieces(const std::string& text, const std::vector<OfxMovementSpan>& spans,
                                          const OfxPiecePlan& plan, std::vector<PieceRead>& pieces,
                                          const std::atomic<bool>* stop) {
  for (size_t first = 0; first < spans.size(); first += plan.perPiece) {
    if (stop != nullptr && stop->load()) return StatementError{0, "Lectura detenida."};
    PieceRead& piece = pieces.emplace_back();
    piece.first = first;
    piece.expected = std::min(plan.perPiece, spans.size() - first);
    const PrivateFile file(plan.count == 1 ? std::string_view(text)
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
  // Every piece is checked for a surplus before any is checked for a shortage, so a foreign
  // movement is reported ahead of a damaged one.
  for (const PieceRead& piece : pieces)
    if (piece.parsed.size() > piece.expected)
      return StatementError{0, "El archivo OFX tiene movimientos que no son de una cuenta bancaria."};
  // The number read is also the position of the first movement without a result: a piece starting
  // at 834 that gave 10 points to movement 844.
  for (const PieceRead& piece : pieces)
    if (piece.parsed.size() < piece.expected)
      return LineError(scan.movements[piece.first + piece.parsed.size()].line,
                       "este movimiento no se pudo leer: el archivo OFX está dañado.");
  return std::nullopt;
}

// The amount as TRNAMT writes it: a point for decimals, or a comma where a bank writes one.
std::optional<std::int64_t> OfxCents(const std::string& text) {
  if (auto cents = ParseStatementAmount(text, '.')) return cents;
  return ParseStatementAmount(text, ',');
}

// The movement as the tags write it, or why it is refused; libofx adds the texts.
std::optional<SkippedLine> ReadScanned(const ScannedMovement& scanned, StatementRow& row) {
  const auto refused = [](int line, std::string reason) {
    return SkippedLine{line, SkippedLine::Kind::Refused, std::move(reason)};
  };
  row.line = scanned.line;
  const auto date = PostedDate(scanned.posted);
  if (!date)
    return refused(scanned.line, scanned.posted.empty() ? "el movimiento no tiene fecha (DTPOSTED)."
                                                        : "la fecha «" + scanned.posted + "» no se puede leer.");
  const auto cents = OfxCents(scanned.amount);
  if (!cents) {
    if (scanned.amount.empty()) return refused(scanned.line, "el movimiento no tiene importe (TRNAMT).");
    const bool subCent = HasDigitsBeyondCents(scanned.amount, '.') || HasDigitsBeyondCents(scanned.amount, ',');
    return refused(scanned.line, "el importe «" + scanned.amount +
                                     (subCent ? "» tiene fracciones de céntimo, que el diario no guarda."
                                              : "» no se puede leer."));
  }
  row.date = *date;
  row.cents = *cents;
  return std::nullopt;
}

std::string AccountTypeName(const ScannedStatement& statement) {
  if (statement.card) return "tarjeta de crédito";
  const std::string& type = statement.accountType;
  if (EqualNoCase(type, "SAVINGS")) return "cuenta de ahorro";
  if (EqualNoCase(type, "MONEYMRKT")) return "cuenta del mercado monetario";
  if (EqualNoCase(type, "CREDITLINE")) return "línea de crédito";
  if (EqualNoCase(type, "CD")) return "depósito a plazo";
  return "cuenta corriente";
}

std::vector<StatementAccount> Accounts(const Scan& scan) {
  std::vector<StatementAccount> accounts;
  for (const ScannedStatement& statement : scan.statements)
    accounts.push_back({AccountTypeName(statement), statement.accountId, 0, {}, {}});
  for (const ScannedMovement& movement : scan.movements) {
    StatementAccount& account = accounts[movement.statement];
    ++account.movements;
    const auto date = PostedDate(movement.posted);
    if (!date) continue;
    if (account.firstDate.empty() || *date < account.firstDate) account.firstDate = *date;
    if (account.lastDate.empty() || *date > account.lastDate) account.lastDate = *date;
  }
  return accounts;
}

// The statement's <LEDGERBAL> as the tags write it (the calendar day of
// DTASOF, as for the movements); without a readable DTASOF, the day of the
// last movement. None without a readable BALAMT.
std::optional<StatementBalance> LedgerBalance(const ScannedStatement& statement, const std::vector<StatementRow>& rows) {
  const std::optional<std::int64_t> cents = OfxCents(statement.ledgerAmount);
  if (statement.ledgerAmount.empty() || !cents) return std::nullopt;
  std::optional<std::string> date = PostedDate(statement.ledgerDate);
  if (!date)
    for (const StatementRow& row : rows)
      if (!date || row.date > *date) date = row.date;
  if (!date) return std::nullopt;
  return StatementBalance{*date, *cents};
}

// What libofx reads of files banks really write: the bytes before the header
// (a byte-order mark, stray text) and trailing NUL bytes go, comments become
// blanks; line breaks stay, so lines keep their numbers. A file that starts at
// <OFX> gets the OFX 1 header libofx looks for, on the line of the tag.
std::string Tolerated(std::string_view bytes) {
  while (!bytes.empty() && bytes.back() == '\0') bytes.remove_suffix(1);
  std::string text;
  size_t start = std::string_view::npos;
  for (std::string_view mark : {"OFXHEADER", "<?xml", "<?XML", "<OFX>", "<ofx>"})
    start = std::min(start, bytes.substr(0, 4096).find(mark));
  if (start == std::string_view::npos) start = 0;
  for (char c : bytes.substr(0, start))
    if (c == '\n') text += '\n';
  const std::string_view rest = bytes.substr(start);
  if (StartsWithNoCase(rest, "<OFX>"))
    text += "OFXHEADER:100 DATA:OFXSGML VERSION:102 SECURITY:NONE ENCODING:USASCII CHARSET:1252 "
            "COMPRESSION:NONE OLDFILEUID:NONE NEWFILEUID:NONE ";
  for (size_t at = 0; at < rest.size();) {
    const size_t open = rest.find("<!--", at);
    if (open == std::string_view::npos) {
      text += rest.substr(at);
      break;
    }
    const size_t close = rest.find("-->", open + 4);
    text += rest.substr(at, open - at);
    const size_t stop = close == std::string_view::npos ? rest.size() : close + 3;
    for (size_t i = open; i < stop; ++i) text += rest[i] == '\n' ? '\n' : ' ';
    at = stop;
  }
  return text;
}

// Banks write names as they are ("H&M", "AT&T", "M&S"), and libofx takes a
// bare "&" for the start of an entity it does not know and drops it with the
// letters after it ("H MADRID"); it knows only &amp;, &lt; and &gt; (the ";"
// may be left out), and drops every other reference (&quot;, &#233;) whole.
// &quot; and &apos; (OFX 2 is XML) become their characters; each other "&"
// is written as &amp;, so the text comes out as the file has it. No line is
// added: lines stay those of the file.
std::string WithBareAmpersandsEscaped(std::string_view text) {
  const auto isNameChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
  };
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '&') {
      out += text[at];
      continue;
    }
    size_t end = at + 1;
    while (end < text.size() && isNameChar(text[end])) ++end;
    const std::string_view name = text.substr(at + 1, end - at - 1);
    const bool closed = end < text.size() && text[end] == ';';
    if (closed && (name == "quot" || name == "apos")) {
      out += name == "quot" ? '"' : '\'';
      at = end;
    } else {
      out += name == "amp" || name == "lt" || name == "gt" ? "&" : "&amp;";
    }
  }
  return out;
}

}  // namespace

bool LooksLikeOfx(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, 4096);
  for (size_t at = 0; at < head.size(); ++at) {
    const std::string_view text = head.substr(at);
    if (StartsWithNoCase(text, "OFXHEADER:") || StartsWithNoCase(text, "<OFX>") || StartsWithNoCase(text, "<?OFX"))
      return true;
  }
  return false;
}

StatementRead ReadOfx(std::string_view bytes, int statement, const std::atomic<bool>* stop, size_t movementsPerPiece) {
  StatementRead read;
  if ((read.error = CheckStatementSize(bytes.size()))) return read;
  // Only header lines change, so lines and tags are those of the file.
  const std::string text = WithBareAmpersandsEscaped(WithTruthfulCharset(Tolerated(bytes)));
  if (text.find('\0') != std::string::npos) {
    read.error = StatementError{0, "El archivo no es de texto, así que no es un extracto bancario."};
    return read;
  }
  Scan scan = ScanTags(text);
  if (scan.error) {
    read.error = std::move(scan.error);
    return read;
  }
  if (scan.statements.size() > 1) {
    read.accounts = Accounts(scan);
    if (statement < 1 || static_cast<size_t>(statement) > scan.statements.size()) {
      read.error = ChooseAccountError(read.accounts);
      return read;
    }
  }
  const size_t chosen = scan.statements.size() > 1 ? static_cast<size_t>(statement - 1) : 0;
  const std::vector<OfxMovementSpan> spans = scan.spans();
  const OfxPiecePlan plan = PlanOfxPieces(text, spans, movementsPerPiece);
  std::vector<PieceRead> pieces;
  if ((read.error = ParsePieces(text, spans, plan, pieces, stop)) || (read.error = CheckCounts(pieces, scan)))
    return read;
  for (size_t i = 0; i < scan.movements.size(); ++i) {
    if (scan.movements[i].statement != chosen) continue;
    StatementRow row;
    if (auto refused = ReadScanned(scan.movements[i], row)) {
      read.skipped.push_back(std::move(*refused));
      continue;
    }
    const ParsedMovement& movement = pieces[i / plan.perPiece].parsed[i % plan.perPiece];
    row.description = Trimmed(movement.name.empty() ? movement.memo : movement.name);
    if (!movement.name.empty()) row.memo = Trimmed(movement.memo);
    read.rows.push_back(std::move(row));
  }
  if (read.rows.empty() && read.skipped.empty())
    read.error = StatementError{0, "El archivo OFX no tiene ningún movimiento que importar."};
  if (!read.error && !scan.statements.empty()) read.balance = LedgerBalance(scan.statements[chosen], read.rows);
  return read;
}
