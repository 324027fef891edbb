// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/ui/journal_filter_runner.h"

// Searches the journal rows for a filter text, on the calling thread when the list is short and on
// a worker thread otherwise. Request starts a search or leaves its text waiting; Ended, queued
// back by the worker, shows the result and takes up the waiting text.
CJournalFilterRunner::CJournalFilterRunner(Rows rows, Apply apply, std::size_t threadRows, QObject* parent)
    : QObject(parent), m_rows(std::move(rows)), m_apply(std::move(apply)), m_threadRows(threadRows) {}

CJournalFilterRunner::~CJournalFilterRunner() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

void CJournalFilterRunner::Request(const std::string& text) {
  // Still joinable after the search is done, until TakeResult joins it; assigning a new thread
  // before that would terminate the program.
  if (m_thread.joinable()) {
    m_next = text;
    return;
  }
  if (m_rows().size() < m_threadRows) {
    SearchNow(text);
    return;
  }
  Start(text);
}

void CJournalFilterRunner::SearchNow(const std::string& text) {
  ++m_searches;
  if (std::optional<JournalMatches> found = m_rows().FindMatches(text)) m_apply(std::move(*found));
}

void CJournalFilterRunner::Start(const std::string& text) {
  ++m_searches;
  m_searching = text;
  const int job = ++m_job;
  m_thread = std::thread([this, text, job] {
    m_found = m_rows().FindMatches(text, &m_stop);
    // Queued to this object: once it is gone, Qt drops the call.
    QMetaObject::invokeMethod(this, [this, job] { Ended(job); }, Qt::QueuedConnection);
  });
}

void CJournalFilterRunner::TakeResult() {
  m_thread.join();
  std::optional<JournalMatches> found = std::exchange(m_found, std::nullopt);
  if (found) m_apply(std::move(*found));
}

void CJournalFilterRunner::Ended(int job) {
  // If Finish took job 1 and job 2 now runs, the late call for 1 must not join 2.
  if (job != m_job || !m_thread.joinable()) return;  // Finish has taken it
  TakeResult();
  // What was typed meanwhile narrows what was just shown.
  if (std::optional<std::string> next = std::exchange(m_next, std::nullopt); next && *next != m_searching)
    Request(*next);
}

void CJournalFilterRunner::Finish() {
  if (m_thread.joinable()) TakeResult();
  if (std::optional<std::string> next = std::exchange(m_next, std::nullopt); next && *next != m_searching)
    SearchNow(*next);
}
