#include "widgets/ui/user_prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "res/string_table.h"
#include "widgets/ui/qt_text.h"

namespace {

constexpr const char* kTitle = "Dunro";

// The buttons carry Spanish texts like the rest of the program, whatever
// translations Qt has installed.
class MessageBoxPrompt : public UserPrompt {
 public:
  void Tell(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::Information, kTitle, text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    box.exec();
  }
  bool AskYesNo(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(Tr(ids::kYes));
    box.button(QMessageBox::No)->setText(Tr(ids::kNo));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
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
