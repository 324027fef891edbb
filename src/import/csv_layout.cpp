// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/csv_layout.h"

#include <algorithm>
#include <map>
#include <optional>

#include "import/statement_amount.h"
#include "import/statement_marks.h"
#include "import/statement_text.h"

namespace {

// Enough rows to see what each column holds without reading a long file twice.
constexpr size_t kSampleRecords = 400;

// Header words, compared folded (lower case, no accents).
const char* const kDateWords[] = {"fecha", "date", "datum", "f. oper", "f.oper", "buchungstag", "tag"};
// The day the movement was made or booked, which the journal keeps.
const char* const kBookingDateWords[] = {"operacion", "oper.", "buchungstag", "buchungsdatum", "booking",
                                         "transaction date", "trans. date", "trans date", "date operation",
                                         "fecha contable", "date comptable"};
// The day the bank counts interest from, or posts a card purchase.
const char* const kValueDateWords[] = {"valor", "valuta", "value", "wertstellung", "posting", "post date",
                                       "posted", "valeur", "effective"};
const char* const kDebitWords[] = {"cargo", "debe", "debito", "retirada", "salida", "reintegro", "gasto", "debit",
                                   "soll", "paid out", "money out", "withdrawal", "ausgang", "lastschrift"};
const char* const kCreditWords[] = {"abono", "haber", "credito", "ingreso", "entrada", "deposito", "credit",
                                    "haben", "paid in", "money in", "deposit", "eingang", "gutschrift"};
const char* const kAmountWords[] = {"importe", "monto", "cantidad", "amount", "valor", "betrag", "montant",
                                    "umsatz", "importo", "bedrag"};
const char* const kBalanceWords[] = {"saldo", "balance", "disponible", "kontostand", "solde"};
const char* const kStateWords[] = {"estado", "status", "state", "situacion", "zustand", "etat", "info"};
const char* const kDescriptionWords[] = {"concepto", "descripcion", "detalle", "movimiento", "beneficiario",
                                         "observaciones", "description", "memo", "payee", "verwendungszweck", "text",
                                         "buchungstext", "libelle", "narrative", "details", "referencia", "name"};

// Lower case without the Spanish accents, for matching header words.
std::string Folded(std::string_view text) {
  static const std::pair<std::string_view, char> kAccents[] = {
      {"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ú", 'u'}, {"ü", 'u'}, {"ñ", 'n'},
      {"Á", 'a'}, {"É", 'e'}, {"Í", 'i'}, {"Ó", 'o'}, {"Ú", 'u'}, {"Ü", 'u'}, {"Ñ", 'n'}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [accent, plain] : kAccents) {
      // An accented letter is two bytes in UTF-8, so the index moves by the length of the match.
      // Bytes of characters outside the table pass through unchanged.
      if (text.substr(i, accent.size()) == accent) {
        out += plain;
        i += accent.size();
        replaced = true;
        break;
      }
    }
    if (replaced) continue;
    const char c = text[i++];
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

// Finds a word anywhere in the header, as in "importe eur". An empty name matches nothing, which
// leaves the choice to the values.
template <size_t N>
bool HasWord(const std::string& folded, const char* const (&words)[N]) {
  return std::any_of(std::begin(words), std::end(words),
                     [&](const char* word) { return folded.find(word) != std::string::npos; });
}

bool IsEmpty(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

bool ParsesAsAnyDate(std::string_view text) {
  const DateEvidence evidence = DateOrderEvidence(text);
  return evidence != DateEvidence::None;
}

// An amount as the reader takes it: with a debit or credit mark after it or not.
std::optional<std::int64_t> MarkedAmount(std::string_view text, char decimal) {
  return ParseStatementAmount(SplitTrailingMark(text).number, decimal);
}

bool ParsesAsAnyAmount(std::string_view text) {
  return MarkedAmount(text, ',').has_value() || MarkedAmount(text, '.').has_value();
}

// A record that looks like a movement: a date and, in another field, an amount.
bool LooksLikeMovement(const CsvRecord& record) {
  for (size_t d = 0; d < record.fields.size(); ++d) {
    if (!ParsesAsAnyDate(record.fields[d])) continue;
    // The date field itself is skipped, so that one field can't count as both date and amount.
    for (size_t a = 0; a < record.fields.size(); ++a)
      if (a != d && !IsEmpty(record.fields[a]) && ParsesAsAnyAmount(record.fields[a])) return true;
  }
  return false;
}

// The field count that most non-blank records share, or 0 when there are none. It tells the table
// from the shorter title lines above it.
size_t ModalFieldCount(const std::vector<CsvRecord>& records) {
  std::map<size_t, size_t> counts;
  for (size_t i = 0; i < records.size() && i < kSampleRecords * 2; ++i)
    if (!records[i].Blank()) ++counts[records[i].fields.size()];
  size_t best = 0;
  size_t bestCount = 0;
  // The map runs from small to large, so with >= a tie goes to the wider record: three records of
  // 2 fields and three of 6 give 6.
  for (const auto& [fields, count] : counts)
    if (count >= bestCount) best = fields, bestCount = count;
  return best;
}

void GuessStart(const std::vector<CsvRecord>& records, CsvLayout& layout) {
  const size_t modal = ModalFieldCount(records);
  std::optional<size_t> first;
  for (size_t i = 0; i < records.size() && i < kSampleRecords; ++i) {
    if (records[i].fields.size() >= modal && LooksLikeMovement(records[i])) {
      first = i;
      break;
    }
  }
  if (!first) {
    layout.skipLines = 0;
    layout.hasHeader = true;
    return;
  }
  // Rows shaped as movements whose date does not read ("ayer;A;-1,00") are
  // refused rows below the header, not the header itself.
  size_t data = *first;
  while (data > 0 && records[data - 1].fields.size() == records[*first].fields.size() &&
         std::any_of(records[data - 1].fields.begin(), records[data - 1].fields.end(),
                     [](const std::string& field) { return !IsEmpty(field) && ParsesAsAnyAmount(field); }))
    --data;
  const bool header = data > 0 && !records[data - 1].Blank() && records[data - 1].fields.size() >= 2 &&
                      std::none_of(records[data - 1].fields.begin(), records[data - 1].fields.end(),
                                   [](const std::string& field) { return ParsesAsAnyDate(field); });
  layout.hasHeader = header;
  layout.skipLines = static_cast<int>(header ? data - 1 : data);
}

// The columns' values over the sample of movement records.
struct ColumnSample {
  // The views own no text, so a sample must not outlive the records it was taken from.
  std::vector<std::vector<std::string_view>> values;  // per column, empty ones left out
  // Counts the sampled records, including those that leave a column empty.
  size_t records = 0;
};

ColumnSample SampleColumns(const std::vector<CsvRecord>& records, size_t start, int columns) {
  ColumnSample sample;
  sample.values.resize(static_cast<size_t>(columns));
  for (size_t i = start; i < records.size() && sample.records < kSampleRecords; ++i) {
    if (records[i].Blank()) continue;
    ++sample.records;
    for (int c = 0; c < columns; ++c) {
      const std::string& field = records[i].Field(c);
      if (!IsEmpty(field)) sample.values[static_cast<size_t>(c)].push_back(field);
    }
  }
  return sample;
}

bool Constant(const std::vector<std::string_view>& values) {
  return std::all_of(values.begin(), values.end(), [&](std::string_view v) { return v == values.front(); });
}

// 0 for the booking date, 1 for a column named a date, 2 for one with no such
// name, 3 for the value date.
int DateRank(const std::string& name) {
  if (HasWord(name, kBookingDateWords)) return 0;
  if (HasWord(name, kValueDateWords)) return 3;
  return HasWord(name, kDateWords) ? 1 : 2;
}

int GuessDateColumn(const ColumnSample& sample, const std::vector<std::string>& names) {
  struct Candidate {
    int column;
    size_t count;
    bool constant;
  };
  std::vector<Candidate> candidates;
  size_t most = 0;
  for (size_t c = 0; c < sample.values.size(); ++c) {
    const std::vector<std::string_view>& values = sample.values[c];
    const auto count = static_cast<size_t>(std::count_if(values.begin(), values.end(), ParsesAsAnyDate));
    // Most of the column must be dates; the rest are refused rows.
    if (count == 0 || count * 2 < values.size()) continue;
    candidates.push_back({static_cast<int>(c), count, sample.records > 1 && Constant(values)});
    most = std::max(most, count);
  }
  // A statement's period stands beside every movement; a day's statement may
  // have one date for all, so the rule holds only when another column varies.
  const bool anyVaries = std::any_of(candidates.begin(), candidates.end(),
                                     [most](const Candidate& c) { return !c.constant && c.count * 2 >= most; });
  int best = -1;
  int bestRank = 0;
  for (const Candidate& candidate : candidates) {
    if (candidate.count * 2 < most || (anyVaries && candidate.constant)) continue;
    const int rank = DateRank(names[static_cast<size_t>(candidate.column)]);
    if (best < 0 || rank < bestRank) best = candidate.column, bestRank = rank;
  }
  return best;
}

// The order the whole column proves: month first only when some date can be
// read no other way; day first otherwise (the program's locale).
DateOrder GuessDateOrder(const std::vector<CsvRecord>& records, size_t start, int column) {
  bool monthFirst = false;
  bool dayFirst = false;
  bool yearFirst = false;
  bool other = false;
  for (size_t i = start; i < records.size(); ++i) {
    const std::string& text = records[i].Field(column);
    switch (DateOrderEvidence(text)) {
      case DateEvidence::MonthFirst: monthFirst = true; break;
      case DateEvidence::DayFirst: dayFirst = true; break;
      case DateEvidence::Either: other = true; break;
      default: break;
    }
    if (!yearFirst && text.size() >= 4 && std::all_of(text.begin(), text.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }) &&
        DateOrderEvidence(text) == DateEvidence::Fixed)
      yearFirst = true;
  }
  if (monthFirst && !dayFirst) return DateOrder::Mdy;
  if (yearFirst && !dayFirst && !monthFirst && !other) return DateOrder::Ymd;
  return DateOrder::Dmy;
}

// Most of the values read as amounts: a few that do not are reported by the
// reader with their lines, rather than hiding the column.
bool IsNumericColumn(const std::vector<std::string_view>& values, char decimal) {
  const auto parsed = std::count_if(values.begin(), values.end(), [decimal](std::string_view v) {
    return MarkedAmount(v, decimal).has_value();
  });
  return parsed > 0 && static_cast<size_t>(parsed) * 2 >= values.size();
}

bool HasDecimals(const std::vector<std::string_view>& values, char decimal) {
  return std::any_of(values.begin(), values.end(),
                     [decimal](std::string_view v) { return v.find(decimal) != std::string_view::npos; });
}

// Two columns of which every movement fills exactly one: cargo and abono.
// Empty or zero: the side of a debit and credit pair a movement leaves unused.
bool Unused(std::string_view text, char decimal) {
  if (IsEmpty(text)) return true;
  const auto cents = MarkedAmount(text, decimal);
  return cents && *cents == 0;
}

// Two columns of which every movement fills exactly one: cargo and abono
// (the other empty or zero).
bool ExclusivePair(const std::vector<CsvRecord>& records, size_t start, int left, int right, char decimal) {
  size_t seen = 0;
  for (size_t i = start; i < records.size() && seen < kSampleRecords; ++i) {
    if (records[i].Blank()) continue;
    ++seen;
    if (Unused(records[i].Field(left), decimal) == Unused(records[i].Field(right), decimal)) return false;
  }
  return seen > 0;
}

void GuessAmounts(const std::vector<CsvRecord>& records, size_t start, const ColumnSample& sample,
                  const std::vector<std::string>& names, CsvLayout& layout) {
  std::vector<int> numeric;
  for (size_t c = 0; c < sample.values.size(); ++c)
    if (static_cast<int>(c) != layout.dateColumn && IsNumericColumn(sample.values[c], layout.decimal) &&
        !HasWord(names[c], kBalanceWords))
      numeric.push_back(static_cast<int>(c));
  const auto named = [&](const auto& words) -> int {
    for (int c : numeric)
      if (HasWord(names[static_cast<size_t>(c)], words)) return c;
    return -1;
  };
  const int debit = named(kDebitWords);
  const int credit = named(kCreditWords);
  if (debit >= 0 && credit >= 0 && debit != credit) {
    layout.amounts = AmountColumns::DebitCredit;
    layout.debitColumn = debit;
    layout.creditColumn = credit;
    return;
  }
  layout.amounts = AmountColumns::Signed;
  if (const int amount = named(kAmountWords); amount >= 0) {
    layout.amountColumn = amount;
    return;
  }
  for (size_t i = 0; i + 1 < numeric.size(); ++i) {
    if (ExclusivePair(records, start, numeric[i], numeric[i + 1], layout.decimal)) {
      layout.amounts = AmountColumns::DebitCredit;
      layout.debitColumn = numeric[i];
      layout.creditColumn = numeric[i + 1];
      return;
    }
  }
  // A reference number has no decimals; the amount usually has.
  for (int c : numeric)
    if (HasDecimals(sample.values[static_cast<size_t>(c)], layout.decimal)) {
      layout.amountColumn = c;
      return;
    }
  layout.amountColumn = numeric.empty() ? -1 : numeric.front();
}

int GuessDescription(const ColumnSample& sample, const std::vector<std::string>& names, const CsvLayout& layout) {
  const auto used = [&](int c) {
    return c == layout.dateColumn || c == layout.amountColumn || c == layout.debitColumn || c == layout.creditColumn ||
           c == layout.stateColumn || c == layout.signColumn;
  };
  for (const char* word : kDescriptionWords)
    for (size_t c = 0; c < names.size(); ++c)
      if (!used(static_cast<int>(c)) && names[c].find(word) != std::string::npos) return static_cast<int>(c);
  int best = -1;
  double bestLength = 0;
  for (size_t c = 0; c < sample.values.size(); ++c) {
    // A second date column (the value date, a statement period) describes nothing.
    const std::vector<std::string_view>& values = sample.values[c];
    if (used(static_cast<int>(c)) || values.empty() || IsNumericColumn(values, layout.decimal) ||
        static_cast<size_t>(std::count_if(values.begin(), values.end(), ParsesAsAnyDate)) * 2 >= values.size())
      continue;
    double length = 0;
    for (std::string_view value : sample.values[c]) length += static_cast<double>(value.size());
    length /= static_cast<double>(sample.records);
    if (length > bestLength) best = static_cast<int>(c), bestLength = length;
  }
  return best;
}

bool TakenForAmounts(int c, const CsvLayout& layout) {
  return c == layout.dateColumn || c == layout.amountColumn || c == layout.debitColumn || c == layout.creditColumn;
}

// A column named for the state, or one whose every value is a state word.
int GuessStateColumn(const ColumnSample& sample, const std::vector<std::string>& names, const CsvLayout& layout) {
  for (size_t c = 0; c < sample.values.size(); ++c) {
    if (TakenForAmounts(static_cast<int>(c), layout) || sample.values[c].empty()) continue;
    const bool states = std::all_of(sample.values[c].begin(), sample.values[c].end(),
                                    [](std::string_view v) { return MovementStateOf(v) != MovementState::Unknown; });
    if (states || (HasWord(names[c], kStateWords) && !HasWord(names[c], kDescriptionWords))) return static_cast<int>(c);
  }
  return -1;
}

// A column beside the amount that holds only debit and credit marks.
int GuessSignColumn(const ColumnSample& sample, const CsvLayout& layout) {
  for (size_t c = 0; c < sample.values.size(); ++c) {
    if (TakenForAmounts(static_cast<int>(c), layout) || static_cast<int>(c) == layout.stateColumn ||
        sample.values[c].empty())
      continue;
    if (std::all_of(sample.values[c].begin(), sample.values[c].end(), [](std::string_view v) { return SignMarkOf(v) != 0; }))
      return static_cast<int>(c);
  }
  return -1;
}

// A column of amounts named for the balance, not taken for anything else.
int GuessBalanceColumn(const ColumnSample& sample, const std::vector<std::string>& names, const CsvLayout& layout) {
  for (size_t c = 0; c < sample.values.size(); ++c) {
    const int column = static_cast<int>(c);
    if (TakenForAmounts(column, layout) || column == layout.stateColumn || column == layout.signColumn ||
        column == layout.descriptionColumn)
      continue;
    if (HasWord(names[c], kBalanceWords) && IsNumericColumn(sample.values[c], layout.decimal)) return column;
  }
  return -1;
}

// The index of the first record after the skipped ones and the header: 3 skipped plus a header
// gives 4. A negative skipLines counts as 0.
size_t FirstMovement(const CsvLayout& layout) {
  return static_cast<size_t>(std::max(layout.skipLines, 0) + (layout.hasHeader ? 1 : 0));
}

}  // namespace

DateOrder GuessCsvDateOrder(const CsvRecords& records, const CsvLayout& layout) {
  return GuessDateOrder(records.records, FirstMovement(layout), layout.dateColumn);
}

// The widest record from the header on decides; skipped title lines have no say. It is 0 when
// everything is skipped.
int CsvColumnCount(const CsvRecords& records, const CsvLayout& layout) {
  size_t columns = 0;
  for (size_t i = static_cast<size_t>(std::max(layout.skipLines, 0)); i < records.records.size(); ++i)
    columns = std::max(columns, records.records[i].fields.size());
  return static_cast<int>(columns);
}

std::vector<std::string> CsvColumnNames(const CsvRecords& records, const CsvLayout& layout) {
  const int columns = CsvColumnCount(records, layout);
  const size_t header = static_cast<size_t>(std::max(layout.skipLines, 0));
  std::vector<std::string> names;
  for (int c = 0; c < columns; ++c) {
    std::string name;
    if (layout.hasHeader && header < records.records.size()) name = records.records[header].Field(c);
    const size_t start = name.find_first_not_of(" \t");
    name = start == std::string::npos ? std::string() : name.substr(start, name.find_last_not_of(" \t") - start + 1);
    // Numbered from 1 for the reader, while the layout's column numbers start at 0.
    names.push_back(name.empty() ? "Columna " + std::to_string(c + 1) : name);
  }
  return names;
}

void GuessCsvColumns(const CsvRecords& records, CsvLayout& layout, bool keepStart) {
  if (!keepStart) GuessStart(records.records, layout);
  const std::vector<std::string> shown = CsvColumnNames(records, layout);
  std::vector<std::string> names;
  for (const std::string& name : shown) names.push_back(layout.hasHeader ? Folded(name) : std::string());
  const size_t start = FirstMovement(layout);
  const ColumnSample sample = SampleColumns(records.records, start, static_cast<int>(names.size()));

  layout.dateColumn = GuessDateColumn(sample, names);
  if (layout.dateColumn >= 0) layout.dateOrder = GuessDateOrder(records.records, start, layout.dateColumn);

  // The whole file decides: one "1.234" among many "12,50" must not turn it.
  std::vector<std::string_view> amountTexts;
  for (size_t i = start; i < records.records.size(); ++i)
    for (size_t c = 0; c < records.records[i].fields.size(); ++c)
      if (static_cast<int>(c) != layout.dateColumn && ParsesAsAnyAmount(records.records[i].fields[c]))
        amountTexts.push_back(records.records[i].fields[c]);
  layout.decimal = GuessDecimalSeparator(amountTexts, layout.delimiter == ',' ? '.' : ',');

  layout.amountColumn = layout.debitColumn = layout.creditColumn = -1;
  GuessAmounts(records.records, start, sample, names, layout);
  layout.stateColumn = GuessStateColumn(sample, names, layout);
  layout.signColumn = layout.amounts == AmountColumns::Signed ? GuessSignColumn(sample, layout) : -1;
  layout.descriptionColumn = GuessDescription(sample, names, layout);
  layout.balanceColumn = GuessBalanceColumn(sample, names, layout);
}

CsvLayout GuessCsvLayout(std::string_view bytes) {
  CsvLayout layout;
  // The reader refuses such a file at once; guessing would only read it through.
  if (CheckStatementSize(bytes.size())) return layout;
  layout.encoding = GuessEncoding(bytes);
  const DecodedText text = DecodeStatement(bytes, layout.encoding);
  if (text.error) return layout;
  layout.delimiter = GuessDelimiter(text.text);
  GuessCsvColumns(SplitCsv(text.text, layout.delimiter), layout);
  return layout;
}
