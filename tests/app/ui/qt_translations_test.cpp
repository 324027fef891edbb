// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/qt_translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <memory>

namespace {

// What the user reads of Qt's own texts: the first entry of a text field's menu
// and a standard button.
struct QtTexts {
  QString undo;
  QString cancel;
};

QtTexts ShownQtTexts() {
  QLineEdit field;
  const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QDialogButtonBox buttons(QDialogButtonBox::Cancel);
  return {menu->actions().value(0)->text(), buttons.button(QDialogButtonBox::Cancel)->text()};
}

TEST(QtTranslationsTest, QtsOwnTextsFollowASpanishLocale) {
  const struct {
    const char* locale;
    bool spanish;
  } cases[] = {
      {"es_ES", true},
      {"es_MX", true},  // a country without its own catalogue takes the language's
      {"en_US", false},
      {"C", false},
      {"pt_BR", false},  // another language stays English rather than half Spanish
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    QTranslator* translator = InstallQtTranslations(*qApp, QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(translator != nullptr, c.spanish);
    const QtTexts texts = ShownQtTexts();
    delete translator;
    EXPECT_TRUE(texts.undo.startsWith(c.spanish ? QStringLiteral("&Deshacer") : QStringLiteral("&Undo")))
        << texts.undo.toStdString();
    EXPECT_EQ(texts.cancel, c.spanish ? QStringLiteral("Cancelar") : QStringLiteral("Cancel"));
  }
  // Taken out again, Qt speaks English.
  EXPECT_TRUE(ShownQtTexts().undo.startsWith(QStringLiteral("&Undo")));
}

}  // namespace
