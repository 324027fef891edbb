// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ui/skipped_lines_list.h"

#include <QBrush>
#include <QColor>

#include "widgets/ui/qt_text.h"

namespace {

// Lists the lines of the file that will not be imported, each with its place, kind and reason.
// Show refills the list on each call and hides it when there is nothing to tell, so it takes up
// room only when needed.
QString KindText(SkippedLine::Kind kind) {
  switch (kind) {
    case SkippedLine::Kind::Refused: return QStringLiteral("no se puede importar");
    case SkippedLine::Kind::NotBooked: return QStringLiteral("no se importa");
    case SkippedLine::Kind::BeforeHeader: return QStringLiteral("no es un movimiento");
    case SkippedLine::Kind::Section: return QStringLiteral("se pasa por alto");
  }
  return {};
}

}  // namespace

CSkippedLinesList::CSkippedLinesList(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("skippedLines"));
  setSelectionMode(QAbstractItemView::NoSelection);
  setUniformItemSizes(true);
  // Caps the list at about six lines of text; longer lists scroll.
  setMaximumHeight(fontMetrics().height() * 6);
  hide();
}

QString CSkippedLinesList::ItemText(const SkippedLine& line) {
  // A line number of 0 or less means the reason concerns the whole file: 12 gives "Línea 12", 0
  // gives "Archivo".
  const QString where = line.line > 0 ? QStringLiteral("Línea %1").arg(line.line) : QStringLiteral("Archivo");
  return where + QStringLiteral(" — ") + KindText(line.kind) + QStringLiteral(": ") + FromUtf8(line.reason);
}

void CSkippedLinesList::Show(const std::vector<SkippedLine>& lines) {
  clear();
  for (const SkippedLine& line : lines) {
    auto* item = new QListWidgetItem(ItemText(line), this);
    // Unticked and out of reach: these rows are never written.
    item->setFlags(Qt::ItemIsEnabled);
    // Setting a check state is what makes the box appear at all; without a value the item would
    // have none.
    item->setData(Qt::CheckStateRole, Qt::Unchecked);
    if (line.kind == SkippedLine::Kind::Refused) item->setForeground(QBrush(QColor(176, 0, 32)));
  }
  setVisible(!lines.empty());
}
