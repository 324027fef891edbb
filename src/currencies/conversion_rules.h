// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "accounts/citemkey.h"

class CppSQLite3DB;

// The rules by which every sum over the journal (the statistics, the balances)
// converts amounts and decides what it cannot count, kept in one place so that
// the figures agree wherever they are shown.

// Why a transaction cannot be summed.
enum class LeftOutReason {
  None,
  MissingAccount,  // its source or destination is not among the accounts
  NoCurrency,      // its source has no currency row, or a factor of 0 or below: the amount cannot be converted
};

// The accounts of a transaction as found in the account cache (nullptr: not
// there). A missing account is the first reason, a source without a usable
// currency the second. Counting such a transaction as zero would hide money.
LeftOutReason WhyLeftOut(const Citemkey* source, const Citemkey* destination);

// True when amounts in the account's currency can be converted: its currency
// row exists and its factor is above 0.
bool CanConvert(const Citemkey& account);

// What an amount of the source account is worth in the common base unit (the
// unit of factor 1). A value in the base unit is shown in a currency by
// dividing it by that currency's factor, once, on the finished sum.
inline double BaseValue(double amount, const Citemkey& source) { return amount * source.CONV; }

// The Spanish note shown below a sum when transactions were left out, one
// sentence per reason (the counts of LeftOutReason::NoCurrency and
// ::MissingAccount); empty when none was.
std::string LeftOutNote(int leftOutNoCurrency, int leftOutMissingAccount);

// How a transaction counts when no account is chosen: money taken from an
// income account (R+) comes in, else money given to an expense account (R−)
// goes out, and a transfer between other accounts is neither.
enum class IncomeExpense { Income, Expense, Neither };
IncomeExpense ClassifyIncomeExpense(const Citemkey& source, const Citemkey& destination);

// How a transaction counts for a chosen account and its sub-accounts (the
// branch): money leaving the branch goes out, money reaching it comes in, and a
// transfer between two members neither left nor reached it, so it counts in
// neither column (otherwise a folder would show money it only moved inside).
enum class BranchFlow { Outgoing, Incoming, Neither };
BranchFlow ClassifyForBranch(bool sourceInside, bool destinationInside);

// The factor of the currency the sums are shown in, or why they cannot be
// shown in it (none chosen, gone, factor 0 or negative) as a Spanish sentence.
struct CurrencyFactor {
  double factor = 0.0;
  std::string problem;  // empty when the factor can divide

  bool Usable() const { return problem.empty(); }
};

// Reads the factor of the first currency row whose NAME equals `currencyName`
// (a bound parameter). Throws CppSQLite3Exception.
CurrencyFactor ReadCurrencyFactor(CppSQLite3DB& db, const std::string& currencyName);
