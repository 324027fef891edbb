// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <vector>

#include "app/ui/main_pages.h"
#include "data/cppsqlite3_exception.h"

// Pages that record what the main window asks of them.
class FakePages : public CMainPages {
 public:
  QWidget* CreatePage(int index, QWidget* parent) override {
    // Noted before the throw, so a failed page counts too: with failCreateAt = 2, pages 0, 1 and 2
    // leave three entries.
    created.push_back(index);
    if (index == failCreateAt) throw CppSQLite3Exception(1, "no such table: ACCOUNTS");
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("page%1").arg(index));
    // Owned by `parent` through Qt; no pointer is kept here.
    return page;
  }
  void RefreshOnLeave(int pageIndex) override {
    refreshed.push_back(pageIndex);
    if (pageIndex == failRefreshAt) throw CppSQLite3Exception(5, "database is locked");
  }

  std::vector<int> created;
  std::vector<int> refreshed;
  // Matches no page index, so creation succeeds unless a test sets it.
  int failCreateAt = -2;
  int failRefreshAt = -2;
};
