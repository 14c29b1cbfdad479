// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/OptionButton.h"

#include <QButtonGroup>
#include <QKeyEvent>

namespace platform {

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
  // Its group decides, not its parent.
  setAutoExclusive(false);
}

void OptionButton::keyPressEvent(QKeyEvent* event) {
  int step = 0;
  if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Right) step = 1;
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Left) step = -1;
  if (step == 0 || !group() || event->modifiers() & ~Qt::KeypadModifier) return QRadioButton::keyPressEvent(event);
  QList<QAbstractButton*> stops;
  for (QAbstractButton* button : group()->buttons()) {
    if (button == this || (button->isEnabled() && button->isVisibleTo(window()))) stops << button;
  }
  const qsizetype count = stops.size();
  QAbstractButton* next = stops.at((stops.indexOf(this) + step + count) % count);
  event->accept();
  if (next == this) return;
  next->setFocus(Qt::TabFocusReason);
  next->click();
}

}  // namespace platform
