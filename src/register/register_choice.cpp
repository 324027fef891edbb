// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_choice.h"

#include "data/received_amounts.h"
#include "data/stale_row.h"
#include "transactions/journal_load.h"

namespace {

// Loads a register row's transaction again before handing it out for a change. ChooseRegisterRow
// builds a fresh register row from the loaded entry, and ShowsAlike compares it with the one on
// display, leaving balance and state out. Only when they agree is the entry listed and the
// transaction chosen.
bool ShowsAlike(const RegisterRow& a, const RegisterRow& b) {
  return a.id == b.id && a.date == b.date && a.member == b.member && a.other == b.other && a.remark == b.remark &&
         a.charge == b.charge && a.credit == b.credit && a.counted == b.counted;
}

}  // namespace

ChosenRegisterRow ChooseRegisterRow(CppSQLite3DB& db, const AccountRegister& accountRegister, std::size_t index,
                                    const NumberSeparators& separators) {
  // An index past the rows makes at() throw std::out_of_range.
  const RegisterRow& shown = accountRegister.Rows().at(index);
  const std::optional<JournalEntry> entry = LoadJournalEntry(db, shown.id);
  if (!entry) throw StaleRowError(Table::Dunro, true);
  const std::optional<RegisterRow> now = accountRegister.RowOf(*entry, ReadReceivedAmount(db, shown.id));
  // RowOf gives nothing when the entry has no row in this register any more, which counts as
  // changed, not as gone.
  if (!now || !ShowsAlike(*now, shown)) throw StaleRowError(Table::Dunro, false);
  JournalRow listed = JournalListRow(*entry, accountRegister.Accounts(), separators);
  ChosenTransaction chosen = ChooseTransaction(db, listed, accountRegister.Accounts(), separators);
  return {std::move(listed), std::move(chosen)};
}
