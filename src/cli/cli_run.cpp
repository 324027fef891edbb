// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_run.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <thread>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "balances/balance_book.h"
#include "cli/cli_accounts.h"
#include "cli/cli_balances.h"
#include "cli/cli_copies.h"
#include "cli/cli_table.h"
#include "cli/db_check.h"
#include "cli/ledger_export.h"
#include "currencies/currency_list.h"
#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/database_file.h"
#include "data/error_text.h"
#include "data/number_separators.h"
#include "data/number_text.h"
#include "data/schema.h"
#include "import/import_preview.h"
#include "import/statement_reader.h"
#include "import/statement_text.h"
#include "res/program_version.h"
#include "stats/stats_engine.h"
#include "stats/stats_view.h"
#include "accounts/account_cache.h"
#include "transactions/journal_load.h"
#include "transactions/journal_row_filter.h"
#include "widgets/date_mask.h"

namespace {

// A wrong command line or name: shown on standard error, exit status 2.
class CliError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr const char* kUsage =
    "Uso: dunro-cli [--db ARCHIVO] [--format table|csv|json] ORDEN [opciones]\n"
    "Lee Dunro.db (o el ARCHIVO de --db) sin escribir nunca en él.\n"
    "Órdenes:\n"
    "  stats           las filas de la página Estadísticas\n"
    "  journal         las transacciones, en orden de fecha\n"
    "  accounts        el árbol de cuentas\n"
    "  balances        el saldo de cada cuenta y el total de su rama\n"
    "  currencies      la lista de monedas\n"
    "  export-ledger   el diario en texto para hledger y Ledger\n"
    "  check           comprueba el archivo; estado 1 si encuentra problemas\n"
    "  copies          las copias automáticas del archivo\n"
    "  import-preview  los movimientos de un extracto bancario como los propondría la importación\n"
    "dunro-cli ORDEN --help explica cada orden; dunro-cli --version da la versión.\n";

// Each command with its options and its own --help text.
struct CommandInfo {
  std::vector<std::string> options;
  const char* usage;
};

const std::map<std::string, CommandInfo>& Commands() {
  static const std::map<std::string, CommandInfo> kCommands = {
      {"stats",
       {{"--from", "--to", "--account", "--currency", "--group"},
        "Uso: dunro-cli stats [--from DD/MM/AAAA] [--to DD/MM/AAAA] [--account NOMBRE]\n"
        "                     [--currency NOMBRE] [--group Total|Día|Mes|Año|Todos]\n"
        "Lo que sale de y llega a la cuenta (con sus subcuentas) o, sin cuenta, los\n"
        "ingresos (R+) y los gastos (R−), por período, en la moneda elegida (sin\n"
        "--currency: la moneda por defecto). Dia y Ano valen por Día y Año.\n"}},
      {"journal",
       {{"--filter"},
        "Uso: dunro-cli journal [--filter TEXTO]\n"
        "Las transacciones en orden de fecha; con --filter solo las filas que contienen\n"
        "TEXTO en alguna columna, sin distinguir mayúsculas.\n"}},
      {"accounts",
       {{},
        "Uso: dunro-cli accounts\n"
        "El árbol de cuentas con la moneda, el atajo y la marca R+ o R− de cada una;\n"
        "csv y json dan el nivel y la cuenta padre en columnas.\n"}},
      {"balances",
       {{"--currency"},
        "Uso: dunro-cli balances [--currency NOMBRE]\n"
        "El árbol de cuentas con el saldo de cada una (lo que entró menos lo que salió, en\n"
        "su moneda; las cuentas R+ con el signo cambiado: lo que aportaron) y el total de\n"
        "su rama, ella incluida, en la moneda elegida (sin --currency: la moneda por\n"
        "defecto). Las mismas cifras que la página Cuentas y, para una cuenta sin\n"
        "subcuentas, que el Total de Estadísticas sin fechas en su moneda. Una cuenta sin\n"
        "moneda convertible no tiene saldo (— en la tabla, vacío en csv, null en json) y\n"
        "no cuenta en los totales; el porqué va a la salida de errores.\n"}},
      {"currencies", {{}, "Uso: dunro-cli currencies\nLas monedas con su abreviatura y su conversión.\n"}},
      {"export-ledger",
       {{},
        "Uso: dunro-cli export-ledger > diario.journal\n"
        "El diario entero para hledger y Ledger: cada transacción con su fecha, la\n"
        "observación como descripción, la cuenta de destino recibe y la de origen da el\n"
        "monto en la moneda de la cuenta de origen (su abreviatura; XXX sin moneda).\n"
        "Cuentas R+ bajo ingresos:, R− bajo gastos:, las demás bajo activos:, con la\n"
        "ruta de nombres separada por \":\". En los nombres, \":\" y un \";\" inicial\n"
        "pasan a \"_\", los tabuladores y saltos de línea a un blanco, varios blancos a\n"
        "uno; si dos cuentas quedan con el mismo nombre, la segunda lleva ~ID. Cuentas y\n"
        "monedas van declaradas (hledger --strict, ledger --pedantic).\n"}},
      {"import-preview",
       {{"--account"},
        "Uso: dunro-cli import-preview ARCHIVO [--account NOMBRE]\n"
        "Los movimientos de un extracto (CSV, OFX o QIF) como los propondría la\n"
        "importación, con el mismo lector y sin escribir nada: fecha (AAAA-MM-DD),\n"
        "monto con signo, descripción, 1 si ya está en el diario (posible si lo está\n"
        "con el mismo monto a tres días o menos) y la contrapartida propuesta. Con --account los duplicados se buscan en esa cuenta.\n"}},
      {"check",
       {{},
        "Uso: dunro-cli check\n"
        "La comprobación de integridad de SQLite y las reglas del programa: cuentas\n"
        "inexistentes, padres o monedas que faltan, nombres, atajos y abreviaturas\n"
        "repetidos, más de una moneda por defecto. Una línea por problema; estado 1 si\n"
        "hay alguno, 0 si no.\n"}},
      {"copies",
       {{},
        "Uso: dunro-cli copies\n"
        "Las copias que el programa hace del archivo al empezar (en la carpeta \"copias\"\n"
        "a su lado, o en la carpeta de datos del usuario si allí no se puede escribir),\n"
        "de la más nueva a la más vieja: fecha, tamaño en bytes, número de transacciones,\n"
        "la comprobación de integridad de SQLite y el archivo, que se abre con\n"
        "dunro --db ARCHIVO. No abre el archivo de datos, así que también sirve cuando\n"
        "este se ha perdido o dañado.\n"}},
  };
  return kCommands;
}

// Commands that take a file after their name.
bool TakesFile(const std::string& command) { return command == "import-preview"; }

struct CommandLine {
  std::string command;
  std::optional<std::string> db;
  CliFormat format = CliFormat::Table;
  bool help = false;
  bool version = false;
  std::map<std::string, std::string> options;  // "--from" -> value
  std::string file;                            // import-preview's statement
};

CommandLine Parse(const std::vector<std::string>& args) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      line.help = true;
      continue;
    }
    if (arg == "--version") {
      line.version = true;
      continue;
    }
    if (arg.rfind("--", 0) != 0) {
      if (TakesFile(line.command) && line.file.empty()) {
        line.file = arg;
        continue;
      }
      if (!line.command.empty()) throw CliError("argumento de más: " + arg);
      if (Commands().count(arg) == 0) throw CliError("orden desconocida: " + arg);
      line.command = arg;
      continue;
    }
    if (i + 1 >= args.size()) throw CliError("falta el valor de " + arg);
    const std::string& value = args[++i];
    if (arg == "--db") {
      line.db = value;
    } else if (arg == "--format") {
      const auto format = ParseFormat(value);
      if (!format) throw CliError("formato desconocido: " + value);
      line.format = *format;
    } else {
      const auto known = Commands().find(line.command);
      const bool allowed = known != Commands().end() && std::find(known->second.options.begin(),
                                                                  known->second.options.end(), arg) !=
                                                            known->second.options.end();
      if (!allowed) throw CliError("opción desconocida: " + arg);
      line.options[arg] = value;
    }
  }
  if (line.command.empty() && !line.help && !line.version) throw CliError("falta la orden");
  if (TakesFile(line.command) && line.file.empty() && !line.help) throw CliError("falta el archivo del extracto");
  return line;
}

