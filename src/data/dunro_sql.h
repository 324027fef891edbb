// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The statements the program runs on DUNRO, the journal, all made here so that
// its columns and its orders are written once. IDs and amounts are printed into
// the text (locale-independently); dates and remarks are always bound, in the
// order each statement says. None fails: they only make text.
namespace dunro_sql {

inline constexpr std::string_view kCreate =
    "CREATE TABLE DUNRO (ID INTEGER PRIMARY KEY, ID_DATE TEXT, ACCOUNT_FROM INTEGER, ACCOUNT_TO INTEGER, "
    "AMOUNT REAL, OBS TEXT)";

// The columns in table order, as names and as the select list of a whole
// transaction; a row image (a RowValues) and every read of kColumns hold them
// at the positions below.
inline constexpr std::string_view kColumnNames[] = {"ID", "ID_DATE", "ACCOUNT_FROM", "ACCOUNT_TO", "AMOUNT", "OBS"};
inline constexpr std::string_view kColumns = "ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT, OBS";
inline constexpr std::size_t kId = 0, kDate = 1, kFrom = 2, kTo = 3, kAmount = 4, kObs = 5;

// ---- Writes ----

// Stores a new transaction; binds the date, then the remark.
std::string Insert(std::int64_t id, std::int64_t from, std::int64_t to, double amount);
// Replaces transaction `id`; binds the date, then the remark.
std::string Update(std::int64_t id, std::int64_t from, std::int64_t to, double amount);
std::string Delete(std::int64_t id);

// The condition "names one of `accounts` as source or destination" (ids as
// printed integers), for the statements below, RecordedWrite::TouchWhere and
// the feature tables that follow DUNRO's rows.
std::string NamingAny(const std::vector<std::int64_t>& accounts);
std::string CountWhere(std::string_view condition);
std::string DeleteWhere(std::string_view condition);
// 1 when transaction `id` exists (and, for the second, names `account`).
std::string CountById(std::int64_t id);
std::string CountByIdNaming(std::int64_t id, std::int64_t account);

// The rows that meet `where` (" WHERE …" or nothing; see InRange).
std::string CountIn(std::string_view where);
inline constexpr std::string_view kCount = "SELECT COUNT(*) FROM DUNRO";
inline constexpr std::string_view kHighestId = "SELECT MAX(ID) FROM DUNRO";

// ---- Whole transactions (kColumns) ----

std::string SelectById(std::int64_t id);
// In the table's own order: no sort.
std::string SelectAll();
// In the journal's list order: by date, then as stored.
std::string SelectInListOrder();
// By date, then ID: an order that another program's rowids cannot change.
std::string SelectByDateAndId();
// The first and the last `rows` of the list order, each in list order.
std::string SelectHead(std::size_t rows);
std::string SelectTail(std::size_t rows);
// The last `rows` of the list order among the rows of these rowids, in list order.
std::string SelectTailAmong(const std::vector<std::int64_t>& rowids, std::size_t rows);
// Up to `rows` rows of kColumns and the rowid after them, in rowid order, from
// `from` (itself included or not) up to `last`: one slice of a background load.
std::string SelectSlice(std::int64_t from, bool includeFrom, std::int64_t last, std::size_t rows);
// The rows counted and the lowest and highest rowid. Three subqueries: in one
// SELECT, MIN and MAX would scan every row instead of looking at the ends of
// the table, and hold the file meanwhile.
inline constexpr std::string_view kRowBounds =
    "SELECT (SELECT COUNT(*) FROM DUNRO), (SELECT MIN(rowid) FROM DUNRO), (SELECT MAX(rowid) FROM DUNRO)";
// The lowest and highest rowid, each looked up at its end of the table.
inline constexpr std::string_view kRowidEnds = "SELECT (SELECT MIN(rowid) FROM DUNRO), (SELECT MAX(rowid) FROM DUNRO)";
// The rowid and ID_DATE of the last `rows` rows of the list order among
// rowids `first` to `last`, the last first: one part's candidates for
// SelectTailAmong. With `dated`, only of the rows dated from the bound day
// (a floor below which none of them can be: see SelectNewestDateFloor).
std::string SelectNewestDates(std::int64_t first, std::int64_t last, std::size_t rows, bool dated);
// ID_DATE and its type of the `rows`-th last row in the list order among the
// `sample` rows entered last: no newer than the `rows`-th last of the table.
std::string SelectNewestDateFloor(std::size_t sample, std::size_t rows);
// The transactions that name one of `accounts`, in list order.
std::string SelectNamingAny(const std::vector<std::int64_t>& accounts);

// ---- Moves: ID, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT ----

// In ID order, the table's own: no sort, and met in step with the received amounts.
inline constexpr std::string_view kMovesInIdOrder = "SELECT ID, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT FROM DUNRO ORDER BY ID";
// Dated after the bound day.
inline constexpr std::string_view kMovesAfter = "SELECT ID, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT FROM DUNRO WHERE ID_DATE > ?";
// ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT dated between the two bound days.
inline constexpr std::string_view kDatedMovesBetween =
    "SELECT ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT FROM DUNRO WHERE ID_DATE >= ? AND ID_DATE <= ?";

// ---- Sums over a range ----

// " WHERE …" (or nothing) for the rows that name one of `accounts` (all when
// none is given) dated from and up to the days bound, in that order, when
// asked for.
std::string InRange(const std::vector<std::int64_t>& accounts, bool fromDate, bool toDate);
// ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT (and OBS with `remarks`) of the
// rows that meet `where`. Without remarks (sums, which are exact and need no
// order) as the table holds them; with them (a list of every row) by date,
// ID breaking ties so that a day's rows come in a stable order.
std::string SelectDatedMoves(std::string_view where, bool remarks);
// ACCOUNT_FROM, ACCOUNT_TO, AMOUNT of the rows that meet `where`, in no order.
std::string SelectUndatedMoves(std::string_view where);

// ---- Whole-journal passes ----

// The columns a pass for the import's matches needs first come first: SQLite
// reads the others only when asked.
inline constexpr std::string_view kImportScan = "SELECT ACCOUNT_FROM, ACCOUNT_TO, OBS, ID, ID_DATE, AMOUNT FROM DUNRO";
inline constexpr std::string_view kRemarks = "SELECT OBS FROM DUNRO";
// The function the encoding's judgement registers on a connection of its own
// to note what kinds of text the remarks hold (false once one is not UTF-8).
inline constexpr std::string_view kNoteText = "dunro_note_text";
// Passes the remarks of the rows with rowids `first` to `last` to kNoteText,
// one part of kRemarks, until it answers false.
std::string NoteRemarks(std::int64_t first, std::int64_t last);

// ---- The file check's findings, each in ID order ----

inline constexpr std::string_view kDatesById = "SELECT ID, ID_DATE FROM DUNRO ORDER BY ID";
inline constexpr std::string_view kSameAccountBothEnds = "SELECT ID FROM DUNRO WHERE ACCOUNT_FROM = ACCOUNT_TO ORDER BY ID";
inline constexpr std::string_view kNoAmount = "SELECT ID FROM DUNRO WHERE IFNULL(AMOUNT, 0) = 0 ORDER BY ID";
// ID and `column` (ACCOUNT_FROM or ACCOUNT_TO) of the rows whose account there is gone.
std::string MissingAccountAt(std::string_view column);

}  // namespace dunro_sql
