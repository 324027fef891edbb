// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "../journal_fixture.h"
#include "accounts/account_model.h"
#include "transactions/ui/dunro_dlg.h"
#include "support/ui/recording_prompt.h"
#include "support/ui/type_text.h"
#include "widgets/ui/grid.h"


// A database with a few accounts, and the Transacciones page over it.
class PageTest : public JournalDb {
 protected:
  void SetUp() override {
    JournalDb::SetUp();
    AddCurrency(1, "Peso", "1");
    AddAccount({.id = 1, .name = "Caja", .shortcut1 = 2, .shortcut2 = 'C'});
    AddAccount({.id = 2, .name = "Banco", .shortcut1 = 4, .shortcut2 = 'B'});  // Alt+B
    AddAccount({.id = 3, .name = "Sueldo", .shortcut1 = 6, .shortcut2 = 'S', .rplus = 1});  // Ctrl+Alt+S
    AddAccount({.id = 4, .name = "Comida", .parent = 1, .rminus = 1});
  }
  void TearDown() override {
    // The page works on the base fixture's database, so it goes before the base takes that down.
    page.reset();
    JournalDb::TearDown();
  }

  // The account cache as the application keeps it, read now.
  const CAccountCache& Accounts() {
    if (!accounts) accounts = std::make_unique<AccountModel>(db);
    accounts->Reload();
    return accounts->Cache();
  }
  CDunroDlg& OpenPage() {
    page = std::make_unique<CDunroDlg>(db, Accounts());
    page->resize(800, 500);
    page->show();
    return *page;
  }
  CGrid& Grid() { return *page->Grid(); }
  QString Cell(int row, int column) { return Grid().GetItemText(row, column); }
  // The data rows the filter leaves visible, by their ID column.
  QStringList VisibleIds() {
    QStringList ids;
    for (int row = 1; row < Grid().GetRowCount(); ++row)
      if (!Grid().IsRowHidden(row)) ids << Cell(row, 5);
    return ids;
  }
  int Count() { return db.execScalar("SELECT COUNT(*) FROM DUNRO"); }

  RecordingPrompt prompt;
  std::unique_ptr<AccountModel> accounts;
  std::unique_ptr<CDunroDlg> page;
};
