#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <array>

class CTreeComboBox;

// The drop-down tree of an account picker: a pop-up window without parent.
// Enter or a click on an item chooses it (folders too, in the single-line form),
// Escape or a click outside closes it keeping the earlier choice, expanding or
// collapsing an item switches its folder picture.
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

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool OnExpandButton(const QTreeWidgetItem* item, const QPoint& position) const;

  CTreeComboBox* m_pOwner;
  bool m_bFoldersChoosable = true;
  std::array<QIcon, 3> m_pictures;
};
