// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/accept_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

// Builds a dialog's button row, which the dialog owns as Qt parent; adding it to a layout is left
// to the caller.
QDialogButtonBox* AcceptCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(dialog);
  buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  // accepted() gets no such connection here, so pressing Aceptar does not by itself close the
  // dialog.
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}
