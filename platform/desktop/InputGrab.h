// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One try at the keyboard and the pointer for a window, and when to try
// again: shared by the saver's input lock and the screen cover's grab.
#include <xcb/xcb.h>

#include <QDeadlineTimer>

#include "platform/desktop/InputLock.h"

namespace platform {

// Right after locking, what another client still holds is asked for this
// often, for this long: a client that hands its grab over (a run coming up
// over the cover, the cover under a run) lets go the moment the other's
// window is up.
inline constexpr int kGrabFastRetryForMs = 3000;

// Grabs both with owner_events true: while held, no other client receives a
// key or a button, and passive grabs such as a window manager's Alt+Tab never
// fire; input meant for another client's window comes to the grab window, the
// grabbing program's own windows get theirs as usual. A grab held already is
// only renewed.
InputHeld grabInput(xcb_connection_t* connection, xcb_window_t window);
// Lets both go.
void releaseInput(xcb_connection_t* connection);
// Milliseconds to the next try after one that held this much.
int nextGrabTry(InputHeld held, const QDeadlineTimer& fastUntil);

}  // namespace platform
