// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/schema.h"

#include <algorithm>

#include "data/cppsqlite3_db.h"
#include "data/data_refusal.h"

namespace {

constexpr TableDef kAccountsDef{"ACCOUNTS", kCreateAccounts, RowKey::Id, "la cuenta"};
constexpr TableDef kDunroDef{"DUNRO", kCreateDunro, RowKey::Id, "la transacción"};
constexpr TableDef kCurrenciesDef{"CURRENCIES", kCreateCurrencies, RowKey::Id, "la moneda"};

}  // namespace

const TableDef& DefOf(Table table) {
  switch (table) {
    case Table::Accounts: return kAccountsDef;
    case Table::Dunro: return kDunroDef;
    case Table::Currencies: return kCurrenciesDef;
  }
  return kDunroDef;
}

std::string_view TableName(Table table) { return DefOf(table).name; }

std::string_view CreateStatement(Table table) { return DefOf(table).create; }

std::span<const std::string_view> TableColumns(Table table) {
  switch (table) {
    case Table::Accounts: return accounts_sql::kColumnNames;
    case Table::Dunro: return dunro_sql::kColumnNames;
    case Table::Currencies: return currencies_sql::kColumnNames;
  }
  return {};
}

namespace {

// The highest ID a new row must stay above. References are read as the program
// reads IDs (CAST as an integer), so a stray text or fraction counts as what it
// would name.

std::string_view HighestIdQuery(Table table) {
  switch (table) {
    case Table::Accounts: return accounts_sql::kHighestId;
    case Table::Dunro: return dunro_sql::kHighestId;
    case Table::Currencies: return currencies_sql::kHighestId;
  }
  return dunro_sql::kHighestId;
}

// The columns of the features' own tables that name rows of the three. A new
// row stays above them too, so that it never inherits what a feature kept for
// a row deleted since (a received amount, a state, a budget).
struct FeatureReference {
  std::string_view table;
  std::string_view column;
  Table names;
};
constexpr FeatureReference kFeatureReferences[] = {
    {"DUNRO_TO_AMOUNT", "ID", Table::Dunro},
    {"DUNRO_STATE", "ID", Table::Dunro},
    {"DUNRO_STATE", "ACCOUNT", Table::Accounts},
    {"DUNRO_RECONCILED", "ACCOUNT", Table::Accounts},
    {"DUNRO_SCHEDULED", "ACCOUNT_FROM", Table::Accounts},
    {"DUNRO_SCHEDULED", "ACCOUNT_TO", Table::Accounts},
    {"DUNRO_BUDGET", "ACCOUNT", Table::Accounts},
};

// The highest ID the feature tables the file holds name in `table`; none when
// it holds none of them.
std::optional<std::int64_t> HighestFeatureReference(CppSQLite3DB& db, Table table) {
  std::string parts;
  for (CppSQLite3Query present = db.execQuery(kFeatureTables); !present.eof(); present.nextRow()) {
    const std::string name = present.getStringField(0);
    for (const FeatureReference& reference : kFeatureReferences)
      if (reference.names == table && reference.table == name)
        parts += std::string(parts.empty() ? "" : " UNION ALL ") + "SELECT MAX(CAST(" + std::string(reference.column) +
                 " AS INTEGER)) M FROM " + name;
  }
  if (parts.empty()) return std::nullopt;
  return db.execScalar("SELECT MAX(M) FROM (" + parts + ")");
}

std::string_view WhatIsAdded(Table table) {
  switch (table) {
    case Table::Accounts: return "otra cuenta";
    case Table::Dunro: return "otra transacción";
    case Table::Currencies: return "otra moneda";
  }
  return {};
}

}  // namespace

std::int64_t NewId(CppSQLite3DB& db, Table table) {
  std::int64_t highest = db.execScalar(HighestIdQuery(table));
  if (const auto referenced = HighestFeatureReference(db, table)) highest = std::max(highest, *referenced);
  if (highest == kLargestId)
    throw DataRefusal("No se puede añadir " + std::string(WhatIsAdded(table)) +
                      ": el archivo de datos ya usa el número más alto posible (" + std::to_string(kLargestId) +
                      "). No se ha guardado nada.");
  // 0 stands for "none" (the top level, no currency), so a file of negative IDs
  // must not lead to a row with ID 0.
  return highest < 1 ? 1 : highest + 1;
}

std::int64_t IdByName(CppSQLite3DB& db, Table table, std::string_view name) {
  return db.execScalar(table == Table::Accounts ? accounts_sql::kIdByName : currencies_sql::kIdByName, {name});
}

std::optional<std::string> NameById(CppSQLite3DB& db, Table table, std::int64_t id) {
  CppSQLite3Query query =
      db.execQuery(table == Table::Accounts ? accounts_sql::NameById(id) : currencies_sql::NameById(id));
  if (query.eof()) return std::nullopt;
  return query.getStringField(0);
}

bool TableExists(CppSQLite3DB& db, TableRef table) {
  return db.execScalar(kTableExists, {table.Name()}) > 0;
}
