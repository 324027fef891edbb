// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "widgets/ui/user_prompt.h"

// What one long wait showed: its texts (the first one given at the start), the
// progress reported, how often it was asked whether to stop, and whether it has
// ended.
struct WaitRecord {
  QStringList texts;
  std::vector<std::pair<qint64, qint64>> progress;
  int checks = 0;
  bool ended = false;
};

// A wait that writes into its record and asks to stop once it has been checked
// `stopAfterChecks` times (never when negative); `onCheck` runs at every check.
class RecordedWait : public WaitIndicator {
 public:
  RecordedWait(std::shared_ptr<WaitRecord> record, int stopAfterChecks, std::function<void(WaitRecord&)> onCheck)
      : m_record(std::move(record)), m_stopAfterChecks(stopAfterChecks), m_onCheck(std::move(onCheck)) {}
  ~RecordedWait() override { m_record->ended = true; }
  void SetText(const QString& text) override { m_record->texts.append(text); }
  void SetProgress(qint64 done, qint64 total) override { m_record->progress.emplace_back(done, total); }
  bool StopRequested() override {
    ++m_record->checks;
    if (m_onCheck) m_onCheck(*m_record);
    return m_stopAfterChecks >= 0 && m_record->checks >= m_stopAfterChecks;
  }

 private:
  std::shared_ptr<WaitRecord> m_record;
  int m_stopAfterChecks;
  std::function<void(WaitRecord&)> m_onCheck;
};

// A prompt for widget tests: records every text shown, every file chooser
// opened and every long wait, answers questions from a queue (No when the queue
// is empty) and file choosers from theirs (cancelled when empty). Puts itself in
// place while it lives.
class RecordingPrompt : public UserPrompt {
 public:
  RecordingPrompt() : m_previous(SetPrompt(this)) {}
  ~RecordingPrompt() override { SetPrompt(m_previous); }

  void Tell(QWidget*, const QString& text) override { told.append(text); }
  // The text goes to `told` too, its list to `details` beside it.
  void TellWithDetails(QWidget*, const QString& text, const QStringList& list) override {
    told.append(text);
    details.push_back(list);
  }
  bool AskYesNo(QWidget*, const QString& text) override {
    asked.append(text);
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  QString ChooseOpenFile(QWidget*, const FileChooser& chooser) override {
    openChoosers.push_back(chooser);
    return Next(openFiles);
  }
  QString ChooseSaveFile(QWidget*, const FileChooser& chooser) override {
    saveChoosers.push_back(chooser);
    return Next(saveFiles);
  }
  std::unique_ptr<WaitIndicator> StartWait(QWidget*, const QString& text) override {
    waits.push_back(std::make_shared<WaitRecord>());
    waits.back()->texts.append(text);
    return std::make_unique<RecordedWait>(waits.back(), stopWaitsAfterChecks, onWaitCheck);
  }

  QStringList told;
  std::vector<QStringList> details;  // of each TellWithDetails
  QStringList asked;
  std::deque<bool> answers;
  std::deque<QString> openFiles;  // "" cancels
  std::deque<QString> saveFiles;
  std::vector<FileChooser> openChoosers;
  std::vector<FileChooser> saveChoosers;
  std::vector<std::shared_ptr<WaitRecord>> waits;
  int stopWaitsAfterChecks = -1;  // never
  std::function<void(WaitRecord&)> onWaitCheck;

 private:
  static QString Next(std::deque<QString>& queue) {
    if (queue.empty()) return {};
    QString path = queue.front();
    queue.pop_front();
    return path;
  }

  UserPrompt* m_previous;
};
