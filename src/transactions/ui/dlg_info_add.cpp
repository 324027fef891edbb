// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/ui/dlg_info_add.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStringListModel>
#include <QTextCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>

#include "data/cppsqlite3_exception.h"
#include "data/date_text.h"
#include "data/number_separators.h"
#include "data/stale_row.h"
#include "picker/account_tree_xml.h"
#include "picker/ui/tree_combo_box.h"
#include "transactions/transaction_rules.h"
#include "transactions/transaction_store.h"
#include "transactions/ui/remark_edit.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/editor_window.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/hotkey_field.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

namespace {

// The form's layout is drawn in dialog units of an 8-point font: 4 units are
// 6 pixels across, 8 units 13 pixels down.
QRect Units(int x, int y, int width, int height) {
  // Whole-number division drops the fraction: Units(38, 9, 53, 12) gives x 57, y 14, width 79 and
  // height 19.
  const auto across = [](int units) { return units * 3 / 2; };
  const auto down = [](int units) { return units * 13 / 8; };
  return {across(x), down(y), across(width), down(height)};
}

template <typename Widget>
Widget* Place(Widget* widget, const char* id, QRect rect) {
  if (id != nullptr) widget->setObjectName(QString::fromLatin1(id));
  widget->setGeometry(rect);
  return widget;
}

// Our fonts are wider than the 8-point font the form was drawn for: a label
// takes the room up to the field beside it.
void AddLabel(QWidget* parent, const char* text, QRect rect, int fieldLeft) {
  // Moves only the right edge. With a field at pixel 57 the label ends at 55, which leaves one
  // pixel free between them.
  rect.setRight(fieldLeft - 2);
  Place(new QLabel(QString::fromUtf8(text), parent), nullptr, rect);
}

}  // namespace

CDlgInfoAdd::CDlgInfoAdd(CppSQLite3DB& db, QWidget& page, RemarkSource& remarks)
    : QDialog(nullptr, EditorWindowFlags()), m_db(db), m_page(page), m_remarks(remarks) {
  setWindowTitle(QStringLiteral("Info Add"));
  BuildControls();
}

CDlgInfoAdd::~CDlgInfoAdd() = default;

void CDlgInfoAdd::BuildControls() {
  setFixedSize(Units(0, 0, 246, 113).size());
  // Created in tab order.
  AddLabel(this, "Fecha:", Units(6, 9, 21, 9), Units(38, 0, 0, 0).x());
  m_date = Place(new CDateField(this), "1006", Units(38, 9, 53, 12));
  AddLabel(this, "Desde:", Units(6, 24, 21, 9), Units(38, 0, 0, 0).x());
  m_from = Place(new CTreeComboBox(this), "500", Units(38, 24, 145, 13));
  AddLabel(this, "Hacia:", Units(6, 39, 21, 9), Units(38, 0, 0, 0).x());
  m_to = Place(new CTreeComboBox(this), "501", Units(38, 38, 145, 13));
  AddLabel(this, "Monto:", Units(7, 56, 26, 9), Units(38, 0, 0, 0).x());
  m_amount = Place(new CAmountField(this), "1007", Units(38, 56, 53, 12));
  m_fromAbr = Place(new QLabel(this), "fromAbr", Units(93, 57, 30, 9));
  m_receivedLabel = Place(new QLabel(QStringLiteral("Recibido:"), this), nullptr, Units(7, 72, 30, 9));
  m_received = Place(new CAmountField(this), "received", Units(38, 72, 53, 12));
  m_toAbr = Place(new QLabel(this), "toAbr", Units(93, 73, 30, 9));
  m_remark = Place(new CRemarkEdit(this), "1011", Units(5, 74, 237, 36));
  m_ok = Place(new QPushButton(QStringLiteral("Aceptar"), this), "1", Units(192, 8, 50, 16));
  m_cancel = Place(new QPushButton(QStringLiteral("Cancelar"), this), "2", Units(192, 29, 50, 16));
  m_schedule = Place(new QPushButton(QStringLiteral("Programar…"), this), "schedule", Units(192, 50, 50, 16));
  m_schedule->hide();
  m_ok->setDefault(true);

  connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(m_schedule, &QPushButton::clicked, this, [this] {
    if (m_scheduleAction) m_scheduleAction(ReadForm(), this);
  });
  connect(m_remark, &CRemarkEdit::acceptRequested, this, [this] { OnOk(); });
  SetUpRemarkCompletion();
  connect(m_amount, &QLineEdit::textChanged, this, [this] { ProposeReceived(); });
  for (CTreeComboBox* picker : {m_from, m_to})
    connect(picker, &CTreeComboBox::textChanged, this, [this] { OnAccountChosen(); });
  ShowCurrencies();
  // Shortcut keys act only in the pickers' edit parts, so that is where they are watched.
  for (CTreeComboBox* picker : {m_from, m_to}) picker->Edit()->installEventFilter(this);
}

