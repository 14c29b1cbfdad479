// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Monitors as set. They start as the toolkit's primary screen, alone.
#include "platform/desktop/Monitors.h"

namespace platform {

class FakeMonitors : public Monitors {
 public:
  FakeMonitors();

  QRect desktop() override { return desktopRect; }
  QRect primary() override { return primaryRect; }

  // Sets the layout and reports the change.
  void set(const QRect& desktop, const QRect& primary);

  QRect desktopRect;
  QRect primaryRect;
};

}  // namespace platform
