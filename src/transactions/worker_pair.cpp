// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/worker_pair.h"

#include <utility>

WorkerPair::WorkerPair() {
  for (int slot = 0; slot < 2; ++slot) m_threads[slot] = std::thread(&WorkerPair::Work, this, slot);
}

WorkerPair::~WorkerPair() {
  Wait();
  {
    const std::lock_guard lock(m_mutex);
    m_ending = true;
  }
  for (std::condition_variable& start : m_start) start.notify_one();
  for (std::thread& thread : m_threads) thread.join();
}

void WorkerPair::Run(std::function<void()> first, std::function<void()> second) {
  Wait();
  {
    const std::lock_guard lock(m_mutex);
    m_jobs[0] = std::move(first);
    m_jobs[1] = std::move(second);
    m_pending[0] = m_pending[1] = true;
  }
  // Each worker is woken alone: waking the other and the waiting thread too
  // cost a tenth of a load.
  for (std::condition_variable& start : m_start) start.notify_one();
}

void WorkerPair::Wait() {
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, [this] { return !m_pending[0] && !m_pending[1]; });
}

void WorkerPair::Work(int slot) {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_start[slot].wait(lock, [&] { return m_ending || m_pending[slot]; });
    if (!m_pending[slot]) return;  // ending, nothing left to do
    std::function<void()> job = std::move(m_jobs[slot]);
    lock.unlock();
    job();
    lock.lock();
    m_pending[slot] = false;
    if (!m_pending[0] && !m_pending[1]) m_done.notify_one();
  }
}
