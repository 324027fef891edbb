// SPDX-License-Identifier: GPL-3.0-or-later
#include "currencies/conversion_rules.h"

#include <string_view>

#include "data/cppsqlite3_db.h"
#include "data/currencies_sql.h"
#include "data/number_text.h"

// Decides which transactions can be summed, which way they count and whether a currency can show
// the total, and words in Spanish what cannot be done. The classifiers take their accounts by
// reference, so both pointers must be known to be non-null first, which a result of None from
// WhyLeftOut proves. Conversion depends on the source's factor; the destination only has to exist.
// ReadCurrencyFactor alone goes to the database, and the rest works on the values passed in.
LeftOutReason WhyLeftOut(const Citemkey* source, const Citemkey* destination) {
  if (source == nullptr || destination == nullptr) return LeftOutReason::MissingAccount;
  if (!CanConvert(*source)) return LeftOutReason::NoCurrency;
  return LeftOutReason::None;
}

// A negative factor (only old files have one) would count the amount against its sign.
bool CanConvert(const Citemkey& account) { return account.bHasCurrency && account.CONV > 0.0; }

// The source is asked first, so a transfer from an account with RPLUS set to one with RMINUS set
// counts once, as Income.
IncomeExpense ClassifyIncomeExpense(const Citemkey& source, const Citemkey& destination) {
  if (source.RPLUS != 0) return IncomeExpense::Income;
  if (destination.RMINUS != 0) return IncomeExpense::Expense;
  return IncomeExpense::Neither;
}

BranchFlow ClassifyForBranch(bool sourceInside, bool destinationInside) {
  if (sourceInside == destinationInside) return BranchFlow::Neither;
  return sourceInside ? BranchFlow::Outgoing : BranchFlow::Incoming;
}

CurrencyFactor ReadCurrencyFactor(CppSQLite3DB& db, const std::string& currencyName) {
  CurrencyFactor result;
  if (currencyName.empty()) {
    result.problem = "No hay ninguna moneda elegida: elija en qué moneda se muestran las estadísticas.";
    return result;
  }
  CppSQLite3Query query = db.execQuery(currencies_sql::kFactorByName, {currencyName});
  // Has to come before the factor is read: with no row the factor would read as 0, and a currency
  // that is gone would be refused for the wrong reason.
  if (query.eof()) {
    result.problem = "La moneda «" + currencyName + "» ya no existe: elija otra moneda de la lista.";
    return result;
  }
  // A factor of 0 or below stays in the result beside its problem text, so Usable() must be asked
  // before dividing.
  result.factor = query.getFloatField(0);
  if (result.factor == 0.0)
    result.problem = "La moneda «" + currencyName +
                     "» tiene factor de conversión 0: los importes no se pueden convertir a ella.";
  // Only an old file can hold one; dividing by it would turn every sum round.
  else if (result.factor < 0.0)
    result.problem = "La moneda «" + currencyName +
                     "» tiene un factor de conversión negativo: los importes no se pueden convertir a ella.";
  return result;
}

// Counts of 0 and 2 give one sentence starting with "2 transacciones"; counts of 1 and 2 give two
// sentences with one space between them.
std::string LeftOutNote(int leftOutNoCurrency, int leftOutMissingAccount) {
  auto sentence = [](int count, std::string_view why) {
    std::string text = FormatCount(count);
    text += count == 1 ? " transacción no se ha sumado porque " : " transacciones no se han sumado porque ";
    text += why;
    return text;
  };
  std::string note;
  if (leftOutNoCurrency > 0)
    note += sentence(leftOutNoCurrency,
                     "su cuenta de origen no tiene moneda (o su moneda tiene factor 0 o negativo) y el "
                     "importe no se puede convertir.");
  if (leftOutMissingAccount > 0) {
    if (!note.empty()) note += ' ';
    note += sentence(leftOutMissingAccount, "una de sus cuentas ya no existe.");
  }
  return note;
}
