// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/user_prompt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include "res/string_table.h"
#include "widgets/ui/details_message.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/wait_dialog.h"

namespace {

// Shows messages, questions, file choosers and long waits as dialogs with Spanish texts. Callers
// reach them through Prompt(), which gives the installed prompt or else a built-in one. Both file
// choosers take the same path: StartPath picks where to begin, SpeakSpanish sets the texts, and
// Run shows the dialog and remembers the folder of the chosen file for the next one. That folder
// is kept in memory only.
constexpr const char* kTitle = "Dunro";

// Qt's own dialog, not the desktop's, so that every text in it can be set here
// in Spanish whatever translations are installed. Set after the modes, which
// put back Qt's texts.
void SpeakSpanish(QFileDialog& dialog, bool save) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre de archivo:"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo de archivo:"));
  dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("Guardar") : QStringLiteral("Abrir"));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
  const std::pair<const char*, const char*> tips[] = {
      {"backButton", "Atrás"},
      {"forwardButton", "Adelante"},
      {"toParentButton", "Carpeta superior"},
      {"newFolderButton", "Nueva carpeta"},
      {"listModeButton", "Vista de lista"},
      {"detailModeButton", "Vista de detalles"},
  };
  // The buttons are looked up by their object names inside Qt's dialog; a name that is not found
  // is passed over, and the other tips are still set.
  for (const auto& [name, tip] : tips)
    if (auto* button = dialog.findChild<QToolButton*>(QString::fromLatin1(name)))
      button->setToolTip(QString::fromUtf8(tip));
}

// The folder of the last file chosen in this run, where the next chooser opens.
QString& LastFolder() {
  // Handed out by reference, so Run can store a new folder in it. It is empty until a file has
  // been chosen.
  static QString folder;
  return folder;
}

QString StartPath(const FileChooser& chooser) {
  // A full path is taken as it is, and the remembered folder plays no part.
  if (QFileInfo(chooser.suggestedName).isAbsolute()) return chooser.suggestedName;
  const QString folder = LastFolder().isEmpty() ? QDir::homePath() : LastFolder();
  // A folder "/datos" and the name "lista.csv" give "/datos/lista.csv"; without a name the result
  // is the folder itself, which Run then opens with no file filled in.
  return chooser.suggestedName.isEmpty() ? folder : QDir(folder).filePath(chooser.suggestedName);
}

// The buttons carry Spanish texts like the rest of the program, whatever
// translations Qt has installed.
class MessageBoxPrompt : public UserPrompt {
 public:
  void Tell(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::Information, kTitle, text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    box.exec();
  }
  void TellWithDetails(QWidget* parent, const QString& text, const QStringList& details) override {
    CDetailsMessage box(text, details, parent);
    box.exec();
  }
  bool AskYesNo(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(Tr(ids::kYes));
    box.button(QMessageBox::No)->setText(Tr(ids::kNo));
    // Enter on the untouched box answers No, and so does Escape; only a chosen Yes gives true.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  }
  QString ChooseOpenFile(QWidget* parent, const FileChooser& chooser) override {
    QFileDialog dialog(parent, chooser.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    SpeakSpanish(dialog, false);
    return Run(dialog, chooser, StartPath(chooser));
  }
  QString ChooseSaveFile(QWidget* parent, const FileChooser& chooser) override {
    QString start = StartPath(chooser);
    // Each round builds a new dialog. Refusing to replace a file opens the next one on the refused
    // path, so the user can alter the name; a cancel, a path that does not exist yet or a Yes ends
    // the loop.
    for (;;) {
      QFileDialog dialog(parent, chooser.title);
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      SpeakSpanish(dialog, true);
      // Qt's own question would be in English; ours is asked below.
      dialog.setOption(QFileDialog::DontConfirmOverwrite);
      // The suffix is added before the path comes back, so with "csv" a typed "lista" is checked
      // and asked about as "lista.csv", the name that will be written.
      dialog.setDefaultSuffix(chooser.defaultSuffix);
      const QString path = Run(dialog, chooser, start);
      if (path.isEmpty() || !QFileInfo::exists(path) || AskYesNo(parent, ReplaceFileQuestion(path))) return path;
      start = path;
    }
  }

  std::unique_ptr<WaitIndicator> StartWait(QWidget* parent, const QString& text) override {
    // The caller owns the dialog, and the wait is shown until it lets go of it.
    return std::make_unique<CWaitDialog>(parent, text);
  }

 private:
  static QString Run(QFileDialog& dialog, const FileChooser& chooser, const QString& start) {
    if (!chooser.filters.isEmpty()) dialog.setNameFilters(chooser.filters);
    const QFileInfo startInfo(start);
    // Anything but an existing folder is split into folder and file name, so that a suggested name
    // appears already filled in.
    if (startInfo.isDir()) {
      dialog.setDirectory(start);
    } else {
      dialog.setDirectory(startInfo.absolutePath());
      dialog.selectFile(startInfo.fileName());
    }
    // Leaving here on a cancel keeps the remembered folder as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().constFirst();
    LastFolder() = QFileInfo(path).absolutePath();
    return path;
  }
};

MessageBoxPrompt& DefaultPrompt() {
  static MessageBoxPrompt prompt;
  return prompt;
}

// Gives a reference to the pointer itself so that SetPrompt can swap it in place; null stands for
// no prompt installed.
UserPrompt*& Installed() {
  static UserPrompt* prompt = nullptr;
  return prompt;
}

}  // namespace

UserPrompt& Prompt() {
  UserPrompt* prompt = Installed();
  return prompt != nullptr ? *prompt : DefaultPrompt();
}

// The prompt is not owned here: whoever installs one keeps it alive until another takes its place,
// and can put the returned one back afterwards. That one is null when the built-in prompt was in
// use.
UserPrompt* SetPrompt(UserPrompt* prompt) { return std::exchange(Installed(), prompt); }

QString ReplaceFileQuestion(const QString& path) {
  // Only the file's name goes into the question, without its folder.
  return QStringLiteral("El archivo «%1» ya existe. ¿Desea reemplazarlo?").arg(QFileInfo(path).fileName());
}
