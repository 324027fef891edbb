// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "data/number_separators.h"

class QMenu;
class QTreeWidget;

// A tree's rows as cells for copying and export: the header's texts, then every
// item (folded or not) in the order shown, its first column indented by two
// blanks per level so the branches read in a spreadsheet; hidden columns left out.
std::vector<std::vector<std::string>> TreeCells(const QTreeWidget& tree);

// "Copiar todo" and "Exportar a CSV…" for a tree's context menu: every row to
// the clipboard as cells, or to a CSV file the user chooses (numbers as
// numbers, as the lists export them). Owned by the tree.
class CTreeExport : public QObject {
  Q_OBJECT

 public:
  CTreeExport(QTreeWidget* tree, QString exportName);

  void CopyAll() const;
  // Asks for a file and writes the rows to it; a failed write is told.
  void ExportCsv() const;
  // Adds the two entries to a context menu.
  void AddTo(QMenu& menu) const;

 private:
  QTreeWidget* m_tree;
  QString m_exportName;
};
