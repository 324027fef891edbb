// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QListWidget>

// The main window's page list: each item a 32 x 32 icon with its text beside it.
class CPageList : public QListWidget {
  Q_OBJECT

 public:
  explicit CPageList(QWidget* parent = nullptr);

  // Adds an item and returns its index.
  int AddItem(const QString& text, const QIcon& icon);
  // Selects the first item whose text begins with `prefix`; returns its index or -1.
  int SelectByPrefix(const QString& prefix);
  int GetCurSel() const;

 signals:
  void selectionIndexChanged(int index);
};
