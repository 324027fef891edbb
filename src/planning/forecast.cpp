// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/forecast.h"

#include "accounts/account_cache.h"
#include "balances/balance_book.h"
#include "data/cppsqlite3_db.h"
#include "data/dunro_sql.h"
#include "data/received_amounts.h"
#include "planning/scheduled_table.h"

// Adjusts the caller's book in place, in two passes: the journal's later rows go to Apply as the
// move to take out, the planned occurrences as the move to put in. A second call on the same book
// would take the same rows out again, so each forecast needs a freshly counted one.
std::vector<PlannedOccurrence> ForecastAt(CppSQLite3DB& db, BalanceBook& book, const CalendarDay& day) {
  for (CppSQLite3Query row =
           db.execQuery(dunro_sql::kMovesAfter, {day.Stored()});
       !row.eof(); row.nextRow())
    book.Apply(TransactionMove{row.getInt64Field(1), row.getInt64Field(2), row.getFloatField(3),
                               ReadReceivedAmount(db, row.getInt64Field(0))},
               std::nullopt);
  CAccountCache accounts;
  accounts.Reload(db);
  std::vector<PlannedOccurrence> planned = PlannedUntil(ReadScheduled(db), accounts, day);
  for (const PlannedOccurrence& occurrence : planned)
    book.Apply(std::nullopt, TransactionMove{occurrence.from, occurrence.to, occurrence.amount, occurrence.amountTo});
  return planned;
}