std::string Option(const CommandLine& line, const std::string& name) {
  const auto found = line.options.find(name);
  return found == line.options.end() ? std::string() : found->second;
}

// A date as the date field would hold it, or an error for one it would refuse.
std::string FieldDate(const std::string& text, const char* option) {
  if (text.empty()) return text;
  const auto accepted = date_mask::Normalize(text, '/');
  if (!accepted || date_mask::Classify(*accepted, '/') != date_mask::DateState::Complete)
    throw CliError(std::string("fecha no válida en ") + option + ": " + text);
  return *accepted;
}

CliCell Amount(double value, const NumberSeparators& separators) { return {FormatAmount(value, separators), value}; }

int RunStats(CppSQLite3DB& db, const CommandLine& line, std::ostream& out, std::ostream& err) {
  StatsInputs inputs;
  inputs.fromDate = FieldDate(Option(line, "--from"), "--from");
  inputs.toDate = FieldDate(Option(line, "--to"), "--to");
  inputs.accountName = Option(line, "--account");
  if (!inputs.accountName.empty() && IdByName(db, Table::Accounts, inputs.accountName) == 0)
    throw CliError("cuenta desconocida: " + inputs.accountName);
  inputs.currencyName = Option(line, "--currency");
  if (inputs.currencyName.empty()) {
    // As the page's list: the default currency, else the first one.
    const std::vector<std::string> names = CurrencyNamesDefaultFirst(db);
    if (!names.empty()) inputs.currencyName = names.front();
  } else if (IdByName(db, Table::Currencies, inputs.currencyName) == 0) {
    throw CliError("moneda desconocida: " + inputs.currencyName);
  }
  const std::string group = Option(line, "--group");
  const auto grouping = group.empty() ? std::optional(StatsGrouping::Total) : ParseGrouping(group);
  if (!grouping) throw CliError("agrupación desconocida: " + group);
  inputs.grouping = *grouping;

  CAccountCache cache;
  cache.Reload(db);
  const StatsResult result = ComputeStats(db, cache, inputs);
  if (result.Refused()) throw CliError(result.message);
  const NumberSeparators& separators = CurrentSeparators();
  CliTable table{{"Período", "Desde", "Hacia", "Total"}, {}};
  for (const StatsRow& row : result.rows)
    table.rows.push_back({{row.period, std::nullopt},
                          Amount(row.outgoing, separators),
                          Amount(row.incoming, separators),
                          Amount(row.total, separators)});
  WriteTable(out, table, line.format);
  if (const std::string note = LeftOutNote(result); !note.empty()) err << note << '\n';
  return kCliOk;
}

