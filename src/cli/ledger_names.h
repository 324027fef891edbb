// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cli/cli_accounts.h"

// Texts of the plain-text journal that hledger and Ledger read. Their account
// names end at two blanks or a tab, use ":" between levels and take a leading
// ";" for a comment; commodities other than plain letters must be quoted.

// Top-level groups of the exported tree, chosen by each account's own mark.
inline constexpr std::string_view kIncomeGroup = "ingresos";   // R+ (also when R− is set too)
inline constexpr std::string_view kExpenseGroup = "gastos";    // R− only
inline constexpr std::string_view kAssetGroup = "activos";     // no mark
inline constexpr std::string_view kMissingGroup = "sin cuenta";  // an ID no account has
// ISO 4217's code for "no currency", for accounts without a usable one.
inline constexpr std::string_view kNoCurrencyCommodity = "XXX";

// One account name as one level of an account path: ":" and a leading ";"
// become "_", tabs, line breaks, other control characters and Unicode blanks
// become a blank, runs of blanks shrink to one, blanks at either end go; an
// empty result is "sin nombre".
std::string LedgerSegment(std::string_view name);

// The commodity of a currency abbreviation: plain letters as they are, anything
// else in double quotes (a '"' inside becomes "'"); an empty one is the
// no-currency placeholder.
std::string LedgerCommodity(std::string_view abbreviation);

// A remark as a one-line description: line breaks and tabs become blanks,
// blanks at either end go.
std::string LedgerDescription(std::string_view remark);

// True for a stored date "YYYY-MM-DD" that names a real day the date field accepts.
bool IsValidStoredDate(std::string_view date);

// The full exported name of every account, by ID: its group, then the path of
// names from the top level down, each through LedgerSegment. An account whose
// parent is gone (or that sits in a loop of parents) starts a path of its own.
// Names that would come out equal get "~" and the ID appended, so every account
// stays a separate account when read back.
std::unordered_map<std::int64_t, std::string> LedgerAccountNames(const std::vector<CliAccount>& accounts);

// The exported name for an account ID that no account has.
std::string LedgerMissingAccountName(std::int64_t id);
