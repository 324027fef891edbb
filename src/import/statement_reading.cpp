// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement_reading.h"

// Runs one reading on a worker thread that holds its own reference to the shared state, so a
// stopped reading can be detached and finish after this object is gone.
StatementReading::StatementReading(std::string bytes, StatementOptions options)
    : m_state(std::make_shared<State>()) {
  m_state->bytes = std::move(bytes);
  m_state->options = std::move(options);
  m_thread = std::thread([state = m_state] {
    StatementRead read = ReadStatement(state->bytes, state->options, &state->stop);
    // Result and flag change under one lock, so a waiter that sees done finds the whole read.
    const std::lock_guard<std::mutex> lock(state->mutex);
    state->read = std::move(read);
    state->done = true;
    state->ended.notify_all();
  });
}

StatementReading::~StatementReading() {
  if (m_state->stop) m_thread.detach();
  else m_thread.join();
}

bool StatementReading::WaitFor(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(m_state->mutex);
  // The predicate also covers a reading that ended before the wait began.
  return m_state->ended.wait_for(lock, limit, [this] { return m_state->done; });
}

void StatementReading::Stop() { m_state->stop = true; }

std::optional<StatementRead> StatementReading::Result() {
  if (m_state->stop) return std::nullopt;
  std::unique_lock<std::mutex> lock(m_state->mutex);
  m_state->ended.wait(lock, [this] { return m_state->done; });
  return m_state->read;
}