void CDlgInfoAdd::SetUpRemarkCompletion() {
  m_remarkList = new QStringListModel(this);
  m_completer = new QCompleter(m_remarkList, this);
  // The list is already the page's choice, in its order: the completer shows it as it is.
  m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  m_completer->setWidget(m_remark);
  m_remark->SetCompleter(m_completer);
  connect(m_completer, QOverload<const QString&>::of(&QCompleter::activated), this,
          [this](const QString& remark) { ChooseRemark(remark); });
  connect(m_remark, &QPlainTextEdit::textChanged, this, [this] {
    if (!m_filling && !m_choosingRemark && m_remark->hasFocus()) OfferRemarks();
  });
}

void CDlgInfoAdd::OfferRemarks() {
  constexpr std::size_t kShown = 8;
  const QString typed = m_remark->toPlainText();
  QStringList offered;
  if (typed.trimmed().size() >= 2 && !typed.contains(QLatin1Char('\n')))
    for (const std::string& remark : m_remarks.SuggestRemarks(ToUtf8(typed), kShown)) offered << FromUtf8(remark);
  if (offered.isEmpty() || (offered.size() == 1 && offered.front() == typed)) {
    m_completer->popup()->hide();
    return;
  }
  m_remarkList->setStringList(offered);
  QRect under = m_remark->cursorRect();
  under.setWidth(std::max(m_remark->width(), m_completer->popup()->sizeHintForColumn(0) + 20));
  m_completer->complete(under);
}

void CDlgInfoAdd::ChooseRemark(const QString& remark) {
  {
    const QScopedValueRollback choosing(m_choosingRemark, true);
    m_remark->SetRemark(remark);
    m_remark->moveCursor(QTextCursor::End);
  }
  m_completer->popup()->hide();
  const std::optional<JournalRow> latest = m_remarks.LatestUseOfRemark(ToUtf8(remark));
  if (!latest) return;
  // Only what is still empty: what the user chose stays.
  if (m_from->GetText().isEmpty()) FillPicker(m_from, FromUtf8(latest->from));
  if (m_to->GetText().isEmpty()) FillPicker(m_to, FromUtf8(latest->to));
  if (m_amount->GetText().isEmpty()) m_amount->SetText(FromUtf8(latest->amount));
}

void CDlgInfoAdd::Create() {
  LoadShortcuts();
  LoadAccountTree();
  if (m_modify) FillFromRow();
}

void CDlgInfoAdd::LoadShortcuts() { m_shortcuts.Load(m_db); }

void CDlgInfoAdd::LoadAccountTree() {
  const std::string xml = BuildAccountTreeXml(m_db);
  m_from->LoadFromXml(xml);
  m_to->LoadFromXml(xml);
}

void CDlgInfoAdd::ResetForNew() {
  const QScopedValueRollback filling(m_filling, true);
  m_fromName.clear();
  m_toName.clear();
  for (CTreeComboBox* picker : {m_from, m_to}) {
    picker->SelectByName(QString());
    picker->SetText(QString());
  }
  m_date->SetText(m_lastDate.isEmpty() ? FromUtf8(TodayText()) : m_lastDate);
  m_amount->SetText(QString());
  m_received->SetText(QString());
  m_remark->SetRemark(QString());
  ShowCurrencies();
}

