// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QChartView;
class QMenu;
class QWidget;

enum class ChartImageFormat { Png, Svg };

// Writes what `view` shows to `path`: a PNG at the view's size, or an SVG
// drawing of the chart. Returns false when the file could not be written.
bool SaveChartImage(QChartView& view, const QString& path, ChartImageFormat format);

// Asks for a file through the prompter (suggesting `baseName` with the format's
// suffix) and saves the chart there; a file that cannot be written is reported.
// Nothing happens when the user cancels.
void AskAndSaveChartImage(QWidget* parent, QChartView& view, ChartImageFormat format, const QString& baseName);

// Adds "Guardar como PNG…" and "Guardar como SVG…" to `menu`, saving `view`.
void AddChartSaveActions(QMenu& menu, QWidget* parent, QChartView& view, const QString& baseName);
