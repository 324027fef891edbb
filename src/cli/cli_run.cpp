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
#include "cli/cli_completion.h"
#include "cli/cli_copies.h"
#include "cli/cli_import_preview.h"
#include "cli/cli_register.h"
#include "cli/cli_error.h"
#include "cli/cli_names.h"
#include "cli/cli_options.h"
#include "cli/cli_planning.h"
#include "currencies/conversion_rules.h"
#include "cli/cli_table.h"
#include "cli/db_check.h"
#include "cli/ledger_export.h"
#include "currencies/currency_list.h"
#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/database_file.h"
#include "data/date_text.h"
#include "data/error_text.h"
#include "data/number_separators.h"
#include "data/number_text.h"
#include "data/received_amounts.h"
#include "data/schema.h"
#include "data/date_text.h"
#include "planning/budget_table.h"
#include "planning/forecast.h"
#include "planning/scheduled_table.h"
#include "res/program_version.h"
#include "stats/stats_engine.h"
#include "stats/stats_view.h"
#include "accounts/account_cache.h"
#include "transactions/journal_load.h"
#include "transactions/journal_row_filter.h"
#include "widgets/date_mask.h"

namespace {

// dunro-cli writes amounts as the locale does, negative ones grouped too.
CliCell Amount(double value, const NumberSeparators& separators) {
  // Carries one command line from its arguments to an exit status. RunCli answers version, help,
  // completion and copies before it opens a database, then opens the file for reading and calls
  // the function that kFileCommands holds for the command. Those functions resolve the names given
  // as options, load what they need and write the listing to `out`, while notes go to `err`, so
  // redirected output holds rows alone. A refusal is thrown as CliError and becomes a message and
  // status 2 in one place. The journal is printed while it is read, whereas listings such as stats
  // or currencies are first built whole as a CliTable.
  return {FormatGroupedAmount(value, separators), value};
}

int RunStats(CppSQLite3DB& db, const CliCommandLine& line, std::ostream& out, std::ostream& err) {
  StatsInputs inputs;
  inputs.fromDate = line.Value("--from");
  inputs.toDate = line.Value("--to");
  if (line.Has("--account")) {
    const CliAccountChoice account = ResolveAccount(db, line.Value("--account"));
    inputs.accountName = account.name;
    inputs.accountId = account.id;
  }
  if (line.Has("--currency")) {
    inputs.currencyName = ResolveCurrency(db, line.Value("--currency"));
  } else {
    // As the page's list: the default currency, else the first one.
    const std::vector<std::string> names = CurrencyNamesDefaultFirst(db);
    // Without any currency the name stays empty, which the test further down turns into an empty
    // table with status 0.
    if (!names.empty()) inputs.currencyName = names.front();
  }
  const std::string group = line.Value("--group");
  // A missing or empty --group means the total; only a word that ParseGrouping does not know is an
  // error.
  const auto grouping = group.empty() ? std::optional(StatsGrouping::Total) : ParseGrouping(group);
  if (!grouping) throw CliError("agrupación desconocida: " + group);
  inputs.grouping = *grouping;
  CliTable table{{"Período", "Desde", "Hacia", "Total"}, {}};
  if (inputs.currencyName.empty()) {
    // A book without currencies has nothing to sum: its empty table, as for
    // any listing without rows, and why on standard error.
    WriteTable(out, table, line.format);
    err << "No hay ninguna moneda en la que sumar las estadísticas.\n";
    return kCliOk;
  }

  CAccountCache cache;
  cache.Reload(db);
  const StatsResult result = ComputeStats(db, cache, inputs);
  // Refused before anything is written, so `out` stays empty and the reason goes to `err`.
  if (result.Refused()) throw CliError(result.message);
  const NumberSeparators& separators = CurrentSeparators();
  for (const StatsRow& row : result.rows)
    table.rows.push_back({{row.period, std::nullopt},
                          Amount(row.outgoing, separators),
                          Amount(row.incoming, separators),
                          Amount(row.total, separators)});
  WriteTable(out, table, line.format);
  // Amounts left out are told after the table and do not change the exit status.
  if (const std::string note = LeftOutNote(result); !note.empty()) err << note << '\n';
  return kCliOk;
}

// The journal's columns as the tool prints them: the list's, with the amount
// that arrived after the amount.
enum JournalCliColumn { kCliDate, kCliFrom, kCliTo, kCliAmount, kCliReceived, kCliRemark, kCliId, kCliColumnCount };

// The received amounts by transaction, for rows read in date order.
using ReceivedById = std::unordered_map<std::int64_t, double>;

// The cells of journal rows as the tool prints them, the list's texts, formed
// into the same strings row after row: a million rows make no million strings.
class JournalCells {
 public:
  // The cache and the received amounts are held by reference and must outlive this object. The row
  // of cells is sized once here and then overwritten for each entry.
  JournalCells(const CAccountCache& cache, const ReceivedById& received, const std::string& filterText)
      : m_cache(cache), m_received(received), m_filter(filterText), m_cells(kCliColumnCount) {}

