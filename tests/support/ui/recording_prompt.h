#pragma once

#include <QStringList>
#include <deque>
#include <vector>

#include "widgets/ui/user_prompt.h"

// A prompt for widget tests: records every text shown and every file chooser
// opened, answers questions from a queue (No when the queue is empty) and file
// choosers from theirs (cancelled when empty). Puts itself in place while it lives.
class RecordingPrompt : public UserPrompt {
 public:
  RecordingPrompt() : m_previous(SetPrompt(this)) {}
  ~RecordingPrompt() override { SetPrompt(m_previous); }

  void Tell(QWidget*, const QString& text) override { told.append(text); }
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

  QStringList told;
  QStringList asked;
  std::deque<bool> answers;
  std::deque<QString> openFiles;  // "" cancels
  std::deque<QString> saveFiles;
  std::vector<FileChooser> openChoosers;
  std::vector<FileChooser> saveChoosers;

 private:
  static QString Next(std::deque<QString>& queue) {
    if (queue.empty()) return {};
    QString path = queue.front();
    queue.pop_front();
    return path;
  }

  UserPrompt* m_previous;
};
