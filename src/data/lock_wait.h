#pragma once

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
// the thread that set the listener tells it: the listener shows windows, and a
// connection lent to a reading thread waits there without a word.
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

  // Ends a wait that the last statement went through, telling the listener.
  void Finish() noexcept;
  // True while the listener is being told: the connection must not be used then.
  bool InListener() const { return m_inListener; }

 private:
  static int Handler(void* self, int count);
  int Wait(int count);
  LockWaitListener* ListenerHere() const;

  std::chrono::milliseconds m_limit{0};
  LockWaitListener* m_listener = nullptr;
  std::thread::id m_listenerThread;
  Clock::time_point m_start;
  bool m_waiting = false;
  bool m_inListener = false;
};
