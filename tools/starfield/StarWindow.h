// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saver's window: black, covering the whole desktop (every monitor), with
// the star field moving on a 50 ms timer. Any key, click or real mouse
// movement ends it. No window manager handles it, as no window manager may
// put a panel over it or keep it to one monitor.
#include <QTimer>
#include <QWidget>

#include "tools/common/PointerTravel.h"
#include "tools/starfield/StarField.h"

class StarWindow : public QWidget {
 public:
  explicit StarWindow(const QRect& desktop);

  // Shows the window over the whole desktop, takes the keyboard focus and
  // starts the stars.
  void start();
  // One frame: repaints only where stars were and are now.
  void timerTick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QTimer timer_;
  StarField field_;
  PointerTravel pointer_;
};
