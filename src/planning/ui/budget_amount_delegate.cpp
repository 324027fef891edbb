// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/ui/budget_amount_delegate.h"

#include "widgets/ui/amount_field.h"

// Carries a budget between its cell and an amount field: the field is created without negatives,
// filled from the model's edit text, and read back as a number or as an empty value.
QWidget* CBudgetAmountDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* field = new CAmountField(parent);
  field->SetNegativeAllowed(false);
  return field;
}

void CBudgetAmountDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  static_cast<CAmountField*>(editor)->SetText(index.data(Qt::EditRole).toString());
}

void CBudgetAmountDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  const auto* field = static_cast<CAmountField*>(editor);
  if (field->GetText().trimmed().isEmpty()) {
    // The invalid QVariant is what CBudgetModel::setData turns into "no amount". Text that is no
    // number reaches neither branch, so the model is not called.
    model->setData(index, QVariant());
  } else if (const auto value = field->Value()) {
    model->setData(index, *value);
  }
}
