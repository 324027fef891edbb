// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/lock_wait.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

// Short enough that the windows stay painted and a stop is felt at once.
constexpr std::chrono::milliseconds kStep{15};

}  // namespace

void LockWait::Install(sqlite3* db) { sqlite3_busy_handler(db, &LockWait::Handler, this); }

int LockWait::Handler(void* self, int count) { return static_cast<LockWait*>(self)->Wait(count); }

int LockWait::Wait(int count) {
  const Clock::time_point now = Clock::now();
  if (count == 0 || !m_waiting) {
    m_start = now;
    m_waiting = true;
  }
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start);
  if (waited >= m_limit) return 0;
  if (OnListenerThread()) {
    if (m_listener != nullptr && !Tell(*m_listener, waited, m_limit)) return 0;
  } else if (m_lentListener != nullptr) {
    // A relay to the lending thread: it shows no window and runs no statement.
    bool keep = false;
    try {
      keep = m_lentListener->KeepWaiting(waited, m_limit);
    } catch (...) {
    }
    if (!keep) return 0;
  }
  const auto left = m_limit - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start);
  if (left.count() <= 0) return 0;
  sqlite3_sleep(static_cast<int>(std::min(kStep, left).count()));
  return 1;
}

bool LockWait::Tell(LockWaitListener& listener, std::chrono::milliseconds waited, std::chrono::milliseconds limit) {
  m_inListener = true;
  bool keep = false;
  try {
    keep = listener.KeepWaiting(waited, limit);
  } catch (...) {
    // An exception cannot cross SQLite; it ends the wait instead.
  }
  m_inListener = false;
  return keep;
}

void LockWait::TellOver(LockWaitListener& listener) noexcept {
  try {
    listener.WaitOver();
  } catch (...) {
  }
}

bool LockWait::OnListenerThread() const { return std::this_thread::get_id() == m_listenerThread; }

LockWaitListener* LockWait::ListenerHere() const { return OnListenerThread() ? m_listener : m_lentListener; }

void LockWait::Finish() noexcept {
  // A statement refused from inside the listener ends no wait: the one told
  // goes on, and its window with it.
  if (!m_waiting || InListener()) return;
  m_waiting = false;
  if (LockWaitListener* listener = ListenerHere()) TellOver(*listener);
}

bool LockWait::TellForReader(std::chrono::milliseconds waited, std::chrono::milliseconds limit) {
  if (!OnListenerThread() || m_listener == nullptr) return true;
  m_toldForReader = true;
  return Tell(*m_listener, waited, limit);
}

void LockWait::EndForReader() noexcept {
  if (!m_toldForReader) return;
  m_toldForReader = false;
  if (OnListenerThread() && m_listener != nullptr) TellOver(*m_listener);
}
