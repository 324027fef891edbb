// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/qif_reader.h"

#include <algorithm>
#include <vector>

#include "import/statement_amount.h"
#include "import/statement_text.h"

namespace {

// Turns QIF text into statement rows in two passes. Lines numbers the text, and a Collector walks
// those lines as a small state machine, gathering the raw date, amount, payee and memo of each
// movement under its account without judging them. ReadQif then picks one account and parses its
// movements with the given layout, so every refusal can name a line. The collected fields are
// views into the decoded text, which must outlive them. GuessQifLayout goes over the same lines
// beforehand to propose that layout, and LooksLikeQif only inspects the beginning of the raw
// bytes.
struct QifLine {
  int number = 0;
  std::string_view text;
};

// Empty lines are kept so that the numbers match the file. Empty text gives one empty line, and
// text ending in a line break gives a last empty one, so the result is never empty.
std::vector<QifLine> Lines(std::string_view text) {
  std::vector<QifLine> lines;
  int number = 1;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // The carriage return goes first, because blanks may stand before it: "D1/2 \r" must become
    // "D1/2". Leading blanks stay, since the first character decides what a line is.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    lines.push_back({number++, line});
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

// Folds ASCII letters by hand, so the result does not depend on the locale; bytes of accented
// letters must match exactly.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    const char b = prefix[i] >= 'A' && prefix[i] <= 'Z' ? static_cast<char>(prefix[i] - 'A' + 'a') : prefix[i];
    if (a != b) return false;
  }
  return true;
}

// Returns a copy, so the result may outlive the text it came from; a text of blanks alone gives an
// empty string.
std::string Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return std::string(text.substr(start, text.find_last_not_of(" \t") - start + 1));
}

// The letters a QIF record line may start with.
bool IsFieldLine(std::string_view text) {
  // Only the first character counts, and only in upper case. The "!" of headers is not among them.
  return !text.empty() && std::string_view("DTUPMNCLASE$^#%").find(text.front()) != std::string_view::npos;
}

// One movement as written, nothing parsed yet. The views do not own their text. A missing date or
// amount is told apart from an empty one by the optional, and each keeps its own line for the
// refusal message.
struct Movement {
  int line = 0;
  std::optional<std::string_view> date;
  int dateLine = 0;
  std::optional<std::string_view> amount;
  int amountLine = 0;
  std::string_view payee;
  std::string_view memo;
};

// The movements of one account.
struct QifStatement {
  std::string name;  // the "!Account" block's N line; empty without one
  std::string type;  // its T line, or the section's type
  std::vector<Movement> movements;
};

// What the Collector hands to ReadQif. `sections` become skipped lines of the read, and
// `investments` only serves to choose the error when no statement was found.
struct Collected {
  std::vector<QifStatement> statements;
  std::vector<SkippedLine> sections;
  bool investments = false;
  std::optional<StatementError> error;
};

// Compares beginnings, so whatever follows the known name on the header line does no harm.
bool IsMovementType(std::string_view type) {
  for (std::string_view kind : {"Bank", "CCard", "Cash", "Oth A", "Oth L"})
    if (StartsWithNoCase(type, kind)) return true;
  return false;
}

// Walks the file's sections: movements go to their account's statement, other
// sections are named and passed over.
class Collector {
 public:
  // Moves the result out at the end, so a Collector serves for one run only.
  Collected Run(const std::vector<QifLine>& lines) {
    for (const QifLine& line : lines) {
      if (line.text.empty()) continue;
      if (line.text.front() == '!') {
        Header(line);
        continue;
      }
      if (m_mode == Mode::None) {
        // A file of records without any header: a bank's, as most programs write it.
        if (!IsFieldLine(line.text)) {
          // Reached only before the first header or record: once a mode is set it never goes back
          // to None, and later unknown lines are ignored instead.
          m_out.error = LineError(line.number, "falta la cabecera «!Type:» de un archivo QIF.");
          return std::move(m_out);
        }
        // The line itself is not lost: the mode is now Movements, so it goes on to Field below.
        StartMovements("Bank");
      }
      if (m_mode == Mode::Movements) Field(line);
      else if (m_mode == Mode::Account) AccountField(line);
    }
    // The end of the file closes an open movement just as a header does.
    CloseMovement();
    return std::move(m_out);
  }

 private:
  // None lasts until the first header or record. Lines are read in Movements and Account alone;
  // those of AccountList and Skipped are dropped.
  enum class Mode { None, Movements, Account, AccountList, Skipped };

