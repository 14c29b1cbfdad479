#pragma once
// The saver's window: black, frameless, covering one screen, with the star
// field moving on a 50 ms timer. Any key, click or real mouse movement ends it.
#include <QTimer>
#include <QWidget>

#include "tools/common/PointerTravel.h"
#include "tools/starfield/StarField.h"

class StarWindow : public QWidget {
 public:
  explicit StarWindow(const QRect& screenGeometry);

  // Shows the window over the whole screen and starts the stars.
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
