// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/lock_wait_relay.h"

#include <algorithm>

#include "data/cppsqlite3_db.h"

// Passes lock waits between threads through atomics: a reader's wait is recorded in its relay, and
// the load's thread polls the relays in Tell and reports to the owner. A refusal travels back as
// the stop flag, which the reader meets at its next KeepWaiting.
bool LockWaitRelay::KeepWaiting(std::chrono::milliseconds waited, std::chrono::milliseconds limit) {
  m_waitedMs = waited.count();
  m_limitMs = limit.count();
  // Set after the two times, so a thread that sees the wait also sees its times.
  m_waiting = true;
  return !m_stop;
}

ReaderLockWaits::~ReaderLockWaits() {
  // The relays die with this object, so no connection may keep a pointer to one.
  for (CppSQLite3DB* connection : m_lent)
    if (connection != nullptr) connection->setLentLockWaitListener(nullptr);
  if (m_told) m_owner.endLockWaitForReader();
}

void ReaderLockWaits::Lend(std::size_t index, CppSQLite3DB& connection) {
  m_lent.at(index) = &connection;
  connection.setLentLockWaitListener(&m_relays[index]);
}

void ReaderLockWaits::Tell() {
  bool waiting = false;
  std::chrono::milliseconds waited{0};
  std::chrono::milliseconds limit{0};
  for (const LockWaitRelay& relay : m_relays) {
    if (!relay.Waiting()) continue;
    waiting = true;
    // Readers waiting 40 and 90 ms are told as one wait of 90.
    waited = std::max(waited, relay.Waited());
    limit = std::max(limit, relay.Limit());
  }
  if (!waiting) {
    if (m_told) m_owner.endLockWaitForReader();
    m_told = false;
    return;
  }
  // Once stopped, the readers are giving up; the window says so until they have.
  if (m_stopped) return;
  m_told = true;
  if (m_owner.tellLockWaitForReader(waited, limit)) return;
  m_stopped = true;
  for (LockWaitRelay& relay : m_relays) relay.Stop();
}
