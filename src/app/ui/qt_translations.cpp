// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

// Any Spanish locale passes, whatever its country. The translator is installed only once its
// catalogue has loaded, so a failed load leaves the application's texts as they were.
QTranslator* InstallQtTranslations(QCoreApplication& application, const QLocale& locale) {
  if (locale.language() != QLocale::Spanish) return nullptr;
  auto* translator = new QTranslator(&application);
  // Tries the locale's own catalogue (es_MX) before the language's (es).
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Otherwise it would stay, empty, a child of the application.
    delete translator;
    return nullptr;
  }
  application.installTranslator(translator);
  return translator;
}
