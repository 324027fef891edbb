#include "widgets/ui/user_prompt.h"

#include <QApplication>
#include <QMessageBox>

namespace {

constexpr const char* kTitle = "Dunro";

class MessageBoxPrompt : public UserPrompt {
 public:
  void Tell(QWidget* parent, const QString& text) override {
    QMessageBox::information(parent, kTitle, text, QMessageBox::Ok);
  }
  bool AskYesNo(QWidget* parent, const QString& text) override {
    return QMessageBox::question(parent, kTitle, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
  }
};

MessageBoxPrompt& DefaultPrompt() {
  static MessageBoxPrompt prompt;
  return prompt;
}

UserPrompt*& Installed() {
  static UserPrompt* prompt = nullptr;
  return prompt;
}

}  // namespace

UserPrompt& Prompt() {
  UserPrompt* prompt = Installed();
  return prompt != nullptr ? *prompt : DefaultPrompt();
}

UserPrompt* SetPrompt(UserPrompt* prompt) { return std::exchange(Installed(), prompt); }