// The cells of journal rows as the tool prints them, the list's texts, formed
// into the same strings row after row: a million rows make no million strings.
class JournalCells {
 public:
  JournalCells(const CAccountCache& cache, const std::string& filterText)
      : m_cache(cache), m_filter(filterText), m_cells(kJournalColumnCount) {}

  // The cells of `entry` when the filter lets it through, else nullptr.
  const std::vector<CliCell>* Of(JournalEntry& entry) {
    m_cells[kJournalDate].text = std::move(entry.date);
    m_cells[kJournalFrom].text = NameOf(entry.from);
    m_cells[kJournalTo].text = NameOf(entry.to);
    m_cells[kJournalAmount].text = FormatAmount(entry.amount, CurrentSeparators());
    m_cells[kJournalAmount].number = entry.amount;
    m_cells[kJournalRemark].text = std::move(entry.remark);
    char id[24];
    m_cells[kJournalId].text.assign(id, std::to_chars(id, id + sizeof id, entry.id).ptr);
    const auto text = [&](int column) -> std::string_view { return m_cells[static_cast<size_t>(column)].text; };
    if (!m_filter.Matches(std::array<std::string_view, 6>{text(0), text(1), text(2), text(3), text(4), text(5)}))
      return nullptr;
    return &m_cells;
  }

 private:
  const std::string& NameOf(std::int64_t id) {
    auto found = m_names.find(id);
    if (found == m_names.end()) found = m_names.emplace(id, AccountListName(m_cache, id)).first;
    return found->second;
  }

  const CAccountCache& m_cache;
  JournalRowFilter m_filter;
  std::unordered_map<std::int64_t, std::string> m_names;
  std::vector<CliCell> m_cells;
};

// The column widths of the rows the filter lets through, in one unsorted pass.
void MeasureJournal(CppSQLite3DB& db, const CAccountCache& cache, const std::string& filterText,
                    CliColumns& columns) {
  JournalCells cells(cache, filterText);
  CppSQLite3Query rows = OpenJournalInTableOrder(db);
  ReadJournalAhead(rows, [&](std::vector<JournalEntry>& slice) {
    for (JournalEntry& entry : slice)
      if (const std::vector<CliCell>* row = cells.Of(entry)) columns.Measure(*row);
  });
}

