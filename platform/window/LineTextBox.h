// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A single-line text box with a length limit in characters as a person
// counts them (CharacterLimit.h). Whatever the user's way in (a key, a paste,
// a drop, an input method), what would go beyond the limit is cut off, whole
// characters only; a key that finds no room has no effect. Text set by the
// program is kept whole, and a longer text so set can still be edited, never
// lengthened.
#include <QLineEdit>

namespace platform {

class LineTextBox : public QLineEdit {
  Q_OBJECT
 public:
  LineTextBox(const QString& text, QWidget* parent);
  // 0: no limit.
  void setCharacterLimit(int limit);
  int characterLimit() const { return limit_; }

 private:
  class Limit;
  int limit_ = 0;
  // The text as it stood before the change being checked.
  QString accepted_;
};

}  // namespace platform
