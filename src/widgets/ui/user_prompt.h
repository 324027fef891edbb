// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "widgets/ui/wait_indicator.h"

class QWidget;

// What a file chooser shows. `filters` are in Qt's form ("Archivos CSV (*.csv)"),
// the first one chosen; `suggestedName` is a bare name (put in the last folder
// used, else the home folder) or a full path; `defaultSuffix` ("csv") is added
// to a typed name that has none.
struct FileChooser {
  QString title;
  QString suggestedName;
  QStringList filters;
  QString defaultSuffix;
};

// Everything that tells the user something, asks Yes/No, asks for a file or
// shows a long wait goes through this, so widget tests can answer and read what
// was shown.
class UserPrompt {
 public:
  virtual ~UserPrompt() = default;
  // A message with only an OK button.
  virtual void Tell(QWidget* parent, const QString& text) = 0;
  // A message of a few lines with a long list (one line per item) kept under
  // "Detalles", scrollable and open to copying, so the window fits the screen.
  virtual void TellWithDetails(QWidget* parent, const QString& text, const QStringList& details) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& text) = 0;
  // The path of an existing file to read, or the empty text when the user cancelled.
  virtual QString ChooseOpenFile(QWidget* parent, const FileChooser& chooser) = 0;
  // The path to write to, or the empty text when the user cancelled. A file that
  // exists is only given once the user agreed to replace it.
  virtual QString ChooseSaveFile(QWidget* parent, const FileChooser& chooser) = 0;
  // Starts showing a long wait over `parent` (a lock on the file, a long
  // computation) with `text` and a stop button; it ends when the result is
  // destroyed. See WaitIndicator.
  virtual std::unique_ptr<WaitIndicator> StartWait(QWidget* parent, const QString& text) = 0;
};

// The prompt in use: message boxes and file dialogs, unless a test has put its
// own in place.
UserPrompt& Prompt();

// Puts `prompt` in place (nullptr restores the message boxes); returns the one before.
UserPrompt* SetPrompt(UserPrompt* prompt);

// The question asked before an existing file is replaced.
QString ReplaceFileQuestion(const QString& path);
