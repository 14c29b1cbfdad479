// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every handler the toolkit calls runs through guarded(): an error that no
// handler dealt with is reported at the top in a message box instead of
// unwinding through the event loop.
#include <functional>

namespace platform {

void guarded(const std::function<void()>& handler);

// True while a guarded handler runs. A handler that shows a modal box runs a
// nested event loop; timers use this to skip ticks meanwhile, so that
// handlers never overlap.
bool handlerRunning();

}  // namespace platform
