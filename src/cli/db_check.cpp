// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/db_check.h"

#include <sqlite3.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "cli/ledger_names.h"
#include "data/accounts_sql.h"
#include "data/currencies_sql.h"
#include "data/cppsqlite3_db.h"
#include "data/dunro_sql.h"
#include "data/cppsqlite3_exception.h"
#include "data/schema.h"
#include "widgets/virtual_keys.h"

namespace {

// Builds the list of problems in a data file, each as a kind and a line in Spanish for the user.
// CheckDatabase runs the checks in a fixed order on one connection and hands them the same
// findings vector, to which they append. Whether the later checks run depends on what the earlier
// ones return or leave in that vector. Most rules are queries whose rows are already the
// offenders, so the code here just words them; dates, parent chains and missing columns are judged
// in C++ from plain listings.
std::string Quoted(const std::string& name) { return "«" + name + "»"; }

// Gives just the subject of a finding, such as "la cuenta 7 «Caja»"; the caller appends the colon
// and the problem. It reads the row the query stands on, so it has to be called before nextRow().
std::string AccountText(const CppSQLite3Query& query, int idColumn, int nameColumn) {
  return "la cuenta " + std::to_string(query.getInt64Field(idColumn)) + " " + Quoted(query.getStringField(nameColumn));
}

// A sound file answers with the single row "ok", which leaves findings empty; CheckDatabase takes
// that emptiness as the sign to go on. Any other row becomes a finding with SQLite's own text.
void CheckIntegrity(CppSQLite3DB& db, std::vector<CheckFinding>& findings) {
  try {
    for (CppSQLite3Query query = db.execQuery("PRAGMA integrity_check"); !query.eof(); query.nextRow()) {
      const std::string line = query.getStringField(0);
      if (line != "ok") findings.push_back({"integridad", line});
    }
  } catch (const CppSQLite3Exception& error) {
    // Damage SQLite cannot even walk through is the finding itself.
    if (error.errorCode() != SQLITE_CORRUPT && error.errorCode() != SQLITE_NOTADB) throw;
    // The error can come after some rows were read; their findings stay and this one follows them.
    findings.push_back({"integridad", DamagedFileText(error)});
  }
}

// Triggers and views: the program creates none, so every one is another
// program's. Its connections never run them, but that program's writes do.
void CheckSchemaCode(CppSQLite3DB& db, std::vector<CheckFinding>& findings) {
  // Column 0 tells a trigger from a view, column 1 is its name and column 2 the table, which only
  // the trigger's text uses.
  for (CppSQLite3Query query = db.execQuery(kTriggersAndViews); !query.eof(); query.nextRow()) {
    const std::string name = Quoted(query.getStringField(1));
    if (query.getStringField(0) == "trigger")
      findings.push_back({"esquema", "el disparador " + name + " de la tabla " + query.getStringField(2) +
                                         " no es de Dunro: Dunro no lo ejecuta, pero otros programas sí"});
    else
      findings.push_back({"esquema", "la vista " + name + " no es de Dunro"});
  }
}

// The tables and columns the rules read; false when one is missing.
bool CheckTables(CppSQLite3DB& db, std::vector<CheckFinding>& findings) {
  // Kept as a flag instead of returning at the first gap, so that one run names everything missing
  // from the three tables.
  bool complete = true;
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) {
    const std::string tableName(TableName(table));
    if (!TableExists(db, table)) {
      findings.push_back({"tabla", "falta la tabla " + tableName});
      complete = false;
      // A missing table gives one finding; going on to its columns would add one more for each of
      // them.
      continue;
    }
    std::unordered_set<std::string> present;
    for (CppSQLite3Query query = db.execQuery(kColumnsOf, {tableName}); !query.eof();
         query.nextRow())
      present.insert(query.getStringField(0));
    for (const std::string_view column : TableColumns(table)) {
      // The set holds std::string and has no lookup by string_view, hence the conversion.
      if (present.count(std::string(column)) != 0) continue;
      findings.push_back({"tabla", "falta la columna " + std::string(column) + " de la tabla " + tableName});
      complete = false;
    }
  }
  return complete;
}

