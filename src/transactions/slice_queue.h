// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

// Slices of rows handed from the thread that reads them to the one that uses
// them, so that SQLite's reading and the work on the rows overlap.
template <typename Row>
class SliceQueue {
 public:
  using Slice = std::vector<Row>;

  // `producers` threads push slices; the reading ends when each has finished.
  explicit SliceQueue(int producers = 1) : m_producers(producers) {}

  // Waits while two slices are waiting already, so the rows in flight stay few.
  void Push(Slice slice) {
    std::unique_lock lock(m_mutex);
    m_space.wait(lock, [&] { return m_slices.size() < 2 * static_cast<size_t>(m_producers) || m_closed; });
    if (m_closed) return;
    m_slices.push_back(std::move(slice));
    m_ready.notify_one();
  }
  // The reading ended, with the error that ended it, if any.
  void Finish(std::exception_ptr error) {
    std::lock_guard lock(m_mutex);
    if (--m_producers == 0) m_finished = true;
    if (!m_error) m_error = error;
    // A failed reading ends it for all: what the others still read is not wanted.
    if (error) m_finished = true;
    m_ready.notify_one();
  }
  // The storing side gives up; the reading side stops at its next slice.
  void Close() {
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_space.notify_all();
  }
  bool Closed() {
    std::lock_guard lock(m_mutex);
    return m_closed;
  }
  // The next slice; none once the reading has finished. Rethrows its error.
  std::optional<Slice> Pop() {
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [&] { return Ready(); });
    return Take();
  }
  // The same; while no slice is ready, runs `whileWaiting` every `step`,
  // without holding the queue (it may let the windows repaint).
  template <typename WhileWaiting>
  std::optional<Slice> Pop(std::chrono::milliseconds step, WhileWaiting&& whileWaiting) {
    std::unique_lock lock(m_mutex);
    while (!m_ready.wait_for(lock, step, [&] { return Ready(); })) {
      lock.unlock();
      whileWaiting();
      lock.lock();
    }
    return Take();
  }

 private:
  bool Ready() const { return !m_slices.empty() || m_finished; }
  std::optional<Slice> Take() {
    if (m_error) std::rethrow_exception(m_error);
    if (m_slices.empty()) {
      if (m_error) std::rethrow_exception(m_error);
      return std::nullopt;
    }
    Slice slice = std::move(m_slices.front());
    m_slices.pop_front();
    m_space.notify_all();
    return slice;
  }

  std::mutex m_mutex;
  std::condition_variable m_ready;
  std::condition_variable m_space;
  std::deque<Slice> m_slices;
  int m_producers;
  bool m_finished = false;
  bool m_closed = false;
  std::exception_ptr m_error;
};

