// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The primary monitor as the X server tells it, for windows drawn without
// the toolkit.
#include <xcb/xcb.h>

#include <QRect>

namespace platform {

// In root coordinates: RandR's primary output, or the first Xinerama
// screen, or the whole root window where the server says neither.
QRect primaryMonitor(xcb_connection_t* connection, xcb_window_t root);

}  // namespace platform