// Each rule is a pass of its own, so findings are grouped by rule and not by transaction, and a
// transaction that breaks several rules is reported once for each.
void CheckTransactions(CppSQLite3DB& db, std::vector<CheckFinding>& findings) {
  // Pairs the column to test with the word the user reads for it. SQLite cannot bind a column name
  // as a parameter, so the name goes into the making of the query.
  static constexpr struct {
    const char* column;
    const char* role;
  } kEnds[] = {{"ACCOUNT_FROM", "origen"}, {"ACCOUNT_TO", "destino"}};
  for (const auto& end : kEnds) {
    for (CppSQLite3Query query = db.execQuery(dunro_sql::MissingAccountAt(end.column)); !query.eof(); query.nextRow())
      findings.push_back({"transacción", "la transacción " + std::to_string(query.getInt64Field(0)) +
                                             ": su cuenta de " + end.role + " " +
                                             std::to_string(query.getInt64Field(1)) + " no existe"});
  }
  // Every transaction's date is read and judged by the same function ExportLedger uses, so the
  // dates reported here are those the export turns into comments. "2024-1-05", for instance, fails
  // on its length of 9.
  for (CppSQLite3Query query = db.execQuery(dunro_sql::kDatesById); !query.eof();
       query.nextRow()) {
    const std::string date = query.getStringField(1);
    if (!IsValidStoredDate(date))
      findings.push_back({"transacción", "la transacción " + std::to_string(query.getInt64Field(0)) +
                                             ": la fecha \"" + date + "\" no es un día válido"});
  }
  for (CppSQLite3Query query = db.execQuery(dunro_sql::kSameAccountBothEnds);
       !query.eof(); query.nextRow())
    findings.push_back({"transacción", "la transacción " + std::to_string(query.getInt64Field(0)) +
                                           ": origen y destino son la misma cuenta"});
  for (CppSQLite3Query query = db.execQuery(dunro_sql::kNoAmount);
       !query.eof(); query.nextRow())
    findings.push_back({"transacción", "la transacción " + std::to_string(query.getInt64Field(0)) + ": el monto es 0"});
}

// Loads every account's parent and name, then follows each account upwards until its fate is
// known, without recursion, so depth costs no stack. With parents 1→0, 2→1, 3→4, 4→3, 5→3 and
// 6→99, where 99 does not exist: 1 gets fate 1 and 2 takes it over; 3 walks 3, 4 and meets 3
// again, so both get 3; 5 takes 3 from its parent; 6 gets 2.
void CheckParents(CppSQLite3DB& db, std::vector<CheckFinding>& findings) {
  std::unordered_map<std::int64_t, std::int64_t> parentOf;
  std::unordered_map<std::int64_t, std::string> nameOf;
  for (CppSQLite3Query query = db.execQuery(accounts_sql::kParentsById); !query.eof();
       query.nextRow()) {
    parentOf[query.getInt64Field(0)] = query.getInt64Field(1);
    nameOf[query.getInt64Field(0)] = query.getStringField(2);
  }
  // 1 = reaches the top level, 2 = ends at a missing parent, 3 = in or below a loop.
  std::unordered_map<std::int64_t, int> fate;
  // The order of the findings is the order of this query; walking the unordered maps instead would
  // give no fixed one.
  for (CppSQLite3Query query = db.execQuery(accounts_sql::kIds); !query.eof(); query.nextRow()) {
    const std::int64_t start = query.getInt64Field(0);
    std::vector<std::int64_t> chain;
    std::unordered_set<std::int64_t> onChain;
    std::int64_t id = start;
    int result = 0;
    while (result == 0) {
      // Stopping at an account already judged keeps the work linear: an account joins a chain once
      // in the whole check, however many descendants lead through it.
      if (const auto known = fate.find(id); known != fate.end()) {
        result = known->second;
      } else if (!onChain.insert(id).second) {
        // insert() fails when this walk has been at the ID before, which is what ends the walk in
        // a loop of parents.
        result = 3;
      } else {
        chain.push_back(id);
        // operator[] adds an entry for an unknown key, and an added entry would make a missing
        // parent look present. IDs reached after the start have passed the count() test below, so
        // they add none.
        const std::int64_t parent = parentOf[id];
        if (parent == 0) result = 1;
        else if (parentOf.count(parent) == 0) result = 2;
        else id = parent;
      }
    }
    // All members of the chain lead to the same end, so they share its result, including accounts
    // that hang below a loop without being part of it.
    for (const std::int64_t member : chain) fate[member] = result;
    const std::int64_t parent = parentOf[start];
    const std::string account = "la cuenta " + std::to_string(start) + " " + Quoted(nameOf[start]);
    // Only the direct child of a missing parent is reported. Accounts further down also have fate
    // 2 but get no finding, since their own parent exists; a loop, in contrast, is reported for
    // each account in or below it.
    if (parent != 0 && parentOf.count(parent) == 0)
      findings.push_back({"cuenta", account + ": su cuenta padre " + std::to_string(parent) + " no existe"});
    else if (result == 3)
      findings.push_back({"cuenta", account + ": su cadena de cuentas padre forma un ciclo"});
  }
}

