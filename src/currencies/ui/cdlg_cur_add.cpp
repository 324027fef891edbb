// SPDX-License-Identifier: GPL-3.0-or-later
#include "currencies/ui/cdlg_cur_add.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "currencies/ui/dialog_units.h"
#include "data/number_text.h"
#include "data/stale_row.h"
#include "res/string_table.h"
#include "res/ui/fonts.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/editor_window.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/qt_text.h"

namespace {

// Lets the user create or change a currency, and keeps the window open until the entry is stored
// or given up. The constructor builds the controls and, in modify mode, fills them from the file;
// accept() gathers the fields, checks them and stores them. m_target links these steps: it holds
// the mode, the ID and the row as last read, which the store compares with the file. When that
// comparison fails, OnStaleRow renews m_target, so the next accept() acts on what the file holds
// now.
template <typename Widget>
Widget* Place(Widget* widget, const DialogUnits& units, int x, int y, int width, int height) {
  widget->setGeometry(units.Rect(x, y, width, height));
  return widget;
}

// Labels were sized for a narrower face than the ones installed here; they may
// grow to their text, which the gap before the fields leaves room for.
QLabel* PlaceLabel(const QString& text, QWidget* parent, const DialogUnits& units, int x, int y, int width,
                   int height) {
  auto* label = Place(new QLabel(text, parent), units, x, y, width, height);
  label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
  return label;
}

}  // namespace

CDlgCurAdd::CDlgCurAdd(CppSQLite3DB& db, int mode, std::int64_t currencyId, QWidget* parent)
    : QDialog(parent, EditorWindowFlags()), m_db(db), m_target{mode, currencyId} {
  CreateControls();
  // The field's rules are set before FillFrom takes its Syntax() and writes a text into it.
  m_conversion->SetDecimalPlaces(kFactorDecimals);
  // A factor below zero would turn every converted sum round.
  m_conversion->SetNegativeAllowed(false);
  setWindowTitle(Tr(m_target.IsModify() ? ids::kTitleModifyCurrency : ids::kTitleNewCurrency));
  if (m_target.IsModify()) {
    // The exact row before the fields, so that a change between the two reads
    // makes the save refuse instead of overwriting what was never shown.
    m_target.shown = ReadExactRow(m_db, Table::Currencies, m_target.id);
    // For a row that no longer exists this gives empty fields and a factor of 0. With `shown`
    // empty as well, a save that passes the checks is refused as stale, and OnStaleRow then
    // switches to creating a new currency.
    FillFrom(ReadCurrencyEntry(m_db, m_target.id));
  }
}

void CDlgCurAdd::CreateControls() {
  // Must come before DialogUnits, which is built from font(): the window size and the place of
  // each control are worked out from it.
  setFont(DialogFont());
  const DialogUnits units(font());
  setFixedSize(units.Size(211, 75));

  PlaceLabel(QStringLiteral("Nombre:"), this, units, 6, 9, 21, 9);
  m_name = Place(new QLineEdit(this), units, 51, 10, 92, 12);
  PlaceLabel(QStringLiteral("Abr:"), this, units, 5, 25, 21, 9);
  m_abr = Place(new QLineEdit(this), units, 51, 26, 23, 12);
  m_default = Place(new QCheckBox(QStringLiteral("Default"), this), units, 7, 41, 75, 10);
  PlaceLabel(QStringLiteral("Conversion:"), this, units, 6, 58, 39, 9);
  m_conversion = Place(new CAmountField(this), units, 51, 58, 61, 12);
  m_ok = Place(new QPushButton(QStringLiteral("Aceptar"), this), units, 156, 9, 50, 16);
  m_cancel = Place(new QPushButton(QStringLiteral("Cancelar"), this), units, 156, 28, 50, 16);

  m_name->setObjectName(QStringLiteral("name"));
  m_abr->setObjectName(QStringLiteral("abr"));
  m_default->setObjectName(QStringLiteral("default"));
  m_conversion->setObjectName(QStringLiteral("conversion"));
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &CDlgCurAdd::accept);
  connect(m_cancel, &QPushButton::clicked, this, &CDlgCurAdd::reject);
  const QList<QWidget*> order = {m_name, m_abr, m_default, m_conversion, m_ok, m_cancel};
  // setTabOrder links two widgets at a time, so the loop chains neighbours: name to abr, abr to
  // default, and on to Cancelar.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void CDlgCurAdd::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Coming back from the task bar (a spontaneous show) keeps place and focus.
  if (event->spontaneous()) return;
  CenterOnWindow(this, parentWidget());
  m_name->setFocus(Qt::OtherFocusReason);
}

