// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/Controls.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextCursor>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/window/CharacterLimit.h"
#include "platform/window/ListOrder.h"

namespace platform {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  cls();
}

void PictureBox::cls() {
  const qreal ratio = devicePixelRatioF();
  image_ = QPixmap(size() * ratio);
  image_.setDevicePixelRatio(ratio);
  image_.fill(backColor_);
  update();
}

void PictureBox::print(const QString& text) {
  if (image_.isNull()) return;
  QPainter painter(&image_);
  painter.setFont(font());
  painter.setPen(foreColor_);
  painter.drawText(QPoint(0, painter.fontMetrics().ascent()), text);
  update();
}

// Setting the background colour clears the picture, as in the classic box.
void PictureBox::setBackColor(const QColor& color) {
  backColor_ = color;
  cls();
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), backColor_);
  painter.drawPixmap(0, 0, image_);
}

// The kept picture grows and shrinks with the box; what was drawn stays.
void PictureBox::resizeEvent(QResizeEvent* event) {
  const QPixmap previous = image_;
  cls();
  if (!image_.isNull() && !previous.isNull()) {
    QPainter painter(&image_);
    painter.drawPixmap(0, 0, previous);
  }
  QWidget::resizeEvent(event);
}

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(true);
}

void MultiLineTextBox::setMaxLength(int maxLength) { maxLength_ = maxLength; }

void MultiLineTextBox::setText(const QString& text) { setPlainText(text); }

QString MultiLineTextBox::fitted(const QString& inserted) const {
  const QTextCursor cursor = textCursor();
  return fitInsertion(toPlainText(), cursor.selectionStart(), cursor.selectionEnd(), inserted, maxLength_);
}

void MultiLineTextBox::insert(const QString& text) {
  QTextCursor cursor = textCursor();
  cursor.insertText(text);
  setTextCursor(cursor);
  ensureCursorVisible();
}

void MultiLineTextBox::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // With Ctrl the key is a command (select all, copy, paste), not a character;
  // Ctrl+Enter is the new line of a box whose window presses a button on Enter.
  const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
  const QString newLine = QStringLiteral("\n");
  if (enter && command) {
    if (fitted(newLine) == newLine) insert(newLine);
    return event->accept();
  }
  const QString typed = enter ? newLine : event->text();
  const bool inserts = enter || (!command && !typed.isEmpty() && typed.at(0).category() != QChar::Other_Control);
  if (inserts && fitted(typed) != typed) return event->accept();
  QPlainTextEdit::keyPressEvent(event);
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  const QString text = fitted(source->text());
  if (!text.isEmpty()) insert(text);
}

// Every item is one line of text in the list's font, so one item's height is
// every item's, and a long list is laid out without measuring each item.
ListBox::ListBox(QWidget* parent, bool sorted) : QListView(parent), entries_(new ListEntries(this)), sorted_(sorted) {
  setModel(entries_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
}

int ListBox::addText(const QString& text) {
  const int at = sorted_ ? placeInListOrder(count(), [this](int i) { return textAt(i); }, text) : count();
  entries_->insert(at, text);
  return at;
}

// The texts already listed come first among equal ones, then the new ones in
// their order, as one AddItem after the other would have them.
void ListBox::addTexts(const QStringList& texts) {
  if (!sorted_) return entries_->append(texts);
  QStringList all;
  all.reserve(count() + texts.size());
  for (int i = 0; i < count(); ++i) all << textAt(i);
  all += texts;
  ListOrderSort order;
  for (int i = 0; i < all.size(); ++i) order.add(i, all.at(i));
  clear();
  QStringList sorted;
  sorted.reserve(all.size());
  for (const qint64 i : order.take()) sorted << all.at(i);
  entries_->append(sorted);
}

void ListBox::setEntries(std::vector<qint64> keys, std::shared_ptr<ListTexts> texts) {
  entries_->reset(std::move(keys), std::move(texts));
}

void ListBox::removeAt(int index) {
  if (index < 0 || index >= count()) throw std::out_of_range("no list item at position " + std::to_string(index));
  const bool wasSelected = isSelectedAt(index);
  entries_->remove(index);
  // As a classic list box: the selection does not pass to a neighbour.
  if (wasSelected) setCurrentRow(-1);
}

QString ListBox::textAt(int index) const { return entries_->textAt(index); }

bool ListBox::isSelectedAt(int index) const {
  return index >= 0 && index < count() && selectionModel()->isSelected(entries_->index(index));
}

int ListBox::selectedIndex() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBox::clear() { entries_->clear(); }

void ListBox::setCurrentRow(int row) {
  if (row < 0) {
    selectionModel()->clear();
  } else {
    setCurrentIndex(entries_->index(row));
  }
}

// With no current item a classic list box keeps its caret on the first one,
// so the keys move from there: Down goes to the second item, End to the last.
// Qt would take every key to the first item. The other moves (the first item
// when the view takes the focus) stay Qt's.
QModelIndex ListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const bool fromCaret = action == MoveUp || action == MoveDown || action == MovePageUp || action == MovePageDown ||
                         action == MoveHome || action == MoveEnd;
  if (currentIndex().isValid() || !fromCaret || count() == 0) return QListView::moveCursor(action, modifiers);
  selectionModel()->setCurrentIndex(entries_->index(0), QItemSelectionModel::NoUpdate);
  const QModelIndex target = QListView::moveCursor(action, modifiers);
  selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
  return target;
}

Panel3D::Panel3D(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
}

void Panel3D::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Dark));
  for (const QLineEdit* box : findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
    if (box->hasFrame() || !box->isVisible()) continue;
    painter.drawRect(box->geometry().adjusted(-1, -1, 0, 0));
  }
}

void fitTextBoxFrame(QLineEdit* box) {
  QStyleOptionFrame option;
  option.initFrom(box);
  const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
  const double line = QFontMetricsF(box->font()).height();
  box->setFrame(std::ceil(line) + 2 * frame <= box->height());
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // Typing never picks an entry by itself; only the list does.
  setCompleter(nullptr);
}

int ComboBox::addEntry(const QString& text, int itemNumber) {
  const QString kept = currentText();
  const int at = placeInListOrder(count(), [this](int i) { return itemText(i); }, text);
  insertItem(at, text, itemNumber);
  // The first entry of an empty list would otherwise become the text.
  if (count() == 1) setText(kept);
  return at;
}

int ComboBox::itemNumber(int index) const { return itemData(index).toInt(); }

void ComboBox::clearList() {
  const QString kept = currentText();
  clear();
  setEditText(kept);
}

void ComboBox::setText(const QString& text) {
  setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
  setEditText(text);
}

LineControl::LineControl(QWidget* parent, const QColor& color) : QFrame(parent), color_(color) {}

void LineControl::resizeEvent(QResizeEvent* event) {
  if (height() <= 1) {
    setFrameShape(QFrame::HLine);
  } else if (width() <= 1) {
    setFrameShape(QFrame::VLine);
  } else {
    setFrameShape(QFrame::NoFrame);
  }
  QFrame::resizeEvent(event);
}

void LineControl::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(color_);
  painter.drawLine(0, 0, std::max(0, width() - 1), std::max(0, height() - 1));
}

}  // namespace platform
