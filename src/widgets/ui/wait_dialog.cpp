// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/wait_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/ui/editor_window.h"

namespace {

// Events are let through at most this often: callers may ask once per row.
constexpr qint64 kPumpEveryMs = 25;
constexpr int kBarSteps = 1000;

}  // namespace

CWaitDialog::CWaitDialog(QWidget* parent, const QString& text, int showAfterMs)
    : QDialog(parent), m_showAfterMs(showAfterMs) {
  setWindowTitle(QStringLiteral("Dunro"));
  setWindowFlags(EditorWindowFlags());
  m_text = new QLabel(text, this);
  m_text->setWordWrap(true);
  m_text->setMinimumWidth(320);
  m_bar = new QProgressBar(this);
  m_bar->setRange(0, 0);
  m_bar->setTextVisible(false);
  m_stopButton = new QPushButton(QStringLiteral("Detener"), this);
  m_stopButton->setAutoDefault(false);
  connect(m_stopButton, &QPushButton::clicked, this, &CWaitDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_stopButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_text);
  layout->addWidget(m_bar);
  layout->addLayout(buttons);
  // Nothing in it gains from more room; a fixed size is what the close-box-only frame is for.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  m_sinceStart.start();
  m_sincePump.start();
  if (m_showAfterMs <= 0) ShowNow();
}

CWaitDialog::~CWaitDialog() = default;

void CWaitDialog::SetText(const QString& text) { m_text->setText(text); }

void CWaitDialog::SetProgress(qint64 done, qint64 total) {
  if (total <= 0) {
    m_bar->setRange(0, 0);
    return;
  }
  // QProgressBar counts in int; the wait may count 64-bit rows.
  m_bar->setRange(0, kBarSteps);
  const qint64 clamped = std::clamp<qint64>(done, 0, total);
  m_bar->setValue(static_cast<int>(static_cast<double>(clamped) / static_cast<double>(total) * kBarSteps));
}

bool CWaitDialog::StopRequested() {
  if (!isVisible() && m_sinceStart.elapsed() >= m_showAfterMs) ShowNow();
  if (m_sincePump.elapsed() >= kPumpEveryMs) {
    m_sincePump.restart();
    // Until the window is up and modal, a click elsewhere would start a second
    // action in the middle of this one.
    QApplication::processEvents(isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  }
  return m_stop;
}

void CWaitDialog::reject() {
  m_stop = true;
  m_stopButton->setEnabled(false);
  m_stopButton->setText(QStringLiteral("Deteniendo…"));
}

void CWaitDialog::ShowNow() {
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
