// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One monitor that grows while a run is up, as the desktop does when a
// second monitor is plugged in beside the first: an Xephyr server inside the
// test's Xvfb whose screen takes the size of its window there. While the
// object lives, the programs the tests start and xdotool use its display
// (DISPLAY is set to it), as with TwoMonitors.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "tests/e2e/XServer.h"

namespace e2e {

class ResizableMonitor {
 public:
  ResizableMonitor() = default;
  ResizableMonitor(const ResizableMonitor&) = delete;
  ResizableMonitor& operator=(const ResizableMonitor&) = delete;
  ~ResizableMonitor();

  // false with a reason in error() when Xephyr did not come up.
  bool start(QSize size);
  // Resizes its window on the Xvfb, and with it the screen.
  bool resize(QSize size);
  // What the screen shows now.
  QImage grab() const;
  QString error() const { return error_; }

 private:
  XServer server_;
  QSize size_;
  QByteArray hostDisplay_;
  QString hostWindow_;
  QString error_;
};

}  // namespace e2e
