// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/csv_reader.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "import/statement_amount.h"
#include "import/statement_balance.h"
#include "import/statement_marks.h"
#include "import/statement_text.h"

namespace {

// Turns the records of a statement CSV into movements, and into a list of the lines left out with
// a reason for each. ReadCsv checks the size, decodes and splits the bytes, then hands over to
// ReadCsvRecords, which looks at the file as a whole before it reads record by record through a
// RecordReader. A fault of the whole file goes to the result's error and gives no rows, while a
// fault of one record becomes a skipped line and the reading goes on.
bool IsEmpty(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// Text of only blanks returns early: find_first_not_of then gives npos, and substr would throw on
// it.
std::string Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return {};
  return std::string(text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1));
}

std::string Quoted(std::string_view text) { return "«" + Trimmed(text) + "»"; }

// Only the columns that the chosen amounts mode uses are demanded, so a column left over from the
// other mode does no harm. The description, state, sign and balance columns may all be -1.
std::optional<StatementError> CheckColumns(const CsvLayout& layout) {
  if (layout.dateColumn < 0)
    return StatementError{0, "No se encontró ninguna columna de fechas: el archivo no parece un extracto bancario."};
  if (layout.amounts == AmountColumns::Signed && layout.amountColumn < 0)
    return StatementError{0, "No se encontró ninguna columna de importes: el archivo no parece un extracto bancario."};
  if (layout.amounts == AmountColumns::DebitCredit && (layout.debitColumn < 0 || layout.creditColumn < 0))
    return StatementError{0, "Elija la columna de cargos y la de abonos."};
  return std::nullopt;
}

// The highest column in use plus one: date 0, description 2 and amount 3 need 4 fields. Columns at
// -1 never win the maximum. The balance column is left out on purpose of the count: a record too
// short to reach it is still a movement, just one without a balance.
int NeededFields(const CsvLayout& layout) {
  int last = std::max({layout.dateColumn, layout.descriptionColumn, layout.stateColumn, layout.signColumn});
  if (layout.amounts == AmountColumns::Signed) last = std::max(last, layout.amountColumn);
  else last = std::max({last, layout.debitColumn, layout.creditColumn});
  return last + 1;
}

// The number of fields a movement has: the header's, or without one (or with
// a blank one) the most common.
size_t RowWidth(const std::vector<CsvRecord>& records, const CsvLayout& layout, size_t first) {
  if (layout.hasHeader && layout.skipLines >= 0 && static_cast<size_t>(layout.skipLines) < records.size() &&
      !records[static_cast<size_t>(layout.skipLines)].Blank())
    return records[static_cast<size_t>(layout.skipLines)].fields.size();
  std::map<size_t, size_t> counts;
  for (size_t i = first; i < records.size(); ++i)
    if (!records[i].Blank()) ++counts[records[i].fields.size()];
  size_t best = 0;
  size_t bestCount = 0;
  // The map runs from the smallest width up and the comparison is strict, so a tie goes to the
  // narrower one: ten records of 4 fields and ten of 5 give 4. With no records to count the result
  // is 0, which CheckWidth takes as no upper limit.
  for (const auto& [fields, count] : counts)
    if (count > bestCount) best = fields, bestCount = count;
  return best;
}

std::string RecordText(const CsvRecord& record, char delimiter) {
  std::string text;
  for (size_t i = 0; i < record.fields.size(); ++i) {
    if (i > 0) text += delimiter;
    text += record.fields[i];
  }
  // The limit is in bytes, not characters. When a two-byte character takes bytes 79 and 80, byte
  // 80 is a continuation byte, so the cut moves back to 79 and the character is dropped whole.
  constexpr size_t kShown = 80;
  if (text.size() > kShown) {
    size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    text = text.substr(0, cut) + "…";
  }
  return text;
}

// The fault that two dates of the column prove opposite orders, naming both lines.
std::optional<StatementError> ContradictingDates(const std::vector<CsvRecord>& records, size_t first, int column) {
  const CsvRecord* dayFirst = nullptr;
  const CsvRecord* monthFirst = nullptr;
  for (size_t i = first; i < records.size(); ++i) {
    const DateEvidence evidence = DateOrderEvidence(records[i].Field(column));
    // The first record of each kind is kept, so the message names the earliest line that proves
    // each order. 25/03/2024 can only be day first and 03/25/2024 only month first.
    if (evidence == DateEvidence::DayFirst && dayFirst == nullptr) dayFirst = &records[i];
    if (evidence == DateEvidence::MonthFirst && monthFirst == nullptr) monthFirst = &records[i];
  }
  if (dayFirst == nullptr || monthFirst == nullptr) return std::nullopt;
  return StatementError{0, "Las fechas se contradicen: la de la línea " + std::to_string(dayFirst->line) + " (" +
                               Quoted(dayFirst->Field(column)) + ") solo se lee como día/mes y la de la línea " +
                               std::to_string(monthFirst->line) + " (" + Quoted(monthFirst->Field(column)) +
                               ") solo como mes/día."};
}

