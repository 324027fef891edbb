#pragma once

#include <QLineEdit>
#include <QWidget>
#include <string>

class CComboTree;

// The edit part of an account picker: shows the chosen name; the user cannot type
// into it. Its object name is "1025", by which the transaction editor knows that a
// picker has the focus.
class CComboEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CComboEdit(QWidget* parent = nullptr);
};

// An account picker: a single-line control with the chosen account's picture at
// the left, the edit part, and an arrow button that opens a drop-down tree of the
// accounts (a pop-up window 220 pixels high below the control, as wide as it).
// Only one tree is open in the whole program at a time.
class CTreeComboBox : public QWidget {
  Q_OBJECT

 public:
  explicit CTreeComboBox(QWidget* parent = nullptr);
  ~CTreeComboBox() override;

  // Replaces the tree's items with the elements of an account-tree text; the
  // shown name is kept.
  void LoadFromXml(const std::string& xml);
  // Selects the first item named exactly `name` (expanding the branches above it)
  // and shows its picture; returns false and changes nothing when none is.
  bool SelectByName(const QString& name);
  // Sets the shown name (the control's own text mirrors it).
  void SetText(const QString& text);
  // The chosen account's name; empty when none is chosen.
  QString GetText() const;

  void ToggleDropDown();
  void CommitSelection();
  bool IsDropDownOpen() const;

  CComboEdit* Edit() const;
  CComboTree* Tree() const;

  // The picker whose tree is open, or nullptr.
  static CTreeComboBox* OpenPicker();
  // Hides the open tree, if any.
  static void CloseOpenPicker();

 signals:
  void textChanged(const QString& text);
};
