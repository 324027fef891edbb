// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/grid_text.h"

#include <QHeaderView>
#include <QSaveFile>
#include <QTableView>

#include "widgets/ui/qt_text.h"

namespace {

// The logical sections of a header in the order shown, hidden ones left out.
std::vector<int> ShownSections(const QHeaderView& header, int count, bool (QTableView::*hidden)(int) const,
                               const QTableView& view) {
  std::vector<int> sections;
  sections.reserve(static_cast<size_t>(count));
  // A header with another section count than the model cannot map each position, so the model's
  // own order is used instead.
  const bool mapped = header.count() == count;
  for (int visual = 0; visual < count; ++visual) {
    const int logical = mapped ? header.logicalIndex(visual) : visual;
    if (logical >= 0 && !(view.*hidden)(logical)) sections.push_back(logical);
  }
  return sections;
}


}  // namespace

// Qt's own error texts are English.
QString SaveFailureText(const QSaveFile& file) {
  QString reason;
  switch (file.error()) {
    case QFileDevice::PermissionsError: reason = QStringLiteral("no hay permiso para escribir ahí"); break;
    case QFileDevice::ResourceError: reason = QStringLiteral("no queda espacio en el disco"); break;
    case QFileDevice::OpenError: reason = QStringLiteral("no se puede crear en esa carpeta"); break;
    default: reason = QStringLiteral("la escritura falló"); break;
  }
  return QStringLiteral("No se pudo guardar el archivo «%1»: %2.").arg(file.fileName(), reason);
}

GridText::GridText(const QTableView& view) : m_view(view) {
  const QAbstractItemModel* model = view.model();
  // Without a model both lists stay empty, and the loops that read cells never reach the null
  // pointer.
  if (model == nullptr) return;
  m_columns = ShownSections(*view.horizontalHeader(), model->columnCount(), &QTableView::isColumnHidden, view);
  m_rows = ShownSections(*view.verticalHeader(), model->rowCount(), &QTableView::isRowHidden, view);
}

std::vector<std::string> GridText::HeaderCells() const {
  std::vector<std::string> cells;
  cells.reserve(m_columns.size());
  for (int column : m_columns)
    cells.push_back(ToUtf8(m_view.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()));
  return cells;
}

std::vector<std::string> GridText::RowCells(int modelRow) const {
  std::vector<std::string> cells;
  cells.reserve(m_columns.size());
  const QAbstractItemModel* model = m_view.model();
  for (int column : m_columns) cells.push_back(ToUtf8(model->index(modelRow, column).data(Qt::DisplayRole).toString()));
  return cells;
}

std::optional<std::string> GridText::AllText(TableTextKind kind, const NumberSeparators& shown,
                                             const GridTextProgress& progress) const {
  const TableTextWriter writer(kind, shown);
  std::string text;
  writer.AppendRow(HeaderCells(), text);
  for (size_t i = 0; i < m_rows.size(); ++i) {
    if (!GoOn(progress, i)) return std::nullopt;
    writer.AppendRow(RowCells(m_rows[i]), text);
  }
  return text;
}

bool GridText::GoOn(const GridTextProgress& progress, size_t done) const {
  constexpr size_t kEvery = 4096;
  // Asks before the rows 0, 4096, 8192 and so on, with the count of rows already done; 10000 rows
  // make three calls. An empty function means go on.
  return !progress || done % kEvery != 0 || progress(done, m_rows.size());
}

std::string GridText::RowText(int modelRow, TableTextKind kind, const NumberSeparators& shown) const {
  std::string text;
  TableTextWriter(kind, shown).AppendRow(RowCells(modelRow), text);
  return text;
}

QString GridText::WriteCsv(const QString& path, const NumberSeparators& shown,
                           const GridTextProgress& progress) const {
  // A failed or cancelled write leaves an earlier file of that name as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return SaveFailureText(file);
  const TableTextWriter writer(TableTextKind::Csv, shown);
  std::string chunk = writer.Preamble();
  writer.AppendRow(HeaderCells(), chunk);
  constexpr size_t kChunk = 1 << 20;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    if (!GoOn(progress, i)) {
      file.cancelWriting();
      return {};
    }
    writer.AppendRow(RowCells(m_rows[i]), chunk);
    if (chunk.size() >= kChunk) {
      file.write(chunk.data(), static_cast<qint64>(chunk.size()));
      chunk.clear();
    }
  }
  file.write(chunk.data(), static_cast<qint64>(chunk.size()));
  if (!file.commit()) return SaveFailureText(file);
  return {};
}
