// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/field_mark.h"

#include <QLineEdit>
#include <QPalette>

namespace {

constexpr char kMarkedProperty[] = "dunroMarked";

}  // namespace

void MarkField(QLineEdit* field, bool marked, const QString& why) {
  // With the state unchanged the palette is left alone; only the reason may be new.
  if (marked == IsFieldMarked(field)) {
    if (marked) field->setToolTip(why);
    return;
  }
  field->setProperty(kMarkedProperty, marked);
  field->setToolTip(marked ? why : QString());
  if (!marked) {
    // Back to whatever the style and the window give.
    field->setPalette(QPalette());
    return;
  }
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, QColor(255, 228, 228));
  palette.setColor(QPalette::Text, QColor(160, 0, 0));
  field->setPalette(palette);
}

bool IsFieldMarked(const QLineEdit* field) { return field->property(kMarkedProperty).toBool(); }
