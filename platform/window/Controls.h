// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The classic controls that Qt does not have as they are.
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/window/ListEntries.h"

namespace platform {

// A picture box that keeps what is printed into it (AutoRedraw): text is drawn
// into a pixmap once, and painting only copies the pixmap, so moving the box
// costs no text drawing.
class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent);
  // Cls: clears to the background colour.
  void cls();
  // Print at (0, 0) in the current font and ForeColor.
  void print(const QString& text);
  void setForeColor(const QColor& color) { foreColor_ = color; }
  QColor foreColor() const { return foreColor_; }
  void setBackColor(const QColor& color);
  QColor backColor() const { return backColor_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPixmap image_;
  QColor foreColor_{Qt::black};
  QColor backColor_{Qt::black};
};

// A multi-line text box with a vertical scroll bar and a length limit in
// characters as a person counts them (CharacterLimit.h): a key that would go
// beyond the limit has no effect and pasted or dropped text is cut to the
// room left, while text set by the program is kept whole. A line break counts
// as one character. Tab moves the focus, as in a classic text box; Ctrl+Enter
// starts a new line where Enter presses the window's default button.
class MultiLineTextBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit MultiLineTextBox(QWidget* parent);
  // 0: no limit.
  void setMaxLength(int maxLength);
  int maxLength() const { return maxLength_; }
  // Sets the whole text, however long.
  void setText(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // What of a typed or pasted text may go in place of the selection.
  QString fitted(const QString& inserted) const;
  void insert(const QString& text);

  int maxLength_ = 0;
};

// A list box with one selection. A sorted one keeps its items in
// alphabetical order, ignoring letter case, with accented letters beside
// their plain ones, as the classic sorted list does; equal texts stay in the
// order they were added. A long list can be served from its source: its
// entries are then keys, and only the texts on screen are read.
class ListBox : public QListView {
  Q_OBJECT
 public:
  ListBox(QWidget* parent, bool sorted);
  // AddItem: at the end, or in its place when sorted; returns its position.
  int addText(const QString& text);
  // AddItem for each text in turn, in one step.
  void addTexts(const QStringList& texts);
  // Lists keyed entries in the order given (for a sorted list, their texts'
  // order: ListOrderSort), in place of every item; texts gives their texts.
  void setEntries(std::vector<qint64> keys, std::shared_ptr<ListTexts> texts);
  // RemoveItem: the item at a position; a position outside the list throws
  // std::out_of_range. When that item was selected, none is afterwards.
  void removeAt(int index);
  QString textAt(int index) const;
  bool isSelectedAt(int index) const;
  // ListIndex: the selected item's position, -1 for none.
  int selectedIndex() const;
  int count() const { return entries_->count(); }
  void clear();
  // Selects the item at a position; -1 selects none.
  void setCurrentRow(int row);
  int currentRow() const { return currentIndex().row(); }

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

 private:
  ListEntries* entries_;
  bool sorted_;
};

// A bevelled 3-D panel that holds other controls. Around a text box that
// draws no frame of its own it draws one, just outside the box.
class Panel3D : public QFrame {
  Q_OBJECT
 public:
  explicit Panel3D(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A single-line text box too low for a line of its font (12 pt in a box made
// for 8 pt) draws no frame, so that the frame's rows do not cut the line's
// accents and descenders; the panel that holds it frames it instead.
void fitTextBoxFrame(QLineEdit* box);

// A drop-down combo box whose list stays sorted by its texts, in the sorted
// list box's order; each entry carries an item number (ItemData). Its text can
// be typed or set by the program apart from the list.
class ComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ComboBox(QWidget* parent);
  // AddItem on a sorted list: the entry goes where its text sorts, after the
  // entries that sort equal to it. Returns its place (NewIndex).
  int addEntry(const QString& text, int itemNumber);
  // The item number of the entry at a place in the list.
  int itemNumber(int index) const;
  // The place of the selected entry (ListIndex), -1 for none.
  int listIndex() const { return currentIndex(); }
  // Empties the list; the text stays.
  void clearList();
  // Sets the text, selecting the first entry with exactly that text, or none.
  void setText(const QString& text);
  QString text() const { return currentText(); }
};

// A line control: a straight line from the top-left corner of its box to the
// bottom-right one, one pixel wide, in its own colour. A level or upright line
// has the frame shape of a line, so that it counts as part of its panel.
class LineControl : public QFrame {
  Q_OBJECT
 public:
  LineControl(QWidget* parent, const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QColor color_;
};

}  // namespace platform