// Whether every date of the column reads both ways, so the order was chosen, not seen.
bool EveryDateAmbiguous(const std::vector<CsvRecord>& records, size_t first, int column) {
  // Stays false for a column without any date, so such a column is not reported as ambiguous.
  // Cells that are no date are passed over, while a single date that settles the order ends the
  // search.
  bool either = false;
  for (size_t i = first; i < records.size(); ++i) {
    switch (DateOrderEvidence(records[i].Field(column))) {
      case DateEvidence::Either: either = true; break;
      case DateEvidence::DayFirst:
      case DateEvidence::MonthFirst:
      case DateEvidence::Fixed: return false;
      case DateEvidence::None: break;
    }
  }
  return either;
}

// Reads one record at a time and keeps nothing between records. It holds the layout by reference,
// so the layout must outlive it, and it relies on CheckColumns having passed: a date column of -1
// would read as empty text and every record would be refused.
class RecordReader {
 public:
  RecordReader(const CsvLayout& layout, size_t width)
      : m_layout(layout), m_needed(NeededFields(layout)), m_width(width) {}

  // The record's movement, or the line it becomes in the list of those left out.
  std::optional<StatementRow> Read(const CsvRecord& record, std::optional<SkippedLine>& skipped) const {
    StatementRow row;
    row.line = record.line;
    std::string reason;
    // The checks stop at the first failure, so the reason names one fault. Width comes first,
    // because in a short record a missing cell reads as empty text and would be reported as a
    // missing date or amount.
    if (!CheckWidth(record, reason) || !ReadDate(record.Field(m_layout.dateColumn), row, reason) ||
        !ReadAmount(record, row, reason)) {
      // A movement the bank has not booked is named as such, even when it lacks its date.
      skipped = NotBooked(record) ? NotBookedLine(record) : SkippedLine{record.line, SkippedLine::Kind::Refused, reason};
      return std::nullopt;
    }
    row.description = Trimmed(record.Field(m_layout.descriptionColumn));
    // Asked again here because a pending movement can have a perfectly readable date and amount;
    // without this it would be proposed like a booked one.
    if (NotBooked(record)) {
      skipped = NotBookedLine(record);
      return std::nullopt;
    }
    return row;
  }

  // The balance the record gives after its movement; none without a balance
  // column, or where the cell is empty or unreadable (it only proposes).
  std::optional<std::int64_t> Balance(const CsvRecord& record) const {
    // A balance column that is also the date or an amount column is ignored, or the movement's own
    // amount would pass for the balance. Unset columns cannot match, since a negative balance
    // column has already returned.
    const int column = m_layout.balanceColumn;
    if (column < 0 || column == m_layout.dateColumn || column == m_layout.amountColumn ||
        column == m_layout.debitColumn || column == m_layout.creditColumn)
      return std::nullopt;
    const TrailingMark trailing = SplitTrailingMark(record.Field(column));
    const std::optional<std::int64_t> cents = ParseStatementAmount(trailing.number, m_layout.decimal);
    if (!cents || trailing.sign == 0) return cents;
    // The mark replaces the number's own sign: -5000 cents with a positive mark gives 5000.
    // ApplyMark refuses that same pair, but a balance is no reason to lose a movement.
    return trailing.sign * std::llabs(*cents);
  }

 private:
  bool NotBooked(const CsvRecord& record) const {
    return m_layout.stateColumn >= 0 && MovementStateOf(record.Field(m_layout.stateColumn)) == MovementState::NotBooked;
  }

  SkippedLine NotBookedLine(const CsvRecord& record) const {
    return {record.line, SkippedLine::Kind::NotBooked,
            "movimiento " + Quoted(record.Field(m_layout.stateColumn)) +
                " sin contabilizar: solo se proponen los movimientos contabilizados."};
  }

  // Cells past the header's are allowed when empty (a delimiter at the end).
  bool CheckWidth(const CsvRecord& record, std::string& reason) const {
    const size_t fields = record.fields.size();
    // With a header of 5 fields, a record of 7 passes when its last two are empty and is refused
    // when either holds text.
    if (m_width > 0 && fields > m_width) {
      for (size_t i = m_width; i < fields; ++i) {
        if (IsEmpty(record.fields[i])) continue;
        reason = "tiene " + std::to_string(fields) + " campos y el encabezado " + std::to_string(m_width) +
                 "; sobra " + Quoted(record.fields[i]) + ".";
        return false;
      }
    }
    // A record may be narrower than the header as long as it reaches the last column in use.
    if (static_cast<int>(fields) < m_needed) {
      reason = "tiene " + std::to_string(fields) + " campos y se esperaban al menos " + std::to_string(m_needed) + ".";
      return false;
    }
    return true;
  }

