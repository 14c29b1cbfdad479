#pragma once
// The application's own connection to the X server, as Qt's xcb platform
// opened it.
#include <xcb/xcb.h>

namespace platform {

// nullptr without a Qt application on the xcb platform (offscreen, Wayland).
xcb_connection_t* applicationX11Connection();

}  // namespace platform
