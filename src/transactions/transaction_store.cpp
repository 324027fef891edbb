// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/transaction_store.h"

#include <charconv>
#include <string>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/data_refusal.h"
#include "data/date_text.h"
#include "data/dunro_sql.h"
#include "data/number_text.h"
#include "data/received_amounts.h"
#include "data/recorded_write.h"
#include "data/schema.h"
#include "data/stale_row.h"
#include "data/transaction_states.h"
#include "transactions/journal_load.h"
#include "transactions/transaction_rules.h"
#include "transactions/transfer_currencies.h"

namespace {

// Account IDs start at 1, so 0 means the name is gone; storing it would leave a
// transaction that no list or statistic can place.
std::int64_t ExistingAccountId(CppSQLite3DB& db, const std::string& name) {
  const std::int64_t id = IdByName(db, Table::Accounts, name);
  // The form was checked before, but an account can go between that check and this write, so the
  // name is looked up again with the same refusal text.
  if (id == 0) throw DataRefusal(AccountGoneText(name));
  return id;
}

// The row and the amount that arrived, both as the user saw them.
void RequireTransactionAsShown(CppSQLite3DB& db, const ChosenTransaction& chosen) {
  RequireRowAsShown(db, Table::Dunro, chosen.id, chosen.shown);
  if (ReadReceivedAmount(db, chosen.id) != chosen.received) throw StaleRowError(Table::Dunro, false);
}

}  // namespace

std::int64_t TransactionIdFromText(std::string_view idText) {
  while (!idText.empty() && idText.front() == ' ') idText.remove_prefix(1);
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
  // from_chars stops without an error at the first character that is no digit, so the end is
  // compared too: " 42" gives 42, while "42x", "42 ", an empty text and a number too large for 64
  // bits give 0.
  if (error != std::errc() || end != idText.data() + idText.size()) return 0;
  return id;
}

ChosenTransaction ChooseTransaction(CppSQLite3DB& db, const JournalRow& shown, const CAccountCache& cache,
                                    const NumberSeparators& separators) {
  const std::int64_t id = TransactionIdFromText(shown.id);
  // The exact row first: should the file change between the two reads, the
  // texts compared below are the newer ones and the write refuses the older row.
  std::optional<RowValues> row = ReadExactRow(db, Table::Dunro, id);
  const std::optional<JournalRow> listed = LoadJournalRow(db, cache, separators, id);
  if (!row || !listed) throw StaleRowError(Table::Dunro, true);
  if (*listed != shown) throw StaleRowError(Table::Dunro, false);
  return {id, std::move(*row), ReadReceivedAmount(db, id)};
}

JournalRow SaveTransaction(CppSQLite3DB& db, const TransactionForm& form,
                           const std::optional<ChosenTransaction>& modified, const NumberSeparators& separators) {
  const std::string storedDate = ToStoredDate(form.date);
  RecordedWrite write(db, (modified ? "el cambio de la transacción del " : "la nueva transacción del ") + form.date);
  // Inside the write, so another program cannot take the ID or change a row in between.
  const std::int64_t fromId = ExistingAccountId(db, form.from);
  const std::int64_t toId = ExistingAccountId(db, form.to);
  const std::int64_t id = modified ? modified->id : NewId(db, Table::Dunro);
  write.Touch(Table::Dunro, id);
  if (modified) {
    RequireTransactionAsShown(db, *modified);
    RequireOneRowChanged(
        db.execDML(dunro_sql::Update(id, fromId, toId, form.amount), {storedDate, form.remark}), Table::Dunro);
  } else {
    db.execDML(dunro_sql::Insert(id, fromId, toId, form.amount), {storedDate, form.remark});
  }
  const bool ownAmount = form.received && ReadTransferCurrencies(db, form.from, form.to).Differ();
  WriteReceivedAmount(write, db, id, ownAmount ? form.received : std::nullopt);
  ForgetLeftoverStates(write, db, id);
  write.Commit();
  return {storedDate, form.from, form.to, FormatAmount(form.amount, separators), form.remark, std::to_string(id)};
}

void DeleteTransaction(CppSQLite3DB& db, const ChosenTransaction& chosen) {
  RecordedWrite write(db, "la eliminación de una transacción");
  write.Touch(Table::Dunro, chosen.id);
  RequireTransactionAsShown(db, chosen);
  RequireOneRowChanged(db.execDML(dunro_sql::Delete(chosen.id)), Table::Dunro);
  WriteReceivedAmount(write, db, chosen.id, std::nullopt);
  ForgetLeftoverStates(write, db, chosen.id);
  write.Commit();
}
