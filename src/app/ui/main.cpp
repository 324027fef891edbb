// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "app/heap_setup.h"
#include "app/information_request.h"
#include "app/ui/dunro_app.h"
#include "app/ui/dunro_application.h"
#include "app/ui/dunro_pages.h"
#include "app/ui/qt_translations.h"
#include "data/sqlite_setup.h"
#include "import/sgml_catalogs.h"
#include "res/ui/fonts.h"

int main(int argc, char* argv[]) {
  KeepLargeBlocksOutOfTheHeap();
  IgnoreCatalogsBesideStatements();
  StopSqliteMemoryCounts();
  // Answered before Qt starts, so they work without a display.
  if (const auto text = InformationRequest(std::vector<std::string>(argv, argv + argc))) {
    std::fputs(text->c_str(), stdout);
    return 0;
  }
  CDunroApplication application(argc, argv);
  InstallQtTranslations(application, QLocale::system());
  // Every window, the parentless transaction editor included, in the dialog font.
  QApplication::setFont(DialogFont());
  // Qt has set the C library's locale from the environment; the core never
  // relies on it, but say so explicitly.
  std::setlocale(LC_ALL, "");
  // Qt has taken its own options out of argv; the rest is our command line.
  const std::vector<std::string> arguments(argv, argv + argc);
  // A long journal shows its first rows at once and reads the rest behind them.
  CDunroApp dunro(arguments,
                  [](CDunroApp& app) { return std::make_unique<CDunroPages>(app.m_db, JournalStart::Progressive); });
  return dunro.Run();
}