  void Header(const QifLine& line) {
    // Must come before any change of mode: CloseMovement keeps the open movement only while the
    // mode is still Movements.
    CloseMovement();
    const std::string_view text = line.text;
    if (StartsWithNoCase(text, "!Type:")) {
      const std::string_view type = text.substr(6);
      if (IsMovementType(type)) {
        StartMovements(Trimmed(type));
        return;
      }
      // Noted as well as skipped, so that a file with nothing else gets the investment error
      // instead of the one for an empty file.
      if (StartsWithNoCase(type, "Invst")) m_out.investments = true;
      Skip(line);
    } else if (StartsWithNoCase(text, "!Account")) {
      // Keeping the mode here leaves the list's names and types unread, so a listed account is not
      // taken for the owner of the movements that follow.
      if (m_mode == Mode::AccountList) return;  // one of the list's accounts
      m_mode = Mode::Account;
      // Cleared so that a block lacking its N or T line does not inherit the value of the account
      // before it.
      m_accountName.clear();
      m_accountType.clear();
      m_accountPending = true;
    } else if (StartsWithNoCase(text, "!Option:AutoSwitch")) {
      m_mode = Mode::AccountList;
      Name(line);
    } else if (StartsWithNoCase(text, "!Clear:AutoSwitch")) {
      // Not named as a skipped section, because the "!Option:AutoSwitch" line that opened the list
      // already was.
      m_mode = Mode::Skipped;
    } else {
      Skip(line);
    }
  }

  void Skip(const QifLine& line) {
    m_mode = Mode::Skipped;
    Name(line);
  }

  void Name(const QifLine& line) {
    m_out.sections.push_back({line.number, SkippedLine::Kind::Section,
                              "la sección «" + Trimmed(line.text) + "» no tiene movimientos bancarios: se pasa por alto."});
  }

  void StartMovements(const std::string& type) {
    m_mode = Mode::Movements;
    // Movements after an account's block are its own; a second section of
    // the same account (or of none) goes on with its statement.
    if (m_out.statements.empty() || m_accountPending)
      m_out.statements.push_back({m_accountName, m_accountType.empty() ? type : m_accountType, {}});
    // From here on, further sections join this statement until another "!Account" block comes. A
    // block never followed by movements leaves no statement.
    m_accountPending = false;
  }

  // The block ends at the next header, not at its "^", which is ignored here like the other
  // letters. Run passes no empty lines, so taking the first character is sound.
  void AccountField(const QifLine& line) {
    const std::string_view value = line.text.substr(1);
    switch (line.text.front()) {
      case 'N': m_accountName = Trimmed(value); break;
      case 'T': m_accountType = Trimmed(value); break;
      default: break;
    }
  }

  // Any record line opens a movement when none is open. StartMovements has run before, so there is
  // a last statement to add to.
  void Field(const QifLine& line) {
    if (!m_open) {
      m_current = Movement{};
      m_current.line = line.number;
      m_open = true;
    }
    const std::string_view value = line.text.substr(1);
    switch (line.text.front()) {
      // A repeated date, payee or memo replaces the earlier one, unlike the amount.
      case 'D': m_current.date = value, m_current.dateLine = line.number; break;
      case 'T':
      case 'U':
        // T and U may both appear in one movement; the first wins, and the line kept is the one it
        // stood on.
        if (!m_current.amount) m_current.amount = value, m_current.amountLine = line.number;
        break;
      case 'P': m_current.payee = value; break;
      case 'M': m_current.memo = value; break;
      case '^':
        // Added even without date or amount, so that ReadMovement can refuse it by name instead of
        // its vanishing.
        m_out.statements.back().movements.push_back(m_current);
        m_open = false;
        break;
      default: break;
    }
  }

  // A last movement without its "^" still counts when it has its date.
  void CloseMovement() {
    // Without a date the leftover lines are dropped, not refused.
    if (m_open && m_current.date && m_mode == Mode::Movements) m_out.statements.back().movements.push_back(m_current);
    m_open = false;
  }

  Collected m_out;
  Mode m_mode = Mode::None;
  Movement m_current;
  bool m_open = false;
  // Filled by the latest "!Account" block and copied into a statement when its movements start.
  std::string m_accountName;
  std::string m_accountType;
  bool m_accountPending = false;  // an "!Account" block not yet followed by movements
};

