// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_import_preview.h"

#include <charconv>
#include <iostream>
#include <iterator>
#include <optional>

#include "cli/cli_error.h"
#include "cli/cli_names.h"
#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "data/number_text.h"
#include "data/schema.h"
#include "import/csv_layout.h"
#include "import/import_preview.h"
#include "import/statement_marks.h"
#include "import/statement_reader.h"
#include "import/statement_text.h"
#include "accounts/account_cache.h"

namespace {

// Shows what importing a bank statement would bring, without writing to the journal here.
// RunImportPreview loads the bytes from a file or standard input, OptionsFor guesses the format
// and puts the command line's options over the guess, and the statement is then read and compared
// with the journal. The table goes to `out`, while skipped lines, the date warning and the closing
// balance go to `err`. Errors stop the run as a CliError before any of the table is written.
std::optional<std::string> Option(const CliCommandLine& line, std::string_view name) {
  if (!line.Has(name)) return std::nullopt;
  return line.Value(name);
}

// The size is checked after each block, so an endless or oversized input stops early instead of
// filling the memory.
StatementBytes ReadStandardInput(std::istream& in) {
  StatementBytes result;
  char buffer[65536];
  // The last block is usually shorter than the buffer, which makes read() fail; gcount() above
  // zero still lets those bytes in.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    result.bytes.append(buffer, static_cast<size_t>(in.gcount()));
    // The bytes read so far are dropped; only the error goes back.
    if (auto tooBig = CheckStatementSize(result.bytes.size())) return {{}, std::move(tooBig)};
  }
  return result;
}

// `lowest` itself is accepted. The number must take up the whole text: "12a" stops before the end,
// and an empty text, "+5" or a number too big for int is refused as well.
int PositiveNumber(const std::string& text, const char* option, int lowest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < lowest)
    throw CliError(std::string("número no válido en ") + option + ": " + text);
  return value;
}

DateOrder ParseDateOrder(const std::string& text) {
  if (text == "dmy") return DateOrder::Dmy;
  if (text == "mdy") return DateOrder::Mdy;
  if (text == "ymd") return DateOrder::Ymd;
  throw CliError("orden de fecha desconocido: " + text + " (dmy, mdy o ymd)");
}

// Takes a tab in three spellings: the word, a backslash followed by t, and the character itself.
char ParseDelimiter(const std::string& text) {
  if (text == "tab" || text == "\\t" || text == "\t") return '\t';
  if (text.size() == 1 && std::string_view(";,|\t").find(text[0]) != std::string_view::npos) return text[0];
  throw CliError("separador de campos no válido: " + text + " (;  ,  |  o tab)");
}

char ParseDecimal(const std::string& text) {
  if (text == "," || text == ".") return text[0];
  throw CliError("separador decimal no válido: " + text + " (, o .)");
}

// The name is folded first, and the Latin-1 names are read as Windows-1252 too.
TextEncoding ParseEncoding(const std::string& text) {
  const std::string name = FoldedForMatching(text);
  if (name == "utf-8" || name == "utf8") return TextEncoding::Utf8;
  if (name == "windows-1252" || name == "cp1252" || name == "latin1" || name == "iso-8859-1" || name == "latin-1")
    return TextEncoding::Windows1252;
  throw CliError("codificación desconocida: " + text + " (utf-8 o windows-1252)");
}

// The CSV's settings: the guess, with each option given put in its place.
// The encoding, delimiter and start change how the file splits, so the
// columns are guessed again after them, as in the dialog.
void ApplyCsvOptions(const std::string& bytes, const CliCommandLine& options, CsvLayout& csv) {
  const auto encoding = Option(options, "--encoding");
  const auto delimiter = Option(options, "--delimiter");
  const auto skipLines = Option(options, "--skip-lines");
  if (encoding) csv.encoding = ParseEncoding(*encoding);
  const DecodedText text = DecodeStatement(bytes, csv.encoding);
  if (text.error) return;  // the reading tells it
  // The first guess was made before the encoding was changed, so the delimiter is guessed again
  // from the newly decoded text unless one is given.
  if (encoding && !delimiter) csv.delimiter = GuessDelimiter(text.text);
  if (delimiter) csv.delimiter = ParseDelimiter(*delimiter);
  const CsvRecords records = SplitCsv(text.text, csv.delimiter);
  if (skipLines) {
    csv.skipLines = PositiveNumber(*skipLines, "--skip-lines", 0);
    // Giving the number of lines to skip also says that a header follows them.
    csv.hasHeader = true;
  }
  if (encoding || delimiter || skipLines) GuessCsvColumns(records, csv, skipLines.has_value());
  // Comes after the new guess of the columns, which would otherwise overwrite the column asked
  // for.
  if (const auto column = Option(options, "--date-column")) {
    const std::vector<std::string> names = CsvColumnNames(records, csv);
    // Drops the guessed column, so that a name that matches nothing is noticed below instead of
    // falling back on the guess.
    csv.dateColumn = -1;
    for (size_t c = 0; c < names.size(); ++c)
      if (FoldedForMatching(names[c]) == FoldedForMatching(*column)) csv.dateColumn = static_cast<int>(c);
    if (csv.dateColumn < 0) {
      std::string known;
      for (const std::string& name : names) known += (known.empty() ? "" : ", ") + name;
      throw CliError("columna desconocida: " + *column + " (las columnas son: " + known + ")");
    }
    // The order guessed earlier belonged to another column's dates. An explicit --date-order still
    // wins, because OptionsFor applies it afterwards.
    csv.dateOrder = GuessCsvDateOrder(records, csv);
  }
}

