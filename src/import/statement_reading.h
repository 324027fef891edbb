// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "import/statement_reader.h"

// ReadStatement on a thread of its own, so that a window waiting for a long
// statement stays drawn and can stop it. The thread reads its own copy of the
// bytes. Stopping ends the reading at the reader's next look (between libofx's
// pieces, every thousand CSV records); the one who waited is let go at once
// and the result is dropped.
class StatementReading {
 public:
  StatementReading(std::string bytes, StatementOptions options);
  // Waits for a reading that was not stopped; a stopped one finishes its last
  // step on its own, touching nothing but its own copy (the program's end
  // waits for a step still in libofx: ReadOfx).
  ~StatementReading();
  StatementReading(const StatementReading&) = delete;
  StatementReading& operator=(const StatementReading&) = delete;

  // True once the reading has ended, waiting at most `limit` for it.
  bool WaitFor(std::chrono::milliseconds limit);
  // Asks the reading to end; Result() then gives none.
  void Stop();
  // The reading's result once it has ended and was not stopped (waiting for
  // the end); none after Stop().
  std::optional<StatementRead> Result();

 private:
  // Shared with the thread, which may outlive this object once stopped.
  struct State {
    std::string bytes;
    StatementOptions options;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    StatementRead read;
  };
  std::shared_ptr<State> m_state;
  std::thread m_thread;
};