// Gives the reason for a refusal, or nothing when `row` has been filled. All checks come before
// the first assignment, so a refused movement leaves `row` untouched.
std::optional<SkippedLine> ReadMovement(const Movement& movement, const QifLayout& layout, StatementRow& row) {
  const auto refused = [](int line, std::string reason) {
    return SkippedLine{line, SkippedLine::Kind::Refused, std::move(reason)};
  };
  // A missing field has no line of its own, so the movement's first line is named; an unreadable
  // one is reported on the line where it stands.
  if (!movement.date) return refused(movement.line, "el movimiento no tiene fecha (línea «D»).");
  if (!movement.amount) return refused(movement.line, "el movimiento no tiene importe (línea «T»).");
  const auto date = ParseStatementDate(*movement.date, layout.dateOrder);
  if (!date) return refused(movement.dateLine, "«" + Trimmed(*movement.date) + "» no es una fecha válida.");
  const auto cents = ParseStatementAmount(*movement.amount, layout.decimal);
  if (!cents) {
    const std::string text = Trimmed(*movement.amount);
    return refused(movement.amountLine,
                   HasDigitsBeyondCents(text, layout.decimal)
                       ? "el importe «" + text + "» tiene fracciones de céntimo, que el diario no guarda."
                       : "el importe «" + text + "» no se puede leer (separador decimal «" +
                             std::string(1, layout.decimal) + "»).");
  }
  row.line = movement.line;
  row.date = *date;
  row.cents = *cents;
  // Lines has cut trailing blanks, so a "P" followed by blanks alone counts as no payee and the
  // memo takes its place.
  row.description = Trimmed(movement.payee.empty() ? movement.memo : movement.payee);
  // Kept only beside a payee; otherwise the same text would appear both as description and as
  // memo.
  if (!movement.payee.empty()) row.memo = Trimmed(movement.memo);
  return std::nullopt;
}

// The type may come from an account's T line, which is not checked against the known kinds, so any
// other text is shown as a bank account.
std::string AccountType(const std::string& type) {
  if (StartsWithNoCase(type, "CCard")) return "tarjeta de crédito";
  if (StartsWithNoCase(type, "Cash")) return "efectivo";
  if (StartsWithNoCase(type, "Oth A")) return "otro activo";
  if (StartsWithNoCase(type, "Oth L")) return "otro pasivo";
  return "cuenta bancaria";
}

std::vector<StatementAccount> Accounts(const std::vector<QifStatement>& statements, const QifLayout& layout) {
  std::vector<StatementAccount> accounts;
  for (const QifStatement& statement : statements) {
    // The count takes in every collected movement, also those that ReadMovement would refuse.
    StatementAccount account{AccountType(statement.type), statement.name,
                             static_cast<int>(statement.movements.size()), {}, {}};
    for (const Movement& movement : statement.movements) {
      if (!movement.date) continue;
      const auto date = ParseStatementDate(*movement.date, layout.dateOrder);
      if (!date) continue;
      // Dates in the stored form YYYY-MM-DD sort as text in calendar order, so plain comparison
      // finds the first and the last.
      if (account.firstDate.empty() || *date < account.firstDate) account.firstDate = *date;
      if (account.lastDate.empty() || *date > account.lastDate) account.lastDate = *date;
    }
    accounts.push_back(std::move(account));
  }
  return accounts;
}

// The fault that two dates prove opposite orders, naming both lines.
std::optional<StatementError> ContradictingDates(const std::vector<Movement>& movements, bool& ambiguous) {
  const Movement* dayFirst = nullptr;
  const Movement* monthFirst = nullptr;
  bool either = false;
  bool fixed = false;
  for (const Movement& movement : movements) {
    if (!movement.date) continue;
    switch (DateOrderEvidence(*movement.date)) {
      // Keeps the first proof of each order, so the message points to the earliest lines.
      case DateEvidence::DayFirst: dayFirst = dayFirst ? dayFirst : &movement; break;
      case DateEvidence::MonthFirst: monthFirst = monthFirst ? monthFirst : &movement; break;
      case DateEvidence::Either: either = true; break;
      case DateEvidence::Fixed: fixed = true; break;
      case DateEvidence::None: break;
    }
  }
  // Set on every path, also when there is no fault. 03/04 and 05/06 alone are ambiguous; one 25/04
  // among them settles the order.
  ambiguous = either && !fixed && dayFirst == nullptr && monthFirst == nullptr;
  if (dayFirst == nullptr || monthFirst == nullptr) return std::nullopt;
  // The line is 0 because the fault lies on two lines, both named in the message.
  return StatementError{0, "Las fechas se contradicen: la de la línea " + std::to_string(dayFirst->dateLine) + " («" +
                               Trimmed(*dayFirst->date) + "») solo se lee como día/mes y la de la línea " +
                               std::to_string(monthFirst->dateLine) + " («" + Trimmed(*monthFirst->date) +
                               "») solo como mes/día."};
}

std::string_view SkipBom(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

}  // namespace