// Prints the rows while it reads them, so a lifetime journal needs no memory
// for its rows. An aligned table needs its widths first: they are measured on a
// second connection while this one puts the rows in date order.
int RunJournal(CppSQLite3DB& db, const CommandLine& line, std::ostream& out) {
  CAccountCache cache;
  cache.Reload(db);
  const std::string filterText = Option(line, "--filter");
  const std::vector<std::string> headers{"Fecha", "Desde", "Hacia", "Monto", "Obs", "ID"};
  CliColumns columns(headers);
  CppSQLite3Query rows;
  if (line.format != CliFormat::Table) {
    rows = OpenJournalInListOrder(db);
  } else if (db.fileName().empty()) {
    MeasureJournal(db, cache, filterText, columns);
    rows = OpenJournalInListOrder(db);
  } else {
    std::exception_ptr failed;
    std::thread measuring([&] {
      try {
        CppSQLite3DB second;
        second.openReadOnly(db.fileName());
        second.setEncoding(db.encoding());
        MeasureJournal(second, cache, filterText, columns);
      } catch (...) {
        failed = std::current_exception();
      }
    });
    try {
      rows = OpenJournalInListOrder(db);
    } catch (...) {
      measuring.join();
      throw;
    }
    measuring.join();
    if (failed) std::rethrow_exception(failed);
  }
  CliTableWriter writer(out, line.format, headers, std::move(columns));
  JournalCells cells(cache, filterText);
  ReadJournalAhead(rows, [&](std::vector<JournalEntry>& slice) {
    for (JournalEntry& entry : slice)
      if (const std::vector<CliCell>* row = cells.Of(entry)) writer.Row(*row);
  });
  writer.Finish();
  return kCliOk;
}

int RunCurrencies(CppSQLite3DB& db, const CommandLine& line, std::ostream& out) {
  CliTable table{{"Nombre", "Abreviatura", "Por defecto", "Conversión"}, {}};
  for (const CurrencyRow& row : LoadCurrencies(db))
    table.rows.push_back({{row.name, std::nullopt},
                          {row.abr, std::nullopt},
                          {row.defaultCur != 0 ? "Sí" : "No", std::nullopt},
                          {FormatFactor(row.conversion), row.conversion, 4}});
  WriteTable(out, table, line.format);
  return kCliOk;
}

int RunAccounts(CppSQLite3DB& db, const CommandLine& line, std::ostream& out, std::ostream& err) {
  int unreachable = 0;
  WriteTable(out, AccountsTable(db, line.format, unreachable), line.format);
  if (unreachable > 0)
    err << unreachable << (unreachable == 1 ? " cuenta no cuelga" : " cuentas no cuelgan")
        << " del árbol y no se muestra" << (unreachable == 1 ? "" : "n") << " (dunro-cli check)\n";
  return kCliOk;
}

int RunBalances(CppSQLite3DB& db, const CommandLine& line, std::ostream& out, std::ostream& err) {
  const std::string currency = Option(line, "--currency");
  if (!currency.empty() && IdByName(db, Table::Currencies, currency) == 0)
    throw CliError("moneda desconocida: " + currency);
  BalanceBook book;
  book.Recount(db, currency);
  // A currency asked for by name must be able to show the totals; the default
  // one that cannot still leaves the balances to show.
  if (!currency.empty() && !book.TotalsProblem().empty()) throw CliError(book.TotalsProblem());
  std::vector<std::string> notes;
  int unreachable = 0;
  WriteTable(out, BalancesTable(db, book, line.format, notes, unreachable), line.format);
  if (!book.TotalsProblem().empty()) err << "Total: " << book.TotalsProblem() << '\n';
  for (const std::string& note : notes) err << note << '\n';
  if (unreachable > 0)
    err << unreachable << (unreachable == 1 ? " cuenta no cuelga" : " cuentas no cuelgan")
        << " del árbol y no se muestra" << (unreachable == 1 ? "" : "n") << " (dunro-cli check)\n";
  return kCliOk;
}

int RunExportLedger(CppSQLite3DB& db, std::ostream& out, std::ostream& err) {
  const LedgerExportCount count = ExportLedger(db, out);
  if (count.skipped > 0)
    err << count.skipped << (count.skipped == 1 ? " transacción sin fecha válida va" : " transacciones sin fecha válida van")
        << " como comentario (dunro-cli check)\n";
  return kCliOk;
}

