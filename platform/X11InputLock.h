#pragma once
// The input lock of an X11 desktop, for the real services.
#include <memory>

#include "platform/Services.h"

namespace platform {

// Grabs the keyboard and the pointer through the application's own xcb
// connection. Without one (another platform, such as offscreen) it reports
// "not locked".
std::unique_ptr<InputLock> makeX11InputLock();

}  // namespace platform
