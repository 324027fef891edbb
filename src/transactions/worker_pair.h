// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Two threads kept for the length of a load, each given one job per round:
// the search texts of a slice are formed beside its rows being stored, and
// starting two threads for each of a million-row journal's slices would cost
// more than the work. Run() hands out the jobs; Wait() returns once both are
// done. A job must not throw.
class WorkerPair {
 public:
  WorkerPair();
  // Waits for the round under way, then ends both threads.
  ~WorkerPair();
  WorkerPair(const WorkerPair&) = delete;
  WorkerPair& operator=(const WorkerPair&) = delete;

  void Run(std::function<void()> first, std::function<void()> second);
  void Wait();

 private:
  void Work(int slot);

  std::mutex m_mutex;
  std::condition_variable m_start[2];  // a job for that worker, or the end
  std::condition_variable m_done;      // both jobs of the round are done
  std::function<void()> m_jobs[2];
  bool m_pending[2] = {false, false};
  bool m_ending = false;
  std::thread m_threads[2];
};