// Touches no control, so it can run before the pickers are loaded.
void CDlgInfoAdd::SetFromRow(const QString& storedDate, const QString& from, const QString& to,
                             const QString& amount, const QString& remark, const QString& id,
                             ChosenTransaction chosen) {
  m_storedDate = storedDate;
  m_fromName = from;
  m_toName = to;
  m_amountText = amount;
  m_remarkText = remark;
  m_id = id;
  m_chosen = std::move(chosen);
}

void CDlgInfoAdd::FillPicker(CTreeComboBox* picker, const QString& name) {
  if (name.isEmpty()) return;
  picker->SelectByName(name);
  // ReadForm takes the account from the picker's text, so the text is set as well as the
  // selection.
  picker->SetText(name);
}

void CDlgInfoAdd::FillFromRow() {
  {
    const QScopedValueRollback filling(m_filling, true);
    FillPicker(m_from, m_fromName);
    FillPicker(m_to, m_toName);
    m_date->SetText(FromUtf8(ToFieldDate(ToUtf8(m_storedDate))));
    m_amount->SetText(m_amountText);
    m_remark->SetRemark(m_remarkText);
    ShowCurrencies();
    m_received->SetValue(m_chosen ? m_chosen->received : std::nullopt);
  }
  // A transfer kept without what arrived (an older one) gets today's proposal.
  if (m_received->GetText().isEmpty()) ProposeReceived();
}

void CDlgInfoAdd::ShowCurrencies() {
  m_shownFrom = m_from->GetText();
  m_shownTo = m_to->GetText();
  try {
    m_currencies = ReadTransferCurrencies(m_db, ToUtf8(m_from->GetText()), ToUtf8(m_to->GetText()));
  } catch (const CppSQLite3Exception&) {
    // Shown again with the next change; the save reports a file that fails.
    m_currencies = {};
  }
  m_fromAbr->setText(FromUtf8(m_currencies.fromAbr));
  m_toAbr->setText(FromUtf8(m_currencies.toAbr));
  const bool differ = m_currencies.Differ();
  m_receivedLabel->setVisible(differ);
  m_received->setVisible(differ);
  m_toAbr->setVisible(differ);
  LayOutAmounts(differ);
}

// The abbreviations sit right after their fields, which grow to their widest
// value; the received row goes under the amount's, and the remark and the
// window make room for it only while it is shown.
void CDlgInfoAdd::LayOutAmounts(bool withReceived) {
  constexpr int kGap = 4;
  m_fromAbr->move(m_amount->geometry().right() + kGap, m_fromAbr->y());
  m_toAbr->move(m_received->geometry().right() + kGap, m_toAbr->y());
  const int extra = withReceived ? Units(0, 0, 0, 16).height() : 0;
  m_remark->setGeometry(Units(5, 74, 237, 36).translated(0, extra));
  setFixedSize(Units(0, 0, 246, 113).size() + QSize(0, extra));
}

void CDlgInfoAdd::OnAccountChosen() {
  // The account already shown chosen again changes nothing: what the user
  // typed into "Recibido" stays.
  if (m_from->GetText() == m_shownFrom && m_to->GetText() == m_shownTo) return;
  ShowCurrencies();
  ProposeReceived();
}

void CDlgInfoAdd::ProposeReceived() {
  if (m_filling || !m_currencies.Differ()) return;
  // Left empty, the balances convert the amount at today's factors.
  m_received->SetValue(ReceivedProposal(m_amount->Value(), m_currencies));
}

TransactionForm CDlgInfoAdd::ReadForm() const {
  TransactionForm form;
  form.date = ToUtf8(m_date->GetText());
  form.amountText = ToUtf8(m_amount->GetText());
  form.amount = m_amount->GetValue();
  form.from = ToUtf8(m_from->GetText());
  form.to = ToUtf8(m_to->GetText());
  form.remark = ToUtf8(m_remark->Remark());
  if (m_currencies.Differ()) {
    form.receivedText = ToUtf8(m_received->GetText());
    form.received = m_received->Value();
  }
  return form;
}

