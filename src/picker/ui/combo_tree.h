// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <array>

class CTreeComboBox;

// The drop-down tree of an account picker: a pop-up window without parent.
// Enter or a click on an item chooses it (folders too, in the single-line form),
// Escape or a click outside closes it keeping the earlier choice (the click
// going on to what it hit), expanding or collapsing an item switches its folder
// picture. Deep branches scroll sideways instead of cutting their names.
class CComboTree : public QTreeWidget {
  Q_OBJECT

 public:
  // The item's picture index (0 closed folder, 1 open folder, 2 leaf).
  static constexpr int kPictureRole = Qt::UserRole + 1;

  explicit CComboTree(CTreeComboBox* owner);

  // Returns the picture of that index as an icon.
  const QIcon& Picture(int index) const { return m_pictures.at(static_cast<std::size_t>(index)); }
  // Returns the picture index an item shows.
  static int PictureOf(const QTreeWidgetItem* item);
  // Gives an item the picture (and selected picture) of that index.
  void SetPicture(QTreeWidgetItem* item, int index) const;

  bool FoldersChoosable() const { return m_bFoldersChoosable; }

  // Makes the column as wide as the widest shown name, and at least as the tree.
  void FitColumn();
  // Scrolls an item into sight, sideways as well for a deep one.
  void ShowItem(QTreeWidgetItem* item);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  bool OnExpandButton(const QTreeWidgetItem* item, const QPoint& position) const;
  // Sends a press that closed the tree on to the window under the pointer.
  void PassOnPress(const QMouseEvent& mouse) const;

  CTreeComboBox* m_pOwner;
  bool m_bFoldersChoosable = true;
  std::array<QIcon, 3> m_pictures;
};
