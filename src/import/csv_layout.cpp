// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/csv_layout.h"

#include <algorithm>
#include <map>
#include <optional>

#include "import/statement_amount.h"
#include "import/statement_text.h"

namespace {

// Enough rows to see what each column holds without reading a long file twice.
constexpr size_t kSampleRecords = 400;

const char* const kDateWords[] = {"fecha", "date", "f. oper", "f.oper"};
const char* const kDebitWords[] = {"cargo", "debe", "debito", "retirada", "salida", "reintegro", "gasto", "debit"};
const char* const kCreditWords[] = {"abono", "haber", "credito", "ingreso", "entrada", "deposito", "credit"};
const char* const kAmountWords[] = {"importe", "monto", "cantidad", "amount", "valor"};
const char* const kBalanceWords[] = {"saldo", "balance", "disponible"};
const char* const kDescriptionWords[] = {"concepto", "descripcion", "detalle", "movimiento", "beneficiario",
                                         "observaciones", "description", "memo", "payee", "texto", "referencia"};

// Lower case without the Spanish accents, for matching header words.
std::string Folded(std::string_view text) {
  static const std::pair<std::string_view, char> kAccents[] = {
      {"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ú", 'u'}, {"ü", 'u'}, {"ñ", 'n'},
      {"Á", 'a'}, {"É", 'e'}, {"Í", 'i'}, {"Ó", 'o'}, {"Ú", 'u'}, {"Ü", 'u'}, {"Ñ", 'n'}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [accent, plain] : kAccents) {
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

template <size_t N>
bool HasWord(const std::string& folded, const char* const (&words)[N]) {
  return std::any_of(std::begin(words), std::end(words),
                     [&](const char* word) { return folded.find(word) != std::string::npos; });
}

bool IsEmpty(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

bool ParsesAsAnyDate(std::string_view text) {
  return std::any_of(kDateForms.begin(), kDateForms.end(),
                     [&](DateForm form) { return ParseStatementDate(text, form).has_value(); });
}

bool ParsesAsAnyAmount(std::string_view text) {
  return ParseStatementAmount(text, ',').has_value() || ParseStatementAmount(text, '.').has_value();
}

// A record that looks like a movement: a date and, in another field, an amount.
bool LooksLikeMovement(const CsvRecord& record) {
  for (size_t d = 0; d < record.fields.size(); ++d) {
    if (!ParsesAsAnyDate(record.fields[d])) continue;
    for (size_t a = 0; a < record.fields.size(); ++a)
      if (a != d && !IsEmpty(record.fields[a]) && ParsesAsAnyAmount(record.fields[a])) return true;
  }
  return false;
}

size_t ModalFieldCount(const std::vector<CsvRecord>& records) {
  std::map<size_t, size_t> counts;
  for (size_t i = 0; i < records.size() && i < kSampleRecords * 2; ++i)
    if (!records[i].Blank()) ++counts[records[i].fields.size()];
  size_t best = 0;
  size_t bestCount = 0;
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
  const size_t data = *first;
  const bool header = data > 0 && !records[data - 1].Blank() && records[data - 1].fields.size() >= 2 &&
                      std::none_of(records[data - 1].fields.begin(), records[data - 1].fields.end(),
                                   [](const std::string& field) { return ParsesAsAnyDate(field); });
  layout.hasHeader = header;
  layout.skipLines = static_cast<int>(header ? data - 1 : data);
}

// The columns' values over the sample of movement records.
struct ColumnSample {
  std::vector<std::vector<std::string_view>> values;  // per column, empty ones left out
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

int GuessDateColumn(const ColumnSample& sample, const std::vector<std::string>& names) {
  int best = -1;
  size_t bestCount = 0;
  for (size_t c = 0; c < sample.values.size(); ++c) {
    const size_t count = static_cast<size_t>(std::count_if(sample.values[c].begin(), sample.values[c].end(),
                                                           [](std::string_view v) { return ParsesAsAnyDate(v); }));
    // The operation date rather than the value date when the header tells them apart.
    const bool named = HasWord(names[c], kDateWords) && names[c].find("valor") == std::string::npos;
    const bool bestNamed = best >= 0 && HasWord(names[static_cast<size_t>(best)], kDateWords) &&
                           names[static_cast<size_t>(best)].find("valor") == std::string::npos;
    if (count > bestCount || (count == bestCount && count > 0 && named && !bestNamed)) {
      best = static_cast<int>(c);
      bestCount = count;
    }
  }
  return best;
}

DateForm GuessDateForm(const std::vector<std::string_view>& values) {
  DateForm best = kDateForms.front();
  size_t bestCount = 0;
  for (DateForm form : kDateForms) {
    const size_t count = static_cast<size_t>(std::count_if(
        values.begin(), values.end(), [form](std::string_view v) { return ParseStatementDate(v, form).has_value(); }));
    if (count == values.size()) return form;
    if (count > bestCount) best = form, bestCount = count;
  }
  return best;
}

// Most of the values read as amounts: a few that do not are reported by the
// reader with their lines, rather than hiding the column.
bool IsNumericColumn(const std::vector<std::string_view>& values, char decimal) {
  const auto parsed = std::count_if(values.begin(), values.end(), [decimal](std::string_view v) {
    return ParseStatementAmount(v, decimal).has_value();
  });
  return parsed > 0 && static_cast<size_t>(parsed) * 2 >= values.size();
}

bool HasDecimals(const std::vector<std::string_view>& values, char decimal) {
  return std::any_of(values.begin(), values.end(),
                     [decimal](std::string_view v) { return v.find(decimal) != std::string_view::npos; });
}

// Two columns of which every movement fills exactly one: cargo and abono.
bool ExclusivePair(const std::vector<CsvRecord>& records, size_t start, int left, int right) {
  size_t seen = 0;
  for (size_t i = start; i < records.size() && seen < kSampleRecords; ++i) {
    if (records[i].Blank()) continue;
    ++seen;
    if (IsEmpty(records[i].Field(left)) == IsEmpty(records[i].Field(right))) return false;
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
    if (ExclusivePair(records, start, numeric[i], numeric[i + 1])) {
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
    return c == layout.dateColumn || c == layout.amountColumn || c == layout.debitColumn || c == layout.creditColumn;
  };
  for (const char* word : kDescriptionWords)
    for (size_t c = 0; c < names.size(); ++c)
      if (!used(static_cast<int>(c)) && names[c].find(word) != std::string::npos) return static_cast<int>(c);
  int best = -1;
  double bestLength = 0;
  for (size_t c = 0; c < sample.values.size(); ++c) {
    if (used(static_cast<int>(c)) || sample.values[c].empty() || IsNumericColumn(sample.values[c], layout.decimal))
      continue;
    double length = 0;
    for (std::string_view value : sample.values[c]) length += static_cast<double>(value.size());
    length /= static_cast<double>(sample.records);
    if (length > bestLength) best = static_cast<int>(c), bestLength = length;
  }
  return best;
}

size_t FirstMovement(const CsvLayout& layout) {
  return static_cast<size_t>(std::max(layout.skipLines, 0) + (layout.hasHeader ? 1 : 0));
}

}  // namespace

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
  if (layout.dateColumn >= 0) layout.dateForm = GuessDateForm(sample.values[static_cast<size_t>(layout.dateColumn)]);

  std::vector<std::string_view> amountTexts;
  for (size_t c = 0; c < sample.values.size(); ++c)
    if (static_cast<int>(c) != layout.dateColumn)
      for (std::string_view value : sample.values[c])
        if (ParsesAsAnyAmount(value)) amountTexts.push_back(value);
  layout.decimal = GuessDecimalSeparator(amountTexts, layout.delimiter == ',' ? '.' : ',');

  layout.amountColumn = layout.debitColumn = layout.creditColumn = -1;
  GuessAmounts(records.records, start, sample, names, layout);
  layout.descriptionColumn = GuessDescription(sample, names, layout);
}

CsvLayout GuessCsvLayout(std::string_view bytes) {
  CsvLayout layout;
  layout.encoding = GuessEncoding(bytes);
  const DecodedText text = DecodeStatement(bytes, layout.encoding);
  if (text.error) return layout;
  layout.delimiter = GuessDelimiter(text.text);
  GuessCsvColumns(SplitCsv(text.text, layout.delimiter), layout);
  return layout;
}
