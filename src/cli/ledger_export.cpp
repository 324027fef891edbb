// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ledger_export.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cli/cli_accounts.h"
#include "cli/ledger_names.h"
#include "data/cppsqlite3_db.h"
#include "data/dunro_sql.h"
#include "data/number_text.h"
#include "data/received_amounts.h"

namespace {

// What a posting needs of one account.
struct LedgerAccount {
  std::string name;
  std::string commodity;
};

// The accounts in ascending ID with their exported names and commodities.
std::vector<std::pair<std::int64_t, LedgerAccount>> LoadLedgerAccounts(CppSQLite3DB& db) {
  const std::vector<CliAccount> accounts = LoadCliAccounts(db);
  std::unordered_map<std::int64_t, std::string> names = LedgerAccountNames(accounts);
  std::vector<std::pair<std::int64_t, LedgerAccount>> ledger;
  for (const CliAccount& account : accounts) {
    const std::string abr = account.hasCurrency ? account.currencyAbr : std::string();
    ledger.push_back({account.id, {std::move(names[account.id]), LedgerCommodity(abr)}});
  }
  return ledger;
}

// Declares every account and commodity before its first use, so that strict
// readers (hledger --strict, ledger --pedantic) accept the file too; accounts
// and currencies that exist are declared up front, an ID no account has and
// the no-currency placeholder when a transaction first needs them.
class Declarations {
 public:
  Declarations(CppSQLite3DB& db, std::ostream& out) : m_out(out) {
    // hledger reads the account type from the tag; Ledger takes the indented comment as a note.
    // Ledger --pedantic wants the tag of a remark's note declared.
    out << "tag note\n";
    out << "account " << kAssetGroup << "\n    ; type: A\n";
    out << "account " << kExpenseGroup << "\n    ; type: X\n";
    out << "account " << kIncomeGroup << "\n    ; type: R\n";
    for (auto& [id, account] : LoadLedgerAccounts(db)) {
      out << "account " << account.name << '\n';
      Commodity(account.commodity);
      m_accounts.emplace(id, std::move(account));
    }
    out << '\n';
  }

  // The account of an ID, declaring it first when no account has that ID.
  const LedgerAccount& Account(std::int64_t id) {
    const auto found = m_accounts.find(id);
    if (found != m_accounts.end()) return found->second;
    const LedgerAccount& missing = m_accounts[id] = {LedgerMissingAccountName(id), LedgerCommodity("")};
    m_out << "account " << missing.name << '\n';
    Commodity(missing.commodity);
    return missing;
  }

 private:
  void Commodity(const std::string& commodity) {
    if (m_commodities.insert(commodity).second) m_out << "commodity " << commodity << '\n';
  }

  std::ostream& m_out;
  std::unordered_map<std::int64_t, LedgerAccount> m_accounts;
  std::unordered_set<std::string> m_commodities;
};

// "1234.50": the value the database keeps, with a point and no grouping.
std::string PlainAmount(double amount) {
  const std::string literal = AmountLiteral(amount);
  return literal.substr(std::min(literal.find_first_not_of(' '), literal.size()));
}

void WritePosting(std::ostream& out, const std::string& account, const std::string& amount,
                  const std::string& commodity, const std::string& price = {}) {
  // Two blanks end the account name for both readers.
  out << "    " << account << "  " << amount << ' ' << commodity << price << '\n';
}

// The destination's posting of a transfer that kept what arrived: that amount
// in its own commodity at the total price of what left ("@@"), so both readers
// balance it and show the balances Cuentas shows. None where the readers could
// not balance it: one commodity, a zero, or the two amounts of opposite signs.
std::optional<std::string> ReceivedPosting(double amount, std::optional<double> received,
                                           const LedgerAccount& from, const LedgerAccount& to) {
  if (!received || from.commodity == to.commodity) return std::nullopt;
  // Judged on the values written, which have two decimals.
  const double left = RoundedAsLiteral(amount, 2);
  const double arrived = RoundedAsLiteral(*received, 2);
  if (left == 0.0 || arrived == 0.0 || (left < 0.0) != (arrived < 0.0)) return std::nullopt;
  return PlainAmount(arrived) + ' ' + to.commodity + " @@ " + PlainAmount(std::fabs(left)) + ' ' + from.commodity;
}

// The description as the header line shows it. hledger ends a description at
// any ";" (Ledger only at one after two blanks), so each is written as the
// full-width semicolon, which both show as part of the text; the remark as it
// was goes to the transaction's note.
std::string HeaderDescription(const std::string& description) {
  std::string shown;
  for (const char c : description) {
    if (c == ';') shown += "\xEF\xBC\x9B";  // U+FF1B
    else shown += c;
  }
  return shown;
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
  LedgerExportCount count;
  out << "; Diario de Dunro. Cuentas R+ bajo \"" << kIncomeGroup << "\", R− bajo \"" << kExpenseGroup
      << "\", las demás bajo \"" << kAssetGroup << "\".\n\n";
  Declarations declared(db, out);
  const std::unordered_map<std::int64_t, double> received = ReceivedAmountsById(db);
  CppSQLite3Query query = db.execQuery(dunro_sql::SelectByDateAndId());
  for (; !query.eof(); query.nextRow()) {
    const std::int64_t id = query.getInt64Field(0);
    const std::string date = query.getStringField(1);
    const std::string description = LedgerDescription(query.getStringField(5));
    if (!IsValidStoredDate(date)) {
      // Kept as a comment so the file still reads and the row is not lost from sight.
      out << "; id:" << id << " sin fecha válida (\"" << LedgerDescription(date) << "\"): " << description << "\n\n";
      ++count.skipped;
      continue;
    }
    const LedgerAccount& from = declared.Account(query.getInt64Field(2));
    const LedgerAccount& to = declared.Account(query.getInt64Field(3));
    const std::string amount = PlainAmount(query.getFloatField(4));
    const std::string negated = amount.front() == '-' ? amount.substr(1) : "-" + amount;
    const std::string shown = HeaderDescription(description);
    out << date << HeaderGap(shown) << shown << '\n';
    out << "    ; id:" << id << '\n';
    if (shown != description) out << "    ; note: " << description << '\n';
    const auto kept = received.find(id);
    const std::optional<std::string> arrived = ReceivedPosting(
        query.getFloatField(4), kept == received.end() ? std::nullopt : std::optional(kept->second), from, to);
    if (arrived) out << "    " << to.name << "  " << *arrived << '\n';
    else WritePosting(out, to.name, amount, from.commodity);
    WritePosting(out, from.name, negated, from.commodity);
    out << '\n';
    ++count.written;
  }
  return count;
}
