// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/import_writer.h"

#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "register/entry_state.h"
#include "data/accounts_sql.h"
#include "data/cppsqlite3_db.h"
#include "data/dunro_sql.h"
#include "data/received_amounts.h"
#include "data/recorded_write.h"
#include "data/number_separators.h"
#include "data/number_text.h"
#include "data/schema.h"
#include "data/text_encoding.h"
#include "accounts/account_cache.h"
#include "transactions/transaction_rules.h"

namespace {

// Turns the rows the user left in the import dialog into journal transactions and words the
// outcome in Spanish. WriteImport sorts the choices into skipped, refused and written, using
// ImportRefusal as the gate, and then stores the accepted ones under a single recorded write.
// MoveOf decides direction and sign both for the check and for the insert, so a row is judged as
// the same transfer that is stored. The ImportSummary that results feeds ImportSummaryText and
// ImportRefusedLines.
const Citemkey* FindAccount(const CAccountCache& accounts, std::int64_t id) {
  return id == 0 ? nullptr : accounts.Find(id);
}

// Changes only a first letter from A to Z, so that a rule's sentence can follow the colon in a
// line of ImportRefusedLines; a first letter outside ASCII stays as it is.
std::string Lowered(std::string text) {
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

// Only exactly 1 takes the singular, so an import of nothing reads "0 movimientos importados."
std::string Count(int n, const char* one, const char* many) {
  return FormatCount(n) + " " + (n == 1 ? one : many);
}

// The currency each account names (ID_CUR), for telling two currencies apart.
std::unordered_map<std::int64_t, std::int64_t> CurrencyOfAccounts(CppSQLite3DB& db) {
  std::unordered_map<std::int64_t, std::int64_t> currencies;
  for (CppSQLite3Query query = db.execQuery(accounts_sql::kCurrencyIds); !query.eof(); query.nextRow())
    currencies.emplace(query.getInt64Field(0), query.getInt64Field(1));
  return currencies;
}

// What one imported row writes: DUNRO's amount, in the source's currency, and
// what arrived when that differs.
struct ImportAmounts {
  double amount = 0.0;
  std::optional<double> received;
};

// The statement's amount is what moved in the bank's currency. Money that
// came into the bank from an account of another currency arrived as that
// amount, and left the source as its worth at today's factors.
ImportAmounts AmountsOf(const CAccountCache& accounts, const std::unordered_map<std::int64_t, std::int64_t>& currencyOf,
                        std::int64_t bankAccount, const ImportMove& move) {
  const double statement = static_cast<double>(move.cents) / 100.0;
  // With the bank as source, the statement's amount is already in the source's currency and there
  // is nothing to convert.
  if (move.to != bankAccount) return {statement, std::nullopt};
  const Citemkey* source = FindAccount(accounts, move.from);
  const Citemkey* bank = FindAccount(accounts, bankAccount);
  const auto converts = [](const Citemkey* account) {
    return account != nullptr && account->bHasCurrency && account->CONV > 0.0;
  };
  // Both accounts need a positive factor: the source's is the divisor below, and a zero for the
  // bank would wipe out the amount.
  if (!converts(source) || !converts(bank)) return {statement, std::nullopt};
  const auto sourceCurrency = currencyOf.find(move.from);
  const auto bankCurrency = currencyOf.find(bankAccount);
  if (sourceCurrency == currencyOf.end() || bankCurrency == currencyOf.end() ||
      sourceCurrency->second == bankCurrency->second)
    return {statement, std::nullopt};
  // For 100.00 into a bank account of factor 1 from a source of factor 4, 25.00 leaves the source
  // and 100.00 is kept as received. A negative amount, as in income given back, keeps its sign
  // through the conversion.
  const double left = RoundedAsLiteral(statement * bank->CONV / source->CONV, 2);
  // Too little to show in the source's currency: kept as the statement says.
  if (left == 0.0) return {statement, std::nullopt};
  return {left, statement};
}

}  // namespace

ImportMove MoveOf(const CAccountCache& accounts, std::int64_t bankAccount, const ImportChoice& choice) {
  // The sign is kept apart in `leaves`; from here on the amount is a magnitude, and only a refund
  // negates it again.
  const std::int64_t cents = std::llabs(choice.row.cents);
  const bool leaves = choice.row.cents < 0;
  const Citemkey* bank = FindAccount(accounts, bankAccount);
  const Citemkey* counter = FindAccount(accounts, choice.counterAccount);
  // Refunds are recognised only when both accounts exist and the bank is a normal account;
  // otherwise the row becomes a plain transfer.
  if (bank != nullptr && counter != nullptr && ClassOf(*bank) == AccountClass::Normal) {
    const AccountClass counterClass = ClassOf(*counter);
    // A row of +5000 cents with an R- counter-account becomes -5000 from the bank to that account,
    // not 5000 out of it.
    if (!leaves && counterClass == AccountClass::RMinus) return {bankAccount, choice.counterAccount, -cents, true};
    if (leaves && counterClass == AccountClass::RPlus) return {choice.counterAccount, bankAccount, -cents, true};
  }
  return leaves ? ImportMove{bankAccount, choice.counterAccount, cents, false}
                : ImportMove{choice.counterAccount, bankAccount, cents, false};
}

std::optional<std::string> ImportRefusal(CppSQLite3DB& db, const CAccountCache& accounts, std::int64_t bankAccount,
                                         const ImportChoice& choice) {
  // The order of the checks matters: the first failure is the one reported, and both pointers are
  // known to be non-null before they are dereferenced further down. The reasons written here carry
  // no full stop, since ImportRefusedLines adds it.
  if (bankAccount == 0) return "falta elegir la cuenta del banco";
  const Citemkey* bank = FindAccount(accounts, bankAccount);
  if (bank == nullptr) return "la cuenta del banco ya no existe";
  if (choice.counterAccount == 0) return "no tiene contrapartida";
  if (choice.counterAccount == bankAccount) return "la contrapartida es la misma cuenta del banco";
  const Citemkey* counter = FindAccount(accounts, choice.counterAccount);
  if (counter == nullptr) return "la contrapartida ya no existe";
  if (choice.row.cents == 0) return "el monto es cero";
  if (db.encoding() == TextEncoding::Windows1252 && !Utf8ToWindows1252(choice.row.description))
    return "la descripción tiene caracteres que este archivo de datos no puede guardar";
  const ImportMove move = MoveOf(accounts, bankAccount, choice);
  // MoveOf may put either account first, so the pair is read back from the move. The
  // counter-account is already known to differ from the bank, which makes this test unambiguous.
  const Citemkey& from = move.from == bankAccount ? *bank : *counter;
  const Citemkey& to = move.from == bankAccount ? *counter : *bank;
  // The rules see the pair after a refund has been turned round: money leaving a normal bank
  // account for an R+ account is checked as R+ giving to normal.
  if (const auto refusal = CheckPair(ClassOf(from), ClassOf(to)))
    return Lowered(refusal->text) + " (de «" + from.NAME + "» a «" + to.NAME + "»)";
  return std::nullopt;
}

ImportSummary WriteImport(CppSQLite3DB& db, const CAccountCache& accounts, std::int64_t bankAccount,
                          const std::vector<ImportChoice>& choices) {
  ImportSummary summary;
  // Pointers into `choices`, which stays unchanged for the whole call.
  std::vector<const ImportChoice*> written;
  for (const ImportChoice& choice : choices) {
    if (!choice.ticked) {
      // An unticked row counts in exactly one place. `possibleDuplicate` matters only when
      // `duplicate` is set too; without it the row counts as left out. A ticked duplicate is not
      // skipped and goes on to the refusal check.
      ++(!choice.duplicate ? summary.leftOut
         : choice.possibleDuplicate ? summary.skippedPossible
                                    : summary.skippedDuplicates);
    } else if (auto reason = ImportRefusal(db, accounts, bankAccount, choice)) {
      summary.refused.push_back({choice.row.line, std::move(*reason), choice.row.date, choice.row.cents});
    } else {
      written.push_back(&choice);
    }
  }
  // Leaving before the recorded write is opened means that an import with nothing to write adds no
  // change to the undo history.
  if (written.empty()) return summary;

  // One change for the undo history, so the whole statement is undone at once.
  RecordedWrite write(db, written.size() == 1 ? std::string("la importación de un movimiento")
                                              : "la importación de " + std::to_string(written.size()) +
                                                    " movimientos");
  std::vector<std::int64_t> ids;
  ids.reserve(written.size());
  // Read once for the whole import, not again for each row.
  const auto currencyOf = CurrencyOfAccounts(db);
  for (const ImportChoice* choice : written) {
    const ImportMove move = MoveOf(accounts, bankAccount, *choice);
    const std::int64_t id = NewId(db, Table::Dunro);
    const ImportAmounts amounts = AmountsOf(accounts, currencyOf, bankAccount, move);
    write.Touch(Table::Dunro, id);
    db.execDML(dunro_sql::Insert(id, move.from, move.to, amounts.amount), {choice->row.date, choice->row.description});
    // Stored only when two currencies are involved; for other rows the transaction's own amount
    // says it all.
    if (amounts.received) WriteReceivedAmount(write, db, id, amounts.received);
    // The bank's statement shows it: cleared for the bank account.
    StoreState(db, write, id, bankAccount, EntryState::Cleared);
    ids.push_back(id);
  }
  write.Commit();
  // Filled in after Commit, so the count and the IDs speak only of rows that were really stored.
  summary.imported = static_cast<int>(ids.size());
  summary.newIds = std::move(ids);
  // More rows than are worth telling one by one: the balances count again.
  return summary;
}

std::string ImportSummaryText(const ImportSummary& summary) {
  std::string text = Count(summary.imported, "movimiento importado.", "movimientos importados.");
  // What was not imported, in one sentence; a count of nothing is left out.
  std::string skipped;
  // The parts build on each other: 2 duplicates, 1 possible one and 3 other unticked rows give "2
  // omitidos por estar ya en el diario, 1 por ser un posible duplicado; 3 filas sin marcar no se
  // importaron". The possible ones repeat "omitido" only when no duplicates come before them.
  if (summary.skippedDuplicates > 0)
    skipped = Count(summary.skippedDuplicates, "omitido por estar ya en el diario", "omitidos por estar ya en el diario");
  if (summary.skippedPossible > 0)
    skipped += skipped.empty()
                   ? Count(summary.skippedPossible, "omitido por ser un posible duplicado",
                           "omitidos por ser posibles duplicados")
                   : ", " + Count(summary.skippedPossible, "por ser un posible duplicado", "por ser posibles duplicados");
  if (summary.leftOut > 0)
    skipped += (skipped.empty() ? "" : "; ") +
               Count(summary.leftOut, "fila sin marcar no se importó", "filas sin marcar no se importaron");
  if (!skipped.empty()) text += "\n" + skipped + ".";
  if (const int refused = static_cast<int>(summary.refused.size()); refused > 0)
    text += "\n" + Count(refused, "rechazado", "rechazados") + ": vea los detalles.";
  return text;
}

std::vector<std::string> ImportRefusedLines(const ImportSummary& summary) {
  std::vector<std::string> lines;
  lines.reserve(summary.refused.size());
  for (const RefusedRow& refused : summary.refused) {
    // A sentence, not a list column: negatives grouped like the rest.
    const std::string amount = FormatGroupedAmount(static_cast<double>(refused.cents) / 100.0, CurrentSeparators());
    // The line number and date were copied into the refusal by WriteImport, so the choices are no
    // longer needed here.
    lines.push_back("Línea " + std::to_string(refused.line) + ", " + refused.date + ", " + amount + ": " +
                    refused.reason + ".");
  }
  return lines;
}