  // The cells of `entry` when the filter lets it through, else nullptr. The
  // filter reads the list's columns, as the page's does.
  const std::vector<CliCell>* Of(JournalEntry& entry) {
    // Date and remark are moved out of `entry`, so an entry can be formed only once. The pointer
    // returned below leads to m_cells and holds this row only until the next call.
    m_cells[kCliDate].text = std::move(entry.date);
    m_cells[kCliFrom].text = NameOf(entry.from);
    m_cells[kCliTo].text = NameOf(entry.to);
    m_cells[kCliAmount].text = FormatGroupedAmount(entry.amount, CurrentSeparators());
    m_cells[kCliAmount].number = entry.amount;
    SetReceived(entry.id);
    m_cells[kCliRemark].text = std::move(entry.remark);
    char id[24];
    // A 64-bit integer takes at most 20 characters with its sign, so 24 are enough. to_chars adds
    // no terminator; its end pointer bounds the text.
    m_cells[kCliId].text.assign(id, std::to_chars(id, id + sizeof id, entry.id).ptr);
    m_cells[kCliId].number = static_cast<double>(entry.id);
    // Zero decimals make csv and json print the text formed above rather than the double, which
    // keeps large IDs exact.
    m_cells[kCliId].decimals = 0;
    const auto text = [&](int column) -> std::string_view { return m_cells[static_cast<size_t>(column)].text; };
    // Recibido is not among the six columns, so a filter text found only in the received amount
    // does not let the row through.
    if (!m_filter.Matches(std::array<std::string_view, 6>{text(kCliDate), text(kCliFrom), text(kCliTo),
                                                          text(kCliAmount), text(kCliRemark), text(kCliId)}))
      return nullptr;
    return &m_cells;
  }

 private:
  // Looks each account's name up once and keeps it for later rows. Returning a reference is sound
  // because an unordered_map does not move its elements when it grows.
  const std::string& NameOf(std::int64_t id) {
    auto found = m_names.find(id);
    if (found == m_names.end()) found = m_names.emplace(id, AccountListName(m_cache, id)).first;
    return found->second;
  }

  // Empty (null in json) when the transaction kept none.
  void SetReceived(std::int64_t id) {
    CliCell& cell = m_cells[kCliReceived];
    const auto found = m_received.find(id);
    // The cell is reused from row to row, so null, number and text are all set in both cases;
    // otherwise an entry without a received amount would show the one of an earlier row.
    cell.null = found == m_received.end();
    cell.number = cell.null ? std::nullopt : std::optional(found->second);
    cell.text = cell.null ? std::string() : FormatGroupedAmount(found->second, CurrentSeparators());
  }