  bool ReadDate(const std::string& text, StatementRow& row, std::string& reason) const {
    if (IsEmpty(text)) {
      reason = "falta la fecha.";
      return false;
    }
    if (auto stored = ParseStatementDate(text, m_layout.dateOrder)) {
      row.date = std::move(*stored);
      return true;
    }
    // Reached only when the date did not parse in the layout's order. If the text still counts as
    // evidence of an order it is a date written otherwise, such as 25/03/2024 under month first,
    // and the reason says so.
    const bool otherOrder = DateOrderEvidence(text) != DateEvidence::None;
    reason = otherOrder ? "la fecha " + Quoted(text) + " no se lee en el orden " + DateOrderName(m_layout.dateOrder) +
                              " de las demás."
                        : Quoted(text) + " no es una fecha válida.";
    return false;
  }

  // Splits off a trailing mark before parsing, and hands it back in `mark` for the caller to
  // apply. On failure `cents` and `mark` keep their values and `reason` is set.
  bool ReadOne(const std::string& text, std::int64_t& cents, int& mark, std::string& reason) const {
    const TrailingMark trailing = SplitTrailingMark(text);
    if (auto value = ParseStatementAmount(trailing.number, m_layout.decimal)) {
      cents = *value;
      mark = trailing.sign;
      return true;
    }
    reason = HasDigitsBeyondCents(trailing.number, m_layout.decimal)
                 ? "el importe " + Quoted(text) + " tiene fracciones de céntimo, que el diario no guarda."
                 : "el importe " + Quoted(text) + " no se puede leer (separador decimal «" +
                       std::string(1, m_layout.decimal) + "»).";
    return false;
  }

  // A mark sets the sign of the number; one that says otherwise than the number's own sign is a fault.
  static bool ApplyMark(std::int64_t& cents, int mark, const std::string& text, std::string& reason) {
    if (mark == 0) return true;
    // Only a negative number with a positive mark conflicts. A positive number counts as unsigned,
    // so 5000 with mark -1 becomes -5000, and -5000 with mark -1 stays -5000 rather than being
    // turned twice.
    if (cents < 0 && mark > 0) {
      reason = "el importe " + Quoted(text) + " es negativo y su marca dice abono.";
      return false;
    }
    cents = mark * std::llabs(cents);
    return true;
  }

  bool ReadAmount(const CsvRecord& record, StatementRow& row, std::string& reason) const {
    if (m_layout.amounts == AmountColumns::Signed) {
      const std::string& text = record.Field(m_layout.amountColumn);
      if (IsEmpty(text)) {
        reason = "falta el importe.";
        return false;
      }
      int mark = 0;
      if (!ReadOne(text, row.cents, mark, reason)) return false;
      // A mark inside the amount cell wins, and the sign column is read only without one. Once a
      // sign column is set, an unreadable sign refuses the record, since the direction of the
      // money would otherwise be a guess.
      if (m_layout.signColumn >= 0 && mark == 0) {
        const std::string& sign = record.Field(m_layout.signColumn);
        mark = SignMarkOf(sign);
        if (mark == 0) {
          reason = "la marca de cargo o abono " + Quoted(sign) + " no se puede leer.";
          return false;
        }
      }
      return ApplyMark(row.cents, mark, text, reason);
    }
    const std::string& debit = record.Field(m_layout.debitColumn);
    const std::string& credit = record.Field(m_layout.creditColumn);
    std::int64_t out = 0;
    std::int64_t in = 0;
    int mark = 0;
    if (!IsEmpty(debit) && !ReadOne(debit, out, mark, reason)) return false;
    if (!IsEmpty(credit) && !ReadOne(credit, in, mark, reason)) return false;
    // Compares values, not texts, so a record with 0,00 in one column and 25,00 in the other is
    // accepted.
    if (out != 0 && in != 0) {
      reason = "tiene cargo (" + Quoted(debit) + ") y abono (" + Quoted(credit) + ") a la vez.";
      return false;
    }
    // Only two empty cells count as missing: a written 0,00 gives a movement of zero cents.
    if (IsEmpty(debit) && IsEmpty(credit)) {
      reason = "falta el importe.";
      return false;
    }
    // Some banks write the cargo with a minus sign, others without.
    row.cents = std::llabs(in) - std::llabs(out);
    return true;
  }

