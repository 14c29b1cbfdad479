// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One monitor's window for a desktop saver: frameless, full screen, black
// until the saver draws into it, without a pointer. Qt never paints it: the
// saver's program owns its pixels. Any key, click or real mouse movement
// tells the owner that a passer-by is there.
#include <QWindow>
#include <functional>

#include "tools/common/PointerTravel.h"

namespace hack {

class HackWindow : public QWindow {
 public:
  // place: the monitor it covers, in pixels of the X screen.
  HackWindow(const QRect& place, const QString& title, std::function<void()> passerBy);

  // Shows the window over its whole monitor.
  void start();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void useBlackBackground();

  std::function<void()> passerBy_;
  PointerTravel pointer_;
};

}  // namespace hack
