// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "import/statement_reader.h"

// ReadStatement on a thread of its own, so that a window waiting for a long
// statement stays drawn and can stop it. The thread reads its own copy of the
// bytes; stopping ends the reading at the reader's next look (between libofx's
// pieces, every thousand CSV records) and its result is dropped.
class StatementReading {
 public:
  StatementReading(std::string bytes, StatementOptions options);
  // Stops the reading and waits for the thread.
  ~StatementReading();
  StatementReading(const StatementReading&) = delete;
  StatementReading& operator=(const StatementReading&) = delete;

  // True once the reading has ended, waiting at most `limit` for it.
  bool WaitFor(std::chrono::milliseconds limit);
  // Asks the reading to end; Result() then gives none.
  void Stop();
  // The reading's result once it has ended and was not stopped; waits for the end.
  std::optional<StatementRead> Result();

 private:
  std::string m_bytes;
  StatementOptions m_options;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::condition_variable m_ended;
  bool m_done = false;
  StatementRead m_read;
  std::thread m_thread;
};