  const CsvLayout& m_layout;
  int m_needed;
  size_t m_width;
};

void NoteLinesBeforeHeader(const CsvRecords& records, const CsvLayout& layout, size_t first, StatementRead& read) {
  for (size_t i = 0; i < first && i < records.records.size(); ++i) {
    const CsvRecord& record = records.records[i];
    // With a header, `first` is one past it, so the range includes the header row, which must not
    // be listed as a line before itself.
    if (record.Blank() || (layout.hasHeader && static_cast<int>(i) == layout.skipLines)) continue;
    read.skipped.push_back({record.line, SkippedLine::Kind::BeforeHeader,
                            "antes del encabezado: " + Quoted(RecordText(record, layout.delimiter))});
  }
}

}  // namespace

StatementRead ReadCsvRecords(const CsvRecords& records, const CsvLayout& layout, const std::atomic<bool>* stop) {
  StatementRead read;
  if (records.error) {
    read.error = records.error;
    return read;
  }
  // Said before the columns: a file with nothing in it has no columns to look for.
  if (std::all_of(records.records.begin(), records.records.end(), [](const CsvRecord& record) { return record.Blank(); })) {
    read.error = StatementError{0, "El archivo está vacío: no tiene ningún movimiento que importar."};
    return read;
  }
  // Index of the first movement. With skipLines 3 and a header, records 0 to 2 come before it, 3
  // is the header and reading starts at 4. It can lie past the last record, so the iterator below
  // is clamped.
  const size_t first = static_cast<size_t>(std::max(layout.skipLines, 0) + (layout.hasHeader ? 1 : 0));
  // A bank's file of a period without movements is its header alone: it has no
  // column to find, but it is a statement, and saying it is none misleads.
  if (std::all_of(records.records.begin() + static_cast<std::ptrdiff_t>(std::min(first, records.records.size())),
                  records.records.end(), [](const CsvRecord& record) { return record.Blank(); })) {
    read.error = StatementError{0, "El archivo no tiene ningún movimiento que importar."};
    return read;
  }
  if ((read.error = CheckColumns(layout))) return read;
  // Must follow CheckColumns, which ensures there is a date column. It fails the whole file,
  // because any single order would misread or refuse part of the dates.
  if ((read.error = ContradictingDates(records.records, first, layout.dateColumn))) return read;
  read.ambiguousDates = layout.dateOrder != DateOrder::Ymd && EveryDateAmbiguous(records.records, first, layout.dateColumn);
  NoteLinesBeforeHeader(records, layout, first, read);
  const RecordReader reader(layout, RowWidth(records.records, layout, first));
  std::vector<std::optional<std::int64_t>> balances;  // beside read.rows
  for (size_t i = first; i < records.records.size(); ++i) {
    const CsvRecord& record = records.records[i];
    if (record.Blank()) continue;
    // The flag is looked at only at every 1024th index, to keep the atomic load out of most
    // rounds.
    if (stop != nullptr && i % 1024 == 0 && stop->load()) break;
    std::optional<SkippedLine> skipped;
    if (std::optional<StatementRow> row = reader.Read(record, skipped)) {
      read.rows.push_back(std::move(*row));
      // Pushed for every row, even when there is no balance, so that both vectors keep the same
      // indexes for EndingBalance.
      balances.push_back(reader.Balance(record));
    } else {
      // Read fills `skipped` on every path that returns no row, so it holds a value here.
      read.skipped.push_back(std::move(*skipped));
    }
  }
  read.balance = EndingBalance(read.rows, balances);
  // A file whose records were all refused or not booked gets no error, so the user still sees the
  // reasons line by line.
  if (read.rows.empty() && read.Count(SkippedLine::Kind::Refused) == 0 && read.Count(SkippedLine::Kind::NotBooked) == 0) {
    read.skipped.clear();
    read.error = StatementError{0, "El archivo no tiene ningún movimiento que importar."};
  }
  return read;
}

StatementRead ReadCsv(std::string_view bytes, const CsvLayout& layout, const std::atomic<bool>* stop) {
  StatementRead read;
  // Checked before decoding, so an oversized file costs no conversion.
  if ((read.error = CheckStatementSize(bytes.size()))) return read;
  const DecodedText text = DecodeStatement(bytes, layout.encoding);
  if (text.error) {
    read.error = text.error;
    return read;
  }
  // A fault found while splitting travels inside the records, and ReadCsvRecords passes it on as
  // the read's error.
  return ReadCsvRecords(SplitCsv(text.text, layout.delimiter), layout, stop);
}
