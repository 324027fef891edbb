// SPDX-License-Identifier: GPL-3.0-or-later
#include "balances/transaction_move.h"

#include <map>
#include <string>

#include "data/cppsqlite3_db.h"
#include "data/received_amounts.h"
#include "data/schema.h"
#include "data/stale_row.h"

namespace {

// The AMOUNT column of a DUNRO_TO_AMOUNT image (ID, AMOUNT); none for no row.
std::optional<double> ReceivedOfImage(const std::optional<RowValues>& image) {
  if (!image || image->size() < 2) return std::nullopt;
  return (*image)[1].ToDouble();
}

bool IsReceivedTable(TableRef table) { return table.Name() == kReceivedTable; }

// The received amount stored for `id`, whether or not its transaction is still
// there: what a deleted transaction had before the change.
std::optional<double> StoredReceived(CppSQLite3DB& db, std::int64_t id) {
  CppSQLite3Query query = db.execQuery(dunro_to_amount_sql::Stored(id));
  if (query.eof()) return std::nullopt;
  return query.getFloatField(0);
}

}  // namespace

std::optional<TransactionMove> MoveOfImage(const std::optional<RowValues>& image) {
  if (!image || image->size() <= dunro_sql::kAmount) return std::nullopt;
  const RowValues& row = *image;
  return TransactionMove{row[dunro_sql::kFrom].ToInt64(), row[dunro_sql::kTo].ToInt64(),
                         row[dunro_sql::kAmount].ToDouble(), std::nullopt};
}

std::optional<TransactionMove> ReadTransactionMove(CppSQLite3DB& db, std::int64_t id) {
  std::optional<TransactionMove> move = MoveOfImage(ReadExactRow(db, Table::Dunro, id));
  if (move) move->received = ReadReceivedAmount(db, id);
  return move;
}

std::vector<MoveChange> TransactionMovesOf(CppSQLite3DB& db, const FileChange& change) {
  // The received amounts the change itself moved, by transaction.
  std::map<std::int64_t, const RowState*> received;
  for (const RowState& row : change.rows)
    if (IsReceivedTable(row.table)) received[row.id] = &row;
  // Most files have no received amounts at all: one question instead of one per row.
  const bool anyReceived = !received.empty() || HasReceivedTable(db);
  std::vector<MoveChange> moves;
  for (const RowState& row : change.rows) {
    if (!(row.table == Table::Dunro)) continue;
    MoveChange move{MoveOfImage(row.before), MoveOfImage(row.after)};
    const auto own = received.find(row.id);
    const std::optional<double> stored = anyReceived ? StoredReceived(db, row.id) : std::nullopt;
    if (move.first) move.first->received = own != received.end() ? ReceivedOfImage(own->second->before) : stored;
    if (move.second) move.second->received = stored;
    if (own != received.end()) received.erase(own);
    moves.push_back(std::move(move));
  }
  // A received amount changed on its own: the transaction as it stands, with the old amount and the new.
  for (const auto& [id, row] : received) {
    std::optional<TransactionMove> now = ReadTransactionMove(db, id);
    if (!now) continue;
    TransactionMove before = *now;
    before.received = ReceivedOfImage(row->before);
    moves.push_back({before, now});
  }
  return moves;
}