bool LooksLikeQif(std::string_view bytes) {
  bytes = SkipBom(bytes);
  const size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  const std::string_view text = bytes.substr(start);
  if (StartsWithNoCase(text, "!Type:") || StartsWithNoCase(text, "!Account") || StartsWithNoCase(text, "!Option:"))
    return true;
  // Without a header: a date record, then an amount record, before the first "^".
  if (text.front() != 'D') return false;
  const std::string_view head = text.substr(0, text.find('^'));
  // Without a "^" the head is the whole text, and the sizes are equal.
  if (head.size() == text.size()) return false;
  const std::vector<QifLine> lines = Lines(head);
  // The text begins with "D", so the first line is not empty and dropping its letter is sound.
  return !lines.empty() && ParseStatementDate(lines.front().text.substr(1), DateOrder::Dmy).has_value() &&
         std::any_of(lines.begin(), lines.end(), [](const QifLine& l) { return !l.text.empty() && l.text[0] == 'T'; }) &&
         std::all_of(lines.begin(), lines.end(), [](const QifLine& l) { return l.text.empty() || IsFieldLine(l.text); });
}

QifLayout GuessQifLayout(std::string_view bytes) {
  QifLayout layout;
  if (CheckStatementSize(bytes.size())) return layout;  // refused by the reader at once
  layout.encoding = GuessEncoding(bytes);
  // `amounts` below holds views into this text, so it has to live until the separator is guessed.
  const DecodedText text = DecodeStatement(bytes, layout.encoding);
  if (text.error) return layout;
  bool dayFirst = false;
  bool monthFirst = false;
  std::vector<std::string_view> amounts;
  for (const QifLine& line : Lines(text.text)) {
    if (line.text.empty()) continue;
    if (line.text.front() == 'D') {
      const DateEvidence evidence = DateOrderEvidence(line.text.substr(1));
      dayFirst = dayFirst || evidence == DateEvidence::DayFirst;
      monthFirst = monthFirst || evidence == DateEvidence::MonthFirst;
    } else if (line.text.front() == 'T' || line.text.front() == 'U') {
      amounts.push_back(line.text.substr(1));
    }
  }
  // With proof of both orders the guess stays day first, and ContradictingDates reports the clash
  // if it lies within the account read.
  layout.dateOrder = monthFirst && !dayFirst ? DateOrder::Mdy : DateOrder::Dmy;
  layout.decimal = GuessDecimalSeparator(amounts, '.');
  return layout;
}

StatementRead ReadQif(std::string_view bytes, const QifLayout& layout, int statement, const std::atomic<bool>* stop) {
  StatementRead read;
  if ((read.error = CheckStatementSize(bytes.size()))) return read;
  const DecodedText text = DecodeStatement(bytes, layout.encoding);
  if (text.error) {
    read.error = text.error;
    return read;
  }
  // The collected movements point into `text`, which stays alive until the rows are built.
  Collected collected = Collector().Run(Lines(text.text));
  if (collected.error) {
    read.error = std::move(collected.error);
    return read;
  }
  if (collected.statements.empty()) {
    read.error = collected.investments ? InvestmentError()
                                       : StatementError{0, "El archivo no tiene ningún movimiento que importar."};
    return read;
  }
  if (collected.statements.size() > 1) {
    read.accounts = Accounts(collected.statements, layout);
    // Values below 1 are ruled out before the cast, which would turn a negative number into a huge
    // one.
    if (statement < 1 || static_cast<size_t>(statement) > collected.statements.size()) {
      read.error = ChooseAccountError(read.accounts);
      return read;
    }
  }
  // `statement` counts from 1, so 2 picks index 1; with a single statement its value is ignored.
  const size_t chosen = collected.statements.size() > 1 ? static_cast<size_t>(statement - 1) : 0;
  const std::vector<Movement>& movements = collected.statements[chosen].movements;
  // Only the chosen account's dates are compared, so another account of the file cannot block this
  // one.
  if ((read.error = ContradictingDates(movements, read.ambiguousDates))) return read;
  read.skipped = std::move(collected.sections);
  read.rows.reserve(movements.size());
  for (const Movement& movement : movements) {
    // A stop leaves the rest unread and sets no error here, so the caller has to look at its own
    // flag.
    if (stop != nullptr && stop->load()) break;
    StatementRow row;
    if (auto refused = ReadMovement(movement, layout, row)) read.skipped.push_back(std::move(*refused));
    else read.rows.push_back(std::move(row));
  }
  // Sections were put in first and refusals after them; sorting brings both into file order.
  std::stable_sort(read.skipped.begin(), read.skipped.end(),
                   [](const SkippedLine& a, const SkippedLine& b) { return a.line < b.line; });
  // Refused movements alone are not an error: the read succeeds without rows and its skipped lines
  // say why. The error is for a section with no movements at all.
  if (read.rows.empty() && read.Count(SkippedLine::Kind::Refused) == 0) {
    read.skipped.clear();
    read.error = StatementError{0, "El archivo no tiene ningún movimiento que importar."};
  }
  return read;
}
