// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>

#include "data/lock_wait.h"

class CppSQLite3DB;

// Carries the lock waits of a reading thread's statements to the thread that
// waits for its rows: the listener of the program's connection shows windows,
// which only the thread that set it may do. The reading side tells it as its
// connection's lent listener; it shows nothing and only records.
class LockWaitRelay : public LockWaitListener {
 public:
  bool KeepWaiting(std::chrono::milliseconds waited, std::chrono::milliseconds limit) override;
  void WaitOver() override { m_waiting = false; }

  bool Waiting() const { return m_waiting; }
  std::chrono::milliseconds Waited() const { return std::chrono::milliseconds(m_waitedMs.load()); }
  std::chrono::milliseconds Limit() const { return std::chrono::milliseconds(m_limitMs.load()); }
  // The reading side's wait, now or later, gives up at its next step.
  void Stop() { m_stop = true; }

 private:
  std::atomic<bool> m_waiting{false};
  std::atomic<bool> m_stop{false};
  std::atomic<long long> m_waitedMs{0};
  std::atomic<long long> m_limitMs{0};
};

// The lock waits of the reading threads of one load, told on the thread that
// runs the load, through the listener `owner` has on that thread, as a wait of
// its own: the window stays painted and the user can stop waiting, which makes
// every reader give up (its statement fails with SQLITE_BUSY). Outlives the
// reading threads; the connections lent to them outlive it.
class ReaderLockWaits {
 public:
  static constexpr std::size_t kReaders = 2;

  explicit ReaderLockWaits(CppSQLite3DB& owner) : m_owner(owner) {}
  // Takes the relays off the lent connections and ends a wait still told.
  ~ReaderLockWaits();
  ReaderLockWaits(const ReaderLockWaits&) = delete;
  ReaderLockWaits& operator=(const ReaderLockWaits&) = delete;

  // Reader `index` (below kReaders) will use `connection` on a thread of its own.
  void Lend(std::size_t index, CppSQLite3DB& connection);
  // Called on the load's thread while it waits for the readers: tells the
  // longest wait going on, or that the waits are over.
  void Tell();

 private:
  CppSQLite3DB& m_owner;
  std::array<LockWaitRelay, kReaders> m_relays;
  std::array<CppSQLite3DB*, kReaders> m_lent{};
  bool m_told = false;
  bool m_stopped = false;
};