void CDlgInfoAdd::OnOk() {
  GuardedAction(this, [&] {
    const TransactionForm form = ReadForm();
    if (const std::optional<Refusal> refusal = ValidateTransaction(m_db, form, m_amount->Syntax())) {
      Prompt().Tell(this, FromUtf8(refusal->text));
      FocusField(refusal->focus);
      return;
    }
    const std::optional<ChosenTransaction> modified = m_modify ? m_chosen : std::nullopt;
    JournalRow row;
    try {
      row = SaveTransaction(m_db, form, modified, CurrentSeparators());
    } catch (const StaleRowError& stale) {
      OnStaleRow(stale);
      return;
    }
    // A week of receipts is entered one after the other: the next new one starts on this date.
    if (!m_modify) m_lastDate = m_date->GetText();
    emit saved(TransactionIdFromText(row.id));
    Close();
  });
}

void CDlgInfoAdd::OnStaleRow(const StaleRowError& stale) {
  // A second "Aceptar" is then the user's own choice: over the row as it is now,
  // or as a new transaction when it is gone.
  std::optional<RowValues> now;
  if (!stale.gone() && m_chosen) now = ReadExactRow(m_db, Table::Dunro, m_chosen->id);
  QString next;
  if (now) {
    m_chosen->shown = std::move(*now);
    next = QStringLiteral("Sus datos siguen aquí: pulse Aceptar para guardarlos en lugar de los que tiene ahora, o "
                          "Cancelar.");
  } else {
    m_modify = false;
    m_chosen.reset();
    next = QStringLiteral("Sus datos siguen aquí: pulse Aceptar para guardarlos como una transacción nueva, o "
                          "Cancelar.");
  }
  emit staleRowFound();
  Prompt().Tell(this, FromUtf8(stale.userText()) + QStringLiteral(" La lista se ha vuelto a cargar. ") + next);
}

void CDlgInfoAdd::OnCancel() {
  CTreeComboBox::CloseOpenPicker();
  Close();
}

// Qt calls this for Escape and for the window's close button. The base version would hide the
// dialog without telling the page, and the main window would stay disabled.
void CDlgInfoAdd::reject() { OnCancel(); }

void CDlgInfoAdd::Close() {
  emit closed();
  hide();
}

void CDlgInfoAdd::FocusField(FormField field) {
  switch (field) {
    case FormField::Date: m_date->setFocus(); break;
    case FormField::Amount: m_amount->setFocus(); break;
    case FormField::From: m_from->setFocus(); break;
    case FormField::To: m_to->setFocus(); break;
    case FormField::Received: m_received->setFocus(); break;
    case FormField::None: break;
  }
}

bool CDlgInfoAdd::eventFilter(QObject* watched, QEvent* event) {
  // Past this line the event is known to be a key press, which the cast below relies on.
  if (event->type() != QEvent::KeyPress || m_shortcuts.empty()) return QDialog::eventFilter(watched, event);
  CTreeComboBox* picker = watched == m_from->Edit() ? m_from : watched == m_to->Edit() ? m_to : nullptr;
  if (picker != nullptr) {
    // A key without a shortcut finds no entry and leaves the picker's text alone.
    if (const Citemkey* entry = m_shortcuts.Find(ComboFromKeyEvent(*static_cast<QKeyEvent*>(event))))
      picker->SetText(FromUtf8(entry->NAME));
  }
  // The key goes on to the control as well.
  return QDialog::eventFilter(watched, event);
}

void CDlgInfoAdd::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each opening starts at the date, wherever the last one ended; coming back
  // from the task bar (a spontaneous show) keeps the user's place.
  if (!event->spontaneous()) m_date->setFocus(Qt::OtherFocusReason);
}

void CDlgInfoAdd::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  // Checked once the window manager is done: when the main window went to the
  // tray as well, the editor waits for it.
  QMetaObject::invokeMethod(
      this,
      [this] {
        QWidget* main = m_page.window();
        // This runs later from the event queue, so everything is tested again: the editor may have
        // been closed or restored, or the main window hidden or minimised, in the meantime.
        if (!isVisible() || !isMinimized() || !main->isVisible() || main->isMinimized()) return;
        // Clears the minimised flag alone and keeps the other window states.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
      },
      Qt::QueuedConnection);
}

void CDlgInfoAdd::SetScheduleAction(std::function<void(const TransactionForm&, QWidget*)> action) {
  m_scheduleAction = std::move(action);
  m_schedule->setVisible(static_cast<bool>(m_scheduleAction));
}
