// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement_reading.h"

StatementReading::StatementReading(std::string bytes, StatementOptions options)
    : m_bytes(std::move(bytes)), m_options(std::move(options)) {
  m_thread = std::thread([this] {
    StatementRead read = ReadStatement(m_bytes, m_options, &m_stop);
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_read = std::move(read);
    m_done = true;
    m_ended.notify_all();
  });
}

StatementReading::~StatementReading() {
  Stop();
  m_thread.join();
}

bool StatementReading::WaitFor(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_ended.wait_for(lock, limit, [this] { return m_done; });
}

void StatementReading::Stop() { m_stop = true; }

std::optional<StatementRead> StatementReading::Result() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_ended.wait(lock, [this] { return m_done; });
  if (m_stop) return std::nullopt;
  return m_read;
}
