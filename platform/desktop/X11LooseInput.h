// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys and buttons that nobody has grabbed, caught by the X server itself for
// this program: the screen cover's hold on the input between a run's end
// and the cover's own grab, which needs nothing of this program meanwhile.
#include <xcb/xcb.h>

namespace platform {

// Passive grabs on the root window for every key and every button, with
// every combination of modifiers: while no client holds the keyboard or the
// pointer, a key or a button pressed goes to this program, whichever window
// has the focus or the pointer, and the grab ends as it is released. A
// combination that another client (a window manager) grabbed first stays
// that client's. While another client holds an active grab (a run's),
// nothing changes for it.
void catchLooseInput(xcb_connection_t* connection);
// Gives every passive grab of this program on the root window up again.
void releaseLooseInput(xcb_connection_t* connection);

}  // namespace platform
