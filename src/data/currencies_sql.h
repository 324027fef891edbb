// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The statements the program runs on CURRENCIES, all made here. IDs, the
// default flag and the factor are printed into the text (the factor with its
// fixed decimals); a name and an abbreviation are always bound. None fails:
// they only make text.
namespace currencies_sql {

inline constexpr std::string_view kCreate =
    "CREATE TABLE CURRENCIES (ID INTEGER PRIMARY KEY, NAME TEXT, ABR TEXT, DEFAULT_CUR INTEGER, CONVERSION REAL)";

// The columns in table order.
inline constexpr std::string_view kColumnNames[] = {"ID", "NAME", "ABR", "DEFAULT_CUR", "CONVERSION"};

// Whether a row is the default currency: any value that reads as an integer
// other than 0, as the Monedas list reads it, since another program may have
// stored 2 or -1; the program itself writes 1. Every statement below that
// asks for the default says it in these words.
inline constexpr std::string_view kIsDefault = "IFNULL(CAST(DEFAULT_CUR AS INTEGER), 0) <> 0";

// ---- Writes ----

// Bind the name, then the abbreviation.
std::string Insert(std::int64_t id, bool isDefault, double conversion);
std::string Update(std::int64_t id, bool isDefault, double conversion);
std::string Delete(std::int64_t id);

// The new-ID rule's highest ID: of CURRENCIES and of every account's ID_CUR,
// read as the program reads IDs (CAST as an integer).
inline constexpr std::string_view kHighestId =
    "SELECT MAX(M) FROM (SELECT MAX(ID) M FROM CURRENCIES "
    "UNION ALL SELECT MAX(CAST(ID_CUR AS INTEGER)) FROM ACCOUNTS)";

// ---- Reads ----

// Every column (by name), of every currency in the table's order, of those by
// DEFAULT_CUR (the default first, then by the stored value and by ID, the
// order a file holding only 0 and 1 has always had), and of currency `id`.
inline constexpr std::string_view kAll = "SELECT * FROM CURRENCIES";
inline constexpr std::string_view kDefaultFirst =
    "SELECT * FROM CURRENCIES ORDER BY IFNULL(CAST(DEFAULT_CUR AS INTEGER), 0) <> 0 DESC, DEFAULT_CUR DESC, ID";
std::string SelectById(std::int64_t id);
std::string NameById(std::int64_t id);
// Of the currency of the bound name.
inline constexpr std::string_view kIdByName = "SELECT ID FROM CURRENCIES WHERE NAME = ?";
inline constexpr std::string_view kAbrByName = "SELECT ABR FROM CURRENCIES WHERE NAME = ?";
inline constexpr std::string_view kFactorByName = "SELECT CONVERSION FROM CURRENCIES WHERE NAME = ?";
inline constexpr std::string_view kNames = "SELECT NAME FROM CURRENCIES";
inline constexpr std::string_view kAbbreviations = "SELECT ABR FROM CURRENCIES";

// The editor's checks; the row `own` (the one edited) never counts against itself.
// How many currencies hold the bound text in `column` (NAME or ABR).
std::string CountHolding(std::string_view column, std::optional<std::int64_t> own);
// How many are the default.
std::string CountDefaults(std::optional<std::int64_t> own);

// ---- The file check's findings, each in ID order ----

// `column` (NAME or ABR) and the IDs that share its value.
std::string Shared(std::string_view column);
// The IDs of the default currencies, when more than one is.
inline constexpr std::string_view kSeveralDefaults =
    "SELECT GROUP_CONCAT(ID, ', ') FROM (SELECT ID FROM CURRENCIES WHERE IFNULL(CAST(DEFAULT_CUR AS INTEGER), 0) <> 0"
    " ORDER BY ID) HAVING COUNT(*) > 1";
// ID, NAME and whether it is negative, of every factor not above 0.
inline constexpr std::string_view kUnusableFactors =
    "SELECT ID, NAME, IFNULL(CONVERSION, 0) < 0 FROM CURRENCIES WHERE IFNULL(CONVERSION, 0) <= 0 ORDER BY ID";

static_assert(kDefaultFirst.find(kIsDefault) != std::string_view::npos &&
              kSeveralDefaults.find(kIsDefault) != std::string_view::npos);

}  // namespace currencies_sql
