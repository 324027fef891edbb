#include "widgets/ui/user_prompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

TEST(UserPromptTest, MessageBoxesSpeakSpanishAndAnswerYesOrNo) {
  struct Case {
    QMessageBox::StandardButton press;
    bool answer;
  };
  for (const Case c : {Case{QMessageBox::Yes, true}, Case{QMessageBox::No, false}}) {
    QStringList texts;
    QTimer::singleShot(0, [&texts, press = c.press] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* button : box->buttons()) texts.append(button->text());
      box->button(press)->click();
    });
    EXPECT_EQ(Prompt().AskYesNo(nullptr, "¿Seguro?"), c.answer);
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