// Guesses come first and explicit options last, so an option replaces what was guessed.
StatementOptions OptionsFor(const std::string& bytes, const CliCommandLine& options) {
  StatementOptions statement = GuessStatement(bytes);
  if (statement.format == StatementFormat::Csv) {
    ApplyCsvOptions(bytes, options, statement.csv);
  } else if (const auto encoding = Option(options, "--encoding")) {
    statement.qif.encoding = ParseEncoding(*encoding);
  }
  // Set in both layouts, so the format need not be asked; the same goes for the decimal mark
  // below.
  if (const auto order = Option(options, "--date-order")) statement.csv.dateOrder = statement.qif.dateOrder = ParseDateOrder(*order);
  if (const auto decimal = Option(options, "--decimal")) statement.csv.decimal = statement.qif.decimal = ParseDecimal(*decimal);
  if (const auto number = Option(options, "--statement")) statement.statement = PositiveNumber(*number, "--statement", 1);
  if (const auto word = Option(options, "--description")) {
    const auto source = ParseDescriptionSource(*word);
    if (!source) throw CliError("valor desconocido de --description: " + *word + " (name, memo o both)");
    statement.description = *source;
  }
  return statement;
}

// "1" for a row already in the journal, "posible" for one that may be (a day
// or three away), "0" otherwise.
CliCell DuplicateCell(DuplicateKind kind) {
  switch (kind) {
    case DuplicateKind::Same: return {"1", 1.0, 0};
    // "posible" carries no number, unlike the 1 and 0 of the other two cases.
    case DuplicateKind::Possible: return {"posible", std::nullopt};
    case DuplicateKind::None: break;
  }
  return {"0", 0.0, 0};
}

// Lines before the header are left out of the messages; the other skipped lines are told one by
// one.
void TellSkipped(const StatementRead& read, std::ostream& err) {
  for (const SkippedLine& line : read.skipped)
    if (line.kind != SkippedLine::Kind::BeforeHeader) err << SkippedText(line) << '\n';
}

}  // namespace

// `line` must have at least one operand, since front() is taken unchecked. A file named "-" means
// standard input.
int RunImportPreview(CppSQLite3DB& db, const CliCommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string& file = line.operands.front();
  const StatementBytes loaded = file == "-" ? ReadStandardInput(std::cin) : LoadStatementFile(file);
  if (loaded.error) throw CliError(loaded.error->message);
  std::int64_t bank = 0;
  // An empty --account counts as not given, and `bank` stays 0.
  if (const auto account = Option(line, "--account"); account && !account->empty())
    bank = ResolveAccount(db, *account).id;
  const StatementOptions statement = OptionsFor(loaded.bytes, line);
  const StatementRead read = ReadStatement(loaded.bytes, statement);
  if (read.error) throw CliError(read.error->message);
  // Told before the refusal below, so the user sees which lines were at fault even when no table
  // follows.
  TellSkipped(read, err);
  // A date such as 03/04 reads as a day in April or in March, so the order in use is named.
  if (read.ambiguousDates) {
    const DateOrder order = statement.format == StatementFormat::Csv ? statement.csv.dateOrder : statement.qif.dateOrder;
    err << "Todas las fechas admiten dos lecturas: se leen como " << DateOrderShortName(order)
        << " (--date-order elige otro orden).\n";
  }
  // A single refused line stops the preview unless --skip-bad is given; lines skipped for other
  // reasons do not.
  if (const int refused = read.Count(SkippedLine::Kind::Refused); refused > 0 && !line.Has("--skip-bad")) {
    throw CliError(FormatCount(refused) + (refused == 1 ? " línea no se puede leer" : " líneas no se pueden leer") +
                   " y no se muestra nada; con --skip-bad se muestran las demás.");
  }
  const NumberSeparators& separators = CurrentSeparators();
  // Beside the lines left out, so the table keeps its columns for scripts.
  if (read.balance)
    err << "Saldo final del extracto: " << FormatGroupedAmount(static_cast<double>(read.balance->cents) / 100.0, separators)
        << " el " << read.balance->date << ".\n";
  CAccountCache cache;
  cache.Reload(db);
  CliTable table{{"Fecha", "Monto", "Descripcion", "Duplicado", "Contrapartida"}, {}};
  for (const ImportCandidate& candidate : PreviewImport(db, cache, read.rows, bank)) {
    // Amounts are kept in whole cents and divided only for display: 123456 becomes 1234.56.
    const double amount = static_cast<double>(candidate.row.cents) / 100.0;
    // 0 stands for no counter account; that and an ID the cache does not find both leave the cell
    // empty.
    const Citemkey* counter = candidate.counterAccount == 0 ? nullptr : cache.Find(candidate.counterAccount);
    table.rows.push_back({{candidate.row.date, std::nullopt},
                          {FormatGroupedAmount(amount, separators), amount},
                          {candidate.row.description, std::nullopt},
                          DuplicateCell(candidate.duplicate.kind),
                          {counter != nullptr ? counter->NAME : std::string(), std::nullopt}});
  }
  WriteTable(out, table, line.format);
  return kCliOk;
}
