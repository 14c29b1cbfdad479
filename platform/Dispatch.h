#pragma once
// Every handler the toolkit calls runs through guarded(): an error that no
// handler dealt with is reported at the top in a message box instead of
// unwinding through the event loop.
#include <functional>

namespace platform {

void guarded(const std::function<void()>& handler);

}  // namespace platform
