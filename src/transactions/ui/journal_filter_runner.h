// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "transactions/journal_store.h"

// Runs the list's filter beside the user-interface thread once the list is
// long: a keystroke that comes while a search runs only replaces the text to
// search next, so a burst of keystrokes costs one more search, not one each,
// and typing never waits. A short list is filtered at once.
//
// The rows must not change while a search runs: Finish() comes first.
class CJournalFilterRunner : public QObject {
  Q_OBJECT

 public:
  using Rows = std::function<const JournalStore&()>;
  using Apply = std::function<void(JournalMatches)>;

  // Lists shorter than this are filtered at once: a pass over them is shorter
  // than a keystroke.
  static constexpr std::size_t kThreadRows = 50000;

  // `rows` gives the rows to search, `apply` shows what a search found (on
  // this object's thread).
  CJournalFilterRunner(Rows rows, Apply apply, std::size_t threadRows = kThreadRows, QObject* parent = nullptr);
  // Stops a search that runs and waits for it.
  ~CJournalFilterRunner() override;

  // Filters the rows for `text`.
  void Request(const std::string& text);
  // Shows the last text's rows before returning: waits for a search that runs
  // and searches the last text here when it is still to do.
  void Finish();
  // True while a search runs or a text waits for one.
  bool Busy() const { return m_thread.joinable() || m_next.has_value(); }
  // The searches made so far.
  int Searches() const { return m_searches; }

 private:
  void Start(const std::string& text);
  // The search of job `job` ended; its result is shown unless Finish took it.
  void Ended(int job);
  // Joins the search thread and shows what it found.
  void TakeResult();
  void SearchNow(const std::string& text);

  Rows m_rows;
  Apply m_apply;
  std::size_t m_threadRows;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::optional<JournalMatches> m_found;  // written by the thread, read after joining it
  std::string m_searching;
  std::optional<std::string> m_next;
  int m_job = 0;
  int m_searches = 0;
};
