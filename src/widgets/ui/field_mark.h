// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;
class QString;

// Marks a field whose text is not (yet) what it must hold, such as a date
// still incomplete or an amount that is no number, so the user sees it before
// "Aceptar" asks. `why` becomes the field's tooltip while it is marked.
void MarkField(QLineEdit* field, bool marked, const QString& why);

// True while MarkField has the field marked.
bool IsFieldMarked(const QLineEdit* field);
