#pragma once

#include <QStringList>
#include <deque>

#include "widgets/ui/user_prompt.h"

// A prompt for widget tests: records every text shown and answers questions from
// a queue (No when the queue is empty). Puts itself in place while it lives.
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

  QStringList told;
  QStringList asked;
  std::deque<bool> answers;

 private:
  UserPrompt* m_previous;
};
