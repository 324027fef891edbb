#pragma once

#include <QString>

class QWidget;

// Everything that tells the user something or asks Yes/No goes through this, so
// widget tests can answer and read what was shown.
class UserPrompt {
 public:
  virtual ~UserPrompt() = default;
  // A message with only an OK button.
  virtual void Tell(QWidget* parent, const QString& text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& text) = 0;
};

// The prompt in use: message boxes, unless a test has put its own in place.
UserPrompt& Prompt();

// Puts `prompt` in place (nullptr restores the message boxes); returns the one before.
UserPrompt* SetPrompt(UserPrompt* prompt);
