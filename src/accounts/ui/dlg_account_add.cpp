// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/ui/dlg_account_add.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include "accounts/account_checks.h"
#include "accounts/currency_change.h"
#include "currencies/currency_list.h"
#include "data/stale_row.h"
#include "res/string_table.h"
#include "widgets/ui/editor_window.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/hotkey_field.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

int CurrencyIndexFor(const QStringList& entries, const QString& currencyName) {
  if (currencyName.isEmpty()) return -1;
  // The account's own currency first: a prefix match alone would pick "Dólar
  // canadiense" for "Dólar" and change the currency on an unchanged save.
  const int exact = static_cast<int>(entries.indexOf(currencyName));
  if (exact >= 0) return exact;
  const int count = static_cast<int>(entries.size());
  for (int step = 1; step <= count; ++step) {
    const int index = step % count;
    if (entries[index].startsWith(currencyName, Qt::CaseInsensitive)) return index;
  }
  return -1;
}

CDlgAccountAdd::CDlgAccountAdd(CppSQLite3DB& db, const std::optional<ShownAccount>& selected,
                               const std::optional<AccountRecord>& record, QWidget* parent)
    : QDialog(parent), m_db(db), m_modify(record.has_value()) {
  const QString selectedName = selected ? FromUtf8(selected->name) : QString();
  m_target.modified = ModifyMode() ? record : std::nullopt;
  m_target.parent = ModifyMode() ? std::nullopt : selected;
  setWindowFlags(EditorWindowFlags());
  BuildControls();
  FillCurrencies();
  if (ModifyMode() && record) {
    m_accountId = record->id;
    m_name->setText(selectedName);
    ShowRecord(*record);
  }
  setWindowTitle(Tr(ModifyMode() ? ids::kTitleModifyAccount : ids::kTitleNewAccount));
  SetUpPlacement(selectedName);
  m_name->setFocus();
}

bool CDlgAccountAdd::ModifyMode() const { return m_modify; }