void CheckAccounts(CppSQLite3DB& db, std::vector<CheckFinding>& findings) {
  CheckParents(db, findings);
  for (CppSQLite3Query query = db.execQuery(accounts_sql::kWithoutCurrency); !query.eof(); query.nextRow()) {
    // 0 means that no currency was chosen; any other value here is an ID without a row, so it is
    // shown to the user.
    const std::int64_t currency = query.getInt64Field(2);
    findings.push_back({"cuenta", AccountText(query, 0, 1) +
                                      (currency == 0 ? ": no tiene moneda"
                                                     : ": su moneda " + std::to_string(currency) + " no existe")});
  }
  for (CppSQLite3Query query = db.execQuery(accounts_sql::kSharedNames); !query.eof(); query.nextRow())
    findings.push_back({"cuenta", "el nombre " + Quoted(query.getStringField(0)) + " lo llevan las cuentas " +
                                      query.getStringField(1)});
  // The editor matches keys without the extended-key flag 8, so two accounts
  // that differ only by it share one key.
  for (CppSQLite3Query query = db.execQuery(accounts_sql::SharedShortcuts(0xFFFF & ~hotkey::kExtended)); !query.eof();
       query.nextRow()) {
    // With flag 8 the mask above is 0xFFF7, under which 10 and 2 both become 2. The combination
    // shown is therefore the shared one, without the flag, and not what one of the accounts has
    // stored.
    const KeyCombo combo{static_cast<uint16_t>(query.getIntField(0)), static_cast<uint16_t>(query.getIntField(1))};
    findings.push_back({"cuenta", "el atajo " + HotKeyText(combo) + " lo llevan las cuentas " +
                                      query.getStringField(2)});
  }
}

void CheckCurrencies(CppSQLite3DB& db, std::vector<CheckFinding>& findings) {
  static constexpr struct {
    const char* column;
    const char* what;
  } kUnique[] = {{"NAME", "el nombre"}, {"ABR", "la abreviatura"}};
  for (const auto& unique : kUnique) {
    for (CppSQLite3Query query = db.execQuery(currencies_sql::Shared(unique.column)); !query.eof(); query.nextRow())
      findings.push_back({"moneda", std::string(unique.what) + " " + Quoted(query.getStringField(0)) +
                                        " lo llevan las monedas " + query.getStringField(1)});
  }
  for (CppSQLite3Query query = db.execQuery(currencies_sql::kSeveralDefaults); !query.eof(); query.nextRow())
    findings.push_back({"moneda", "hay más de una moneda por defecto: " + query.getStringField(0)});
  // One query brings both kinds of bad factor; its column 2 is nonzero for a negative one and 0
  // for a factor of 0.
  for (CppSQLite3Query query = db.execQuery(currencies_sql::kUnusableFactors); !query.eof(); query.nextRow())
    findings.push_back({"moneda", "la moneda " + std::to_string(query.getInt64Field(0)) + " " +
                                      Quoted(query.getStringField(1)) +
                                      (query.getIntField(2) != 0 ? ": su conversión es negativa"
                                                                 : ": su conversión es 0")});
}

}  // namespace

std::string DamagedFileText(const CppSQLite3Exception& error) {
  return "SQLite no puede leer el archivo, que está dañado: " + error.detail();
}

// An exception that leaves one of the checks takes the findings gathered so far with it; the
// caller gets either the list or the exception.
std::vector<CheckFinding> CheckDatabase(CppSQLite3DB& db) {
  std::vector<CheckFinding> findings;
  // Has to stay first: the test below reads "no findings at all" as "integrity passed", so a check
  // placed before it could stop the run with a finding of its own.
  CheckIntegrity(db, findings);
  // The rules would only read rows that SQLite itself calls damaged.
  if (!findings.empty()) return findings;
  // Runs ahead of CheckTables so that foreign triggers and views are named even when a table is
  // missing. Its findings do not stop the rules.
  CheckSchemaCode(db, findings);
  // The rules join the tables, so they are only asked of a file that has all
  // three, each with all its columns.
  if (!CheckTables(db, findings)) return findings;
  CheckTransactions(db, findings);
  CheckAccounts(db, findings);
  CheckCurrencies(db, findings);
  return findings;
}
