// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/dunro_sql.h"

#include "data/number_text.h"

namespace dunro_sql {

namespace {

// The select list is the column names joined: checked here so that the two
// cannot drift apart.
constexpr bool ListsColumns(std::string_view list) {
  for (std::size_t i = 0; i < std::size(kColumnNames); ++i) {
    // Each turn strips one name from the front of the list, so what is left must begin with the
    // next name; a different order or spelling fails the build at the assertion below.
    const std::string_view name = kColumnNames[i];
    if (list.substr(0, name.size()) != name) return false;
    list.remove_prefix(name.size());
    // The separator stands only between names, so the last name must end the list.
    if (i + 1 < std::size(kColumnNames)) {
      if (list.substr(0, 2) != ", ") return false;
      list.remove_prefix(2);
    }
  }
  // Text left over means the list has a column that the array lacks.
  return list.empty();
}
static_assert(ListsColumns(kColumns));
// Readers pick values by these positions, so moving a column without its constant stops the build
// here.
static_assert(kColumnNames[kId] == "ID" && kColumnNames[kDate] == "ID_DATE" && kColumnNames[kFrom] == "ACCOUNT_FROM" &&
              kColumnNames[kTo] == "ACCOUNT_TO" && kColumnNames[kAmount] == "AMOUNT" && kColumnNames[kObs] == "OBS");

std::string Integer(std::int64_t value) { return std::to_string(value); }

std::string Whole() { return "SELECT " + std::string(kColumns) + " FROM DUNRO"; }

// Gives "3, 7" for 3 and 7. No ids give an empty text, and SQLite takes the resulting IN () as
// matching no row.
std::string List(const std::vector<std::int64_t>& ids) {
  std::string list;
  for (const std::int64_t id : ids) {
    if (!list.empty()) list += ", ";
    list += Integer(id);
  }
  return list;
}

}  // namespace

std::string Insert(std::int64_t id, std::int64_t from, std::int64_t to, double amount) {
  // The two placeholders fall at ID_DATE and OBS, which fixes the binding order: date, then
  // remark.
  return "INSERT INTO DUNRO (" + std::string(kColumns) + ") VALUES (" + Integer(id) + ", ?, " + Integer(from) + ", " +
         Integer(to) + ", " + AmountLiteral(amount) + ", ?)";
}

std::string Update(std::int64_t id, std::int64_t from, std::int64_t to, double amount) {
  return "UPDATE DUNRO SET ID_DATE = ?, ACCOUNT_FROM = " + Integer(from) + ", ACCOUNT_TO = " + Integer(to) +
         ", AMOUNT = " + AmountLiteral(amount) + ", OBS = ? WHERE ID = " + Integer(id);
}

std::string Delete(std::int64_t id) { return "DELETE FROM DUNRO WHERE ID = " + Integer(id); }

// The outer parentheses keep the OR together when a caller joins this to other conditions with
// AND, as CountByIdNaming and InRange do.
std::string NamingAny(const std::vector<std::int64_t>& accounts) {
  const std::string list = List(accounts);
  return "(ACCOUNT_FROM IN (" + list + ") OR ACCOUNT_TO IN (" + list + "))";
}

std::string CountWhere(std::string_view condition) { return "SELECT COUNT(*) FROM DUNRO WHERE " + std::string(condition); }

// Takes the clause with its own WHERE, as InRange makes it, while CountWhere adds the word itself;
// an empty clause counts the whole table.
std::string CountIn(std::string_view where) { return std::string(kCount) + std::string(where); }

std::string DeleteWhere(std::string_view condition) { return "DELETE FROM DUNRO WHERE " + std::string(condition); }

std::string CountById(std::int64_t id) { return CountWhere("ID = " + Integer(id)); }

std::string CountByIdNaming(std::int64_t id, std::int64_t account) {
  return CountWhere("ID = " + Integer(id) + " AND " + NamingAny({account}));
}

std::string SelectById(std::int64_t id) { return Whole() + " WHERE ID = " + Integer(id); }

std::string SelectAll() { return Whole(); }

std::string SelectInListOrder() { return Whole() + " ORDER BY ID_DATE, rowid"; }

std::string SelectByDateAndId() { return Whole() + " ORDER BY ID_DATE, ID"; }

std::string SelectHead(std::size_t rows) { return SelectInListOrder() + " LIMIT " + std::to_string(rows); }

std::string SelectTail(std::size_t rows) {
  // SQLite keeps only the last rows while it scans, then gives them in list order.
  return "SELECT " + std::string(kColumns) + " FROM (SELECT " + std::string(kColumns) +
         ", rowid AS R FROM DUNRO ORDER BY ID_DATE DESC, rowid DESC LIMIT " + std::to_string(rows) +
         ") ORDER BY ID_DATE, R";
}

std::string SelectTailAmong(const std::vector<std::int64_t>& rowids, std::size_t rows) {
  std::string among;
  for (const std::int64_t rowid : rowids) among += (among.empty() ? "" : ",") + Integer(rowid);
  return "SELECT " + std::string(kColumns) + " FROM (SELECT " + std::string(kColumns) +
         ", rowid AS R FROM DUNRO WHERE rowid IN (" + among + ") ORDER BY ID_DATE DESC, rowid DESC LIMIT " +
         std::to_string(rows) + ") ORDER BY ID_DATE, R";
}

std::string SelectNewestDates(std::int64_t first, std::int64_t last, std::size_t rows, bool dated) {
  // With `dated` the text has one placeholder for the caller to bind, otherwise none.
  return "SELECT rowid, ID_DATE FROM DUNRO WHERE rowid BETWEEN " + Integer(first) + " AND " + Integer(last) +
         (dated ? " AND ID_DATE >= ?" : "") + " ORDER BY ID_DATE DESC, rowid DESC LIMIT " + std::to_string(rows);
}

std::string SelectNewestDateFloor(std::size_t sample, std::size_t rows) {
  // OFFSET counts from 0, so the 50th row needs 49, and `rows` must be at least 1. A sample with
  // fewer than `rows` rows yields no result.
  return "SELECT ID_DATE, typeof(ID_DATE) FROM (SELECT ID_DATE FROM DUNRO ORDER BY rowid DESC LIMIT " +
         std::to_string(sample) + ") ORDER BY ID_DATE DESC LIMIT 1 OFFSET " + std::to_string(rows - 1);
}

std::string NoteRemarks(std::int64_t first, std::int64_t last) {
  // A true answer filters the row out and the scan goes on; the first false one yields a row, and
  // LIMIT 1 ends the scan there.
  return "SELECT 1 FROM DUNRO WHERE rowid BETWEEN " + Integer(first) + " AND " + Integer(last) + " AND NOT " +
         std::string(kNoteText) + "(OBS) LIMIT 1";
}

// LIMIT counts rows, not rowids, so gaps don't shorten a slice. The next slice can start from the
// last rowid read, with `includeFrom` false so that row isn't read twice.
std::string SelectSlice(std::int64_t from, bool includeFrom, std::int64_t last, std::size_t rows) {
  return "SELECT " + std::string(kColumns) + ", rowid FROM DUNRO WHERE rowid " + (includeFrom ? ">= " : "> ") +
         Integer(from) + " AND rowid <= " + Integer(last) + " ORDER BY rowid LIMIT " + std::to_string(rows);
}

std::string SelectNamingAny(const std::vector<std::int64_t>& accounts) {
  return Whole() + " WHERE " + NamingAny(accounts) + " ORDER BY ID_DATE, rowid";
}

std::string InRange(const std::vector<std::int64_t>& accounts, bool fromDate, bool toDate) {
  std::vector<std::string> conditions;
  if (!accounts.empty()) conditions.push_back(NamingAny(accounts));
  // The lower day's placeholder comes before the upper one's; when only one is asked for, it is
  // the first to bind.
  if (fromDate) conditions.emplace_back("ID_DATE >= ?");
  if (toDate) conditions.emplace_back("ID_DATE <= ?");
  std::string where;
  // With accounts and an upper day this gives " WHERE (...) AND ID_DATE <= ?"; with no condition
  // it stays empty.
  for (std::size_t i = 0; i < conditions.size(); ++i) where += (i == 0 ? " WHERE " : " AND ") + conditions[i];
  return where;
}

std::string SelectDatedMoves(std::string_view where, bool remarks) {
  return remarks ? "SELECT ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT, OBS FROM DUNRO" + std::string(where) +
                       " ORDER BY ID_DATE, ID"
                 : "SELECT ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT FROM DUNRO" + std::string(where);
}

std::string SelectUndatedMoves(std::string_view where) {
  return "SELECT ACCOUNT_FROM, ACCOUNT_TO, AMOUNT FROM DUNRO" + std::string(where);
}

std::string MissingAccountAt(std::string_view column) {
  const std::string at(column);
  // The left join keeps rows without a matching account, with A.ID null. A null in `column`
  // matches nothing, so that row is listed too.
  return "SELECT D.ID, D." + at + " FROM DUNRO D LEFT JOIN ACCOUNTS A ON A.ID = D." + at +
         " WHERE A.ID IS NULL ORDER BY D.ID";
}

}  // namespace dunro_sql
