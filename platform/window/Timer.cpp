// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/Timer.h"

#include "platform/window/Dispatch.h"

namespace platform {

Timer::Timer(QObject* parent, int interval, bool enabled)
    : QObject(parent), interval_(interval), enabled_(enabled) {
  connect(&timer_, &QTimer::timeout, this, &Timer::tick);
  apply();
}

// Setting a property to the value it has leaves the countdown alone; a real
// change starts it afresh.
void Timer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  apply();
}

void Timer::setInterval(int milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  apply();
}

// A tick that comes while another handler runs (inside its modal box) is
// dropped. The handler runs from a copy: it may unload its window, which replaces or
// destroys this timer's state while the handler still runs.
void Timer::tick() {
  if (!handler_ || handlerRunning()) return;
  const std::function<void()> handler = handler_;
  guarded(handler);
}

void Timer::apply() {
  if (enabled_ && interval_ > 0) {
    timer_.start(interval_);
  } else {
    timer_.stop();
  }
}

}  // namespace platform
