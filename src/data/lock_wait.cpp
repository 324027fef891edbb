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
  if (LockWaitListener* listener = ListenerHere()) {
    m_inListener = true;
    bool keep = false;
    try {
      keep = listener->KeepWaiting(waited, m_limit);
    } catch (...) {
      // An exception cannot cross SQLite; it ends the wait instead.
    }
    m_inListener = false;
    if (!keep) return 0;
  }
  const auto left = m_limit - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start);
  if (left.count() <= 0) return 0;
  sqlite3_sleep(static_cast<int>(std::min(kStep, left).count()));
  return 1;
}

LockWaitListener* LockWait::ListenerHere() const {
  return std::this_thread::get_id() == m_listenerThread ? m_listener : nullptr;
}

void LockWait::Finish() noexcept {
  if (!m_waiting) return;
  m_waiting = false;
  LockWaitListener* listener = ListenerHere();
  if (listener == nullptr) return;
  try {
    listener->WaitOver();
  } catch (...) {
  }
}
