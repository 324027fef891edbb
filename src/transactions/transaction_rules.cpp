// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/transaction_rules.h"

#include "data/accounts_sql.h"
#include "data/cppsqlite3_db.h"
#include "data/number_text.h"
#include "res/string_table.h"
#include "widgets/date_mask.h"

namespace {

Refusal RefuseWith(int messageId, FormField focus) { return {messageId, focus, LoadString(messageId)}; }

// A date refused says how to write one: "3/1/26" lacks the year's first digits.
Refusal DateRefusal(std::string_view date) {
  const std::string why = date_mask::HasDateShape(date) ? ": ese día no existe."
                                                        : ": escríbala como dd/mm/aaaa, con el año entero (03/01/2026).";
  return {ids::kDateInvalid, FormField::Date, LoadString(ids::kDateInvalid) + why};
}

std::string RefundHint(std::string_view from, std::string_view to, AccountClass toClass) {
  if (toClass != AccountClass::Normal)
    return ". Una devolución se anota con un monto negativo desde la cuenta que la recibe (el banco o la caja) "
           "hacia la de gasto.";
  return ". Si es una devolución de «" + std::string(from) + "», anótela con un monto negativo desde «" +
         std::string(to) + "» hacia «" + std::string(from) + "».";
}

Refusal AccountGone(std::string_view name, FormField focus) {
  return {kAccountGoneMessage, focus, AccountGoneText(name)};
}

}  // namespace

// Three pairs pass: Normal to Normal, Normal to RMinus and RPlus to Normal. The source is judged
// first, so an RMinus source is refused whatever the destination is.
std::optional<Refusal> CheckPair(AccountClass from, AccountClass to) {
  if (from == AccountClass::RMinus) return RefuseWith(ids::kFromCannotBeRMinus, FormField::From);
  if (from == AccountClass::RPlus && to != AccountClass::Normal)
    return RefuseWith(ids::kToMustBeNormal, FormField::To);
  if (from == AccountClass::Normal && to == AccountClass::RPlus)
    return RefuseWith(ids::kToCannotBeRPlus, FormField::To);
  return std::nullopt;
}

// RMINUS wins when both flags are set. AccountClassByName tests in the same order, and the two
// must agree.
AccountClass ClassOf(const Citemkey& account) {
  if (account.RMINUS != 0) return AccountClass::RMinus;
  if (account.RPLUS != 0) return AccountClass::RPlus;
  return AccountClass::Normal;
}

std::string AmountUnreadableText(std::string_view text, const AmountSyntax& syntax) {
  return "El monto «" + std::string(text) + "» " + amount_mask::WhyNoNumber(text, syntax) + ".";
}

std::string AccountGoneText(std::string_view name) {
  return "La cuenta \"" + std::string(name) + "\" ya no existe";
}

std::optional<AccountClass> AccountClassByName(CppSQLite3DB& db, std::string_view name) {
  CppSQLite3Query query = db.execQuery(accounts_sql::kClassByName, {name});
  if (query.eof()) return std::nullopt;
  if (query.getIntField("RMINUS") != 0) return AccountClass::RMinus;
  if (query.getIntField("RPLUS") != 0) return AccountClass::RPlus;
  return AccountClass::Normal;
}

namespace {

// The received amount's rules; the amount is the one the form shows.
std::optional<Refusal> ReceivedRefusal(const TransactionForm& form, double amount, const AmountSyntax* amountSyntax) {
  // An empty field keeps no received amount: the balances then convert at today's factors.
  if (form.receivedText.empty()) return std::nullopt;
  const std::optional<double> received =
      amountSyntax != nullptr ? amount_mask::ParseAmount(form.receivedText, *amountSyntax) : form.received;
  if (!received)
    return Refusal{kReceivedRefusedMessage, FormField::Received,
                   "El importe recibido «" + form.receivedText + "» no es un número" +
                       (amountSyntax != nullptr ? ": " + amount_mask::WritingHint(*amountSyntax) : std::string()) +
                       "."};
  // What arrived moved with what left: none of it, or the other way, is no transfer.
  const double kept = RoundedAsLiteral(*received, 2);
  if (kept == 0.0)
    return Refusal{kReceivedRefusedMessage, FormField::Received,
                   "El importe recibido no puede ser cero: déjelo vacío para convertir el monto con el factor "
                   "de hoy."};
  if ((kept < 0.0) != (amount < 0.0))
    return Refusal{kReceivedRefusedMessage, FormField::Received,
                   "El importe recibido y el monto tienen que tener el mismo signo."};
  return std::nullopt;
}

// The rules in order; the amount is read from its text when the separators are given.
std::optional<Refusal> Validate(CppSQLite3DB& db, const TransactionForm& form, const AmountSyntax* amountSyntax) {
  // The field lets an impossible date stand (marked), so the rule asks for a real day.
  if (!date_mask::IsCompleteDate(form.date)) return DateRefusal(form.date);
  if (form.amountText.empty()) return RefuseWith(ids::kAmountMissing, FormField::Amount);
  double amount = form.amount;
  if (amountSyntax != nullptr) {
    // The value the text shows, or none: never one the user did not see.
    const std::optional<double> shown = amount_mask::ParseAmount(form.amountText, *amountSyntax);
    if (!shown)
      return Refusal{kAmountUnreadableMessage, FormField::Amount, AmountUnreadableText(form.amountText, *amountSyntax)};
    amount = *shown;
  }
  // What the database would keep: a magnitude below 0.005 is stored as zero.
  if (RoundedAsLiteral(amount, 2) == 0.0) return RefuseWith(ids::kAmountZero, FormField::Amount);

  if (form.from.empty()) return RefuseWith(ids::kFromAccountMissing, FormField::From);
  const std::optional<AccountClass> from = AccountClassByName(db, form.from);
  if (!from) return AccountGone(form.from, FormField::From);

  if (form.to.empty()) return RefuseWith(ids::kToAccountMissing, FormField::To);
  const std::optional<AccountClass> to = AccountClassByName(db, form.to);
  if (!to) return AccountGone(form.to, FormField::To);

  if (auto refusal = CheckPair(*from, *to)) {
    // An R- account is never the source; what the user wants then is mostly a
    // refund, which is booked the other way round with a negative amount.
    if (refusal->messageId == ids::kFromCannotBeRMinus) refusal->text += RefundHint(form.from, form.to, *to);
    return refusal;
  }
  if (form.from == form.to) return RefuseWith(ids::kSameAccount, FormField::To);
  return ReceivedRefusal(form, amount, amountSyntax);
}

}  // namespace

// Without a syntax the amount text is only tested for being empty, and form.amount is the value
// judged.
std::optional<Refusal> ValidateTransaction(CppSQLite3DB& db, const TransactionForm& form) {
  return Validate(db, form, nullptr);
}

std::optional<Refusal> ValidateTransaction(CppSQLite3DB& db, const TransactionForm& form,
                                           const AmountSyntax& amountSyntax) {
  return Validate(db, form, &amountSyntax);
}

std::optional<Refusal> CheckReceived(const TransactionForm& form, double amount, const AmountSyntax& amountSyntax) {
  return ReceivedRefusal(form, amount, &amountSyntax);
}
