// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/csv_reader.h"

#include <algorithm>
#include <cstdlib>

#include "import/statement_amount.h"
#include "import/statement_text.h"

namespace {

bool IsEmpty(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

std::string Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return {};
  return std::string(text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1));
}

std::string Quoted(std::string_view text) { return "«" + Trimmed(text) + "»"; }

std::optional<StatementError> CheckColumns(const CsvLayout& layout) {
  if (layout.dateColumn < 0)
    return StatementError{0, "No se encontró ninguna columna de fechas: el archivo no parece un extracto bancario."};
  if (layout.amounts == AmountColumns::Signed && layout.amountColumn < 0)
    return StatementError{0, "No se encontró ninguna columna de importes: el archivo no parece un extracto bancario."};
  if (layout.amounts == AmountColumns::DebitCredit && (layout.debitColumn < 0 || layout.creditColumn < 0))
    return StatementError{0, "Elija la columna de cargos y la de abonos."};
  return std::nullopt;
}

int NeededFields(const CsvLayout& layout) {
  int last = std::max({layout.dateColumn, layout.descriptionColumn});
  if (layout.amounts == AmountColumns::Signed) last = std::max(last, layout.amountColumn);
  else last = std::max({last, layout.debitColumn, layout.creditColumn});
  return last + 1;
}

class RecordReader {
 public:
  explicit RecordReader(const CsvLayout& layout) : m_layout(layout), m_needed(NeededFields(layout)) {}

  // The record's movement; none for a filler record; an error stops the file.
  std::optional<StatementRow> Read(const CsvRecord& record, std::optional<StatementError>& error) const {
    const std::string& dateText = record.Field(m_layout.dateColumn);
    if (IsEmpty(dateText) && AmountsEmpty(record)) return std::nullopt;
    if (static_cast<int>(record.fields.size()) < m_needed) {
      error = LineError(record.line, "tiene " + std::to_string(record.fields.size()) +
                                         " campos y se esperaban al menos " + std::to_string(m_needed) + ".");
      return std::nullopt;
    }
    StatementRow row;
    row.line = record.line;
    if (!ReadDate(dateText, row, error) || !ReadAmount(record, row, error)) return std::nullopt;
    row.description = Trimmed(record.Field(m_layout.descriptionColumn));
    return row;
  }

 private:
  bool AmountsEmpty(const CsvRecord& record) const {
    if (m_layout.amounts == AmountColumns::Signed) return IsEmpty(record.Field(m_layout.amountColumn));
    return IsEmpty(record.Field(m_layout.debitColumn)) && IsEmpty(record.Field(m_layout.creditColumn));
  }

  bool ReadDate(const std::string& text, StatementRow& row, std::optional<StatementError>& error) const {
    if (IsEmpty(text)) {
      error = LineError(row.line, "falta la fecha.");
      return false;
    }
    if (auto stored = ParseStatementDate(text, m_layout.dateForm)) {
      row.date = std::move(*stored);
      return true;
    }
    const bool otherForm = std::any_of(kDateForms.begin(), kDateForms.end(),
                                       [&](DateForm form) { return ParseStatementDate(text, form).has_value(); });
    const std::string form = DateFormName(m_layout.dateForm);
    error = LineError(row.line, otherForm ? "la fecha " + Quoted(text) + " no tiene la forma " + form +
                                                " de las demás: el archivo mezcla formas de fecha."
                                          : Quoted(text) + " no es una fecha válida de la forma " + form + ".");
    return false;
  }

  bool ReadOne(const std::string& text, int line, std::int64_t& cents, std::optional<StatementError>& error) const {
    if (auto value = ParseStatementAmount(text, m_layout.decimal)) {
      cents = *value;
      return true;
    }
    error = LineError(line, "el importe " + Quoted(text) + " no se puede leer (separador decimal «" +
                                std::string(1, m_layout.decimal) + "»).");
    return false;
  }

  bool ReadAmount(const CsvRecord& record, StatementRow& row, std::optional<StatementError>& error) const {
    if (m_layout.amounts == AmountColumns::Signed) {
      const std::string& text = record.Field(m_layout.amountColumn);
      if (IsEmpty(text)) {
        error = LineError(row.line, "falta el importe.");
        return false;
      }
      return ReadOne(text, row.line, row.cents, error);
    }
    const std::string& debit = record.Field(m_layout.debitColumn);
    const std::string& credit = record.Field(m_layout.creditColumn);
    std::int64_t out = 0;
    std::int64_t in = 0;
    if (!IsEmpty(debit) && !ReadOne(debit, row.line, out, error)) return false;
    if (!IsEmpty(credit) && !ReadOne(credit, row.line, in, error)) return false;
    // Some banks write the cargo with a minus sign, others without.
    row.cents = std::llabs(in) - std::llabs(out);
    return true;
  }

  const CsvLayout& m_layout;
  int m_needed;
};

}  // namespace

StatementRead ReadCsvRecords(const CsvRecords& records, const CsvLayout& layout) {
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
  if ((read.error = CheckColumns(layout))) return read;
  const RecordReader reader(layout);
  const size_t first = static_cast<size_t>(std::max(layout.skipLines, 0) + (layout.hasHeader ? 1 : 0));
  for (size_t i = first; i < records.records.size(); ++i) {
    const CsvRecord& record = records.records[i];
    if (record.Blank()) continue;
    std::optional<StatementError> error;
    std::optional<StatementRow> row = reader.Read(record, error);
    if (error) {
      read.rows.clear();
      read.error = std::move(error);
      return read;
    }
    if (row) read.rows.push_back(std::move(*row));
  }
  if (read.rows.empty()) read.error = StatementError{0, "El archivo no tiene ningún movimiento que importar."};
  return read;
}

StatementRead ReadCsv(std::string_view bytes, const CsvLayout& layout) {
  StatementRead read;
  if ((read.error = CheckStatementSize(bytes.size()))) return read;
  const DecodedText text = DecodeStatement(bytes, layout.encoding);
  if (text.error) {
    read.error = text.error;
    return read;
  }
  return ReadCsvRecords(SplitCsv(text.text, layout.delimiter), layout);
}
