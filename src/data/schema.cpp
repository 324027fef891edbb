#include "data/schema.h"

#include "data/cppsqlite3_db.h"

std::string_view TableName(Table table) {
  switch (table) {
    case Table::Accounts: return "ACCOUNTS";
    case Table::Dunro: return "DUNRO";
    case Table::Currencies: return "CURRENCIES";
  }
  return {};
}

std::string_view CreateStatement(Table table) {
  switch (table) {
    case Table::Accounts: return kCreateAccounts;
    case Table::Dunro: return kCreateDunro;
    case Table::Currencies: return kCreateCurrencies;
  }
  return {};
}

int NewId(CppSQLite3DB& db, Table table) {
  const std::string sql = "SELECT MAX(ID) FROM " + std::string(TableName(table));
  return db.execScalar(sql) + 1;
}

int IdByName(CppSQLite3DB& db, Table table, std::string_view name) {
  const std::string sql = "SELECT ID FROM " + std::string(TableName(table)) + " WHERE NAME = ?";
  return db.execScalar(sql, {name});
}

bool TableExists(CppSQLite3DB& db, Table table) {
  return db.execScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                       {TableName(table)}) > 0;
}
