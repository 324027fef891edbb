// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "picker/xml_document.h"

class CComboTree;
class CTreeComboBox;
class QTreeWidgetItem;

// The edit part of an account picker: shows the chosen name; the user cannot type
// into it. Its object name is "1025", by which the transaction editor knows that a
// picker has the focus.
class CComboEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CComboEdit(QWidget* parent = nullptr);

  // What the part shows: the name, or its start cut with "…" when it is wider.
  QString ShownText() const;

 protected:
  // Backspace clears the name, Up/Down (with or without Alt) toggle the tree,
  // Tab moves on, Enter and Escape go on to the dialog; every other key is
  // swallowed. A click opens the tree.
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  CTreeComboBox* Owner() const;
  QRect TextArea() const;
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

  // The picture drawn at the left: 0 closed folder, 1 open folder, 2 leaf, -1 none.
  int ChosenPicture() const { return m_nChosenPicture; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void textChanged(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class CComboTree;

  void OnEditTextChanged();
  void Mirror();
  void SetChosenPicture(int picture);
  void AddElements(const CXmlElement& root);
  void HookWindow();
  // Called by the tree whenever it is hidden, however that happened.
  void OnTreeHidden();

  CComboEdit* m_pEdit = nullptr;
  std::unique_ptr<CComboTree> m_pTree;
  CXmlDocument m_document;
  int m_nChosenPicture = -1;
  bool m_bPressed = false;
  QPointer<QWidget> m_hookedWindow;

  static CTreeComboBox* s_pOpenPicker;
};
