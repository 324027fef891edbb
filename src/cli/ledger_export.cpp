#include "cli/ledger_export.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "cli/cli_accounts.h"
#include "cli/ledger_names.h"
#include "data/cppsqlite3_db.h"
#include "data/number_text.h"

namespace {

// What a posting needs of one account.
struct LedgerAccount {
  std::string name;
  std::string commodity;
};

std::unordered_map<int, LedgerAccount> LoadLedgerAccounts(CppSQLite3DB& db) {
  const std::vector<CliAccount> accounts = LoadCliAccounts(db);
  std::unordered_map<int, std::string> names = LedgerAccountNames(accounts);
  std::unordered_map<int, LedgerAccount> ledger;
  for (const CliAccount& account : accounts) {
    const std::string abr = account.hasCurrency ? account.currencyAbr : std::string();
    ledger[account.id] = {std::move(names[account.id]), LedgerCommodity(abr)};
  }
  return ledger;
}

const LedgerAccount& AccountOf(std::unordered_map<int, LedgerAccount>& accounts, int id) {
  const auto found = accounts.find(id);
  if (found != accounts.end()) return found->second;
  return accounts[id] = {LedgerMissingAccountName(id), LedgerCommodity("")};
}

// "1234.50": the value the database keeps, with a point and no grouping.
std::string PlainAmount(double amount) {
  const std::string literal = AmountLiteral(amount);
  return literal.substr(std::min(literal.find_first_not_of(' '), literal.size()));
}

void WritePosting(std::ostream& out, const std::string& account, const std::string& amount,
                  const std::string& commodity) {
  // Two blanks end the account name for both readers.
  out << "    " << account << "  " << amount << ' ' << commodity << '\n';
}

// What goes between the date and the description. Both readers take a leading
// "*" or "!" for a status and "(...)" for a code; an empty code before such a
// description keeps it whole.
const char* HeaderGap(const std::string& description) {
  if (description.empty()) return "";
  const char first = description.front();
  return first == '*' || first == '!' || first == '(' ? " () " : " ";
}

}  // namespace

LedgerExportCount ExportLedger(CppSQLite3DB& db, std::ostream& out) {
  std::unordered_map<int, LedgerAccount> accounts = LoadLedgerAccounts(db);
  LedgerExportCount count;
  out << "; Diario de Dunro. Cuentas R+ bajo \"" << kIncomeGroup << "\", R− bajo \"" << kExpenseGroup
      << "\", las demás bajo \"" << kAssetGroup << "\".\n\n";
  CppSQLite3Query query = db.execQuery("SELECT ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT, OBS FROM DUNRO "
                                       "ORDER BY ID_DATE, ID");
  for (; !query.eof(); query.nextRow()) {
    const int id = query.getIntField(0);
    const std::string date = query.getStringField(1);
    const std::string description = LedgerDescription(query.getStringField(5));
    if (!IsValidStoredDate(date)) {
      // Kept as a comment so the file still reads and the row is not lost from sight.
      out << "; id:" << id << " sin fecha válida (\"" << LedgerDescription(date) << "\"): " << description << "\n\n";
      ++count.skipped;
      continue;
    }
    const LedgerAccount& from = AccountOf(accounts, query.getIntField(2));
    const LedgerAccount& to = AccountOf(accounts, query.getIntField(3));
    const std::string amount = PlainAmount(query.getFloatField(4));
    const std::string negated = amount.front() == '-' ? amount.substr(1) : "-" + amount;
    out << date << HeaderGap(description) << description << '\n';
    out << "    ; id:" << id << '\n';
    WritePosting(out, to.name, amount, from.commodity);
    WritePosting(out, from.name, negated, from.commodity);
    out << '\n';
    ++count.written;
  }
  return count;
}