void CDlgCurAdd::FillFrom(const CurrencyEntry& entry) {
  m_name->setText(FromUtf8(entry.name));
  m_abr->setText(FromUtf8(entry.abr));
  m_default->setChecked(entry.isDefault);
  // As many decimals as the factor has, at least four: 0,0061234 shows whole.
  const double factor = entry.conversion.value_or(0.0);
  AmountSyntax shown = m_conversion->Syntax();
  // Changes a copy of the syntax, for this one text; the decimals set on the field itself stay as
  // they are.
  shown.decimals = FactorDecimals(factor);
  m_conversion->setText(FromUtf8(amount_mask::FormatForField(factor, shown)));
}

CurrencyEntry CDlgCurAdd::Entry() const {
  CurrencyEntry entry;
  entry.name = ToUtf8(m_name->text());
  entry.abr = ToUtf8(m_abr->text());
  entry.isDefault = m_default->isChecked();
  entry.conversion = m_conversion->Value();
  return entry;
}

// Gives null for None, so the caller has to test the result before moving the focus.
QWidget* CDlgCurAdd::Control(CurrencyControl control) const {
  switch (control) {
    case CurrencyControl::Name: return m_name;
    case CurrencyControl::Abr: return m_abr;
    case CurrencyControl::Conversion: return m_conversion;
    case CurrencyControl::Default: return m_default;
    case CurrencyControl::None: break;
  }
  return nullptr;
}

void CDlgCurAdd::accept() {
  GuardedAction(this, [&] {
    const CurrencyEntry entry = Entry();
    // The text is read in the same call as the entry, with no message shown in between, so the
    // factor checked and the factor stored come from the same contents of the field.
    const CurrencyCheck check = CheckCurrencyEntry(m_db, entry, m_target, ToUtf8(m_conversion->GetText()), m_conversion->Syntax());
    if (!check.Passed()) {
      // Set before the message appears, so that the field to correct has the focus once the
      // message is closed.
      if (QWidget* control = Control(check.focus)) control->setFocus(Qt::OtherFocusReason);
      Prompt().Tell(this, FromUtf8(check.text));
      return;
    }
    std::int64_t id = 0;
    // Only a stale row is dealt with here, as the editor can go on from it. Other exceptions pass
    // out to GuardedAction, skipping both the signal and the closing.
    try {
      id = StoreCurrencyEntry(m_db, entry, m_target);
    } catch (const StaleRowError& stale) {
      OnStaleRow(stale);
      return;
    }
    // Emitted only after the store has returned, and ahead of closed(), which follows when
    // QDialog::accept() reaches done().
    emit saved(id);
    QDialog::accept();
  });
}

// QDialog sends both accept() and reject() through done(), so closed() is emitted whether the
// entry was saved or cancelled.
void CDlgCurAdd::done(int result) {
  QDialog::done(result);
  emit closed();
}

// Renews only the row to compare with and leaves the fields as typed. If the row changed, the next
// save overwrites its new contents; if it changes yet again before that, the save is refused once
// more.
void CDlgCurAdd::OnStaleRow(const StaleRowError& stale) {
  // A second "Aceptar" is then the user's own choice, made on what the file holds.
  m_target.shown = ReadExactRow(m_db, Table::Currencies, m_target.id);
  QString next;
  if (m_target.shown) {
    next = QStringLiteral("pulse Aceptar para guardarlos en lugar de los que tiene ahora");
  } else {
    // IsModify() is false from here on, so the next save inserts a row under a new ID, and the
    // checks no longer leave out the old one.
    m_target.mode = 0;
    setWindowTitle(Tr(ids::kTitleNewCurrency));
    next = QStringLiteral("pulse Aceptar para guardarlos como una moneda nueva");
  }
  // Comes before the message, whose text tells the user that the list has been loaded again.
  emit staleRowFound();
  Prompt().Tell(this, FromUtf8(stale.userText()) +
                          QStringLiteral(" La lista se ha vuelto a cargar. Sus datos siguen aquí: ") + next +
                          QStringLiteral(", o Cancelar."));
}
