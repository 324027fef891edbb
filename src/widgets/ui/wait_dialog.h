// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "widgets/ui/wait_indicator.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The window of a long wait: a text, a progress bar and "Detener". Hidden until
// the wait has lasted `showAfterMs`; then modal, so that while events are let
// through for painting no other window takes input.
class CWaitDialog : public QDialog, public WaitIndicator {
  Q_OBJECT

 public:
  static constexpr int kShowAfterMs = 400;

  CWaitDialog(QWidget* parent, const QString& text, int showAfterMs = kShowAfterMs);
  ~CWaitDialog() override;

  void SetText(const QString& text) override;
  void SetProgress(qint64 done, qint64 total) override;
  bool StopRequested() override;

  QLabel* TextLabel() const { return m_text; }
  QProgressBar* Bar() const { return m_bar; }
  QPushButton* StopButton() const { return m_stopButton; }

 public slots:
  // Escape and the close box ask to stop; the window stays until the wait ends.
  void reject() override;

 private:
  void ShowNow();

  QLabel* m_text = nullptr;
  QProgressBar* m_bar = nullptr;
  QPushButton* m_stopButton = nullptr;
  QElapsedTimer m_sinceStart;
  QElapsedTimer m_sincePump;
  int m_showAfterMs;
  bool m_stop = false;
};
