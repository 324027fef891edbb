// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

struct sqlite3;

// Told while a statement waits for a lock that another connection (another
// program, another window) holds on the file.
class LockWaitListener {
 public:
  virtual ~LockWaitListener() = default;
  // Called every few milliseconds of a wait with how long it has lasted and
  // the most it may last. False stops waiting at once: the statement then fails
  // with SQLITE_BUSY, as when the time is up. The connection must not be used
  // from here.
  virtual bool KeepWaiting(std::chrono::milliseconds waited, std::chrono::milliseconds limit) = 0;
  // The statement that waited has gone on or given up.
  virtual void WaitOver() = 0;
};

// The busy handler of one connection: waits in short sleeps for up to the
// limit, and tells the listener, if any, while it does. Only a statement run on
// the thread that set the listener tells it: the listener shows windows. A
// statement on another thread (a reading thread the connection is lent to)
// tells the lent listener instead, which hands the wait on to the thread that
// waits for the reading (TellForReader).
class LockWait {
 public:
  using Clock = std::chrono::steady_clock;

  // Becomes the busy handler of `db` (replacing a busy timeout).
  void Install(sqlite3* db);
  void SetLimit(std::chrono::milliseconds limit) { m_limit = limit; }
  void SetListener(LockWaitListener* listener) {
    m_listener = listener;
    m_listenerThread = std::this_thread::get_id();
  }
  // Set before the connection is lent to another thread, cleared once it is
  // back; it must bear being told from that thread.
  void SetLentListener(LockWaitListener* listener) { m_lentListener = listener; }

  // Ends a wait that the last statement went through, telling the listener.
  void Finish() noexcept;
  // True while the listener is being told on this thread: the connection must
  // not be used from it then.
  bool InListener() const {
    return m_inListener.load(std::memory_order_relaxed) && std::this_thread::get_id() == m_listenerThread;
  }

  // For the thread that set the listener, waiting for a reading thread whose
  // statement waits for a lock: tells the listener so, as for a statement of
  // its own (statements on this thread are refused meanwhile). False once the
  // listener stops the wait. True, telling nobody, on a thread without one.
  bool TellForReader(std::chrono::milliseconds waited, std::chrono::milliseconds limit);
  // That reader's wait is over; tells the listener if it was told.
  void EndForReader() noexcept;

 private:
  static int Handler(void* self, int count);
  int Wait(int count);
  LockWaitListener* ListenerHere() const;
  bool OnListenerThread() const;
  bool Tell(LockWaitListener& listener, std::chrono::milliseconds waited, std::chrono::milliseconds limit);
  static void TellOver(LockWaitListener& listener) noexcept;

  std::chrono::milliseconds m_limit{0};
  LockWaitListener* m_listener = nullptr;
  LockWaitListener* m_lentListener = nullptr;
  std::thread::id m_listenerThread;
  Clock::time_point m_start;
  bool m_waiting = false;
  bool m_toldForReader = false;
  // Read by the thread a connection is lent to, written by the one that lent it.
  std::atomic<bool> m_inListener{false};
};
