// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/write_notices.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/received_amounts.h"

namespace {

// Keeps one list of connection and listener pairs for the whole program and passes each notice to
// the listeners registered on the connection it names. A ScopedWriteListener adds its pair when
// built and removes it when destroyed; the list holds bare pointers, so the listener must outlive
// that registration. ReadTransactionMove supplies the rows that a writer hands over as before and
// after.
struct Registration {
  CppSQLite3DB* db;
  WriteListener* listener;
};

std::vector<Registration>& Registrations() {
  static std::vector<Registration> registrations;
  return registrations;
}

// A listener may stop listening while it is told (a page closing); the copy
// keeps the walk valid, and the check skips one that has gone meanwhile.
template <typename Tell>
void TellAll(CppSQLite3DB& db, Tell tell) {
  // A listener that registers during the walk is not in the copy, so it first hears the next
  // notice.
  const std::vector<Registration> snapshot = Registrations();
  for (const Registration& registration : snapshot) {
    // Connections are compared by address: a second connection to the same file gets no notice of
    // this one's writes.
    if (registration.db != &db) continue;
    const auto& now = Registrations();
    const bool stillThere = std::any_of(now.begin(), now.end(), [&](const Registration& r) {
      return r.db == registration.db && r.listener == registration.listener;
    });
    if (stillThere) tell(*registration.listener);
  }
}

}  // namespace

std::optional<TransactionMove> ReadTransactionMove(CppSQLite3DB& db, std::int64_t id) {
  CppSQLite3Query query =
      db.execQuery("SELECT ACCOUNT_FROM, ACCOUNT_TO, AMOUNT FROM DUNRO WHERE ID = " + std::to_string(id));
  if (query.eof()) return std::nullopt;
  return TransactionMove{query.getInt64Field(0), query.getInt64Field(1), query.getFloatField(2),
                         ReadReceivedAmount(db, id)};
}

void NoteTransactionWritten(CppSQLite3DB& db, const std::optional<TransactionMove>& before,
                            const std::optional<TransactionMove>& after) {
  TellAll(db, [&](WriteListener& listener) { listener.TransactionWritten(before, after); });
}

void NoteFileChanged(CppSQLite3DB& db) {
  TellAll(db, [](WriteListener& listener) { listener.FileChanged(); });
}

ScopedWriteListener::ScopedWriteListener(CppSQLite3DB& db, WriteListener& listener)
    : m_db(db), m_listener(listener) {
  Registrations().push_back({&db, &listener});
}

ScopedWriteListener::~ScopedWriteListener() {
  auto& registrations = Registrations();
  const auto found = std::find_if(registrations.begin(), registrations.end(), [&](const Registration& r) {
    return r.db == &m_db && r.listener == &m_listener;
  });
  // Only one entry goes, so a pair registered twice keeps being told until its second scope ends.
  if (found != registrations.end()) registrations.erase(found);
}