  const CAccountCache& m_cache;
  const ReceivedById& m_received;
  JournalRowFilter m_filter;
  std::unordered_map<std::int64_t, std::string> m_names;
  std::vector<CliCell> m_cells;
};

// The column widths of the rows the filter lets through, in one unsorted pass.
void MeasureJournal(CppSQLite3DB& db, const CAccountCache& cache, const ReceivedById& received,
                    const std::string& filterText, CliColumns& columns) {
  // These cells belong to this pass alone, since it may run on another thread; it shares only the
  // cache and the received amounts, which it reads through const references. The filter text must
  // be the one used for printing, or the widths would be those of other rows.
  JournalCells cells(cache, received, filterText);
  CppSQLite3Query rows = OpenJournalInTableOrder(db);
  ReadJournalAhead(rows, [&](std::vector<JournalEntry>& slice) {
    for (JournalEntry& entry : slice)
      if (const std::vector<CliCell>* row = cells.Of(entry)) columns.Measure(*row);
  });
}

// Prints the rows while it reads them, so a lifetime journal needs no memory
// for its rows. An aligned table needs its widths first: they are measured on a
// second connection while this one puts the rows in date order.
int RunJournal(CppSQLite3DB& db, const CliCommandLine& line, std::ostream& out, std::ostream&) {
  CAccountCache cache;
  cache.Reload(db);
  // Loaded, like the cache, before the measuring thread starts, and not changed afterwards, so
  // both passes can read them without a lock.
  const ReceivedById received = ReceivedAmountsById(db);
  const std::string filterText = line.Value("--filter");
  const std::vector<std::string> headers{"Fecha", "Desde", "Hacia", "Monto", "Recibido", "Obs", "ID"};
  CliColumns columns(headers);
  CppSQLite3Query rows;
  // Csv and json align nothing, so they skip the measuring pass and hand the writer columns that
  // know only the headers.
  if (line.format != CliFormat::Table) {
    rows = OpenJournalInListOrder(db);
  } else if (db.fileName().empty()) {
    // A database without a file name, such as one in memory, gives a second connection nothing to
    // open. Both passes then run one after the other on this one.
    MeasureJournal(db, cache, received, filterText, columns);
    rows = OpenJournalInListOrder(db);
  } else {
    // An exception that left the thread's function would end the program, so it is kept here and
    // thrown again on the calling thread.
    std::exception_ptr failed;
    std::thread measuring([&] {
      try {
        CppSQLite3DB second;
        second.openReadOnly(db.fileName());
        // Both connections must read text in the same encoding, or the measured widths would not
        // fit the printed texts.
        second.setEncoding(db.fileEncoding());
        MeasureJournal(second, cache, received, filterText, columns);
      } catch (...) {
        failed = std::current_exception();
      }
    });
    try {
      // Runs while the other thread measures, so the wait is about that of the slower step rather
      // than of both.
      rows = OpenJournalInListOrder(db);
    } catch (...) {
      // The thread has to be joined before the exception leaves: destroying a joinable std::thread
      // ends the program, and the thread still uses local variables of this function.
      measuring.join();
      throw;
    }
    measuring.join();
    // Read only after join, which guarantees that the thread's write to it is finished and visible
    // here. The same holds for `columns`, moved into the writer below.
    if (failed) std::rethrow_exception(failed);
  }
  CliTableWriter writer(out, line.format, headers, std::move(columns));
  // A fresh set of cells filters and forms every row again for printing; nothing but the widths is
  // kept from the measuring pass.
  JournalCells cells(cache, received, filterText);
  ReadJournalAhead(rows, [&](std::vector<JournalEntry>& slice) {
    for (JournalEntry& entry : slice)
      if (const std::vector<CliCell>* row = cells.Of(entry)) writer.Row(*row);
  });
  writer.Finish();
  return kCliOk;
}

// The default mark is a Flag cell, Sí or No in a table and csv but true or false in json. The
// factor brings its own number of decimals, because the usual two would print 0.0012 as 0.00 in
// csv.
int RunCurrencies(CppSQLite3DB& db, const CliCommandLine& line, std::ostream& out, std::ostream&) {
  CliTable table{{"Nombre", "Abreviatura", "Por defecto", "Conversión"}, {}};
  for (const CurrencyRow& row : LoadCurrencies(db))
    table.rows.push_back({{row.name, std::nullopt},
                          {row.abr, std::nullopt},
                          CliCell::Flag(row.defaultCur != 0 ? "Sí" : "No", row.defaultCur != 0),
                          {FormatFactor(row.conversion), row.conversion, FactorDecimals(row.conversion)}});
  WriteTable(out, table, line.format);
  return kCliOk;
}

int RunAccounts(CppSQLite3DB& db, const CliCommandLine& line, std::ostream& out, std::ostream& err) {
  // Filled in while AccountsTable forms the rows, so it is read only after the table is written.
  // With 1 the note is worded in the singular, with 0 there is none.
  int unreachable = 0;
  WriteTable(out, AccountsTable(db, line.format, unreachable), line.format);
  if (unreachable > 0)
    err << unreachable << (unreachable == 1 ? " cuenta no cuelga" : " cuentas no cuelgan")
        << " del árbol y no se muestra" << (unreachable == 1 ? "" : "n") << " (dunro-cli check)\n";
  return kCliOk;
}

int RunBalances(CppSQLite3DB& db, const CliCommandLine& line, std::ostream& out, std::ostream& err) {
  // Empty means that no currency was asked for; the test after the count relies on this to tell a
  // requested currency from the default one.
  const std::string currency = line.Has("--currency") ? ResolveCurrency(db, line.Value("--currency")) : "";
  BalanceBook book;
  book.Recount(db, currency);
  // Works on the book that Recount has just filled, so the order of the two calls matters.
  if (line.Has("--at")) ForecastAt(db, book, *CalendarDay::FromStored(ToStoredDate(line.Value("--at"))));
  // A currency asked for by name must be able to show the totals; the default
  // one that cannot still leaves the balances to show.
  if (!currency.empty() && !book.TotalsProblem().empty()) throw CliError(book.TotalsProblem());
  std::vector<std::string> notes;
  int unreachable = 0;
  // BalancesTable fills `notes` and `unreachable` while it forms the rows; both are printed after
  // the table.
  WriteTable(out, BalancesTable(db, book, line.format, notes, unreachable), line.format);
  if (!book.TotalsProblem().empty()) err << "Total: " << book.TotalsProblem() << '\n';
  for (const std::string& note : notes) err << note << '\n';
  if (unreachable > 0)
    err << unreachable << (unreachable == 1 ? " cuenta no cuelga" : " cuentas no cuelgan")
        << " del árbol y no se muestra" << (unreachable == 1 ? "" : "n") << " (dunro-cli check)\n";
  return kCliOk;
}

std::int64_t AccountOption(CppSQLite3DB& db, const CliCommandLine& line) {
  return ResolveAccount(db, line.Value("--account")).id;
}

int RunRegister(CppSQLite3DB& db, const CliCommandLine& line, std::ostream& out, std::ostream& err) {
  // The register always belongs to one account, unlike the reconciliations, which list every
  // account when the option is missing.
  if (!line.Has("--account")) throw CliError("falta --account");
  const std::int64_t account = AccountOption(db, line);
  std::string problem;
  WriteTable(out,
             RegisterTable(db, account, ToStoredDate(line.Value("--from")), ToStoredDate(line.Value("--to")),
                           line.Has("--coming"), problem),
             line.format);
  // A balance that cannot be counted is explained after the rows, and the status stays 0.
  if (!problem.empty()) err << problem << '\n';
  return kCliOk;
}

int RunReconciliations(CppSQLite3DB& db, const CliCommandLine& line, std::ostream& out, std::ostream&) {
  std::optional<std::int64_t> account;
  if (line.Has("--account")) account = AccountOption(db, line);
  WriteTable(out, ReconciliationsTable(db, account), line.format);
  return kCliOk;
}

int RunExportLedger(CppSQLite3DB& db, const CliCommandLine&, std::ostream& out, std::ostream& err) {
  // The export writes its own text straight to `out`, so --format has no part in it. Skipped
  // transactions are still written, as comments, and only their number is told here.
  const LedgerExportCount count = ExportLedger(db, out);
  if (count.skipped > 0)
    err << count.skipped << (count.skipped == 1 ? " transacción sin fecha válida va" : " transacciones sin fecha válida van")
        << " como comentario (dunro-cli check)\n";
  return kCliOk;
}

// Shared by the check itself and by RunCli when the file cannot even be opened. One finding or
// more gives status 1, none gives 0, whatever the format.
int WriteFindings(const std::vector<CheckFinding>& findings, const CliCommandLine& line, std::ostream& out) {
  if (line.format == CliFormat::Table) {
    // One finding per line, so scripts can count and grep them.
    for (const CheckFinding& finding : findings) out << finding.detail << '\n';
    // Said only in the table format; csv and json print a table without rows instead, so a parser
    // meets no stray sentence.
    if (findings.empty()) out << "Sin problemas.\n";
  } else {
    CliTable table{{"Tipo", "Detalle"}, {}};
    for (const CheckFinding& finding : findings)
      table.rows.push_back({{finding.kind, std::nullopt}, {finding.detail, std::nullopt}});
    WriteTable(out, table, line.format);
  }
  return findings.empty() ? kCliOk : kCliFindings;
}

int RunCheck(CppSQLite3DB& db, const CliCommandLine& line, std::ostream& out, std::ostream&) {
  return WriteFindings(CheckDatabase(db), line, out);
}

int RunScheduled(CppSQLite3DB& db, const CliCommandLine& line, std::ostream& out, std::ostream&) {
  // Without --until, occurrences are listed up to today.
  const CalendarDay until =
      line.Has("--until") ? *CalendarDay::FromStored(ToStoredDate(line.Value("--until"))) : CalendarDay::Today();
  CAccountCache accounts;
  accounts.Reload(db);
  WriteTable(out, ScheduledTable(PlannedUntil(ReadScheduled(db), accounts, until), accounts), line.format);
  return kCliOk;
}

int RunBudget(CppSQLite3DB& db, const CliCommandLine& line, std::ostream& out, std::ostream& err) {
  // Months are the first seven characters of a stored date: 2024-05-17 gives 2024-05.
  const std::string last = line.Has("--to") ? line.Value("--to") : CalendarDay::Today().Stored().substr(0, 7);
  // Without --from the report covers a single month, so --to 2024-03 alone means March only.
  const std::string first = line.Has("--from") ? line.Value("--from") : last;
  // Text comparison is enough, as yyyy-mm sorts in calendar order. It also refuses a --from later
  // than the current month when --to is missing.
  if (last < first) throw CliError("--to es anterior a --from");
  std::string currency = line.Has("--currency") ? ResolveCurrency(db, line.Value("--currency")) : "";
  // Falls back as the stats command does: the default currency, else the first one. In a book
  // without currencies the name stays empty and is passed on so.
  if (currency.empty()) {
    const std::vector<std::string> names = CurrencyNamesDefaultFirst(db);
    if (!names.empty()) currency = names.front();
  }
  CAccountCache accounts;
  accounts.Reload(db);
  const BudgetReport report = ComputeBudget(db, accounts, ReadBudget(db), first, last, currency);
  // Checked before writing, so a report with a problem prints no rows.
  if (!report.problem.empty()) throw CliError(report.problem);
  WriteTable(out, BudgetTable(report, accounts), line.format);
  const std::string note = LeftOutNote(report.leftOutNoCurrency, report.leftOutMissingAccount);
  if (!note.empty()) err << note << '\n';
  return kCliOk;
}

// The commands that read the data file, each with what it runs.
using CommandRun = int (*)(CppSQLite3DB&, const CliCommandLine&, std::ostream&, std::ostream&);
// Every command that reaches the end of RunCli needs an entry here: the lookup uses at(), which
// throws std::out_of_range for a missing name, and the handlers there catch only CliError and
// CppSQLite3Exception. The keys are views of string literals, which live as long as the program.
const std::map<std::string_view, CommandRun> kFileCommands = {
    {"stats", RunStats},         {"journal", RunJournal},
    {"accounts", RunAccounts},   {"balances", RunBalances},
    {"currencies", RunCurrencies}, {"export-ledger", RunExportLedger},
    {"check", RunCheck},         {"import-preview", RunImportPreview},
    {"register", RunRegister},   {"reconciliations", RunReconciliations},
    {"scheduled", RunScheduled}, {"budget", RunBudget},
};

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Without arguments the tool says what it does, as its peers do.
  if (args.empty()) {
    out << CliUsage();
    return kCliOk;
  }
  try {
    const CliCommandLine line = ParseCliArgs(args);
    // Version and help are answered before a command is required, so both work alone; if both are
    // given, version wins.
    if (line.version) {
      out << "dunro-cli " << ProgramVersion() << '\n';
      return kCliOk;
    }
    if (line.help) {
      out << (line.command.empty() ? CliUsage() : std::string(FindCliCommand(line.command)->usage));
      return kCliOk;
    }
    if (line.command.empty()) {
      // A command line with options but no command is an error: usage goes to `err` with status 2,
      // whereas no arguments at all print it to `out` with status 0.
      err << "dunro-cli: falta la orden\n" << CliUsage();
      return kCliError;
    }
    const DatabaseLocation location = CurrentDatabaseLocation(line.db);
    const std::string path = GetDatabasePath(location);
    // Completion and copies work from the path, so they come before the opening below and do not
    // depend on its success.
    if (line.command == "__complete") return RunCompletion(line, path, out);
    if (line.command == "copies") {
      WriteTable(out, CopiesTable(path, location), line.format);
      return kCliOk;
    }
    CppSQLite3DB db;
    // Guards the opening alone. For check, an interrupted write or a corrupt file is a finding
    // with status 1; in every other case the exception is passed on.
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
    // Still inside the outer try, so what a command throws halfway ends in the same handlers; rows
    // already written stay written.
    return kFileCommands.at(line.command)(db, line, out, err);
  } catch (const CliError& error) {
    err << "dunro-cli: " << error.what() << '\n';
  } catch (const CppSQLite3Exception& error) {
    err << "dunro-cli: " << DatabaseErrorText(error).Full() << '\n';
  }
  // Reached only through the two handlers above, since every path inside the try returns its own
  // status.
  return kCliError;
}
