// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "copies/copy_folder.h"
#include "copies/copy_name.h"

class CppSQLite3DB;
struct DatabaseLocation;

// What the copy at start-up did.
struct CopyOutcome {
  enum class Result {
    Made,       // a new copy was written
    Unchanged,  // the newest copy already holds what the file holds
    NotNeeded,  // the file holds no rows, or is itself a copy
    Failed,     // no copy; `message` says why, in Spanish
    Stopped,    // the program ended first; nothing was left behind
  };
  Result result = Result::NotNeeded;
  std::string copyPath;  // the copy made, or the newest copy when unchanged
  std::string message;
  std::string detail;    // of a failure: why, without the sentences around it
  int pruned = 0;        // old copies removed
};

// Makes the start-up copy of the data file at `dataPath`, in the calling thread,
// on a connection of its own:
//  1. takes a read lock on the file and holds it to the end, so the copy is the
//     file as it was at that moment and no write can commit meanwhile;
//  2. skips a file with no rows, and a file that is itself a copy;
//  3. skips when the newest copy holds exactly the same content;
//  4. else copies the file with SQLite's online backup into the copy folder
//     (beside the file, else the fallback), first under a hidden temporary name,
//     then renamed to CopyFileName(file name, now);
//  5. removes the copies that CopiesToPrune names, from both folders, of
//     those the program wrote (CopyContent::Ours).
// Before all that, removes what a copy cut short left (RemoveLeftovers).
// Raising `stop` ends it early, removing a partial copy.
CopyOutcome MakeStartupCopy(const std::string& dataPath, const CopyFolders& folders, const CopyStamp& now,
                            const std::atomic<bool>& stop);

// When a copy's thread starts: at once, or at Begin() (or the first wait for it).
enum class CopyStart { Now, AtBegin };

// MakeStartupCopy run on a thread of its own, so that the window never waits for
// it. `done` is called on that thread with the outcome, once, unless the copy
// never began.
class StartupCopy {
 public:
  using Done = std::function<void(const CopyOutcome&)>;

  StartupCopy(std::string dataPath, CopyFolders folders, CopyStamp now, Done done, CopyStart start = CopyStart::Now);
  // Stops the copy (a partial copy is removed) and waits for the thread; a copy
  // that never began is not made.
  ~StartupCopy();
  StartupCopy(const StartupCopy&) = delete;
  StartupCopy& operator=(const StartupCopy&) = delete;

  // Starts the copy's thread unless it has started already.
  void Begin();
  // Blocks until the copy has ended, beginning it first; returns its outcome.
  CopyOutcome Wait();
  // Blocks until the copy has ended or `limit` has passed, beginning it first;
  // true when it has ended.
  bool WaitFor(std::chrono::milliseconds limit);
  // Asks the copy to end at once; a partial copy is removed. Does not wait.
  void Stop() { m_stop.store(true); }

 private:
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::condition_variable m_endedSignal;
  bool m_ended = false;  // under m_mutex
  std::once_flag m_begun;
  std::atomic<bool> m_started{false};
  std::once_flag m_joined;
  std::function<void()> m_job;  // the thread's work, until begun
  CopyOutcome m_outcome;
  std::thread m_thread;
};

// Starts the copy of the file open on `db` as the program does at start-up,
// with the copy folders of `location` and the time now (its thread at once, or
// at Begin() for CopyStart::AtBegin), and makes the first write on `db` begin
// it and wait until it has ended: through `waitForCopy`, which must not return
// before the copy has ended (it may stop it), or else plain Wait(). None for a
// database that is no file. The copy stops and ends when the last owner lets
// it go; a write after that waits for nothing.
std::shared_ptr<StartupCopy> StartCopyBeforeFirstWrite(CppSQLite3DB& db, const DatabaseLocation& location,
                                                       StartupCopy::Done done,
                                                       std::function<void(StartupCopy&)> waitForCopy = {},
                                                       CopyStart start = CopyStart::Now);
