// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "accounts/citemkey.h"
#include "transactions/transaction_form.h"
#include "widgets/amount_mask.h"

class CppSQLite3DB;

// An account's class for the transfer rules, from RPLUS and RMINUS (RMINUS wins).
enum class AccountClass { Normal, RPlus, RMinus };

// The first rule a form breaks: the string-table number of its message (or
// kAccountGoneMessage), the message text, and the control to focus.
struct Refusal {
  int messageId = 0;
  FormField focus = FormField::None;
  std::string text;
};

// Message number of the refusal of a picker text that names no account (the
// account was deleted after the pickers were filled). Not in the string table.
inline constexpr int kAccountGoneMessage = -1;

// Message number of the refusal of an amount text that is no number under the
// amount field's separators. Not in the string table.
inline constexpr int kAmountUnreadableMessage = -2;
// The received amount is no number, is zero, or runs against the amount's sign.
inline constexpr int kReceivedRefusedMessage = -3;

// Returns "El monto «TEXT» no es un número: " and how numbers are written, or,
// for a decimal too many, "El monto «TEXT» lleva como mucho 2 decimales; nada
// se redondea.".
std::string AmountUnreadableText(std::string_view text, const AmountSyntax& syntax);

// The class of an account of the cache.
AccountClass ClassOf(const Citemkey& account);

// The rule that a pair of classes breaks when money moves from the first to the
// second (R- never gives, R+ only gives to normal accounts, normal accounts
// never give to R+), or none.
std::optional<Refusal> CheckPair(AccountClass from, AccountClass to);

// Returns "La cuenta "NAME" ya no existe".
std::string AccountGoneText(std::string_view name);

// The class of the first account named exactly `name` (a bound parameter), or
// none when no account has that name. NULL marks count as 0. Throws
// CppSQLite3Exception.
std::optional<AccountClass> AccountClassByName(CppSQLite3DB& db, std::string_view name);

// Checks the rules in order and returns the first that fails, or none:
// complete date, amount present, amount not zero at two decimals, source
// chosen, source exists, destination chosen, destination exists, source not
// R-, R+ only to normal, normal not to R+, source and destination differ
// (exact comparison). Reads the accounts; throws CppSQLite3Exception.
std::optional<Refusal> ValidateTransaction(CppSQLite3DB& db, const TransactionForm& form);

// The same, with the amount read from amountText under the amount field's
// separators: a text that is no number under them is refused after the empty
// one, and the value checked is the one the text shows.
std::optional<Refusal> ValidateTransaction(CppSQLite3DB& db, const TransactionForm& form,
                                           const AmountSyntax& amountSyntax);

// The rules of the received amount alone, for a form whose other fields are
// checked elsewhere: its text read under the separators, not zero at two
// decimals, of the sign of `amount` (the amount the form shows). An empty text
// keeps none and passes.
std::optional<Refusal> CheckReceived(const TransactionForm& form, double amount, const AmountSyntax& amountSyntax);
