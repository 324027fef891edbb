// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/user_prompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <functional>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Drives the real message boxes and file choosers without a user, checking their Spanish texts and
// the answers they return. Each prompt blocks in its own event loop, so a timer has to be started
// before the call; it fires inside that loop, finds the active modal widget, reads its texts and
// closes it. The message box test uses one single-shot timer per box, while the chooser tests use
// a repeating one that can follow a sequence of dialogs.
TEST(UserPromptTest, MessageBoxesSpeakSpanishAndAnswerYesOrNo) {
  struct Case {
    QMessageBox::StandardButton press;
    bool answer;
  };
  for (const Case c : {Case{QMessageBox::Yes, true}, Case{QMessageBox::No, false}}) {
    QStringList texts;
    // Queued before AskYesNo, because nothing after that call runs until the box is closed.
    QTimer::singleShot(0, [&texts, press = c.press] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* button : box->buttons()) texts.append(button->text());
      box->button(press)->click();
    });
    EXPECT_EQ(Prompt().AskYesNo(nullptr, "¿Seguro?"), c.answer);
    // The order of the buttons depends on the platform's style, so the texts are sorted before
    // they are compared.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"No", "Sí"}));
  }

  QStringList okTexts;
  QTimer::singleShot(0, [&okTexts] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons()) okTexts.append(button->text());
    box->button(QMessageBox::Ok)->click();
  });
  Prompt().Tell(nullptr, "Listo");
  EXPECT_EQ(okTexts, QStringList{"Aceptar"});
}

}  // namespace

namespace {

// Runs `step` on each modal window as it appears, until `step` returns false.
void OnEachModal(std::function<bool(QWidget*)> step) {
  // The timer has no parent and goes away only once `step` returns false. Steps here capture
  // locals of the test by reference, so they must end before those locals do.
  auto* timer = new QTimer;
  // `last` keeps its value between ticks, which is why the lambda is mutable. It stops `step` from
  // running again on a dialog that is still open at the next tick, 10 ms later.
  QObject::connect(timer, &QTimer::timeout, [timer, step = std::move(step), last = (QWidget*)nullptr]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == last) return;
    last = modal;
    // deleteLater, because the timer is still emitting the signal that runs this lambda.
    if (!step(modal)) timer->deleteLater();
  });
  timer->start(10);
}

QString LabelOf(QFileDialog* dialog, QFileDialog::DialogLabel label) { return dialog->labelText(label); }

TEST(UserPromptTest, OpenChooserIsSpanishAndGivesTheChosenFileOrNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("extracto.csv");
  QFile(path).open(QIODevice::WriteOnly);

  for (const bool accept : {true, false}) {
    QStringList seen;
    QStringList filters;
    OnEachModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      EXPECT_NE(dialog, nullptr);
      // ASSERT_NE returns without a value and would not compile in a lambda that returns bool,
      // hence EXPECT_NE and an explicit return.
      if (dialog == nullptr) return false;
      seen = {dialog->windowTitle(), LabelOf(dialog, QFileDialog::Accept), LabelOf(dialog, QFileDialog::Reject),
              LabelOf(dialog, QFileDialog::FileName), LabelOf(dialog, QFileDialog::FileType)};
      filters = dialog->nameFilters();
      if (accept) {
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
      } else {
        dialog->reject();
      }
      return false;
    });
    const QString chosen = Prompt().ChooseOpenFile(
        nullptr, {"Importar extracto", dir.path(), {"Extractos (*.csv *.ofx *.qif)", "Todos los archivos (*)"}, {}});
    // Cancelling gives an empty string even though the file exists.
    EXPECT_EQ(chosen, accept ? path : QString());
    EXPECT_EQ(seen, (QStringList{"Importar extracto", "Abrir", "Cancelar", "Nombre de archivo:", "Tipo de archivo:"}));
    EXPECT_EQ(filters, (QStringList{"Extractos (*.csv *.ofx *.qif)", "Todos los archivos (*)"}));
  }
}

TEST(UserPromptTest, SaveChooserAddsTheSuffixAndAsksBeforeReplacing) {
  QTemporaryDir dir;
  const QString existing = dir.filePath("cuentas.csv");
  QFile(existing).open(QIODevice::WriteOnly);

  // A new name gets the suffix and no question.
  OnEachModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    EXPECT_NE(dialog, nullptr);
    if (dialog == nullptr) return false;
    EXPECT_EQ(LabelOf(dialog, QFileDialog::Accept), "Guardar");
    // Typed without a suffix; the "csv" passed to ChooseSaveFile turns it into nuevo.csv.
    dialog->selectFile(dir.filePath("nuevo"));
    static_cast<QDialog*>(dialog)->accept();
    return false;
  });
  EXPECT_EQ(Prompt().ChooseSaveFile(nullptr, {"Exportar a CSV", "nuevo.csv", {"CSV (*.csv)"}, "csv"}),
            dir.filePath("nuevo.csv"));

  // An existing file: No shows the chooser again, Yes gives the file.
  QStringList steps;
  // Returning true after a chooser keeps the timer alive for the question that follows. The
  // question also replaces `last`, so the second chooser counts as new even if it has the first
  // one's address.
  OnEachModal([&](QWidget* modal) {
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      steps.append("chooser");
      dialog->selectFile(existing);
      static_cast<QDialog*>(dialog)->accept();
      return true;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    EXPECT_NE(box, nullptr);
    if (box == nullptr) return false;
    steps.append(box->text());
    // The first question is entry 2 and gets No; the chooser returns as entry 3, and the second
    // question, entry 4, gets Yes and ends the steps.
    const bool second = steps.size() > 2;
    box->button(second ? QMessageBox::Yes : QMessageBox::No)->click();
    return !second;
  });
  EXPECT_EQ(Prompt().ChooseSaveFile(nullptr, {"Exportar a CSV", existing, {"CSV (*.csv)"}, "csv"}), existing);
  const QString question = "El archivo «cuentas.csv» ya existe. ¿Desea reemplazarlo?";
  EXPECT_EQ(steps, (QStringList{"chooser", question, "chooser", question}));
}

}  // namespace
