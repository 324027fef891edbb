// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>
#include <vector>

#include "import/statement.h"

// The lines of the statement that give no movement, each with its line and
// why: refused rows (unticked, not importable), movements not booked, lines
// above the header, skipped sections. Hidden when there are none.
class CSkippedLinesList : public QListWidget {
  Q_OBJECT

 public:
  explicit CSkippedLinesList(QWidget* parent = nullptr);

  void Show(const std::vector<SkippedLine>& lines);

  // "Línea 7 — no se importa: …" as the list shows it.
  static QString ItemText(const SkippedLine& line);
};
