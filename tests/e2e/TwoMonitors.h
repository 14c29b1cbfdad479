// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two monitors side by side: an Xephyr server inside the test's Xvfb, whose
// two screens Xinerama joins into one desktop. While the object lives, the
// programs the tests start and xdotool use its display (DISPLAY is set to
// it); the test's own connection stays on the Xvfb, whose framebuffer shows
// both monitors.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

#include "tests/e2e/XServer.h"

namespace e2e {

class TwoMonitors {
 public:
  TwoMonitors() = default;
  TwoMonitors(const TwoMonitors&) = delete;
  TwoMonitors& operator=(const TwoMonitors&) = delete;
  ~TwoMonitors();

  // Starts Xephyr with two screens of the given size, the second right of the
  // first; false with a reason in error() when it did not come up.
  bool start(QSize monitorSize);
  QString display() const { return server_.display(); }
  QString error() const { return error_; }
  // Where monitor 0 or 1 lies on the desktop that Xinerama joins.
  QRect monitor(int index) const;
  // What monitor 0 or 1 shows now.
  QImage grabMonitor(int index) const;

 private:
  XServer server_;
  QSize size_;
  std::array<QRect, 2> onHost_;
  QByteArray hostDisplay_;
  QString error_;
};

}  // namespace e2e
