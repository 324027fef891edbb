// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDialog;
class QDialogButtonBox;

// "Aceptar" (the default button) and "Cancelar" for a small dialog of ours.
// Cancelar rejects the dialog; what Aceptar does (usually a check first) is
// the caller's, through the box's accepted() signal.
QDialogButtonBox* AcceptCancelButtons(QDialog* dialog);