int WriteFindings(const std::vector<CheckFinding>& findings, const CommandLine& line, std::ostream& out) {
  if (line.format == CliFormat::Table) {
    // One finding per line, so scripts can count and grep them.
    for (const CheckFinding& finding : findings) out << finding.detail << '\n';
    if (findings.empty()) out << "Sin problemas.\n";
  } else {
    CliTable table{{"Tipo", "Detalle"}, {}};
    for (const CheckFinding& finding : findings)
      table.rows.push_back({{finding.kind, std::nullopt}, {finding.detail, std::nullopt}});
    WriteTable(out, table, line.format);
  }
  return findings.empty() ? kCliOk : kCliFindings;
}

int RunCheck(CppSQLite3DB& db, const CommandLine& line, std::ostream& out) {
  return WriteFindings(CheckDatabase(db), line, out);
}

// "1" for a row already in the journal, "posible" for one that may be (a day
// or three away), "0" otherwise.
CliCell DuplicateCell(DuplicateKind kind) {
  switch (kind) {
    case DuplicateKind::Same: return {"1", 1.0, 0};
    case DuplicateKind::Possible: return {"posible", std::nullopt};
    case DuplicateKind::None: break;
  }
  return {"0", 0.0, 0};
}

int RunImportPreview(CppSQLite3DB& db, const CommandLine& line, std::ostream& out) {
  const StatementBytes file = LoadStatementFile(line.file);
  if (file.error) throw CliError(file.error->message);
  const std::string accountName = Option(line, "--account");
  std::int64_t bank = 0;
  if (!accountName.empty() && (bank = IdByName(db, Table::Accounts, accountName)) == 0)
    throw CliError("cuenta desconocida: " + accountName);
  const StatementRead read = ReadStatement(file.bytes, GuessStatement(file.bytes));
  if (read.error) throw CliError(read.error->message);
  CAccountCache cache;
  cache.Reload(db);
  const NumberSeparators& separators = CurrentSeparators();
  CliTable table{{"Fecha", "Monto", "Descripcion", "Duplicado", "Contrapartida"}, {}};
  for (const ImportCandidate& candidate : PreviewImport(db, cache, read.rows, bank)) {
    const double amount = static_cast<double>(candidate.row.cents) / 100.0;
    const Citemkey* counter = candidate.counterAccount == 0 ? nullptr : cache.Find(candidate.counterAccount);
    table.rows.push_back({{candidate.row.date, std::nullopt},
                          {FormatAmount(amount, separators), amount},
                          {candidate.row.description, std::nullopt},
                          DuplicateCell(candidate.duplicate.kind),
                          {counter != nullptr ? counter->NAME : std::string(), std::nullopt}});
  }
  WriteTable(out, table, line.format);
  return kCliOk;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const CommandLine line = Parse(args);
    if (line.version) {
      out << "dunro-cli " << ProgramVersion() << '\n';
      return kCliOk;
    }
    if (line.help) {
      out << (line.command.empty() ? kUsage : Commands().at(line.command).usage);
      return kCliOk;
    }
    const DatabaseLocation location = CurrentDatabaseLocation(line.db);
    const std::string path = GetDatabasePath(location);
    if (line.command == "copies") {
      WriteTable(out, CopiesTable(path, location), line.format);
      return kCliOk;
    }
    CppSQLite3DB db;
    try {
      OpenDatabaseReadOnly(db, path);
    } catch (const InterruptedWriteError& interrupted) {
      // Nothing else can be checked in such a file; this is what check found.
      if (line.command == "check") return WriteFindings({{"archivo", interrupted.userText()}}, line, out);
      throw;
    } catch (const CppSQLite3Exception& error) {
      // A file too damaged to open is what check is asked to find.
      if (line.command == "check" && error.errorCode() == SQLITE_CORRUPT)
        return WriteFindings({{"integridad", DamagedFileText(error)}}, line, out);
      throw;
    }
    if (line.command == "stats") return RunStats(db, line, out, err);
    if (line.command == "journal") return RunJournal(db, line, out);
    if (line.command == "accounts") return RunAccounts(db, line, out, err);
    if (line.command == "balances") return RunBalances(db, line, out, err);
    if (line.command == "export-ledger") return RunExportLedger(db, out, err);
    if (line.command == "check") return RunCheck(db, line, out);
    if (line.command == "import-preview") return RunImportPreview(db, line, out);
    return RunCurrencies(db, line, out);
  } catch (const CliError& error) {
    err << "dunro-cli: " << error.what() << '\n';
  } catch (const CppSQLite3Exception& error) {
    err << "dunro-cli: " << DatabaseErrorText(error).Full() << '\n';
  }
  return kCliError;
}
