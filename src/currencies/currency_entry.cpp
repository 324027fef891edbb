// SPDX-License-Identifier: GPL-3.0-or-later
#include "currencies/currency_entry.h"

#include "data/cppsqlite3_db.h"
#include "data/currencies_sql.h"
#include "data/name_length.h"
#include "data/number_text.h"
#include "data/recorded_write.h"
#include "data/stale_row.h"
#include "data/schema.h"
#include "res/string_table.h"

namespace {

// In modify mode the edited row never counts against itself.
std::optional<std::int64_t> Edited(const CurrencyTarget& target) {
  return target.IsModify() ? std::optional<std::int64_t>(target.id) : std::nullopt;
}

// Only `text` is bound. `column` goes to the statement builder, so it has to be a fixed column
// name from the code, as in both calls below.
bool OtherRowHas(CppSQLite3DB& db, const char* column, const std::string& text, const CurrencyTarget& target) {
  return db.execScalar(currencies_sql::CountHolding(column, Edited(target)), {text}) > 0;
}

bool OtherDefaultExists(CppSQLite3DB& db, const CurrencyTarget& target) {
  return db.execScalar(currencies_sql::CountDefaults(Edited(target))) > 0;
}

// Zero is judged on the value the database would keep, so 0.00000000004 counts as 0.
bool RoundsToZero(double value) { return RoundedAsLiteral(value, kFactorDecimals) == 0.0; }

// For refusals whose text is in the string table; those with negative message numbers build their
// text where they are found.
CurrencyCheck Fail(int messageId, CurrencyControl focus) { return {messageId, focus, LoadString(messageId)}; }

// The field's text and the separators it is read with.
struct FactorText {
  // A view and a reference, neither owning anything: the caller's text and syntax must outlive the
  // check.
  std::string_view text;
  const AmountSyntax& syntax;
};

// The factor as the field shows it, or the refusal of a text that shows none.
std::optional<CurrencyCheck> ReadFactor(const CurrencyEntry& entry, const FactorText* typed,
                                        std::optional<double>& factor) {
  // Without typed text the entry's own value stands, and if that is empty too, Check refuses it as
  // missing. Typed text replaces the entry's value, so the factor judged is the one on screen.
  factor = entry.conversion;
  if (typed == nullptr || typed->text.empty()) return std::nullopt;
  factor = amount_mask::ParseAmount(typed->text, typed->syntax);
  if (factor) return std::nullopt;
  return CurrencyCheck{kConversionUnreadableMessage, CurrencyControl::Conversion,
                       "La conversión «" + std::string(typed->text) + "» " +
                           amount_mask::WhyNoNumber(typed->text, typed->syntax) + "."};
}

// Stops at the first failure, so an entry with an empty name and a zero factor is refused for its
// name alone. Each text is tested for being empty and too long before the table is searched for
// it, and the factor must be known to exist before it is dereferenced.
CurrencyCheck Check(CppSQLite3DB& db, const CurrencyEntry& entry, const CurrencyTarget& target,
                    const FactorText* typed) {
  using C = CurrencyControl;
  if (entry.name.empty()) return Fail(ids::kCurrencyNameEmpty, C::Name);
  if (std::optional<std::string> tooLong = NameLengthRefusal(entry.name))
    return CurrencyCheck{kCurrencyTextTooLongMessage, C::Name, std::move(*tooLong)};
  if (OtherRowHas(db, "NAME", entry.name, target)) return Fail(ids::kCurrencyNameTaken, C::Name);
  if (entry.abr.empty()) return Fail(ids::kCurrencyAbrInvalid, C::Abr);
  if (std::optional<std::string> tooLong = AbbreviationLengthRefusal(entry.abr))
    return CurrencyCheck{kCurrencyTextTooLongMessage, C::Abr, std::move(*tooLong)};
  if (OtherRowHas(db, "ABR", entry.abr, target)) return Fail(ids::kCurrencyAbrTaken, C::Abr);
  std::optional<double> factor;
  if (auto unreadable = ReadFactor(entry, typed, factor)) return std::move(*unreadable);
  if (!factor) return Fail(ids::kConversionMissing, C::Conversion);
  // Tested before the sign, so -0.00000000004 is refused as zero and not as negative.
  if (RoundsToZero(*factor)) return Fail(ids::kConversionZero, C::Conversion);
  if (*factor < 0)
    return CurrencyCheck{kConversionNegativeMessage, C::Conversion, "La conversión no puede ser negativa"};
  // Only a second default is refused; a table left with no default at all passes.
  if (entry.isDefault && OtherDefaultExists(db, target)) return Fail(ids::kOnlyOneDefault, C::Default);
  return {};
}

}  // namespace

CurrencyEntry ReadCurrencyEntry(CppSQLite3DB& db, std::int64_t id) {
  const CppSQLite3Query query = db.execQuery(currencies_sql::SelectById(id));
  // At the end of the cursor every column reads as NULL, which gives the empty form.
  CurrencyEntry entry;
  entry.name = query.getStringField("NAME");
  entry.abr = query.getStringField("ABR");
  // Read in 64 bits: cut to 32, a stored 2^32 would come out as 0 and the default flag would be
  // lost.
  entry.isDefault = query.getInt64Field("DEFAULT_CUR") != 0;
  entry.conversion = query.getFloatField("CONVERSION");
  return entry;
}

CurrencyCheck CheckCurrencyEntry(CppSQLite3DB& db, const CurrencyEntry& entry, const CurrencyTarget& target) {
  return Check(db, entry, target, nullptr);
}

CurrencyCheck CheckCurrencyEntry(CppSQLite3DB& db, const CurrencyEntry& entry, const CurrencyTarget& target,
                                 std::string_view conversionText, const AmountSyntax& conversionSyntax) {
  const FactorText typed{conversionText, conversionSyntax};
  return Check(db, entry, target, &typed);
}

std::int64_t StoreCurrencyEntry(CppSQLite3DB& db, const CurrencyEntry& entry, const CurrencyTarget& target) {
  // The factor written is the entry's own, not the text a check may have been given, so both must
  // be taken from the same state of the field. An entry that passed the check without a text has a
  // factor, and the 0.0 is not used.
  const double factor = entry.conversion.value_or(0.0);
  if (target.IsModify()) {
    RecordedWrite write(db, "el cambio de la moneda «" + entry.name + "»");
    write.Touch(Table::Currencies, target.id);
    // No shown row means that it was already gone when the editor read it, so there is nothing to
    // compare and the change is refused.
    if (!target.shown) throw StaleRowError(Table::Currencies, true);
    // Compared inside the write, right before the update, so a change made while the editor was
    // open is caught. The exception leaves before Commit(), and nothing is stored.
    RequireRowAsShown(db, Table::Currencies, target.id, *target.shown);
    // An UPDATE that matches no row is no error to SQLite; only the number of changed rows reveals
    // it.
    RequireOneRowChanged(
        db.execDML(currencies_sql::Update(target.id, entry.isDefault, factor), {entry.name, entry.abr}),
        Table::Currencies);
    write.Commit();
    return target.id;
  }
  RecordedWrite write(db, "la nueva moneda «" + entry.name + "»");
  // Chosen once the write has begun, so that finding the next ID and using it belong to the same
  // transaction.
  const std::int64_t id = NewId(db, Table::Currencies);
  write.Touch(Table::Currencies, id);
  db.execDML(currencies_sql::Insert(id, entry.isDefault, factor), {entry.name, entry.abr});
  write.Commit();
  return id;
}
