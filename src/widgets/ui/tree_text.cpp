// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/tree_text.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSaveFile>
#include <QTreeWidget>

#include "widgets/table_text.h"
#include "widgets/ui/grid_text.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

namespace {

// Turns a tree widget into rows of text cells, and those into clipboard text or a CSV file.
// TreeCells puts the header first and then walks every top-level item with its children; both
// outputs go through TextOf, so they hold the same rows and differ only in the kind given to the
// writer. The visible columns are settled once for header and items alike, which keeps the cells
// of all rows aligned.
std::vector<int> ShownColumns(const QTreeWidget& tree) {
  std::vector<int> columns;
  for (int column = 0; column < tree.columnCount(); ++column)
    if (!tree.isColumnHidden(column)) columns.push_back(column);
  return columns;
}

// The item's own row goes in before those of its children, so a branch follows its parent
// directly. The recursion goes as deep as the tree does.
void AddItem(const QTreeWidgetItem& item, int depth, const std::vector<int>& columns,
             std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> cells;
  for (const int column : columns) {
    std::string text = ToUtf8(item.text(column));
    // An item at depth 2 gets 4 blanks. The test is on column 0 itself, so when that column is
    // hidden no cell is indented.
    if (column == 0) text.insert(0, static_cast<size_t>(2 * depth), ' ');
    cells.push_back(std::move(text));
  }
  rows.push_back(std::move(cells));
  for (int child = 0; child < item.childCount(); ++child) AddItem(*item.child(child), depth + 1, columns, rows);
}

std::string TextOf(const QTreeWidget& tree, TableTextKind kind) {
  // The separators are asked for at each call and not kept, so a copy or export uses those in
  // force at that moment.
  const TableTextWriter writer(kind, CurrentSeparators());
  std::string text = writer.Preamble();
  for (const std::vector<std::string>& row : TreeCells(tree)) writer.AppendRow(row, text);
  return text;
}

}  // namespace

std::vector<std::vector<std::string>> TreeCells(const QTreeWidget& tree) {
  const std::vector<int> columns = ShownColumns(tree);
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header;
  for (const int column : columns) header.push_back(ToUtf8(tree.headerItem()->text(column)));
  rows.push_back(std::move(header));
  for (int top = 0; top < tree.topLevelItemCount(); ++top) AddItem(*tree.topLevelItem(top), 0, columns, rows);
  return rows;
}

// The tree is also the QObject parent and deletes this object with itself, so m_tree needs no
// check before use.
CTreeExport::CTreeExport(QTreeWidget* tree, QString exportName)
    : QObject(tree), m_tree(tree), m_exportName(std::move(exportName)) {}

void CTreeExport::CopyAll() const {
  QApplication::clipboard()->setText(FromUtf8(TextOf(*m_tree, TableTextKind::Clipboard)));
}

void CTreeExport::ExportCsv() const {
  const FileChooser chooser{QStringLiteral("Exportar a CSV"), m_exportName,
                            {QStringLiteral("Archivos CSV (*.csv)"), QStringLiteral("Todos los archivos (*)")},
                            QStringLiteral("csv")};
  const QString path = Prompt().ChooseSaveFile(m_tree, chooser);
  // An empty path means the user cancelled, so nothing is written or told.
  if (path.isEmpty()) return;
  // A failed write leaves an earlier file of that name as it was.
  QSaveFile file(path);
  const std::string text = TextOf(*m_tree, TableTextKind::Csv);
  // The steps stop at the first that fails, and only commit puts the finished file in place.
  // Opened without the text flag, the file gets the line ends just as the writer made them.
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
      !file.commit())
    Prompt().Tell(m_tree, SaveFailureText(file));
}

void CTreeExport::AddTo(QMenu& menu) const {
  menu.addAction(QStringLiteral("Copiar todo"), this, &CTreeExport::CopyAll);
  menu.addSeparator();
  menu.addAction(QStringLiteral("Exportar a CSV…"), this, &CTreeExport::ExportCsv);
}