void CDlgAccountAdd::BuildControls() {
  m_name = new QLineEdit(this);
  m_underParent = new QRadioButton(QStringLiteral("En Padre"));
  // Its text is a name of any length; the other fields set the editor's width.
  m_underParent->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  m_atRoot = new QRadioButton(QStringLiteral("En carpeta Raíz"));
  m_shortcut = new CHotKeyField(this);
  m_currency = new QComboBox(this);
  m_currency->setEditable(false);
  m_rplus = new QCheckBox(QStringLiteral("R Mas"), this);
  m_rminus = new QCheckBox(QStringLiteral("R Menos"), this);
  auto* ok = new QPushButton(QStringLiteral("Aceptar"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
  ok->setDefault(true);
  ok->setAutoDefault(true);
  cancel->setAutoDefault(false);

  auto* place = new QGroupBox(QStringLiteral("Crear en"), this);
  auto* placeLayout = new QVBoxLayout(place);
  placeLayout->addWidget(m_underParent);
  placeLayout->addWidget(m_atRoot);

  auto* grid = new QGridLayout(this);
  // The size its fields give it; a long parent name must not widen it.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  grid->addWidget(new QLabel(QStringLiteral("Nombre:"), this), 0, 0);
  grid->addWidget(m_name, 0, 1);
  grid->addWidget(place, 1, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Shortcut:"), this), 2, 0);
  grid->addWidget(m_shortcut, 2, 1);
  grid->addWidget(m_currency, 3, 0, 1, 2);
  grid->addWidget(ok, 3, 2);
  auto* marks = new QHBoxLayout;
  marks->addWidget(m_rplus);
  marks->addWidget(m_rminus);
  grid->addLayout(marks, 4, 0, 1, 2);
  grid->addWidget(cancel, 4, 2);

  // An account is income or expense, never both.
  connect(m_rplus, &QCheckBox::clicked, this, [this](bool checked) {
    if (checked) m_rminus->setChecked(false);
  });
  connect(m_rminus, &QCheckBox::clicked, this, [this](bool checked) {
    if (checked) m_rplus->setChecked(false);
  });
  connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(m_name, m_underParent);
}

// The default currency comes first and is preselected for a new account.
void CDlgAccountAdd::FillCurrencies() {
  GuardedAction(this, [&] {
    for (const std::string& name : CurrencyNamesDefaultFirst(m_db)) m_currency->addItem(FromUtf8(name));
  });
  m_currency->setCurrentIndex(m_currency->count() > 0 ? 0 : -1);
}

void CDlgAccountAdd::ShowRecord(const AccountRecord& record) {
  QStringList entries;
  for (int i = 0; i < m_currency->count(); ++i) entries.append(m_currency->itemText(i));
  m_currency->setCurrentIndex(CurrencyIndexFor(entries, FromUtf8(record.currencyName)));
  m_shortcut->SetHotKey(record.shortcut);
  m_rminus->setChecked(record.rminus != 0);
  m_rplus->setChecked(record.rplus != 0);
}

// The place of a new account: below the selected one or at the top level. An
// account being modified keeps its place, so the choice is shown but locked.
void CDlgAccountAdd::SetUpPlacement(const QString& selectedName) {
  if (ModifyMode() || selectedName.isEmpty()) {
    m_underParent->setEnabled(false);
    m_atRoot->setEnabled(false);
  }
  if (!selectedName.isEmpty()) {
    ShowParentName(selectedName);
    m_underParent->setChecked(true);
  } else {
    m_atRoot->setChecked(true);
  }
}

// '&' would otherwise turn into a keyboard mnemonic.
void CDlgAccountAdd::ShowParentName(const QString& name) {
  m_parentName = name;
  m_underParent->setText(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

// The parent's name in the room the editor's other fields give it: a longer
// one is cut with "…" and shown whole in the tooltip, so the editor keeps its
// width and "Aceptar" stays within reach.
void CDlgAccountAdd::FitParentName() {
  if (m_parentName.isEmpty()) return;
  QStyleOptionButton option;
  option.initFrom(m_underParent);
  const int room = m_underParent->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, m_underParent).width();
  const QString shown = m_underParent->fontMetrics().elidedText(m_parentName, Qt::ElideRight, std::max(room, 0));
  m_underParent->setText(QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&")));
  m_underParent->setToolTip(shown == m_parentName ? QString() : m_parentName);
}

void CDlgAccountAdd::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Coming back from the task bar (a spontaneous show) keeps place and focus.
  if (event->spontaneous()) return;
  FitParentName();
  CenterOnWindow(this, parentWidget());
  m_name->setFocus(Qt::OtherFocusReason);
}

AccountEntry CDlgAccountAdd::ReadEntry() const {
  AccountEntry entry;
  entry.name = ToUtf8(m_name->text());
  entry.underSelected = m_underParent->isChecked();
  entry.shortcut = m_shortcut->GetHotKey();
  entry.rminus = m_rminus->isChecked() ? 1 : 0;
  entry.rplus = m_rplus->isChecked() ? 1 : 0;
  entry.currencyName = m_currency->currentIndex() >= 0 ? ToUtf8(m_currency->currentText()) : std::string();
  return entry;
}

void CDlgAccountAdd::OnOk() {
  GuardedAction(this, [&] {
    const AccountEntry entry = ReadEntry();
    const std::optional<AccountCheckFailure> failure =
        CheckAccountEntry(m_db, entry.name, entry.shortcut, ModifyMode() ? m_accountId : std::nullopt);
    if (failure) {
      if (failure->focus == AccountField::Shortcut)
        m_shortcut->setFocus();
      else
        m_name->setFocus();
      Prompt().Tell(this, FromUtf8(failure->text));
      return;
    }
    if (!CurrencyChangeAgreed(entry)) {
      m_currency->setFocus();
      return;
    }
    std::int64_t id = 0;
    try {
      id = Store(entry);
    } catch (const StaleRowError& stale) {
      OnStaleRow(stale);
      return;
    }
    emit saved(id);
    accept();
  });
}

std::int64_t CDlgAccountAdd::Store(const AccountEntry& entry) {
  if (m_target.modified) {
    UpdateAccount(m_db, *m_target.modified, entry);
    return m_target.modified->id;
  }
  return InsertAccount(m_db, entry.underSelected ? m_target.parent : std::nullopt, entry);
}

void CDlgAccountAdd::done(int result) {
  QDialog::done(result);
  emit closed();
}

// A changed currency reinterprets every amount already kept in the account's
// currency: asked first, and only when there are such amounts.
bool CDlgAccountAdd::CurrencyChangeAgreed(const AccountEntry& entry) {
  if (!ModifyMode() || !m_target.modified) return true;
  const std::optional<std::string> question = CurrencyChangeQuestion(m_db, *m_target.modified, entry);
  return !question || Prompt().AskYesNo(this, FromUtf8(*question));
}

void CDlgAccountAdd::OnStaleRow(const StaleRowError& stale) {
  // A second "Aceptar" is then the user's own choice, made on what the file holds.
  QString next;
  if (ModifyMode()) {
    const std::int64_t id = m_target.modified ? m_target.modified->id : 0;
    m_target.modified = LoadAccountRecord(m_db, id);
    emit staleRowFound(id);
    if (m_target.modified) {
      next = QStringLiteral("pulse Aceptar para guardarlos en lugar de los que tiene ahora");
    } else {
      // Gone: the entries can still become a new account at the top level.
      m_modify = false;
      m_accountId.reset();
      setWindowTitle(Tr(ids::kTitleNewAccount));
      next = QStringLiteral("pulse Aceptar para crearla como cuenta nueva en la carpeta raíz");
    }
  } else {
    const std::int64_t parentId = m_target.parent ? m_target.parent->id : 0;
    m_target.parent = ReadShownAccount(m_db, parentId);
    emit staleRowFound(parentId);
    if (m_target.parent) {
      m_underParent->setText(FromUtf8(m_target.parent->name).replace(QLatin1Char('&'), QStringLiteral("&&")));
      next = QStringLiteral("pulse Aceptar para crearla dentro de «%1»").arg(FromUtf8(m_target.parent->name));
    } else {
      m_underParent->setEnabled(false);
      m_atRoot->setChecked(true);
      next = QStringLiteral("pulse Aceptar para crearla en la carpeta raíz");
    }
  }
  Prompt().Tell(this, FromUtf8(stale.userText()) + QStringLiteral(" Las cuentas se han vuelto a cargar. Sus datos "
                                                                   "siguen aquí: ") +
                          next + QStringLiteral(", o Cancelar."));
}
