// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An option button of a classic option group: the arrow keys step to the
// next button of its group (Down and Right) or the one before (Up and Left),
// in the group's order, wrapping at either end, and select it as a click
// does. Buttons that are hidden or disabled are stepped over.
#include <QRadioButton>

namespace platform {

class OptionButton : public QRadioButton {
  Q_OBJECT
 public:
  OptionButton(const QString& caption, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace platform
