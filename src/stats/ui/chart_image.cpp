// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/ui/chart_image.h"

#include <QChartView>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSvgGenerator>

#include "widgets/ui/user_prompt.h"

// Saves a chart to an image file from two menu entries. An entry's click asks for a path, writes
// the image there and tells the user when that fails. PNG is a grab of the widget's pixels, while
// SVG repeats the view's painting into a generator, so it stays vector.
bool SaveChartImage(QChartView& view, const QString& path, ChartImageFormat format) {
  if (format == ChartImageFormat::Png) return view.grab().save(path, "PNG");
  QSvgGenerator generator;
  generator.setFileName(path);
  generator.setSize(view.size());
  // With the view box equal to the size, one drawing unit is one pixel of the view.
  generator.setViewBox(QRect(QPoint(0, 0), view.size()));
  generator.setTitle(QStringLiteral("Dunro"));
  QPainter painter;
  if (!painter.begin(&generator)) return false;
  view.render(&painter);
  // The generator writes its document when painting ends, so this must come before the size check
  // below.
  painter.end();
  // The generator reports nothing of its own; a file that is not there failed.
  return QFileInfo(path).size() > 0;
}

void AskAndSaveChartImage(QWidget* parent, QChartView& view, ChartImageFormat format, const QString& baseName) {
  const bool png = format == ChartImageFormat::Png;
  FileChooser chooser;
  chooser.title = png ? QStringLiteral("Guardar el gráfico como PNG") : QStringLiteral("Guardar el gráfico como SVG");
  chooser.suggestedName = baseName + (png ? QStringLiteral(".png") : QStringLiteral(".svg"));
  chooser.filters = {png ? QStringLiteral("Imágenes PNG (*.png)") : QStringLiteral("Dibujos SVG (*.svg)")};
  chooser.defaultSuffix = png ? QStringLiteral("png") : QStringLiteral("svg");
  const QString path = Prompt().ChooseSaveFile(parent, chooser);
  if (path.isEmpty()) return;
  if (!SaveChartImage(view, path, format))
    Prompt().Tell(parent, QStringLiteral("No se ha podido guardar el gráfico en «%1».").arg(path));
}

void AddChartSaveActions(QMenu& menu, QWidget* parent, QChartView& view, const QString& baseName) {
  // With the view as context, the connection goes when the view is destroyed, so the captured
  // reference is not used after that.
  QObject::connect(menu.addAction(QStringLiteral("Guardar como PNG…")), &QAction::triggered, &view,
                   [parent, &view, baseName] { AskAndSaveChartImage(parent, view, ChartImageFormat::Png, baseName); });
  QObject::connect(menu.addAction(QStringLiteral("Guardar como SVG…")), &QAction::triggered, &view,
                   [parent, &view, baseName] { AskAndSaveChartImage(parent, view, ChartImageFormat::Svg, baseName); });
}
